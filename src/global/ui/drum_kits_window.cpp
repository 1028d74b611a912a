/*
 * Shows a drum kit as a grid with one row per key beside an editor for the current key, under a
 * tool bar for banks, renaming and menus. Choosing a kit sets app_.CurDrumKit, has the model show
 * it, tells the instrument and, for the first bank, asks for the kit's data. Choosing a key, in
 * the grid or through the editor's host calls, meets in Select_Drum, which keeps
 * drums_.CurDrumKey, the grid cell and the editor together. UpdatingScope marks changes made by
 * the program, so the grid's signals do not start a second selection.
 */
#include "global/ui/drum_kits_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/ui/drum_sample_picker.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "widgets/grid_routines.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

const QColor kCellBack(0, 0, 0);
const QColor kCellText(255, 218, 185);   // light peach
const QColor kCurrentBack(128, 64, 0);   // brown
const QColor kCurrentText(0, 255, 255);  // cyan


QToolButton* ToolButton(const QString& text, QWidget* parent, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setAutoRaise(false);
    return b;
}

}  // namespace

// Both modes work on CurDrumKit, so it must be set before the call. "RDRM" only requests the kit;
// "SDRM" sends the stored record, and a record without data is not sent. Any other mode text does
// nothing.
void SendDrumKitDatas(AppState& app, MIDI_Transmit& transmit, const std::string& mode) {
    const int kit = app.CurDrumKit;
    // Leaves before kit is used as an index into DrumKits below.
    if (!IsUserKit(app.WorkingSet, kit)) return;
    if (mode == "RDRM") {
        transmit.RequestDump(RequestOneDrumKit, 0, kit);
    } else if (mode == "SDRM") {
        const Bytes& record = app.WorkingSet.DrumKits[static_cast<std::size_t>(kit)];
        if (HasDrumKitData(record)) transmit.SendDrumKitDump(record, kit, true);
    }
}

// links is moved into links_, so audition_ must read links_, and links_ has to be declared before
// audition_ in the class. Sender and Naming are dereferenced here without a test and must be set;
// Model, Transmit, Windows and the hooks are tested where they are used.
BANKS_Drm::BANKS_Drm(AppState& app, DrumState& drums, DrumKitsLinks links, QWidget* parent)
    : QWidget(parent), app_(app), drums_(drums), links_(std::move(links)), audition_(*links_.Sender) {
    setObjectName("BANKS_Drm");
    setWindowTitle("Drum Kits");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName("ToolBar");
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, QColor(45, 40, 36));
    bar->setPalette(barPal);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 3, 4, 3);
    tools->setSpacing(4);
    PBnCom[0] = ToolButton("BANK INT", bar, "PBnCom_0");
    PBnCom[1] = ToolButton("BANK GM", bar, "PBnCom_1");
    for (int i = 0; i < 2; ++i) {
        connect(PBnCom[static_cast<std::size_t>(i)], &QToolButton::clicked, this, [this, i] { ChooseBank(i); });
        tools->addWidget(PBnCom[static_cast<std::size_t>(i)]);
    }
    Desc = new ClickLabel("", bar);
    Desc->setObjectName("Desc");
    Desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Desc->setAutoFillBackground(true);
    Desc->setToolTip("Click to rename the kit");
    Desc->setCursor(Qt::IBeamCursor);
    QPalette descPal = Desc->palette();
    descPal.setColor(QPalette::Window, Qt::black);
    descPal.setColor(QPalette::WindowText, QColor(255, 200, 80));
    Desc->setPalette(descPal);
    // Room for a three-digit number, a space and a run of the wide letter W, so ordinary names do
    // not change the width of the label.
    Desc->setMinimumWidth(Desc->fontMetrics().horizontalAdvance("000 WWWWWWWWWWWWWWWW") + 10);
    connect(Desc, &ClickLabel::clicked, this, [this] { StartRename(); });
    tools->addWidget(Desc);
    mnpFile[0] = ToolButton("File", bar, "mnpFile_0");
    mnpFile[2] = ToolButton("Edit", bar, "mnpFile_2");
    mnpFile[1] = ToolButton("Library", bar, "mnpFile_1");
    RecMen = ToolButton("Midi", bar, "RecMen");
    WinM = ToolButton("Exit Drum Edit Mode", bar, "WinM_2");
    // The order on the bar is File, Edit, Library, while the index stays the number ShowMenu
    // switches on: 0 File, 1 Library, 2 Edit. Midi is case 3 and has a button of its own.
    for (int i : {0, 2, 1}) {
        connect(mnpFile[static_cast<std::size_t>(i)], &QToolButton::clicked, this, [this, i] { ShowMenu(i); });
        tools->addWidget(mnpFile[static_cast<std::size_t>(i)]);
    }
    connect(RecMen, &QToolButton::clicked, this, [this] { ShowMenu(3); });
    tools->addWidget(RecMen);
    tools->addStretch(1);
    connect(WinM, &QToolButton::clicked, this, [this] { ExitDrumEdit(); });
    tools->addWidget(WinM);
    column->addWidget(bar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(60 / TwipsPerPixel);
    RKGrid = new QTableWidget(this);
    RKGrid->setObjectName("RKGrid");
    buildGrid();
    body->addWidget(RKGrid, 0);
    // The editor gets this window as its host and calls back into Select_Drum, KeyChosen and
    // ShowSampleCell, which write to RKGrid; the grid is therefore built first.
    Karma_Drm = new TritonLE_Drm(app_, drums_, *links_.Sender, *links_.Naming, *this, this);
    body->addWidget(Karma_Drm, 0, Qt::AlignTop);
    body->addStretch(1);
    column->addLayout(body, 1);

    ReText = new QLineEdit(this);
    ReText->setObjectName("ReText");
    ReText->setMaxLength(64);
    ReText->hide();
    ReText->installEventFilter(this);
    connect(ReText, &QLineEdit::returnPressed, this, [this] { EndRename(); });
    // Enter raises both returnPressed and editingFinished, and losing the focus raises the second
    // alone. EndRename lets only the first call of a rename through.
    connect(ReText, &QLineEdit::editingFinished, this, [this] { EndRename(); });

    BNList = new QListWidget(this);
    BNList->setObjectName("BNList");
    QPalette listPal = BNList->palette();
    listPal.setColor(QPalette::Base, QColor(20, 20, 20));
    listPal.setColor(QPalette::Text, QColor(255, 218, 185));
    BNList->setPalette(listPal);
    BNList->hide();
    BNList->installEventFilter(this);
    connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseKit(BNList->row(item)); });

    RKGrid->viewport()->installEventFilter(this);
    // Connected after Karma_Drm exists, because a cell change can end in Select_Drum, which uses
    // the editor.
    connect(RKGrid, &QTableWidget::currentCellChanged, this, &BANKS_Drm::onCellChanged);
    connect(RKGrid, &QTableWidget::cellPressed, this, &BANKS_Drm::onCellPressed);
}

// The pointer is cleared only while it still names this window, so another view set in the
// meantime stays.
BANKS_Drm::~BANKS_Drm() {
    // The model refreshes nothing once the window is gone.
    if (links_.Model && links_.Model->Links().view == this) links_.Model->Links().view = nullptr;
}

// Columns: 0 key number, 1 note name, 2 high sample, 3 low sample, 4 audition. Every cell gets its
// item here, which is why the other methods use item() without a null test once row and column are
// in range.
void BANKS_Drm::buildGrid() {
    RKGrid->setRowCount(DrumKeyCount);
    RKGrid->setColumnCount(5);
    RKGrid->horizontalHeader()->hide();
    RKGrid->verticalHeader()->hide();
    RKGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection is off; paintCell colours the current cell instead.
    RKGrid->setSelectionMode(QAbstractItemView::NoSelection);
    RKGrid->setShowGrid(true);
    RKGrid->setWordWrap(false);
    RKGrid->verticalHeader()->setDefaultSectionSize(RKGrid->fontMetrics().height() + 4);
    const QFontMetrics fm = RKGrid->fontMetrics();
    const int sample = std::max(1900 / TwipsPerPixel, fm.horizontalAdvance(" EXB:000 Drum Sample 000") + 8);
    const int widths[5] = {390 / TwipsPerPixel, 420 / TwipsPerPixel, sample, sample, 220 / TwipsPerPixel};
    for (int c = 0; c < 5; ++c) RKGrid->setColumnWidth(c, widths[c]);
    QPalette pal = RKGrid->palette();
    pal.setColor(QPalette::Base, kCellBack);
    pal.setColor(QPalette::Text, kCellText);
    RKGrid->setPalette(pal);
    const QColor fixedBack(70, 60, 50);
    for (int row = 0; row < DrumKeyCount; ++row) {
        // Three digits, padded with zeros: row 7 shows 007.
        auto* number = new QTableWidgetItem(QString("%1").arg(row, 3, 10, QChar('0')));
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(fixedBack);
        number->setForeground(QColor(240, 240, 240));
        RKGrid->setItem(row, 0, number);
        auto* note = new QTableWidgetItem(QString::fromStdString(NoteOctaveText(row)));
        note->setBackground(fixedBack);
        note->setForeground(QColor(240, 240, 240));
        RKGrid->setItem(row, 1, note);
        for (int c = 2; c < 5; ++c) {
            auto* cell = new QTableWidgetItem();
            cell->setBackground(kCellBack);
            cell->setForeground(kCellText);
            RKGrid->setItem(row, c, cell);
        }
        RKGrid->item(row, 4)->setToolTip("Audition");
    }
    // The number and key columns are as wide as their widest text, in the grid's own style.
    for (int c = 0; c < 2; ++c) {
        RKGrid->resizeColumnToContents(c);
        // Fitting to the contents may make a column narrower than its planned width, so the larger
        // of the two is taken.
        RKGrid->setColumnWidth(c, std::max(widths[c], RKGrid->columnWidth(c)));
    }
    int total = 0;
    for (int c = 0; c < 5; ++c) total += RKGrid->columnWidth(c);
    // The horizontal scroll bar is off, so the fixed width must cover all five columns, with a
    // margin added.
    RKGrid->setFixedWidth(total + 270 / TwipsPerPixel);
    RKGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Columns 0 and 1 keep their fixed colours. Qt reports -1 as the previous cell when there was
// none, and the range test drops that too.
void BANKS_Drm::paintCell(int row, int column, bool current) {
    if (row < 0 || row >= DrumKeyCount || column < 2 || column > 4) return;
    QTableWidgetItem* cell = RKGrid->item(row, column);
    cell->setBackground(current ? kCurrentBack : kCellBack);
    cell->setForeground(current ? kCurrentText : kCellText);
}

// Inside the main window the visible outer widget is the QMdiSubWindow around this one; moving,
// showing and hiding must act on it. Without such a parent the window is its own frame.
QWidget* BANKS_Drm::frame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

// Null when there is no registry or the registered window is of another type; callers test for it.
A_Drm_Voice* BANKS_Drm::Picker() {
    if (!links_.Windows) return nullptr;
    return qobject_cast<A_Drm_Voice*>(links_.Windows->Get("A_Drm_Voice"));
}

// ---- showing --------------------------------------------------------------------

void BANKS_Drm::ShowKeyTexts(const std::vector<DrumKeyTexts>& rows) {
    // Updates are held back so that the whole grid repaints once. Rows beyond the end of the list
    // keep their old text, and surplus entries are ignored.
    RKGrid->setUpdatesEnabled(false);
    for (int row = 0; row < DrumKeyCount && row < static_cast<int>(rows.size()); ++row) {
        RKGrid->item(row, 2)->setText(Latin1(rows[static_cast<std::size_t>(row)].high));
        RKGrid->item(row, 3)->setText(Latin1(rows[static_cast<std::size_t>(row)].low));
    }
    RKGrid->setUpdatesEnabled(true);
}

void BANKS_Drm::ShowKitName(const std::string& name) { Desc->setText(ShownName(name)); }

void BANKS_Drm::Show_Drum(const Bytes& block) { Karma_Drm->Show_Drum(block); }

void BANKS_Drm::Up_KeyP(int key) { Karma_Drm->Up_KeyP(key); }

void BANKS_Drm::Update_Drm(int kit, int key, int parameter, int msb, int lsb) {
    Karma_Drm->Update_Drm(kit, key, parameter, msb, lsb);
}

void BANKS_Drm::ShowSampleCell(int key, int column, const std::string& text) {
    if (key < 0 || key >= DrumKeyCount || (column != 2 && column != 3)) return;
    RKGrid->item(key, column)->setText(Latin1(text));
}

// The single place where a key becomes current. CurDrumKey is set first, then the grid, then the
// editor; a key outside the grid changes nothing.
void BANKS_Drm::Select_Drum(int key) {
    if (key < 0 || key >= DrumKeyCount) return;
    drums_.CurDrumKey = key;
    // setCurrentCell below fires onCellChanged, which would call this method again if it were not
    // marked as updating.
    UpdatingScope updating(app_);
    // The column in use is kept, so moving between rows stays in the high or low column; with no
    // current cell it is column 2.
    const int column = RKGrid->currentColumn() < 0 ? 2 : RKGrid->currentColumn();
    RKGrid->setCurrentCell(key, column);
    // Needed when the cell was current already: setCurrentCell then raises no signal and
    // onCellChanged paints nothing.
    paintCell(key, column, true);
    Bytes block;
    if (app_.CurDrumKit >= 0 && static_cast<std::size_t>(app_.CurDrumKit) < app_.WorkingSet.DrumKits.size())
        block = DrumSoundBlockOf(app_.WorkingSet.DrumKits[static_cast<std::size_t>(app_.CurDrumKit)], key);
    // With no block for the key the editor's values are left as they are, but Up_KeyP still gets
    // the key.
    if (!block.empty()) Karma_Drm->Show_Drum(block);
    Karma_Drm->Up_KeyP(key);
}

void BANKS_Drm::KeyChosen(int key) {
    {
        UpdatingScope updating(app_);
        // Moves to column 2 within the old row first, because Select_Drum keeps the current
        // column. From cell (40, 4) with key 60 this goes to (40, 2), and Select_Drum then goes to
        // (60, 2) rather than to the audition cell.
        RKGrid->setCurrentCell(RKGrid->currentRow() < 0 ? key : RKGrid->currentRow(), 2);
    }
    Select_Drum(key);
    RKGrid->scrollToItem(RKGrid->item(key, 0), QAbstractItemView::PositionAtTop);
}

// The colours are changed before the updating test, so the highlight also follows moves made by
// the program.
void BANKS_Drm::onCellChanged(int row, int column, int previousRow, int previousColumn) {
    paintCell(previousRow, previousColumn, false);
    paintCell(row, column, true);
    if (app_.IsUpdating || row < 0) return;
    if (column == 4) return;  // the audition cell plays on the press
    Select_Drum(row);
}

// Starts the note for the pressed row. It is ended by the mouse release seen in eventFilter, or by
// hideEvent.
void BANKS_Drm::onCellPressed(int row, int column) {
    if (app_.IsUpdating || column != 4) return;
    audition_.Press(app_, row, drums_.AuditionOctave);
}

// ---- kits -----------------------------------------------------------------------

void BANKS_Drm::ChooseBank(int i) {
    BNList->clear();
    const int last = app_.WorkingSet.LastKit;
    // Bank 0 runs from 0 to LastKit and bank 1 holds the GMKitCount kits after it. With LastKit
    // 63, bank 1 starts at kit 64.
    const int first = i == 0 ? 0 : last + 1;
    const int end = i == 0 ? last : last + GMKitCount;
    QStringList names;
    for (int n = first; n <= end; ++n) names.push_back(ShownName(links_.Model ? links_.Model->DrumKitName(n) : ""));
    BNList->addItems(names);
    const QString tag = QString::number(i);
    // A second click on the same bank button closes the open list; a click on the other button
    // refills it and keeps it open.
    const bool visible = BNListTag == tag ? !BNList->isVisible() : true;
    if (visible) {
        QToolButton* under = PBnCom[static_cast<std::size_t>(i)];
        const QPoint at = under->mapTo(this, QPoint(0, under->height()));
        const int width = BNList->sizeHintForColumn(0) + BNList->verticalScrollBar()->sizeHint().width() + 12;
        // The list reaches to 4 pixels above the window's bottom, but is at least 120 high: a
        // window 600 high with the list at y 30 gives 566.
        BNList->setGeometry(at.x(), at.y(), width, std::max(120, height() - at.y() - 4));
        BNList->raise();
        BNList->show();
        // The list needs the focus, since losing it is what closes the list in eventFilter.
        BNList->setFocus();
    } else {
        BNList->hide();
    }
    BNListTag = tag;
}

void BANKS_Drm::ChooseKit(int row) {
    if (app_.IsUpdating || row < 0 || row >= BNList->count()) return;
    // Turns the row back into a kit number, as ChooseBank laid the rows out. With LastKit 63, row
    // 2 of bank 1 is 2 + 1 * 64 = 66. CurDrumKit is set before the calls below, which rely on it.
    const int kit = row + BNListTag.toInt() * (app_.WorkingSet.LastKit + 1);
    app_.CurDrumKit = kit;
    if (links_.Model) {
        UpdatingScope updating(app_);
        // Shows what the working set holds at once, before the instrument is asked for the kit.
        links_.Model->ShowDrumKit();
    }
    if (links_.Transmit) links_.Transmit->SendPrgPar(ModeProgramEdit, PrgFirstOscPage, 1, kit);
    Karma_Drm->SetEnabled(true);
    // Kits of bank 1 can be viewed but not edited, and no dump is requested for them.
    if (BNListTag.toInt() != 0) {
        Karma_Drm->SetEnabled(false);
    } else if (links_.SendDatas) {
        links_.SendDatas("RDRM");
    }
    BNList->hide();
}

void BANKS_Drm::StartRename() {
    BNList->hide();
    ShowRenameBoxOverPanel(Desc, ReText);
    // Drops the number and the space in front of the name: "012 Brushes" becomes "Brushes".
    ReText->setText(Desc->text().mid(4));
    ReText->selectAll();
    // Set last, so an editingFinished raised while the box is being prepared is ignored by
    // EndRename.
    renaming_ = true;
}

void BANKS_Drm::EndRename() {
    if (!renaming_) return;
    // Cleared before anything else, because hiding the box takes its focus and can bring
    // editingFinished, and so this method, again.
    renaming_ = false;
    RenameDrumKit(app_.WorkingSet, app_.CurDrumKit, FromLatin1(ReText->text()));
    // The label is read back from the model, so it shows the name as stored and not as typed.
    if (links_.Model) Desc->setText(ShownName(links_.Model->DrumKitName(app_.CurDrumKit)));
    ReText->hide();
}

// ---- tool bar -------------------------------------------------------------------

void BANKS_Drm::ShowMenu(int i) {
    if (i != 3) BNList->hide();
    if (i == 1) {
        if (links_.Windows) links_.Windows->ShowRestored("PhanDrm");
        return;
    }
    // The File, Edit and Midi menus belong to the sample picker, so without it nothing opens.
    // Library needs only the registry and is handled above.
    A_Drm_Voice* picker = Picker();
    if (!picker) return;
    switch (i) {
    case 0:
        PopupBelow(picker->mnuFile, mnpFile[0]);
        break;
    case 2:
        picker->PrepareEditMenu();
        PopupBelow(picker->mnuEdit, mnpFile[2]);
        break;
    case 3:
        picker->PrepareMidiMenu();
        PopupBelow(picker->mnuMidi, RecMen);
        break;
    default:
        break;
    }
}

void BANKS_Drm::ExitDrumEdit() {
    HideKits();
    // A kit asked for and not come is no longer awaited.
    if (links_.Windows) links_.Windows->HideIfOpen("RPQ");
    if (links_.Windows) links_.Windows->ShowForMode("BANKS_Prg", ModeProgramEdit);
}

void BANKS_Drm::ExitToProgram() { ExitDrumEdit(); }

void BANKS_Drm::OpenSamplePicker(int tag) {
    A_Drm_Voice* picker = Picker();
    if (!picker) return;
    // The tag tells the picker which sample parameter it serves, so it is set before the picker is
    // shown and its caption written.
    picker->Tag = QString::number(tag);
    picker->setWindowState(picker->windowState() & ~Qt::WindowMinimized);
    picker->show();
    picker->raise();
    picker->ShowCaption();
}

// ---- opening and closing -----------------------------------------------------------

void BANKS_Drm::sizeToEditor() {
    // Brings the layout up to date first; otherwise the editor's geometry could still be the one
    // from before the last change.
    if (QLayout* l = layout()) l->activate();
    const QRect editor = Karma_Drm->geometry();
    // The window ends at the editor's right and lower edges: an editor at (500, 30) of 600 by 400
    // gives 1100 by 430. If the frame is 8 wider and 30 higher than the window, it becomes 1108 by
    // 460.
    const QSize inner(editor.x() + editor.width(), editor.y() + editor.height());
    QWidget* outer = frame();
    if (outer != this) {
        // The frame adds its margins around the window.
        const QSize extra = outer->size() - size();
        outer->resize(inner + QSize(std::max(0, extra.width()), std::max(0, extra.height())));
    }
    resize(inner);
}

void BANKS_Drm::Me_show() {
    frame()->move(0, 0);
    frame()->show();
    show();
}

// The window is shown and sized before the kit is filled in, and the kit is filled in before the
// ROM message, so the message appears over the kit it speaks of. Only a user kit is requested from
// the instrument.
void BANKS_Drm::OpenFromProgram() {
    if (links_.Windows) links_.Windows->HideIfOpen("BANKS_Prg");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Me_show();
    // The window comes up active, as the user's own window to work in.
    setFocus(Qt::ActiveWindowFocusReason);
    if (links_.HidePiano) links_.HidePiano();
    sizeToEditor();
    QApplication::restoreOverrideCursor();
    if (links_.Model) {
        UpdatingScope updating(app_);
        links_.Model->ShowDrumKit();
    }
    if (!IsUserKit(app_.WorkingSet, app_.CurDrumKit)) {
        if (links_.ShowMessage) links_.ShowMessage("Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit to edit.");
        Karma_Drm->SetEnabled(false);
    } else {
        Karma_Drm->SetEnabled(true);
        if (links_.SendDatas) links_.SendDatas("RDRM");
    }
}

void BANKS_Drm::HideKits() {
    // Read before hiding. A call on a window already hidden must not send the mode change again.
    const bool was = isVisible();
    frame()->hide();
    hide();
    // The instrument goes back to the editor's mode (it was put in Global mode
    // while the kits were edited).
    if (was && links_.Transmit) links_.Transmit->SendModeChange(app_.CurrentMode);
}

// BanksDrmVisible is -1 for shown and 0 for hidden. Each activation puts the instrument in Global
// mode, and HideKits takes it back.
void BANKS_Drm::Activated() {
    BanksDrmVisible = -1;
    if (links_.Transmit) links_.Transmit->SendModeChange(ModeGlobal);
}

// Losing activation sends no mode change: the window may still be on screen, and then the flag
// stays -1.
void BANKS_Drm::Deactivated() { BanksDrmVisible = isVisible() ? -1 : 0; }

bool BANKS_Drm::event(QEvent* e) {
    // Only a window of its own is activated by the desktop. Placed inside the
    // main window it hears every activation of the main window too (after any
    // dialog); there the focus entering it is its activation, which its owner
    // reports.
    if (e->type() == QEvent::WindowActivate && isWindow()) Activated();
    if (e->type() == QEvent::WindowDeactivate && isWindow()) Deactivated();
    return QWidget::event(e);
}

// While BanksDrmLoaded is set, a close request only hides the window through ExitDrumEdit; it must
// be cleared before the window can really close.
void BANKS_Drm::closeEvent(QCloseEvent* event) {
    if (BanksDrmLoaded) {
        // Closing (Esc included) leaves drum editing: the program is shown again.
        event->ignore();
        ExitDrumEdit();
        return;
    }
    QWidget::closeEvent(event);
}

void BANKS_Drm::hideEvent(QHideEvent* event) {
    // Once hidden, the grid may never get the mouse release that would end the note.
    audition_.Release();
    BNList->hide();
    QWidget::hideEvent(event);
}

void BANKS_Drm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Esc and the close button take the same way out.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BANKS_Drm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

bool BANKS_Drm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BNList && event->type() == QEvent::FocusOut) {
        BNList->hide();
    } else if (watched == RKGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        audition_.Release();
    } else if (watched == ReText && event->type() == QEvent::KeyPress) {
        // Typing stays in the box: Esc leaves it as Enter does.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            EndRename();
            // Taken here so that Esc ends only the rename; passed on, it could reach keyPressEvent
            // and close the window.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray
