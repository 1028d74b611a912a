/*
 * Runs a tool window with two grids: an effect library that can be edited and saved, and beside it
 * the effects listed from a program bank, a combination bank or a file. The data lives in lib_ and
 * source_; the grids only show it, so a change to either has to be followed by redrawing the rows
 * it touched. A click on a row fills the effect labels, and in the Send column it also passes the
 * entry through EffectToApply to the PasteMFX link. Pasted and dropped entries both enter the
 * library through insertEntries. GridFocus decides which of the two lists the edit commands work
 * on.
 */
#include "library/ui/effect_library_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app_state.h"
#include "core/file_kinds.h"
#include "core/list_files.h"
#include "core/model.h"
#include "library/ui/library_grid.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/grid_routines.h"
#include "widgets/message_boxes.h"

namespace velmoray {

namespace {

constexpr int SourceDragZone = 300 / TwipsPerPixel;  // a press this near the source grid's left edge drags its row

// Ordered by button, not by bank number: the G button is tip 4 while its bank is GMBankIndex. The
// same texts are handed to the source list when a bank is listed.
const char* const ProgTips[5] = {"Prog Bank A", "Prog Bank B", "Prog Bank C", "Prog Bank D", "Prog Bank GM"};
const char* const CombiTips[3] = {"Combi Bank A", "Combi Bank B", "Combi Bank C"};

// Qt keeps override cursors on a stack, so each Busy needs exactly one Idle. A return between the
// two would leave the wait cursor on for the whole application.
void Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void Idle() { QApplication::restoreOverrideCursor(); }

// The first local file of a desktop drop, or "" when there is none.
std::string DroppedPath(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const auto urls = mime->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
    return PathText(urls.front().toLocalFile());
}

}  // namespace

PhanFX::PhanFX(AppState& app, EffectLibraryLinks links, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), app_(app), links_(std::move(links)) {
    setObjectName("PhanFX");
    lib_.ReadIndex(links_.DataDir);
    // The widgets have to exist before the calls below fill the grid and the destination button.
    // The index is read earlier still, so that caption and grid show whatever library it left in
    // lib_.
    build();
    setCaption();
    ShowLibrary();
    ChooseDest(0, 0);
}

PhanFX::~PhanFX() = default;

// ---- Building ---------------------------------------------------------------------------

void PhanFX::build() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(3, 2, 3, 2);
    outer->setSpacing(3);

    SSPan = new QWidget(central);
    SSPan->setObjectName("SSPan");
    auto* bar = new QHBoxLayout(SSPan);
    bar->setContentsMargins(0, 0, 0, 0);
    mnpFile[0] = new QPushButton("&File", SSPan);
    mnpFile[2] = new QPushButton("&Edit", SSPan);
    Label1[2] = new QLabel("Send Destination:", SSPan);
    mnpFile[1] = new QPushButton(SSPan);
    QFont arial("Arial");
    mnpFile[1]->setFont(arial);
    // Sizes given in twips are turned into pixels and then compared with the measured text; the
    // larger one wins, so a wider font does not cut the caption. The grid columns and bank buttons
    // follow the same rule.
    mnpFile[1]->setMinimumWidth(std::max(2145 / TwipsPerPixel, mnpFile[1]->fontMetrics().horizontalAdvance(" MFX ins -> MFX Ins") + 24));
    for (int i : {0, 2, 1}) mnpFile[static_cast<std::size_t>(i)]->setObjectName(QString("mnpFile_%1").arg(i));
    Label1[2]->setObjectName("Label1_2");
    bar->addWidget(mnpFile[0]);
    bar->addWidget(mnpFile[2]);
    bar->addSpacing(8);
    bar->addWidget(Label1[2]);
    bar->addWidget(mnpFile[1]);
    bar->addStretch(1);
    outer->addWidget(SSPan);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    Label1[1] = new QLabel("Effect List:", central);
    Label1[1]->setObjectName("Label1_1");
    Label1[1]->setStyleSheet("color: blue;");
    left->addWidget(Label1[1]);
    GridX = new QTableWidget(1, 3, central);
    GridX->setObjectName("GridX");
    left->addWidget(GridX, 1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    label = new QLabel(EffectSourceList::StartHeading, central);
    label->setObjectName("label");
    label->setStyleSheet("color: blue;");
    // GridX has to be created before this filter is installed: eventFilter asks for GridX's
    // viewport before it gets to its test for the label, so an event for the label would otherwise
    // go through an unset grid.
    label->installEventFilter(this);
    right->addWidget(label);
    GridY = new QTableWidget(1, 2, central);
    GridY->setObjectName("GridY");
    right->addWidget(GridY, 1);

    BkPanel = new QWidget(central);
    BkPanel->setObjectName("BkPanel");
    auto* panel = new QVBoxLayout(BkPanel);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(3);
    auto* progRow = new QHBoxLayout;
    progRow->setSpacing(3);
    const char* progCaps[5] = {"A", "B", "C", "D", "G"};
    const int bankOf[5] = {0, 1, 2, 3, GMBankIndex};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(progCaps[i], BkPanel);
        b->setObjectName(QString("BnCom_%1").arg(i));
        b->setToolTip(ProgTips[i]);
        b->setFixedWidth(std::max(345 / TwipsPerPixel, b->fontMetrics().horizontalAdvance("W") + 14));
        // The bank number is captured by value because bankOf is gone when build returns, long
        // before a click.
        connect(b, &QPushButton::clicked, this, [this, bank = bankOf[i]] { ListProgramBank(bank); });
        BnCom[static_cast<std::size_t>(i)] = b;
        progRow->addWidget(b);
    }
    progRow->addStretch(1);
    panel->addLayout(progRow);
    auto* combiRow = new QHBoxLayout;
    combiRow->setSpacing(3);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString(QChar('A' + i)), BkPanel);
        b->setObjectName(QString("BcCom_%1").arg(i));
        b->setToolTip(CombiTips[i]);
        b->setFixedWidth(BnCom[0]->width());
        connect(b, &QPushButton::clicked, this, [this, i] { ListCombiBank(i); });
        BcCom[static_cast<std::size_t>(i)] = b;
        combiRow->addWidget(b);
    }
    combiRow->addSpacing(8);
    BfCom = new QPushButton("File", BkPanel);
    BfCom->setObjectName("BfCom");
    BfCom->setToolTip("Insert FX from File");
    combiRow->addWidget(BfCom);
    combiRow->addStretch(1);
    panel->addLayout(combiRow);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(BkPanel);
        l->setObjectName(QString("FXLab_%1").arg(i));
        l->setStyleSheet("background: black; color: cyan; padding: 1px 3px;");
        l->setMinimumWidth(2145 / TwipsPerPixel);
        FXLab[static_cast<std::size_t>(i)] = l;
        panel->addWidget(l);
    }
    Check4 = new QCheckBox("Play Computer Keyboard ", BkPanel);
    Check4->setObjectName("Check4");
    Check4->setChecked(true);
    // The box is ticked before this connection is made, so the property is not set here until the
    // first toggle. An unset property reads as false, which agrees with the ticked box: the keys
    // play.
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) { setProperty("noPianoKeys", !on); });
    panel->addWidget(Check4);
    SSCommand1 = new QPushButton("Exit", BkPanel);
    SSCommand1->setObjectName("SSCommand1");
    connect(SSCommand1, &QPushButton::clicked, this, [this] { close(); });
    panel->addWidget(SSCommand1);
    right->addWidget(BkPanel);
    columns->addLayout(right);
    outer->addLayout(columns, 1);

    // The two grids: a heading row 0 in dark blue, the tables' own headers hidden.
    for (QTableWidget* g : {GridX, GridY}) {
        LibPlainGrid(g, 4);
        g->setSelectionMode(QAbstractItemView::ContiguousSelection);
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
        g->setIconSize(QSize(20, 14));
        g->setWordWrap(false);
        g->setTextElideMode(Qt::ElideNone);  // texts are padded with blanks: cut, never "…"
        QPalette pal = g->palette();
        pal.setColor(QPalette::Active, QPalette::Highlight, LibDarkGrey);
        pal.setColor(QPalette::Inactive, QPalette::Highlight, LibGrey);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        g->setPalette(pal);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        g->setAcceptDrops(true);
        // A table receives mouse and drop events through its viewport, so the viewport needs its
        // own filter and must accept drops itself; the filter on the table serves the focus
        // events.
        g->viewport()->setAcceptDrops(true);
    }
    const QFontMetrics fm = GridX->fontMetrics();
    GridX->setColumnWidth(0, std::max(390 / TwipsPerPixel, fm.horizontalAdvance("0000") + 10));
    GridX->setColumnWidth(1, std::max(4390 / TwipsPerPixel, fm.horizontalAdvance(QString(60, 'x'))));
    GridX->setColumnWidth(2, std::max(510 / TwipsPerPixel, fm.horizontalAdvance("Send") + 14));
    GridX->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridX->setMinimumWidth(2000 / TwipsPerPixel + GridX->columnWidth(0) + GridX->columnWidth(2) + 360 / TwipsPerPixel);
    GridY->setColumnWidth(0, std::max(2200 / TwipsPerPixel, fm.horizontalAdvance(QString(40, 'x'))));
    GridY->setColumnWidth(1, std::max(510 / TwipsPerPixel, fm.horizontalAdvance("Send") + 14));
    GridY->setFixedWidth(GridY->columnWidth(0) + GridY->columnWidth(1) + 360 / TwipsPerPixel);
    BkPanel->setFixedWidth(GridY->width());

    const QString model(ModelName);
    const QString headX[3] = {"", model + " Effect System", "Send"};
    for (int c = 0; c < 3; ++c) {
        auto* h = LibCell(headX[c], c == 1 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        h->setForeground(LibHeaderText);
        GridX->setItem(0, c, h);
    }
    const QString headY[2] = {model + " Effect System", "Send"};
    for (int c = 0; c < 2; ++c) {
        auto* h = LibCell(headY[c], c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        h->setForeground(LibHeaderText);
        GridY->setItem(0, c, h);
    }
    connect(GridX, &QTableWidget::cellClicked, this, [this](int row, int col) { ClickRow(Focus::Library, row, col); });
    connect(GridY, &QTableWidget::cellClicked, this, [this](int row, int col) { ClickRow(Focus::Source, row, col); });
    connect(GridX, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) OpenRename(row);
    });

    ReText = LibRenameBox(GridX, "ReText", this, [this] { FinishRename(); });
    Stat = LibStatusBar(this, "Stat");
    setCentralWidget(central);
    buildMenus();
    setFocusGrid(Focus::Library);

    resize(9765 / TwipsPerPixel + 90, 4425 / TwipsPerPixel + 60);
    setMinimumHeight(2610 / TwipsPerPixel + 120);
}

void PhanFX::buildMenus() {
    mnuFile = new QMenu("&File", this);
    mnuFile->setObjectName("mnuFile");
    mnuNew = mnuFile->addAction("&New", this, [this] { NewLibrary(); });
    mnuLoad = mnuFile->addAction("&Load Library\tCtrl+O", this, [this] { LoadLibrary(); });
    mnuSave = mnuFile->addAction("Save\tCtrl+S", this, [this] { Save(); });
    mnuSaveAs = mnuFile->addAction("&Save Library As...", this, [this] { SaveAs(); });
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction("&Exit", this, [this] { close(); });

    mnuEdit = new QMenu("&Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuCopy = mnuEdit->addAction("&Copy\tCtrl+C", this, [this] { CopyEntries(); });
    mnuPaste = mnuEdit->addAction("&Paste Add\tCtrl+V", this, [this] { PasteToLib(); });
    mnuCut = mnuEdit->addAction("C&ut\tCtrl+X", this, [this] { CutEntries(); });
    mnuDelete = mnuEdit->addAction("&Delete\tCtrl+Del", this, [this] { DeleteEntries(); });
    mnuSort = mnuEdit->addAction("Sort", this, [this] { SortEntries(); });

    mnuDest = new QMenu("Dest", this);
    mnuDest->setObjectName("mnuDest");
    // A disabled entry acts as the menu's heading.
    mnuDest->addAction("MFX SYSTEM")->setEnabled(false);
    const char* sources[3] = {"MFX ins ->", "MFX 1 ->", "MFX 2 ->"};
    for (int s = 0; s < 3; ++s) {
        QMenu* sub = mnuDest->addMenu(sources[s]);
        const char* slotNames[3] = {s == 0 ? "MFX Ins" : "MFX ins", "MFX 1", "MFX 2"};
        for (int k = 0; k < 3; ++k)
            mnuDestItem[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
                sub->addAction(slotNames[k], this, [this, s, k] { ChooseDest(s, k); });
    }

    connect(mnpFile[0], &QPushButton::clicked, this,
            [this] { mnuFile->popup(mnpFile[0]->mapToGlobal(QPoint(0, mnpFile[0]->height()))); });
    connect(mnpFile[2], &QPushButton::clicked, this, [this] {
        // The states depend on the focused list, its current row and the copied entry, so they are
        // worked out just before each popup, here and on a right click in either grid.
        SetEditMenuStates();
        mnuEdit->popup(mnpFile[2]->mapToGlobal(QPoint(0, mnpFile[2]->height())));
    });
    connect(mnpFile[1], &QPushButton::clicked, this,
            [this] { mnuDest->popup(mnpFile[1]->mapToGlobal(QPoint(0, mnpFile[1]->height()))); });
}

// The choice is remembered apart from Qt's own focus, so it survives while a menu or button has
// the keyboard; only a press in a grid or a grid gaining focus moves it. The box frame shows the
// user which list is meant.
void PhanFX::setFocusGrid(Focus f) {
    GridFocus = f;
    GridX->setFrameShape(f == Focus::Library ? QFrame::Box : QFrame::NoFrame);
    GridY->setFrameShape(f == Focus::Source ? QFrame::Box : QFrame::NoFrame);
}

void PhanFX::setCaption() { setWindowTitle(LibLatin1(lib_.Caption())); }

// ---- The grids ---------------------------------------------------------------------------

void PhanFX::ShowLibrary() {
    // Row 0 is the heading, so entry i stands in row i + 1, while the number shown is i: the first
    // entry is in row 1 and reads 0. The other methods take rows in this sense and subtract 1 to
    // index the entries. Setting the row count drops surplus rows but keeps the heading, and
    // updates are held back so the rows are painted once.
    const auto& entries = lib_.Entries();
    const int n = static_cast<int>(entries.size());
    GridX->setUpdatesEnabled(false);
    GridX->setRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
        auto* number = LibCell(QString::number(r - 1), Qt::AlignCenter);
        number->setForeground(LibHeaderText);
        GridX->setItem(r, 0, number);
        GridX->setItem(r, 1, LibCell(LibLatin1(entries[static_cast<std::size_t>(r - 1)].text(1, EffectTextSize)),
                                     Qt::AlignLeft | Qt::AlignVCenter));
        GridX->setItem(r, 2, LibSendCell());
    }
    GridX->setUpdatesEnabled(true);
}

void PhanFX::ShowSource() {
    const auto& rows = source_.Rows();
    const int n = static_cast<int>(rows.size());
    GridY->setUpdatesEnabled(false);
    GridY->setRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
        GridY->setItem(r, 0, LibCell(LibLatin1(rows[static_cast<std::size_t>(r - 1)]), Qt::AlignLeft | Qt::AlignVCenter));
        GridY->setItem(r, 1, LibSendCell());
    }
    GridY->setUpdatesEnabled(true);
    label->setText(LibLatin1(source_.Heading()));
    label->setToolTip(PathQString(source_.ToolTip()));
}

// A bank outside the working set is ignored and the source list stays as it was. The GM bank takes
// the last tip whatever its index; the min keeps any other bank within the four lettered tips.
void PhanFX::ListProgramBank(int bank) {
    if (bank < 0 || bank >= static_cast<int>(app_.WorkingSet.PrgData.size())) return;
    const char* tip = bank == GMBankIndex ? ProgTips[4] : ProgTips[std::min(bank, 3)];
    source_.ListBank(app_.WorkingSet.PrgData[static_cast<std::size_t>(bank)], false, tip);
    ShowSource();
}

void PhanFX::ListCombiBank(int bank) {
    if (bank < 0 || bank > 2 || bank >= static_cast<int>(app_.WorkingSet.CmbData.size())) return;
    source_.ListBank(app_.WorkingSet.CmbData[static_cast<std::size_t>(bank)], true, CombiTips[bank]);
    ShowSource();
}

void PhanFX::ChooseDest(int source, int slot) {
    if (source < 0 || source > 2 || slot < 0 || slot > 2) return;
    // Packs the pair into one number from 1 to 9, which EffectToApply and SendDestText take:
    // source 2 with slot 1 gives 3 * 2 + 1 + 1 = 8.
    SendDest = 3 * source + slot + 1;
    mnpFile[1]->setText(QString::fromStdString(SendDestText(SendDest)));
}

void PhanFX::ClickRow(Focus grid, int row, int column) {
    const auto& list = grid == Focus::Library ? lib_.Entries() : source_.Entries();
    if (row < 1 || row > static_cast<int>(list.size())) return;
    // Taken as a copy, so the entry stays valid even if something called while it is being sent
    // changes the list it came from.
    const Bytes entry = list[static_cast<std::size_t>(row - 1)];
    const auto labels = Show_FXLab(entry);
    for (std::size_t i = 0; i < 3; ++i) FXLab[i]->setText(LibLatin1(labels[i]));
    const int sendColumn = grid == Focus::Library ? 2 : 1;
    if (column == sendColumn) Send_FX(entry);
}

// Nothing leaves the window unless EffectToApply accepts the entry for the chosen destination;
// otherwise its reason goes to the status bar. A link that is not set and a link that returns
// false are treated alike: the user is told that nothing was sent, and the result is false.
bool PhanFX::Send_FX(const Bytes& entry) {
    const EffectApply apply = EffectToApply(entry, SendDest);
    if (!apply.ok) {
        Stat->showMessage(QString::fromStdString(apply.why));
        return false;
    }
    if (!links_.PasteMFX || !links_.PasteMFX(apply.block, apply.slot)) {
        Stat->showMessage(" Nothing was sent: the effect goes to the program or combination being edited.");
        return false;
    }
    Stat->showMessage(QString(" Sent to") + QString::fromStdString(SendDestText(SendDest)));
    return true;
}

// ---- File menu ---------------------------------------------------------------------------

bool PhanFX::askConfirm(const std::string& text) { return LibAskConfirm(links_.AskConfirm, text, this); }

void PhanFX::message(const std::string& text) { LibShowMessage(links_.ShowMessage, text, this); }

bool PhanFX::renaming() const { return ReText->isVisible(); }

// True means the caller may go on and replace the library; on false it must leave everything as it
// is. An unchanged library passes without a question. The save offered is the window's own Save,
// so it can lead on to the Save As dialog.
bool PhanFX::askSaveIfChanged() {
    if (lib_.FXLibChanged() != 1) return true;
    return SaveBeforeGoingOn(links_.AskSave, lib_.SaveQuestion(), [this] { return Save(); }, this);
}

void PhanFX::MENUSHORT(int key) {
    // Capitals are folded first, so 'O' (79) and 'o' (111) both load a library. Keys without a
    // case below are ignored.
    const int c = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    switch (c) {
    case 'o': LoadLibrary(); break;
    case 's': Save(); break;
    case 'c': CopyEntries(); break;
    case 'x': CutEntries(); break;
    case 'v': PasteToLib(); break;
    case '.': DeleteEntries(); break;  // the Delete key's code
    default: break;
    }
}

void PhanFX::NewLibrary() {
    if (!askSaveIfChanged()) return;
    lib_.New();
    ShowLibrary();
    setCaption();
}

void PhanFX::LoadLibrary() {
    // An open rename box is tested first, so the user is not asked about saving for a load that
    // would then be refused.
    if (renaming() || !askSaveIfChanged()) return;
    if (!links_.Dialog) return;
    std::string name = lib_.FXLibPath();
    if (!links_.Dialog->ShowFileDialog(FileKind::LoadMFXLibrary, name, "open")) return;
    std::string problem;
    GridX->hide();
    const bool ok = lib_.Load_Lib_Files(name, problem);
    if (ok) lib_.SetFXLibChanged(0);
    // Grid and caption are refreshed after a failed load too, so that they agree with lib_
    // whatever the attempt left there. The message waits until the grid is visible again.
    ShowLibrary();
    GridX->show();
    setCaption();
    if (!ok) message(problem);
}

bool PhanFX::Load_Lib_Files(const std::filesystem::path& path) {
    // The file is first read into a scratch list. An unreadable one is thus refused before the
    // user is asked about saving, and with the current library untouched; only then is the file
    // read again, this time into lib_.
    std::vector<Bytes> probe;
    std::string problem;
    if (!EffectLibrary::ReadLibraryFile(path, probe, problem)) {
        message(problem);
        return false;
    }
    // The dropped file replaces the library: a changed one may be saved first.
    if (!askSaveIfChanged()) return false;
    GridX->hide();
    const bool ok = lib_.Load_Lib_Files(path, problem);
    ShowLibrary();
    GridX->show();
    setCaption();
    if (!ok) message(problem);
    return ok;
}

bool PhanFX::Load_FX_Files(const std::filesystem::path& path) {
    std::string problem;
    Busy();
    GridY->hide();
    const bool ok = source_.Load_FX_Files(path, problem);
    // After a failure the grid keeps the rows it had. Idle runs before the message, so the box
    // does not appear under a wait cursor.
    if (ok) ShowSource();
    GridY->show();
    Idle();
    if (!ok) message(problem);
    return ok;
}

bool PhanFX::Save() {
    const LibraryOutcome out = lib_.Save(links_.Write);
    // A library that cannot be saved under its present name goes to the dialog, and the result is
    // then that of SaveAs, including false when the user cancels.
    if (out.kind == LibraryOutcome::NeedsSaveAs) return SaveAs();
    setCaption();
    if (out.kind == LibraryOutcome::Failed) {
        message(out.message);
        return false;
    }
    return true;
}

// Repeats the dialog until a name is accepted, the write fails or the user cancels. The name
// variable lives outside the loop, so a refused name is offered again for correction. True is
// returned only after a successful save, which lets askSaveIfChanged rely on it through Save.
bool PhanFX::SaveAs() {
    if (!links_.Dialog) return false;
    std::string name = lib_.FXLibPath();
    for (;;) {
        if (!links_.Dialog->ShowFileDialog(FileKind::SaveMFXLibrary, name, "save")) return false;
        const LibraryOutcome out = lib_.SaveAs(name, links_.Write);
        if (out.kind == LibraryOutcome::NeedsSaveAs) continue;  // a name not ending in "lfx": ask again
        setCaption();
        if (out.kind == LibraryOutcome::Failed) {
            message(out.message);
            return false;
        }
        return true;
    }
}

// ---- Edit menu ---------------------------------------------------------------------------

void PhanFX::SetEditMenuStates() {
    if (GridFocus == Focus::Library) {
        const bool entry = GridX->currentRow() >= 1 && GridX->currentRow() <= static_cast<int>(lib_.Count());
        // Pasting needs no selected row, only a copied entry of full length; PasteToLib makes the
        // same test, since a shortcut can reach it without the menu.
        mnuPaste->setEnabled(CopyFX.size() >= EffectEntrySize);
        for (QAction* a : {mnuCopy, mnuCut, mnuDelete}) a->setEnabled(entry);
        mnuSort->setEnabled(true);
    } else {
        // The source list can only be copied from, so the commands that would change it are
        // switched off.
        for (QAction* a : {mnuPaste, mnuCut, mnuDelete, mnuSort}) a->setEnabled(false);
        mnuCopy->setEnabled(GridY->currentRow() >= 1 && GridY->currentRow() <= static_cast<int>(source_.Count()));
    }
}

// Always keeps the current row's entry in CopyFX and fills CopyItemF only when the selection spans
// several rows; PasteToLib tells the two cases apart by the size of CopyItemF. An end on the
// heading is moved to row 1: current row 3 with end 0 copies the range between 3 and 1, while
// current row 1 with end 0 counts as a single row. Without a valid current row the earlier copy is
// kept.
void PhanFX::CopyEntries() {
    if (renaming()) return;
    const bool library = GridFocus == Focus::Library;
    QTableWidget* grid = library ? GridX : GridY;
    const auto& list = library ? lib_.Entries() : source_.Entries();
    auto [cur, end] = LibSelectionRows(grid);
    if (cur < 1 || cur > static_cast<int>(list.size())) return;
    CopyFX = list[static_cast<std::size_t>(cur - 1)];
    CopyItemF.clear();
    if (end < 1) end = 1;
    if (end != cur) CopyCollectionRange(cur, end, list, CopyItemF);
}

// The current cell is read before the grid is refilled, because AddAll needs the row as the user
// left it. Afterwards the cursor moves to the row AddAll returned, unless that is below 1 or
// already current. The column is at least 1, which keeps the cursor out of the number column,
// where a drag exchanges rows.
void PhanFX::insertEntries(const std::vector<Bytes>& entries) {
    const int current = GridX->currentRow();
    const int column = std::max(GridX->currentColumn(), 1);
    const int row = lib_.AddAll(entries, current);
    ShowLibrary();
    if (row >= 1 && row != current) GridX->setCurrentCell(row, column);
}

void PhanFX::PasteToLib() {
    if (renaming() || CopyFX.size() < EffectEntrySize || GridFocus == Focus::Source) return;
    lib_.SetFXLibChanged(1);
    // Fewer than two collected entries means a single row was copied, and that one is in CopyFX.
    if (CopyItemF.size() < 2) insertEntries({CopyFX});
    else insertEntries(CopyItemF);
}

void PhanFX::DeleteEntries() {
    if (renaming() || GridFocus == Focus::Source) return;
    auto [cur, end] = LibSelectionRows(GridX);
    if (cur < 1) return;
    // When nothing was removed, the grid and its selection stay untouched.
    if (lib_.Delete(cur, std::max(end, 1)) == 0) return;
    const int column = std::max(GridX->currentColumn(), 1);
    ShowLibrary();
    // The cursor goes to the upper end of the old selection, held within the rows that remain:
    // current row 9, end 6 and 7 grid rows left give min(6, 6) = row 6. An emptied library leaves
    // only the heading, so the result is row 0.
    GridX->setCurrentCell(std::min(std::min(cur, std::max(end, 1)), GridX->rowCount() - 1), column);
}

void PhanFX::CutEntries() {
    if (renaming() || GridFocus == Focus::Source) return;
    // Copying has to come first, while the rows still exist. Both steps read the same selection,
    // and neither does anything when the current row is the heading or missing.
    CopyEntries();
    DeleteEntries();
}

void PhanFX::SortEntries() {
    Busy();
    // Hidden while the order changes and the rows are refilled; the busy cursor and the hidden
    // grid are both undone at the end.
    GridX->hide();
    lib_.Sort();
    ShowLibrary();
    GridX->show();
    Idle();
}

// ---- Renaming ----------------------------------------------------------------------------

void PhanFX::OpenRename(int row) {
    if (row < 1 || row > static_cast<int>(lib_.Count())) return;
    // The row is remembered because the current cell may move while the box is open, and
    // FinishRename must still write to the entry that was double-clicked.
    renameRow_ = row;
    ReText->setGeometry(GridX->visualRect(GridX->model()->index(row, 1)));
    ReText->setText(GridX->item(row, 1)->text());
    ReText->raise();
    ReText->show();
    ReText->setFocus();
}

void PhanFX::FinishRename() {
    if (!ReText->isVisible()) return;
    const QByteArray bytes = ReText->text().toLatin1();
    // Hidden before the rename, so that if hiding the box or its loss of focus calls this method
    // again, the visibility test above ends the second call.
    ReText->hide();
    lib_.Rename(renameRow_, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The cell is filled from the stored entry rather than from the typed text, so it shows what
    // the library really holds after the rename.
    if (renameRow_ >= 1 && renameRow_ <= static_cast<int>(lib_.Count()))
        GridX->item(renameRow_, 1)->setText(LibLatin1(lib_.Entry(renameRow_).text(1, EffectTextSize)));
    GridX->setFocus();
}

// ---- Drags and drops ---------------------------------------------------------------------

QMimeData* PhanFX::SourceDragData(bool all) const {
    auto* mime = new QMimeData;
    // The drag carries just a word, not the entries. DropOnLibrary looks them up in source_ when
    // the drop arrives, so the source list must stay the same while a drag is under way.
    mime->setData(SourceMime, all ? "all" : "row");
    return mime;
}

void PhanFX::startSourceDrag(bool all) {
    auto* drag = new QDrag(this);
    drag->setMimeData(SourceDragData(all));
    if (all) drag->setPixmap(LibSendPicture().pixmap(20, 14));
    drag->exec(Qt::CopyAction);
}

void PhanFX::DropOnLibrary(const QMimeData* mime) {
    if (!mime) return;
    if (mime->hasFormat(SourceMime)) {
        const auto& entries = source_.Entries();
        if (mime->data(SourceMime) == "all") {
            // The whole list; an older file's entries never enter the library.
            if (std::none_of(entries.begin(), entries.end(), IsWholeEffectEntry)) return;
            Busy();
            GridX->hide();
            insertEntries(entries);
            GridX->show();
            Idle();
            return;
        }
        // The dragged row is the source grid's current row: the press that armed the drag was
        // passed on to the table, which made that row current.
        const int row = GridY->currentRow();
        if (row < 1 || row > static_cast<int>(entries.size())) return;
        const Bytes& entry = entries[static_cast<std::size_t>(row - 1)];
        if (IsWholeEffectEntry(entry)) insertEntries({entry});
        return;
    }
    const std::string path = DroppedPath(mime);
    if (!path.empty()) Load_Lib_Files(path);
}

void PhanFX::DropOnSource(const QMimeData* mime) {
    const std::string path = DroppedPath(mime);
    if (!path.empty()) Load_FX_Files(path);
}

// ---- Showing, hiding and shutdown --------------------------------------------------------

void PhanFX::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // An active window counts as visible at once; on losing activation the flag follows whether
    // the window is still on screen.
    if (event->type() == QEvent::ActivationChange) PhanFXVisible = isActiveWindow() ? true : isVisible();
}

void PhanFX::closeEvent(QCloseEvent* event) {
    // While FXLoaded is set, a close is turned into a hide, so the library and the copied entries
    // outlive it. The Exit button and the Exit menu entry come this way too. Once Unload has
    // cleared the flag, a close goes through.
    if (FXLoaded) {
        event->ignore();
        hide();
        PhanFXVisible = false;
        return;
    }
    QMainWindow::closeEvent(event);
}

// Call it before the final close, since it is what lets closeEvent finish. The result is empty
// when the index was written, otherwise the text to show.
std::string PhanFX::Unload() {
    FXLoaded = false;
    const WriteResult r = lib_.WriteIndex(links_.DataDir);
    return r.ok ? std::string() : "The index file " + std::string(EffectLibrary::IndexFile) + " was not written: " + r.message;
}

// ---- Mouse and keys ----------------------------------------------------------------------

bool PhanFX::libraryFilter(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        setFocusGrid(Focus::Library);
        const QModelIndex idx = GridX->indexAt(e->position().toPoint());
        // A press below the last row hits no cell and counts as the current row. With no current
        // row either, the value is -1, which the test further down turns into row 1.
        const int row = idx.isValid() ? idx.row() : GridX->currentRow();
        // The remembered rows move on; the heading row makes both row 1.
        clickRows_[0] = clickRows_[1] < GridX->rowCount() ? clickRows_[1] : 1;
        clickRows_[1] = row;
        if (row < 1) clickRows_ = {1, 1};
        if (e->button() == Qt::RightButton) {
            SetEditMenuStates();
            mnuEdit->popup(e->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton)) return false;
        const QModelIndex idx = GridX->indexAt(e->position().toPoint());
        const int from = clickRows_[1];
        // Only a drag that stays within the number column, with both rows below the heading,
        // announces an exchange. This merely shows the two texts; the exchange waits for the
        // button's release.
        if (GridX->currentColumn() == 0 && e->position().x() > 0 && e->position().x() < GridX->columnWidth(0) &&
            idx.isValid() && idx.row() >= 1 && from >= 1 && from < GridX->rowCount()) {
            GridX->viewport()->setCursor(Qt::SizeVerCursor);
            Stat->showMessage(" " + GridX->item(from, 1)->text() + " <-> " + GridX->item(idx.row(), 1)->text());
        } else {
            GridX->viewport()->unsetCursor();
            Stat->clearMessage();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        GridX->viewport()->unsetCursor();
        const QModelIndex idx = GridX->indexAt(e->position().toPoint());
        // The start is the row remembered at the press, not the grid's current row, which follows
        // the pointer while a drag extends the selection.
        const int from = clickRows_[1];
        if (e->button() == Qt::LeftButton && idx.isValid() && idx.column() == 0 && GridX->currentColumn() == 0 &&
            e->position().x() > 0 && from >= 1 && idx.row() >= 1 && idx.row() != from) {
            const int to = idx.row();
            // The library goes first, and the grid's texts follow only when it agreed, so the two
            // cannot drift apart. The cursor then sits on the target row, still in the number
            // column, ready for another drag.
            if (lib_.Swap(from, to)) {
                SwapGridRowTexts(GridX, from, to);
                GridX->setCurrentCell(to, 0);
            }
            Stat->clearMessage();
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Drag enter and move events derive from QDropEvent. Both are accepted whatever they
        // carry, as Qt delivers no drop to a widget that refused the drag; DropOnLibrary then
        // ignores what it cannot use.
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        DropOnLibrary(e->mimeData());
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool PhanFX::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ReText) {
        // Escape ends the renaming through FinishRename as well, so the typed text is stored.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FinishRename();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == GridX) setFocusGrid(Focus::Library);
        else if (watched == GridY) setFocusGrid(Focus::Source);
        return false;
    }
    if (watched == GridX->viewport()) return libraryFilter(event);
    if (watched == label) {
        if (event->type() == QEvent::MouseButtonPress) {
            dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            labelDrag_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseMove && labelDrag_ &&
                   (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
                   (static_cast<QMouseEvent*>(event)->position().toPoint() - dragStart_).manhattanLength() >=
                       QApplication::startDragDistance()) {
            // Disarmed before the drag starts, because the drag runs its own event loop and
            // returns only when it is over; a later move must not start a second one.
            labelDrag_ = false;
            startSourceDrag(true);
        }
        return false;
    }
    if (watched == GridY->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            setFocusGrid(Focus::Source);
            if (e->button() == Qt::RightButton) {
                SetEditMenuStates();
                mnuEdit->popup(e->globalPosition().toPoint());
                return true;
            }
            dragStart_ = e->position().toPoint();
            // Just a left press in the strip at the left edge arms a row drag. Elsewhere a drag
            // remains an ordinary selection, and a click in the Send column still sends.
            dragArmed_ = e->button() == Qt::LeftButton && e->position().x() < SourceDragZone;
            return false;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both directions: 6 pixels across and 4 down make 10,
            // enough when Qt's start distance is 10. Smaller movements stay a click.
            if (dragArmed_ && (e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
                dragArmed_ = false;
                startSourceDrag(false);
                return true;
            }
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            // Only files are welcome here, so a drag that began in this window's own source list
            // is refused over it.
            if (e->mimeData()->hasUrls()) e->acceptProposedAction();
            else e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            DropOnSource(e->mimeData());
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }
    return false;
}

}  // namespace velmoray
