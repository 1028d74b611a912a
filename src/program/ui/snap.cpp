/*
 * Shows the program snapshots in a two-column grid with commands to audition, copy, paste, rename
 * and clear them. The SnapshotList in the program state owns the data; the grid mirrors it, row r
 * standing for item r, and the commands find their item by row. The window enters itself as the
 * list's View while it exists. Showing or activating it runs RebuildGrid, which compares only the
 * row counts, so code that changes names without changing the count has to update the cells
 * itself.
 */
#include "program/ui/snap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cctype>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "program/program_pack.h"
#include "widgets/controls.h"
#include "widgets/placement.h"
#include "widgets/window_registry.h"

namespace velmoray {

// Works whether or not the window exists; the beep sounds only when the list answers true.
void TakeSnapshot(ProgramContext context) {
    if (context.Prg.Snapshots.TakeSnapshot(GetProgramData(context))) QApplication::beep();
}

SNAP::SNAP(ProgramContext context, MIDI_Transmit& transmit, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), context_(context), transmit_(transmit) {
    setObjectName("SNAP");
    setWindowTitle("Snapshots");
    setAttribute(Qt::WA_DeleteOnClose);
    // Makes closeEvent turn the first close into a hide. WA_DeleteOnClose acts only on a close
    // that is accepted.
    setProperty(HideOnCloseProperty, true);

    EditMenu = menuBar()->addMenu("&Edit");
    EditMenu->setObjectName("EditMenu");
    // The letters reach MENUSHORT through the shortcut dispatcher; the menu only names them.
    mnuCopy = EditMenu->addAction("&Copy\tCtrl+C");
    mnuPaste = EditMenu->addAction("&Paste\tCtrl+V");
    mnuRename = EditMenu->addAction("&Rename\tCtrl+N");
    EditMenu->addSeparator();
    mnuAudition = EditMenu->addAction("&Auto Audition");
    mnuAudition->setCheckable(true);
    // On from the start, so a click on a row sends that snapshot at once.
    mnuAudition->setChecked(true);
    mnuClear = EditMenu->addAction("&Clear Snaps");
    // The entries depend on the selection and on a clipboard that changes outside this window, so
    // they are set afresh at each opening.
    connect(EditMenu, &QMenu::aboutToShow, this, &SNAP::EditMenu_Open);
    connect(mnuCopy, &QAction::triggered, this, &SNAP::Copy_Click);
    connect(mnuPaste, &QAction::triggered, this, &SNAP::Paste_Click);
    connect(mnuRename, &QAction::triggered, this, &SNAP::Rename_Click);
    connect(mnuClear, &QAction::triggered, this, &SNAP::Clear_Click);

    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(4, 4, 4, 4);
    SnGrid = new QTableWidget(0, 2, centre);
    SnGrid->setObjectName("SnGrid");
    SnGrid->horizontalHeader()->hide();
    SnGrid->verticalHeader()->hide();
    SnGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SnGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SnGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole-number division gives 34 pixels here and 120 for the name column.
    SnGrid->setColumnWidth(0, 515 / 15);
    SnGrid->setColumnWidth(1, 1800 / 15);
    SnGrid->verticalHeader()->setDefaultSectionSize(SnGrid->fontMetrics().height() + 4);
    // The grid is watched for typed keys and its viewport for size changes; the two arrive at
    // different widgets.
    SnGrid->installEventFilter(this);
    SnGrid->viewport()->installEventFilter(this);
    column->addWidget(SnGrid);
    setCentralWidget(centre);
    connect(SnGrid, &QTableWidget::cellClicked, this, [this](int row, int) { Audition(row); });
    // The first click of a double click also reaches the handler above, so the row is auditioned
    // before its name is edited.
    connect(SnGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Rename_Click(); });
    connect(SnGrid, &QTableWidget::currentCellChanged, this, &SNAP::boldCurrent);

    // A child of the viewport, so the box lies over the cells and scrolls within their area.
    RenText = new QLineEdit(SnGrid->viewport());
    RenText->setObjectName("RenText");
    RenText->setMaxLength(64);
    RenText->hide();
    RenText->installEventFilter(this);
    connect(RenText, &QLineEdit::returnPressed, this, &SNAP::CommitRename);

