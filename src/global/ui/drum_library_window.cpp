/*
 * Shows a library of drum sounds as a three-column grid and lets the user add, copy, paste,
 * delete, sort, rename and swap entries, send one to the current key, and load or save the library
 * as a file. The library object holds the data and the grid mirrors it: grid row 0 is a title, so
 * item n sits in row n and row 0 stands for "no item". Edits change the library first; most then
 * refill the whole grid, while renaming and swapping touch just the cells concerned. Actions that
 * replace the library first ask about unsaved changes, and go on only if that question lets them.
 * Mouse drags, the right-click menu and dropped files arrive through an event filter on the grid's
 * viewport.
 */
#include "global/ui/drum_library_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "core/file_kinds.h"
#include "core/list_files.h"
#include "core/model.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/grid_routines.h"
#include "widgets/pc_keys.h"

namespace velmoray {

namespace {

const QColor kTitleText(0, 0, 192);
const QColor kCell(192, 192, 192);
const QColor kCellCurrent(128, 128, 128);
const QColor kSendText(128, 128, 128);

// Builds a label that acts as a raised button: its frame sinks on press and rises again on
// release. The caller connects the clicked signal to the action.
ClickLabel* PanelButton(const QString& text, QWidget* parent) {
    auto* b = new ClickLabel(text, parent);
    b->setFrameStyle(QFrame::Panel | QFrame::Raised);
    b->setLineWidth(2);
    b->setAlignment(Qt::AlignCenter);
    b->setMargin(2);
    b->setTextFormat(Qt::PlainText);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &ClickLabel::pressed, b, [b](Qt::MouseButton) { b->setFrameShadow(QFrame::Sunken); });
    QObject::connect(b, &ClickLabel::released, b, [b](Qt::MouseButton) { b->setFrameShadow(QFrame::Raised); });
    return b;
}

// Compares the last three characters without regard to case, so "kit.DTL" passes. The length test
// comes first: a bare ".dtl" has 4 characters and is refused, since a name needs at least one
// character before the ending.
bool EndsWithDtl(const std::string& path) {
    if (path.size() < 5) return false;
    // The length test above guarantees that size() - 3 cannot wrap around.
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "dtl";
}

}  // namespace

QPixmap DrumSendPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(s * 0.58, s * 0.1, s * 0.3, s * 0.8));
    QPainterPath arrow;
    arrow.moveTo(s * 0.08, s * 0.4);
    arrow.lineTo(s * 0.3, s * 0.4);
    arrow.lineTo(s * 0.3, s * 0.22);
    arrow.lineTo(s * 0.55, s * 0.5);
    arrow.lineTo(s * 0.3, s * 0.78);
    arrow.lineTo(s * 0.3, s * 0.6);
    arrow.lineTo(s * 0.08, s * 0.6);
    arrow.closeSubpath();
    p.setBrush(QColor(0, 120, 0));
    p.drawPath(arrow);
    return pixmap;
}

// The library comes from links_ after the argument has been moved into it, so links_ must be
// declared before lib_, and links.Library must not be null. The other links are tested before each
// use and may be left unset.
PhanDrm::PhanDrm(AppState& app, DrumState& drums, DrumLibraryLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), drums_(drums), links_(std::move(links)), lib_(*links_.Library) {
    setObjectName("PhanDrm");
    setWindowTitle(QString::fromStdString(DrumLibraryCaption(lib_.Path)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* SSPan = new QWidget(this);
    SSPan->setObjectName("SSPan");
    auto* bar = new QHBoxLayout(SSPan);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(3);
    mnpFile[0] = PanelButton("File", SSPan);
    mnpFile[2] = PanelButton("Edit", SSPan);
    mnpFile[1] = PanelButton("Add Current Drum Sound", SSPan);
    const char* names[3] = {"mnpFile_0", "mnpFile_1", "mnpFile_2"};
    // The bar shows File, Edit, Add in that order, while the array indexes and object names keep
    // their own numbering.
    for (int i : {0, 2, 1}) {
        ClickLabel* b = mnpFile[static_cast<std::size_t>(i)];
        b->setObjectName(names[i]);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    column->addWidget(SSPan);

    GridX = new QTableWidget(this);
    GridX->setObjectName("GridX");
    Set_Bar();
    column->addWidget(GridX, 1);

    Stat = new QStatusBar(this);
    Stat->setObjectName("Stat");
    Stat->setSizeGripEnabled(false);
    column->addWidget(Stat);

    // The box is a child of the viewport, so it shares the coordinates of the cells it is laid
    // over. editingFinished comes on Enter and also when the box loses focus, so clicking
    // elsewhere ends a rename too.
    ReText = new QLineEdit(GridX->viewport());
    ReText->setObjectName("ReText");
    ReText->setMaxLength(static_cast<int>(DrumLibNameLength));
    ReText->hide();
    ReText->installEventFilter(this);
    connect(ReText, &QLineEdit::editingFinished, this, [this] { EndRename(); });

    mnuF = new QMenu("&File", this);
    mnuCl = mnuF->addAction("&New");
    // Text after the tab is displayed as a shortcut but does not create one; MENUSHORT maps the
    // keys to the same actions.
    mnuLL = mnuF->addAction("&Load Library\tCtrl+O");
    mnuSave = mnuF->addAction("Save\tCtrl+S");
    mnuSL = mnuF->addAction("&Save Library As...");
    mnuF->addSeparator();
    mnuEX = mnuF->addAction("&Exit");
    connect(mnuCl, &QAction::triggered, this, [this] { New(); });
    connect(mnuLL, &QAction::triggered, this, [this] { LoadLibrary(); });
    connect(mnuSave, &QAction::triggered, this, [this] { Save(); });
    connect(mnuSL, &QAction::triggered, this, [this] { SaveAs(); });
    connect(mnuEX, &QAction::triggered, this, [this] { hide(); });

    mnuEd = new QMenu("&Edit", this);
    mnuC = mnuEd->addAction("&Copy\tCtrl+C");
    mnuPA = mnuEd->addAction("&Paste Add\tCtrl+V");
    mnuCut = mnuEd->addAction("C&ut\tCtrl+X");
    mnuDel = mnuEd->addAction("&Delete\tDel");
    mnuSort = mnuEd->addAction("Sort");
    connect(mnuC, &QAction::triggered, this, [this] { Copy(); });
    connect(mnuPA, &QAction::triggered, this, [this] { PasteToLib(); });
    connect(mnuCut, &QAction::triggered, this, [this] { Cut(); });
    connect(mnuDel, &QAction::triggered, this, [this] { Delete(); });
    connect(mnuSort, &QAction::triggered, this, [this] { Sort(); });

    connect(mnpFile[0], &ClickLabel::clicked, this, [this] { PopupBelow(mnuF, mnpFile[0]); });
    // The entries are enabled or disabled just before the menu opens, because the selection and
    // the clipboard may have changed since the last time.
    connect(mnpFile[2], &ClickLabel::clicked, this, [this] {
        PrepareEditMenu();
        PopupBelow(mnuEd, mnpFile[2]);
    });
    connect(mnpFile[1], &ClickLabel::clicked, this, [this] { AddCurrent(); });

    // Moves the darker background from the previous cell to the new one, leaving the title row and
    // the send column alone. The previous row is checked against the row count because the grid
    // may have shrunk since that cell was current.
    connect(GridX, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (prevRow > 0 && prevRow < GridX->rowCount() && GridX->item(prevRow, prevCol) && prevCol != 2)
            GridX->item(prevRow, prevCol)->setBackground(kCell);
        if (row > 0 && GridX->item(row, col) && col != 2) GridX->item(row, col)->setBackground(kCellCurrent);
    });
    connect(GridX, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 2) SendItem(row);
    });
    connect(GridX, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col == 1) StartRename(row);
    });
    // A Qt scroll area receives its mouse and drop events on the viewport, so the filter and the
    // drop setting belong there and not on GridX. With tracking off, moves arrive only while a
    // button is held.
    GridX->viewport()->installEventFilter(this);
    GridX->viewport()->setAcceptDrops(true);
    GridX->viewport()->setMouseTracking(false);

    GridX->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resize(3675 / TwipsPerPixel + 120, 4425 / TwipsPerPixel);
    // The result decides whether Unload may write the index lines back later.
    IndexKept = ReadIndexFile(app_.DataDir / DrumLibraryIndexFile, IndexLines);
    FillDrumLibGrid();
}

PhanDrm::~PhanDrm() = default;

void PhanDrm::Set_Bar() {
    GridX->setColumnCount(3);
    GridX->setRowCount(1);
    GridX->horizontalHeader()->hide();
    GridX->verticalHeader()->hide();
    GridX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridX->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridX->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridX->setWordWrap(false);
    GridX->verticalHeader()->setDefaultSectionSize(GridX->fontMetrics().height() + 4);
    // The wider of the fixed width and the measured text is used, so a large font does not cut off
    // the numbers; the send column does the same with its title.
    GridX->setColumnWidth(0, std::max(390 / TwipsPerPixel, GridX->fontMetrics().horizontalAdvance("0000") + 6));
    GridX->setColumnWidth(1, 4390 / TwipsPerPixel);
    GridX->setColumnWidth(2, std::max(510 / TwipsPerPixel, GridX->fontMetrics().horizontalAdvance("Send") + 8));
    // The name column takes what the number and send columns leave.
    GridX->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QPalette pal = GridX->palette();
    pal.setColor(QPalette::Base, kCell);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, QColor(160, 160, 170));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    GridX->setPalette(pal);
    const QString titles[3] = {"", QString(ModelName) + " Drum Sounds", "Send"};
    for (int c = 0; c < 3; ++c) {
        auto* title = new QTableWidgetItem(titles[c]);
        title->setForeground(kTitleText);
        title->setBackground(kCell);
        title->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // Enabled without selectable keeps the title row out of selections.
        title->setFlags(Qt::ItemIsEnabled);
        GridX->setItem(0, c, title);
    }
}

// Builds the three cells of one item; setItem deletes the cells that were there, so pointers to
// old items must not be kept. The number shown is zero-based: row 1 shows 0, row 2 shows 1.
void PhanDrm::ShowDrumLibRow(int row) {
    auto* number = new QTableWidgetItem(QString::number(row - 1));
    number->setTextAlignment(Qt::AlignCenter);
    number->setForeground(kTitleText);
    number->setBackground(kCell);
    GridX->setItem(row, 0, number);
    // The name without the blanks that pad it to 80 characters.
    std::string text = lib_.Name(row);
    // An all-blank name gives npos, and npos + 1 wraps to 0, so the whole text is erased and the
    // cell is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    auto* name = new QTableWidgetItem(Latin1(text));
    name->setBackground(kCell);
    GridX->setItem(row, 1, name);
    // Made on the first call and shared by later rows; a QPixmap needs a running GUI application,
    // so it cannot be a global constant.
    static const QPixmap send = DrumSendPicture(14);
    auto* cell = new QTableWidgetItem;
    cell->setData(Qt::DecorationRole, send);
    cell->setForeground(kSendText);
    cell->setBackground(kCell);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setToolTip("Send to the current key");
    GridX->setItem(row, 2, cell);
}

void PhanDrm::FillDrumLibGrid() {
    GridX->setUpdatesEnabled(false);
    // Keeps the currentCellChanged handler from running while rows are removed and items replaced.
    // Callers set the current item after this returns, when signals work again.
    const QSignalBlocker quiet(GridX);
    // One row more than the items, for the title: 3 items give 4 rows, numbered 0 to 3.
    GridX->setRowCount(1 + lib_.Count());
    for (int row = 1; row <= lib_.Count(); ++row) ShowDrumLibRow(row);
    GridX->setUpdatesEnabled(true);
}

// Returns the one-based item number, or 0 when no cell is current (row -1) or the title row is.
int PhanDrm::CurrentItem() const {
    const int row = GridX->currentRow();
    return row >= 1 && row <= lib_.Count() ? row : 0;
}

void PhanDrm::setCurrentItem(int n) {
    // An out-of-range number is ignored, so callers may pass 0 for an emptied library.
    if (n < 1 || n > lib_.Count()) return;
    // Keeps the column the user was in; with no current cell the column is -1 and becomes 0.
    GridX->setCurrentCell(n, std::max(GridX->currentColumn(), 0));
}

// Gives the far end of the selected block holding the current row. With rows 3 to 6 selected,
// current row 3 gives 6 and current row 6 gives 3, so the result may lie above the current row.
// Without such a block it is the current row itself.
int PhanDrm::selectionEnd() const {
    const int current = GridX->currentRow();
    for (const QTableWidgetSelectionRange& r : GridX->selectedRanges()) {
        if (r.topRow() <= current && current <= r.bottomRow()) return r.topRow() == current ? r.bottomRow() : r.topRow();
    }
    return current;
}

void PhanDrm::showCaption() { setWindowTitle(Latin1(DrumLibraryCaption(lib_.Path))); }

void PhanDrm::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
}

// ---- items -----------------------------------------------------------------------

void PhanDrm::AddCurrent() {
    if (!links_.Model) return;
    const Bytes item = CurrentDrumLibItem(app_, drums_, *links_.Model);
    // An empty result means there is no sound to add, and the library stays as it is.
    if (item.empty()) return;
    const int current = CurrentItem();
    const int at = lib_.Add(item, current);
    FillDrumLibGrid();
    // The first item of a library is always row 1; otherwise the new selection is derived from the
    // position Add reports.
    setCurrentItem(lib_.Count() == 1 ? 1 : at + 1);
}

void PhanDrm::PasteToLib() {
    if (Renaming()) return;
    int current = CurrentItem();
    // Zero means nothing was pasted, so the grid needs no refill.
    if (lib_.PasteAdd(app_, current) == 0) return;
    FillDrumLibGrid();
    setCurrentItem(current);
}

void PhanDrm::Copy() {
    if (Renaming()) return;
    lib_.Copy(app_, CurrentItem(), selectionEnd());
}

void PhanDrm::Delete() {
    if (Renaming()) return;
    const int current = CurrentItem();
    if (current == 0) return;
    lib_.Delete(current, std::min(selectionEnd(), lib_.Count()));
    FillDrumLibGrid();
    // Stays at the same place, or on the new last item if the end was removed: deleting items 4
    // and 5 of 5 from row 4 selects item 3. An emptied library gives 0, which setCurrentItem
    // ignores.
    setCurrentItem(std::min(current, lib_.Count()));
}

void PhanDrm::Cut() {
    if (Renaming() || CurrentItem() == 0) return;
    // Copy must come first, because it reads the items that Delete removes. Both work from the
    // same current row and selection.
    Copy();
    Delete();
}

void PhanDrm::Sort() {
    if (Renaming()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lib_.Sort();
    FillDrumLibGrid();
    QApplication::restoreOverrideCursor();
}

// Exchanges two items after a drag in the number column. A press row outside the library counts as
// row 1, and if the library refuses the swap the grid is left untouched, so both stay in step.
void PhanDrm::DragRows(int pressRow, int releaseRow) {
    if (releaseRow <= 0) return;  // released on the title row
    if (pressRow < 1) pressRow = 1;
    if (pressRow > lib_.Count()) pressRow = 1;
    if (!lib_.Swap(pressRow, releaseRow)) return;
    SwapGridRowTexts(GridX, pressRow, releaseRow);
}

void PhanDrm::PrepareEditMenu() {
    // Paste needs at least one whole item on the clipboard; copy, cut and delete need a current
    // item.
    mnuPA->setEnabled(app_.Clips.DrumSoundClip.size() >= DrumLibItemSize);
    const bool row = CurrentItem() != 0;
    mnuC->setEnabled(row);
    mnuCut->setEnabled(row);
    mnuDel->setEnabled(row);
    mnuSort->setEnabled(true);
}

void PhanDrm::SendItem(int row) {
    if (row < 1 || row > lib_.Count() || !links_.Model) return;
    // A sound can go into a user kit only; for other kits the user gets a message and nothing is
    // sent.
    if (!IsUserKit(app_.WorkingSet, app_.CurDrumKit)) {
        message("Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit first.");
        return;
    }
    // Rows count from 1 and Items from 0, so row 1 reads Items[0]. The sound block starts at byte
    // 1 of the item; byte 0 is left out.
    links_.Model->PasteDrumSound(lib_.Items[static_cast<std::size_t>(row - 1)].mid(1, DrumSoundBlockSize));
}

// ---- renaming ------------------------------------------------------------------------

void PhanDrm::StartRename(int row) {
    if (row < 1 || row > lib_.Count()) return;
    // The cell must be current before the box is shown, as the helper gets just the grid and the
    // box and has no row argument.
    GridX->setCurrentCell(row, 1);
    ShowRenameBoxOverCell(GridX, ReText);
    // The row is remembered because the current cell may have moved on by the time the rename
    // ends.
    renameRow_ = row;
}

void PhanDrm::EndRename() {
    // A negative row means no rename is in progress, so a repeated call does nothing.
    if (renameRow_ < 0) return;
    const int row = renameRow_;
    // Cleared before the box is hidden: hiding takes the focus away, which can emit
    // editingFinished and enter this method again.
    renameRow_ = -1;
    // The library gets the name fitted to its fixed length, the cell gets it without trailing
    // blanks. If Rename refuses, the cell keeps its old text.
    const std::string name = FitText(FromLatin1(ReText->text()), DrumLibNameLength);
    std::string shown = name;
    shown.erase(shown.find_last_not_of(' ') + 1);
    if (lib_.Rename(row, name)) GridX->item(row, 1)->setText(Latin1(shown));
    ReText->hide();
    GridX->setFocus();
}

// ---- files ------------------------------------------------------------------------------

bool PhanDrm::Load_Lib_Files(const std::string& path) {
    // The file is read into a local list first, so a failed read leaves the current items, path
    // and changed flag as they were.
    std::vector<Bytes> items;
    std::string problem;
    if (!ReadDrumLibraryFile(path, items, problem)) {
        message(problem);
        return false;
    }
    lib_.Items = std::move(items);
    lib_.Path = path;
    lib_.Changed = false;
    showCaption();
    FillDrumLibGrid();
    return true;
}

bool PhanDrm::askSave(const std::string& question) {
    // True when the caller may go on: nothing to save, the user declined, or the library was saved.
    if (!lib_.Changed) return true;
    return SaveBeforeGoingOn(links_.AskSave, question + "\r\n" + lib_.Path, [this] { return Save(); }, this);
}

void PhanDrm::New() {
    if (!askSave("Save Drum Sound Library?")) return;
    lib_.Clear();
    showCaption();
    FillDrumLibGrid();
}

void PhanDrm::LoadLibrary() {
    if (Renaming()) return;
    // Asked before the file dialog. If the user declines to save and then cancels the dialog or
    // the load fails, the library is still in memory and still marked as changed.
    if (!askSave("Save Drum Sound Library ? ")) return;
    if (!links_.Dialog) return;
    std::string name;
    if (!links_.Dialog->ShowFileDialog(FileKind::LoadDrumLibrary, name, "open")) return;
    Load_Lib_Files(name);
}

bool PhanDrm::Save() {
    // Without a library file name this becomes Save As, which calls back here once the path has
    // the right ending, so the two do not call each other endlessly.
    if (!EndsWithDtl(lib_.Path)) return SaveAs();
    // A missing writer counts as a failed write, so it is reported and the changed flag stays set.
    const WriteResult written =
        links_.WriteLibrary ? links_.WriteLibrary(lib_.Path, lib_.Joined()) : WriteResult{false, "No file writer."};
    if (!written) {
        // The old file, the changed flag and the caption stay.
        message("The drum sound library was not saved: " + written.message);
        return false;
    }
    lib_.Changed = false;
    showCaption();
    return true;
}

bool PhanDrm::SaveAs() {
    if (!links_.Dialog) return false;
    std::string name = lib_.Path;
    if (!links_.Dialog->ShowFileDialog(FileKind::SaveDrumLibrary, name, "save")) return false;
    const std::string before = lib_.Path;
    // Save writes to lib_.Path, so the new name has to be in place before it is called.
    lib_.Path = name;
    // A name without the ending opens the dialog again, with that name filled in.
    if (!EndsWithDtl(name)) return SaveAs();
    if (Save()) return true;
    // After a failed write, puts back the path that was set when this call began.
    lib_.Path = before;
    return false;
}

// Like askSave, but leaves the path line out of the question when the library has no path yet.
bool PhanDrm::AskSaveBeforeClose() {
    if (!lib_.Changed) return true;
    const std::string where = lib_.Path.empty() ? std::string() : "\r\n" + lib_.Path;
    return SaveBeforeGoingOn(links_.AskSave, "Save Drum Sound Library?" + where, [this] { return Save(); }, this);
}

void PhanDrm::Unload() {
    // An index file that was there but not read is left as it is, not replaced by no lines.
    if (!links_.WriteIndex || IndexKept) return;
    const WriteResult written = links_.WriteIndex(app_.DataDir / DrumLibraryIndexFile, IndexLines);
    if (!written) message(written.message);
}

// ---- keys, mouse and closing --------------------------------------------------------------

void PhanDrm::MENUSHORT(int key) {
    switch (key) {
    case 'O': LoadLibrary(); break;
    case 'S': Save(); break;
    case 'C': Copy(); break;
    case 'X': Cut(); break;
    case 'V': PasteToLib(); break;
    case VKey::Delete: Delete(); break;
    default: break;  // Ctrl+N and the rest do nothing
    }
}

void PhanDrm::closeEvent(QCloseEvent* event) {
    // While the flag is set, closing merely hides the window, so its library and grid survive.
    // Once it is zero the window really closes, and the index lines are written first.
    if (DrumLibLoaded != 0) {
        event->ignore();
        hide();
        return;
    }
    Unload();
    QWidget::closeEvent(event);
}

void PhanDrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Escape hides the window while it is still marked as loaded.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhanDrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

bool PhanDrm::eventFilter(QObject* watched, QEvent* event) {
    // Escape ends the rename just as Enter does, keeping the typed text. Returning true stops the
    // key here; passed on, it could reach the window's own Escape handling and close it.
    if (watched == ReText && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EndRename();
        return true;
    }
    if (watched != GridX->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = GridX->indexAt(mouse->position().toPoint());
        // A press on the title or below the last row counts as row 1, so pressRow_ is never below
        // 1.
        pressRow_ = at.isValid() && at.row() >= 1 ? at.row() : 1;
        // A swap can start only with the left button in the number column; presses elsewhere keep
        // the table's normal selection behaviour.
        dragging_ = mouse->button() == Qt::LeftButton && at.isValid() && at.column() == 0;
        if (mouse->button() == Qt::RightButton) {
            // The row under the pointer becomes current before the menu is prepared, so the
            // entries are enabled for, and act on, the row that was clicked.
            if (at.isValid() && at.row() >= 1) GridX->setCurrentCell(at.row(), at.column());
            PrepareEditMenu();
            mnuEd->popup(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = GridX->indexAt(mouse->position().toPoint());
        // While the pointer stays in the number column, the status bar previews the two names that
        // a release would swap; elsewhere the hint and cursor are removed.
        if (dragging_ && (mouse->buttons() & Qt::LeftButton) && at.isValid() && at.column() == 0) {
            GridX->viewport()->setCursor(Qt::SizeVerCursor);
            Stat->showMessage(" " + Latin1(lib_.Name(pressRow_)).trimmed() + " <-> " +
                              Latin1(lib_.Name(at.row())).trimmed());
        } else {
            GridX->viewport()->unsetCursor();
            Stat->clearMessage();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = GridX->indexAt(mouse->position().toPoint());
        // Releasing outside the number column cancels the swap. A release on the title row gets as
        // far as DragRows, which refuses row 0.
        if (dragging_ && mouse->button() == Qt::LeftButton && at.isValid() && at.column() == 0)
            DragRows(pressRow_, at.row());
        dragging_ = false;
        GridX->viewport()->unsetCursor();
        Stat->clearMessage();
        break;
    }
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove:
        // Accepted here and not passed on, so the table's own drag handling cannot turn the file
        // away.
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        // Just the first of several dropped files is considered, and it must be a local one.
        if (urls.isEmpty() || !urls.front().isLocalFile()) return true;
        drop->acceptProposedAction();
        const std::string path = urls.front().toLocalFile().toStdString();
        // A library with unsaved changes is not replaced before the user has answered.
        if (Renaming() || !askSave("Save Drum Sound Library ? ")) return true;
        Load_Lib_Files(path);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray
