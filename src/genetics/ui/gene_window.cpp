/*
 * Builds the breeding window and turns its clicks, menus, keys and drags into runs on the shared
 * GeneticsState. Choosing a bank copies it into the window, picking a row makes that program a
 * parent, and a generate button breeds or edits the kids and refills their list; a clicked kid is
 * then sent out, and a selected one can be kept. List rows and the state's vectors are matched by
 * index alone, so a change to one has to be carried to the other. Kids, kept programs and the RAM
 * flag live in the state and outlast the window.
 */
#include "genetics/ui/gene_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/shortcuts.h"

namespace velmoray {

namespace {

// The mime type of a kid dragged out of the kid list (its row text rides along).
constexpr char KidMime[] = "application/x-velmoray-genetics-kid";

// The "Exclude Parameters" rows: oscillator 1 box, oscillator 2 box and its caption.
struct ExcludeRow {
    int osc1, osc2;
    const char* caption;
};
// The numbers index EXCL and are the Box values of the gene groups. Together with 0, 1 and 26 from
// build they cover 0..30 once each, which Generate needs because it reads all 31 boxes without a
// null check.
constexpr ExcludeRow ExcludeRows[] = {
    {29, 30, "Osc Samples"},   {2, 14, "Osc Main Set"},  {3, 15, "Osc LFO 1"},    {4, 16, "Osc LFO 2"},
    {5, 17, "Osc Pitch"},      {6, 18, "Osc Filter"},    {7, 19, "Osc Filter A"}, {8, 20, "Osc Filter B"},
    {27, 28, "Osc Filter AG"}, {9, 21, "Osc Filter KT"}, {10, 22, "Osc Amp"},     {11, 23, "Osc Amp EG"},
    {12, 24, "Osc Amp KT "},   {13, 25, "Osc Output"},
};

struct GenButton {
    // Passed to Generate: 0..3 are breeding modes, 4 is a copy run and 7 opens the GE menu. 5 and
    // 6 have no button here because that menu's entries start them.
    int index;
    const char* caption;
    const char* tip;
};
constexpr GenButton GenButtons[] = {
    {0, "Mix", "Randomly mix parent parameters"},
    {1, "Morph", "Blend from mother to father"},
    {2, "Mutate", "Randomly mix from range between parent parameters"},
    {3, "Random", "Randomly mix from range between parent parameters"},
    {4, "MFX Wiz", "Randomly assign MFX system from Mommy to Kids"},
    {7, "GE Wiz", "Randomly assign GE from Mommy to Kids"},
};

// Auto write acts in banks A..D only.
bool AutoWriteBank(int bank) { return bank >= 0 && bank <= 3; }

// The parent widget owns the returned list. The fixed-width font keeps the slot numbers and names
// of the rows in straight columns.
QListWidget* MakeList(QWidget* parent, const char* name, const char* tip) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setToolTip(tip);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont mono = list->font();
    mono.setFamily("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    list->setFont(mono);
    return list;
}

}  // namespace

GENE::GENE(AppState& app, GeneticsState& genes, GeneLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), genes_(genes), links_(std::move(links)) {
    setObjectName("GENE");
    setWindowTitle(Caption);
    // Closing deletes the window, so it has to be created with new, and whatever must survive a
    // close belongs in genes_.
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets come first: buildMenus connects buttons made here, ChooseBank fills PrList, and
    // addTopRow takes its number from TopList.
    build();
    buildMenus();

    // Loading: both parents the initial program, both lists bank A, the Top
    // Offspring rows again for the kept kids.
    Parents[0] = InitialPrg(app_);
    Parents[1] = Parents[0];
    // ChooseBank writes its copies by index and does not grow the vector, so the slots have to
    // exist before the first call.
    ParentBanks[0].assign(SlotsPerBank, Bytes());
    ParentBanks[1].assign(SlotsPerBank, Bytes());
    ChooseBank(0, 0);
    ChooseBank(1, 0);
    for (const Bytes& kept : genes_.TopOffspring) addTopRow(kept);
}

// The flag is cleared here as well as in hideEvent, since the base class destructor can no longer
// reach this class's overrides. The state therefore has to outlive the window.
GENE::~GENE() {
    genes_.GeneVisible = 0;
}

// ---- Building ----------------------------------------------------------------------

void GENE::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);

    // The panel with the menu buttons and Auto write.
    SSPan = new QWidget(this);
    SSPan->setObjectName("SSPan");
    auto* pan = new QHBoxLayout(SSPan);
    pan->setContentsMargins(0, 0, 0, 0);
    const char* captions[3] = {"&Parent", "&Kids", "&Options"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], SSPan);
        b->setObjectName(QString("mnpFile_%1").arg(i));
        // Without a focus policy a click leaves the keyboard focus where it was, for instance in a
        // list or the rename box.
        b->setFocusPolicy(Qt::NoFocus);
        pan->addWidget(b);
        mnpFile[static_cast<std::size_t>(i)] = b;
    }
    AutoWrite = new QCheckBox("Auto write", SSPan);
    AutoWrite->setObjectName("AutoWrite");
    AutoWrite->setToolTip("Checking this allows you to write when you click send");
    pan->addSpacing(12);
    pan->addWidget(AutoWrite);
    pan->addStretch(1);
    outer->addWidget(SSPan);

    // The generate buttons, "File" and "RAM Samples".
    auto* buttons = new QHBoxLayout;
    for (const GenButton& g : GenButtons) {
        auto* b = new QPushButton(g.caption, this);
        b->setObjectName(QString("GenR_%1").arg(g.index));
        b->setToolTip(g.tip);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        GenR[static_cast<std::size_t>(g.index)] = b;
        connect(b, &QPushButton::clicked, this, [this, i = g.index] { Generate(i); });
    }
    buttons->addSpacing(12);
    BankFL = new QPushButton("File", this);
    BankFL->setObjectName("BankFL");
    BankFL->setToolTip("Load /Save From File");
    BankFL->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(BankFL);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    // Parent lists and the "Exclude Parameters" boxes.
    auto* upper = new QHBoxLayout;
    // A parent row is 21 characters long ("A000 " and a 16-character name); 24 leaves some room
    // for the frame and scroll bar.
    const int listWidth = fontMetrics().horizontalAdvance(QString(24, QChar('M')));
    for (int p = 0; p < 2; ++p) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(p == 0 ? "Mommy:" : "Daddy:", this);
        if (p == 0) {
            label->setObjectName("LabelMP_0");
            LabelMP0 = label;
        } else {
            label->setObjectName("Label1_1");
            Label1[1] = label;
        }
        PrList[static_cast<std::size_t>(p)] =
            MakeList(this, p == 0 ? "PrList_0" : "PrList_1", p == 0 ? "Source 1" : "Source 2");
        PrList[static_cast<std::size_t>(p)]->setMinimumWidth(listWidth);
        PrList[static_cast<std::size_t>(p)]->setMinimumHeight(fontMetrics().height() * 14);
        column->addWidget(label);
        column->addWidget(PrList[static_cast<std::size_t>(p)], 1);
        upper->addLayout(column, 1);
        // itemClicked answers the mouse only, so moving through the list with the arrow keys
        // changes the current row but not the parent.
        connect(PrList[static_cast<std::size_t>(p)], &QListWidget::itemClicked, this,
                [this, p](QListWidgetItem* item) { PickParent(p, PrList[static_cast<std::size_t>(p)]->row(item)); });
    }

    auto* excl = new QGridLayout;
    excl->setHorizontalSpacing(10);
    excl->setVerticalSpacing(0);
    Label1[2] = new QLabel("Exclude Parameters:", this);
    Label1[2]->setObjectName("Label1_2");
    excl->addWidget(Label1[2], 0, 0, 1, 3);
    // Stores each box under its group number, not its place in the grid, so the layout can be
    // rearranged without changing what a box excludes.
    auto box = [this](int n, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QString("EXCL_%1").arg(n));
        EXCL[static_cast<std::size_t>(n)] = b;
        return b;
    };
    const std::pair<int, const char*> left[] = {{26, "Name"}, {0, "Common"}, {1, "Pitch EG"}};
    for (int i = 0; i < 3; ++i) excl->addWidget(box(left[i].first, left[i].second), 2 + i, 0);
    int row = 1;
    for (const ExcludeRow& r : ExcludeRows) {
        QCheckBox* one = box(r.osc1, "");
        one->setToolTip("Osc 1");
        QCheckBox* two = box(r.osc2, r.caption);
        two->setToolTip("Osc 2");
        excl->addWidget(one, row, 1);
        excl->addWidget(two, row, 2);
        ++row;
    }
    EXCLRR = new QCheckBox("RAM Samples", this);
    EXCLRR->setObjectName("EXCLRR");
    EXCLRR->setToolTip("Will assign RAM samples to oscillators");
    excl->addWidget(EXCLRR, 7, 0);
    // clicked reports the user's clicks but not setChecked, so when Activate sets the box from the
    // state nothing is written back.
    connect(EXCLRR, &QCheckBox::clicked, this, [this](bool on) { genes_.RamSamples = on ? 1 : 0; });
    // After the 14 oscillator rows, row is 15, an empty grid row; giving it the stretch keeps the
    // boxes packed together at the top.
    excl->setRowStretch(row, 1);
    upper->addLayout(excl);
    outer->addLayout(upper, 1);

    // The kids, "<<" and Top Offspring.
    auto* lower = new QGridLayout;
    Label1[0] = new QLabel("The Kids:", this);
    Label1[0]->setObjectName("Label1_0");
    Label1[6] = new QLabel("Top Offspring:", this);
    Label1[6]->setObjectName("Label1_6");
    Kids = MakeList(this, "Kids", "Resultant Offspring");
    // Rows run downwards and wrap into further columns, and Adjust lays them out again when the
    // window is resized.
    Kids->setFlow(QListView::TopToBottom);
    Kids->setWrapping(true);
    Kids->setResizeMode(QListView::Adjust);
    Kids->setUniformItemSizes(true);
    Kids->setMinimumHeight(fontMetrics().height() * 12);
    // A list's mouse and drop events arrive at its viewport, so the filter has to sit there and
    // not on the list itself.
    Kids->viewport()->installEventFilter(this);
    TopList = MakeList(this, "TopList", "Top Kids");
    TopList->setMinimumWidth(fontMetrics().horizontalAdvance(QString(23, QChar('M'))));
    TopList->setAcceptDrops(true);
    TopList->viewport()->setAcceptDrops(true);
    TopList->viewport()->installEventFilter(this);
    SSPanel3 = new QPushButton("<<", this);
    SSPanel3->setObjectName("SSPanel3");
    SSPanel3->setToolTip("Move Selected Kid to Top Offspring");
    SSPanel3->setFocusPolicy(Qt::NoFocus);
    lower->addWidget(Label1[0], 0, 0);
    lower->addWidget(Label1[6], 0, 2);
    lower->addWidget(Kids, 1, 0);
    lower->addWidget(SSPanel3, 1, 1, Qt::AlignVCenter);
    lower->addWidget(TopList, 1, 2);
    lower->setColumnStretch(0, 1);
    outer->addLayout(lower, 1);
    connect(Kids, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { AuditionKid(Kids->row(item)); });
    connect(TopList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { AuditionTop(TopList->row(item)); });
    connect(SSPanel3, &QPushButton::clicked, this, [this] { KeepSelectedKid(); });

    // The rename box, hidden until "Rename Kids".
    auto* rename = new QHBoxLayout;
    ReText = new QLineEdit(this);
    ReText->setObjectName("ReText");
    ReText->setToolTip("Rename All Kids");
    // More can be typed than is used: RenameKids takes the first 13 characters.
    ReText->setMaxLength(64);
    OKText = new QPushButton("OK", this);
    OKText->setObjectName("OKText");
    rename->addWidget(ReText, 1);
    rename->addWidget(OKText);
    rename->addStretch(2);
    // Hidden also stands for "no rename is open", which FinishRename tests.
    ReText->hide();
    OKText->hide();
    connect(OKText, &QPushButton::clicked, this, [this] { FinishRename(); });
    connect(ReText, &QLineEdit::returnPressed, this, [this] { FinishRename(); });
    outer->addLayout(rename);

    PBar = new QProgressBar(this);
    PBar->setObjectName("PBar");
    // Progress reports kid numbers 0..127, so the range ends at KidCount - 1 and the last kid
    // fills the bar.
    PBar->setRange(0, KidCount - 1);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    outer->addWidget(PBar);
}

void GENE::buildMenus() {
    mnuPar = new QMenu("Par", this);
    mnuMom = mnuPar->addMenu("Mommy Bank");
    mnuDad = mnuPar->addMenu("Daddy Bank");
    for (int b = 0; b < PrgBankCount; ++b) {
        const QString caption = QString("Program Bank &") + QChar('A' + b);
        QAction* mom = mnuMom->addAction(caption);
        QAction* dad = mnuDad->addAction(caption);
        mom->setObjectName(QString("mnuMSB_%1").arg(b));
        dad->setObjectName(QString("mnuDSB_%1").arg(b));
        connect(mom, &QAction::triggered, this, [this, b] { ChooseBank(0, b); });
        connect(dad, &QAction::triggered, this, [this, b] { ChooseBank(1, b); });
        mnuMSB.push_back(mom);
        mnuDSB.push_back(dad);
    }

    // The shortcut labels are shown only; the keys act through MENUSHORT, whose
    // letters differ from some labels ("v" copies nothing, "t" sends the selected kid).
    setProperty(MenuKeysAreLabelsProperty, true);
    mnuKids = new QMenu("Kids", this);
    mnuCopy = mnuKids->addAction("&Copy\tCtrl+V");
    mnuRen = mnuKids->addAction("&Rename Kids\tCtrl+N");
    mnuKSend = mnuKids->addMenu("Send to Library ");
    mnuSKL[0] = mnuKSend->addAction("Selected kid\tCtrl+K");
    mnuSKL[1] = mnuKSend->addAction("All kids\tCtrl+T");
    mnuCMK = mnuKids->addAction("Copy &Mommy to Kids\tCtrl+M");
    connect(mnuCopy, &QAction::triggered, this, [this] { CopyKid(); });
    connect(mnuRen, &QAction::triggered, this, [this] { OpenRename(); });
    connect(mnuSKL[0], &QAction::triggered, this, [this] { SendSelectedKid(); });
    connect(mnuSKL[1], &QAction::triggered, this, [this] { SendAllKids(); });
    connect(mnuCMK, &QAction::triggered, this, [this] { CopyMommyToKids(); });

    mnuOptions = new QMenu("Options", this);
    mnuTop = new QMenu("Top", this);
    mnuST = mnuTop->addAction("Save Top Offspring As");
    mnuCT = mnuTop->addAction("Clear Top Offspring");
    connect(mnuST, &QAction::triggered, this, [this] { SaveTopAs(); });
    connect(mnuCT, &QAction::triggered, this, [this] { ClearTop(); });

    mnuGE = new QMenu("GE", this);
    // The array index is the number handed to Generate, which casts it to the GeneCopyRun value.
    mnuGEA[5] = mnuGE->addAction("Apply GE from Selected Mommy to All Kids");
    mnuGEA[6] = mnuGE->addAction("Randomy Apply GE from Mommy's Bank");
    connect(mnuGEA[5], &QAction::triggered, this, [this] { Generate(5); });
    connect(mnuGEA[6], &QAction::triggered, this, [this] { Generate(6); });

    connect(mnpFile[0], &QPushButton::clicked, this, [this] { popupBelow(mnuPar, mnpFile[0]); });
    connect(mnpFile[1], &QPushButton::clicked, this, [this] { popupBelow(mnuKids, mnpFile[1]); });
    connect(BankFL, &QPushButton::clicked, this, [this] { popupBelow(mnuTop, BankFL); });
}

void GENE::popupBelow(QMenu* menu, QWidget* button) { PopupBelow(menu, button); }

// ---- Parents -----------------------------------------------------------------------

void GENE::ChooseBank(int p, int bank) {
    if (p < 0 || p > 1 || bank < 0 || bank >= PrgBankCount) return;
    QListWidget* list = PrList[static_cast<std::size_t>(p)];
    // The window keeps its own slots, so a program that Auto write later stores in this bank shows
    // up here only after the bank is chosen again.
    std::vector<Bytes>& copies = ParentBanks[static_cast<std::size_t>(p)];
    list->hide();
    // Clearing also drops the selection, so ApplyGE has no picked row until one is selected again.
    // The parent already held in Parents stays.
    list->clear();
    const auto& source = app_.WorkingSet.PrgData[static_cast<std::size_t>(bank)];
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        copies[static_cast<std::size_t>(slot)] = source[static_cast<std::size_t>(slot)];
        list->addItem(Latin1(ParentRow(bank, slot, copies[static_cast<std::size_t>(slot)])));
    }
    list->show();
}

// Makes the row a parent and the current program, and sends it out to be heard. A slot that is not
// of full program size is ignored and the former parent stays. It bypasses sendProgram on purpose
// of effect: picking a parent does not store anything in a bank, even with Auto write checked.
void GENE::PickParent(int p, int row) {
    if (p < 0 || p > 1 || row < 0 || row >= SlotsPerBank) return;
    const Bytes& program = ParentBanks[static_cast<std::size_t>(p)][static_cast<std::size_t>(row)];
    if (program.size() != PcmProgramSize) return;
    Parents[static_cast<std::size_t>(p)] = program;
    app_.WorkingSet.CurProgram = program;
    if (links_.Transmit) links_.Transmit->SendProgramDump(program);
    allNotesOff();
}

// ---- Breeding ----------------------------------------------------------------------

void GENE::Generate(int index) {
    // GE Wiz only opens a menu, whose entries come back here as 5 or 6, so it leaves before the
    // wait cursor is set.
    if (index == 7) {
        popupBelow(mnuGE, GenR[7]);
        return;
    }
    // Qt stacks override cursors, so this call needs exactly one restore. A return added between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto progress = [this](int k) { PBar->setValue(k); };
    if (index >= 0 && index <= 3) {
        GeneExcludes excluded{};
        // A checked box leaves its group out, so the kids keep Mommy's values there.
        for (int b = 0; b < GeneGroupCount; ++b) excluded[static_cast<std::size_t>(b)] = EXCL[static_cast<std::size_t>(b)]->isChecked();
        genes_.Breed(index, Parents[0], Parents[1], excluded, progress);
    } else if (index >= 4 && index <= 6) {
        // A list can have a current row that is not selected, so both are tested; -1 tells ApplyGE
        // that nothing is picked. The copy runs read the bank shown in Mommy's list, not the
        // parent in Parents[0].
        const bool picked = PrList[0]->currentItem() && PrList[0]->currentItem()->isSelected();
        genes_.Copy(static_cast<GeneCopyRun>(index), ParentBanks[0], picked ? PrList[0]->currentRow() : -1, progress);
    }
    PBar->setValue(0);
    ShowKidsList();
    QApplication::restoreOverrideCursor();
}

// Adds a row for each kid, empty ones included, so that the row number stays the kid's index.
// Rebuilding drops the selection, so a kid has to be picked again after a run or a rename.
void GENE::ShowKidsList() {
    Kids->hide();
    Kids->clear();
    for (const Bytes& kid : genes_.KidsList) Kids->addItem(Latin1(kid.text(1, 16)));
    Kids->show();
}

// ---- Kids --------------------------------------------------------------------------

const Bytes* GENE::selectedKid() const {
    // Returns null when no row is selected or the kid is not of full size. The pointer reaches
    // into KidsList and holds only until a run replaces the list, so callers use it at once.
    const int row = Kids->currentRow();
    // The row test comes first because currentItem is null when there is no current row.
    if (row < 0 || !Kids->currentItem()->isSelected() || row >= static_cast<int>(genes_.KidsList.size()))
        return nullptr;
    const Bytes& kid = genes_.KidsList[static_cast<std::size_t>(row)];
    return kid.size() == PcmProgramSize ? &kid : nullptr;
}

void GENE::sendProgram(const Bytes& program) {
    // With Auto write on, the program replaces the current slot and goes out to that slot: bank 1,
    // slot 5 writes B005 and leaves CurProgram as it was. Otherwise it becomes the current program
    // only. The bank is tested again because the box can stay checked while disabled in a bank
    // past D. A slot number out of range falls through to the plain send.
    if (AutoWrite->isChecked() && AutoWriteBank(app_.CurPrgBank)) {
        const int bank = app_.CurPrgBank, slot = app_.CurPrgNo;
        if (slot >= 0 && slot < SlotsPerBank) {
            app_.WorkingSet.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = program;
            if (links_.Transmit) links_.Transmit->SendProgramToSlot(program, bank, slot, true);
            return;
        }
    }
    app_.WorkingSet.CurProgram = program;
    if (links_.Transmit) links_.Transmit->SendProgramDump(program);
}

void GENE::allNotesOff() { SendAllNotesOff(links_.Transmit); }

// A click on the row of an empty or wrongly sized kid sends nothing.
void GENE::AuditionKid(int row) {
    if (row < 0 || row >= static_cast<int>(genes_.KidsList.size())) return;
    const Bytes kid = genes_.KidsList[static_cast<std::size_t>(row)];
    if (kid.size() != PcmProgramSize) return;
    sendProgram(kid);
    allNotesOff();
}

// Puts the program itself into DragBuffer, while the mime data carries only the row text, by which
// DropOnTop recognises the drag. Returns null when no usable kid is selected; otherwise the caller
// owns the result.
QMimeData* GENE::KidDragData() {
    const Bytes* kid = selectedKid();
    if (!kid) return nullptr;
    if (links_.DragBuffer) *links_.DragBuffer = {*kid};
    auto* mime = new QMimeData;
    mime->setData(KidMime, Kids->currentItem()->text().toLatin1());
    mime->setText(Kids->currentItem()->text());
    return mime;
}

// ---- Top Offspring -----------------------------------------------------------------

void GENE::addTopRow(const Bytes& program) { TopList->addItem(Latin1(TopRow(TopList->count() + 1, program))); }

// The row is added only after Keep has accepted the kid, so row and TopOffspring entry keep the
// same index. Keeping the same kid twice gives two entries. The pointer stays good across Keep,
// which grows TopOffspring and not KidsList.
void GENE::KeepSelectedKid() {
    const Bytes* kid = selectedKid();
    if (!kid || !genes_.Keep(*kid)) return;
    addTopRow(*kid);
}

// The drop only triggers the keeping; the program comes from the selected kid. The text check
// turns away a drag whose row is no longer the current one, though two kids of the same name
// cannot be told apart. KeepSelectedKid returns nothing, so success is read from the row count.
bool GENE::DropOnTop(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(KidMime) || !Kids->currentItem()) return false;
    if (QString::fromLatin1(mime->data(KidMime)) != Kids->currentItem()->text()) return false;
    const int before = TopList->count();
    KeepSelectedKid();
    return TopList->count() > before;
}

// The index is one less than the number shown: row "001" is entry 0.
void GENE::AuditionTop(int row) {
    if (row < 0 || row >= static_cast<int>(genes_.TopOffspring.size())) return;
    sendProgram(genes_.TopOffspring[static_cast<std::size_t>(row)]);
}

// Both are emptied together, so indexes still match and the next kept kid is numbered 001.
void GENE::ClearTop() {
    TopList->clear();
    genes_.TopOffspring.clear();
}

void GENE::SaveTopAs() {
    // The dialog comes up over this window, which stays where it is.
    if (!links_.Dialog) return;
    std::string name;
    if (!links_.Dialog->ShowFileDialog(10, name, "save")) return;
    // A failed write is reported and leaves the kept kids in place, so the save can be repeated.
    const WriteResult written = genes_.SaveTopOffspring(name, links_.Write);
    if (!written.ok) message("Top Offspring was not saved: " + written.message);
}

// ---- The Kids menu -----------------------------------------------------------------

void GENE::CopyKid() {
    if (const Bytes* kid = selectedKid()) CopyProgram(app_, *kid, 0);
}

void GENE::OpenRename() {
    // Offers Mommy's 16-character name as a start; the last three characters give way to the kid's
    // number on OK.
    ReText->setText(Latin1(Parents[0].text(1, 16)));
    ReText->show();
    OKText->show();
    ReText->setFocus();
}

void GENE::FinishRename() {
    // OK and Return both lead here. isHidden is true only after an explicit hide, so unlike
    // isVisible it does not depend on the window itself being shown.
    if (ReText->isHidden()) return;
    genes_.RenameKids(FromLatin1(ReText->text()));
    ShowKidsList();
    ReText->hide();
    OKText->hide();
}

// Emptying the buffer afterwards also removes a kid left there by an earlier drag.
void GENE::SendSelectedKid() {
    const Bytes* kid = selectedKid();
    if (!kid) return;
    if (links_.SendToLibrary) links_.SendToLibrary({*kid});
    if (links_.DragBuffer) links_.DragBuffer->clear();
}

// Kids of the wrong size are left out, so a program's place in the batch can differ from its kid
// number. DragBuffer holds the batch during the library call and is emptied right after it, and
// the library is not called for an empty batch.
void GENE::SendAllKids() {
    std::vector<Bytes> all;
    for (const Bytes& kid : genes_.KidsList)
        if (kid.size() == PcmProgramSize) all.push_back(kid);
    if (links_.DragBuffer) *links_.DragBuffer = all;
    if (links_.SendToLibrary && !all.empty()) links_.SendToLibrary(all);
    if (links_.DragBuffer) links_.DragBuffer->clear();
}

// Takes the bank shown in Mommy's list, whichever program was picked as the parent.
void GENE::CopyMommyToKids() {
    genes_.CopyMommyToKids(ParentBanks[0]);
    ShowKidsList();
}

void GENE::MENUSHORT(int key) {
    // Capital and small letters act alike; a character outside Latin-1 becomes 0 and ends in the
    // default case.
    switch (QChar(key).toLower().toLatin1()) {
        case 'c': CopyKid(); break;
        case 'n': OpenRename(); break;
        case 'k':
        case 't': SendSelectedKid(); break;
        case 'm': CopyMommyToKids(); break;
        default: break;  // "v" among them: the label shows Ctrl+V, the key does nothing
    }
}

// ---- Activation and events ---------------------------------------------------------

void GENE::Activate() {
    // Bank, slot and the RAM flag can change while another window is in front, so they are read
    // again here; otherwise the caption could name a slot other than the one sendProgram writes
    // to.
    genes_.GeneVisible = -1;
    EXCLRR->setChecked(genes_.RamSamples != 0);
    // Bank 3 (D) is the last that enables the box; disabling does not clear its check mark.
    AutoWrite->setEnabled(AutoWriteBank(app_.CurPrgBank));
    AutoWrite->setText(Latin1(AutoWriteCaption(app_.CurPrgBank, app_.CurPrgNo)));
}

void GENE::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Activate();
}

void GENE::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    genes_.GeneVisible = 0;
}

void GENE::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Losing activation keeps -1 as long as the window is still on screen; 0 is set only when it
    // is not visible.
    if (isActiveWindow()) Activate();
    else genes_.GeneVisible = isVisible() ? -1 : 0;
}

// Returning true swallows the event and false lets the list handle it as usual. Kid presses are
// only noted and passed on, so the list still selects the row that KidDragData reads later.
bool GENE::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Kids->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressPos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both directions: 6 right and 4 down count as 10. Below
            // the start distance the move is still treated as part of a click.
            if ((e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
                if (QMimeData* mime = KidDragData()) {
                    auto* drag = new QDrag(Kids);
                    drag->setMimeData(mime);
                    // exec returns only when the drag ends, so a drop on TopList reaches DropOnTop
                    // from inside this call. The drag object has taken over the mime data.
                    drag->exec(Qt::CopyAction);
                    return true;
                }
            }
        }
        return false;
    }
    if (watched == TopList->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // The cast fits both cases, since QDragEnterEvent derives from QDragMoveEvent.
                auto* e = static_cast<QDragMoveEvent*>(event);
                if (e->mimeData()->hasFormat(KidMime)) {
                    // Qt delivers a drop only where the drag was accepted, so enter and move both
                    // have to say yes.
                    e->acceptProposedAction();
                    return true;
                }
                return false;
            }
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(event);
                if (DropOnTop(e->mimeData())) e->acceptProposedAction();
                // Swallowed even when the kid was refused: the list's own drop handling could
                // otherwise add a row with no entry in TopOffspring.
                return true;
            }
            default:
                return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GENE::message(const std::string& text) {
    // A ShowMessage link, when set, takes the place of the message box.
    if (links_.ShowMessage) links_.ShowMessage(text);
    else ShowMessage(MessageText(text), this);
}

}  // namespace velmoray