    context_.Prg.Snapshots.View = this;
    resize(220, 360);
}

SNAP::~SNAP() {
    // Cleared only if it still points here, so a window that took the place later is not cut off.
    if (context_.Prg.Snapshots.View == this) context_.Prg.Snapshots.View = nullptr;
}

// ---- the grid --------------------------------------------------------------------------

void SNAP::setRow(int row, const QString& number, const QString& name) {
    // The table owns the items it is given and deletes those they replace.
    auto* n = new QTableWidgetItem(number);
    n->setTextAlignment(Qt::AlignCenter);
    SnGrid->setItem(row, 0, n);
    auto* t = new QTableWidgetItem(name);
    t->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SnGrid->setItem(row, 1, t);
}

// Equal counts end it at once, even if names differ. To force a refill, set the row count to 0
// first, as Paste_Click does.
void SNAP::RebuildGrid() {
    const SnapshotList& list = context_.Prg.Snapshots;
    if (SnGrid->rowCount() == list.Count()) return;
    SnGrid->setUpdatesEnabled(false);
    SnGrid->setRowCount(list.Count());
    for (int r = 0; r < list.Count(); ++r) setRow(r, QString::number(r), Latin1(ProgramName(*list.Item(r))));
    SnGrid->setUpdatesEnabled(true);
}

// Adds the snapshot on top and removes as many rows from the end as were dropped. The older rows
// keep their printed numbers: 0, 1, 2 with one dropped becomes ---, 0, 1. The position of a row,
// not its printed number, tells which item it stands for.
void SNAP::SnapshotTaken(const std::string& name, int dropped) {
    SnGrid->insertRow(0);
    setRow(0, "---", Latin1(name));
    for (int i = 0; i < dropped && SnGrid->rowCount() > 0; ++i) SnGrid->removeRow(SnGrid->rowCount() - 1);
    // The new row is seen at once: the open window comes to the front, the focus
    // stays where the snapshot was taken.
    if (isVisible()) {
        if (isMinimized()) showNormal();
        raise();
    }
}

void SNAP::boldCurrent(int row, int column, int previousRow, int previousColumn) {
    // The table returns null for a cell that does not exist, such as row -1 when nothing was
    // current before.
    if (QTableWidgetItem* before = SnGrid->item(previousRow, previousColumn)) {
        QFont f = before->font();
        f.setBold(false);
        before->setFont(f);
    }
    if (QTableWidgetItem* now = SnGrid->item(row, column)) {
        QFont f = now->font();
        f.setBold(true);
        now->setFont(f);
    }
}

// The current row can outlive its selection, so both are checked; -1 means no usable row.
int SNAP::selectedRow() const {
    if (SnGrid->rowCount() == 0) return -1;
    const int row = SnGrid->currentRow();
    if (row < 0 || !SnGrid->selectionModel()->isRowSelected(row, QModelIndex())) return -1;
    return row;
}

// ---- commands ---------------------------------------------------------------------------

void SNAP::Audition(int row) {
    // A click can also deselect a row, as with Ctrl held; the comparison keeps that from sending
    // it.
    if (row < 0 || row != selectedRow() || !mnuAudition->isChecked()) return;
    if (const Bytes* item = context_.Prg.Snapshots.Item(row)) transmit_.SendProgramDump(*item);
}

void SNAP::EditMenu_Open() {
    const bool row = selectedRow() >= 0;
    mnuCopy->setEnabled(row);
    mnuRename->setEnabled(row);
    // Pasting needs no selected row, only a filled clipboard.
    mnuPaste->setEnabled(PrgClipHasData(context_.App));
}

void SNAP::Copy_Click() {
    const Bytes* item = context_.Prg.Snapshots.Item(selectedRow());
    // A snapshot is a whole program of either kind; its length picks the clipboard.
    if (item && (item->size() == PcmProgramSize || item->size() == MossProgramSize)) CopyProgram(context_.App, *item, 0);
}

void SNAP::Paste_Click() {
    // The clipboard of the current program kind: the MOSS one while bank F is current.
    if (!PrgClipHasData(context_.App)) return;
    const Clipboard& clip = CurrentProgramClipboard(context_.App);
    if (!context_.Prg.Snapshots.Paste(clip.Items[0])) return;
    // Emptied first because RebuildGrid would skip a list of unchanged length. The refill also
    // numbers the rows from 0 again and removes the --- marks.
    SnGrid->setRowCount(0);
    RebuildGrid();
}

void SNAP::Rename_Click() {
    const int row = selectedRow();
    if (row < 0) return;
    // The name cell becomes current even if the number was clicked, since the box edits column 1.
    // The list changes only in CommitRename.
    SnGrid->setCurrentCell(row, 1);
    const QTableWidgetItem* name = SnGrid->item(row, 1);
    PlaceRenameBox(RenText, SnGrid, name ? name->text() : QString());
}

// Enter, loss of focus and closing the window all end here. Hiding the box can take its focus and
// call this again; the hidden test stops that second run.
void SNAP::CommitRename() {
    if (RenText->isHidden()) return;
    bool ok = false;
    // The row comes from the box, not from the selection, because a click on another row moves the
    // selection and commits the rename as well.
    const int row = RenText->property("Tag").toString().toInt(&ok);
    const std::string name = SnapshotName(FromLatin1(RenText->text()));
    RenText->hide();
    if (!ok || !context_.Prg.Snapshots.Rename(row, name)) return;
    // The cell gets the name as SnapshotName returned it, which is what the list was given, not
    // the raw text of the box.
    if (QTableWidgetItem* cell = SnGrid->item(row, 1)) cell->setText(Latin1(name));
    SnGrid->setFocus();
}

void SNAP::Clear_Click() {
    context_.Prg.Snapshots.Clear();
    // Brings the grid to the cleared list at once, without waiting for the next activation.
    SnGrid->setRowCount(0);
}

void SNAP::MENUSHORT(int key) {
    // Upper and lower case letters act alike; other keys do nothing.
    switch (std::tolower(key)) {
        case 'c': Copy_Click(); break;
        case 'v': Paste_Click(); break;
        case 'n': Rename_Click(); break;
        default: break;
    }
}

// ---- window events ------------------------------------------------------------------------

void SNAP::activated() {
    // Reached from both showing and activation, so snapshots added or removed while the window was
    // hidden appear now.
    context_.Prg.Snapshots.SnapVisible = true;
    RebuildGrid();
}

void SNAP::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    activated();
}

void SNAP::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            activated();
        } else if (isVisible()) {
            // Nothing in these methods sets this back, so once the window has lost activation
            // while visible, its next close unloads it.
            deactivated_ = true;
        }
    }
    QMainWindow::changeEvent(event);
}

void SNAP::closeEvent(QCloseEvent* event) {
    // Saves a rename still open in the box before the window is hidden or destroyed.
    CommitRename();
    if (property(HideOnCloseProperty).toBool() && !deactivated_) {
        // The first close only hides; the next one unloads.
        setProperty(HideOnCloseProperty, false);
        hide();
        // An ignored close event keeps the window alive; accepting it would delete the window.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void SNAP::fitNameColumn() {
    // The name column takes the grid's width but for the number column.
    const int rest = SnGrid->viewport()->width() - SnGrid->columnWidth(0);
    // A viewport 200 pixels wide leaves 166 for the name; at 140 the remainder of 106 is raised to
    // 120 and the grid scrolls sideways.
    SnGrid->setColumnWidth(1, std::max(1800 / 15, rest));
}

bool SNAP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SnGrid->viewport() && event->type() == QEvent::Resize) fitNameColumn();
    if (watched == RenText && event->type() == QEvent::FocusOut) CommitRename();
    if (watched == SnGrid && event->type() == QEvent::KeyPress) {
        // Typed characters would search the grid; they belong to the piano.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys carry no text and still move through the rows, and keys with Ctrl or Alt pass
        // on as shortcuts.
        if (!key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmoray
