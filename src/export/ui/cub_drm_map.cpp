/*
 * Edits a Cubase drum map in a table and saves it as a .drm file. Choosing a layout builds the map
 * text from the sound names, parses it into Map and fills the grid, where a hidden column of each
 * row carries its record number. Edits, popups and note playing go through that number back to
 * Map, and changed cells are then redrawn from Map, so Map is what counts and not the cell texts.
 * The joined bytes of Map are held against savedMap_ to tell whether closing has to ask first.
 */
#include "export/ui/cub_drm_map.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/file_names.h"
#include "core/formatters.h"
#include "export/patch_names.h"
#include "export/shown_drum_kit.h"
#include "widgets/message_boxes.h"
#include "widgets/pc_keys.h"
#include "widgets/placement.h"
#include "widgets/shortcuts.h"
#include "transfer/midi_road.h"

namespace velmoray {

namespace {

// Column widths in twips (15 to a pixel) and the header texts.
constexpr std::array<int, CubDrmMap::ColumnCount> ColumnTwips = {360, 240, 2000, 360, 500, 500, 500, 0,
                                                                  500, 1200, 500, 500, 500, 500, 0, 0};
// Columns 7, 14 and 15 have a width of 0 above and are hidden, so these captions are not seen. The
// column headed Delay does not hold a delay: showRow puts the record number there.
const std::array<const char*, CubDrmMap::ColumnCount> Headers = {"",    "M",      "Sound", "Q",    "I-N",  "Len",
                                                                 "O-N", "Inst",   "Chn",   "Output", "Lev1", "Lev2",
                                                                 "Lev3", "Lev4", "Delay", ""};
// The widest text each column shows (its header in bold, or a value).
const std::array<const char*, CubDrmMap::ColumnCount> WidestTexts = {"128", "M", "Sound", "128T", "C#-2", "128T",
                                                                     "C#-2", "", "Chn", "Output", "Lev1", "Lev2",
                                                                     "Lev3", "Lev4", "", ""};

// The level columns must stay next to each other and in order, because range tests and EditCol -
// ColLev1 + 1 rely on it: column 12 is level 3.
constexpr int ColSound = 2, ColChn = 8, ColOutput = 9, ColLev1 = 10, ColLev4 = 13, ColRecord = 14;

QString latin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A typed number as the level cells read it: the number at the start of the
// text (none counts as 0), a fraction rounded.
long LevelNumber(const QString& text) {
    // Only the start has to match: "12abc" reads as 12, "abc" as 0 and "63.5" as 64, since lround
    // rounds halves away from zero. The pattern is static so that it is built once, not at every
    // keystroke.
    static const QRegularExpression number(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)))");
    const auto match = number.match(text);
    if (!match.hasMatch()) return 0;
    const double value = match.captured(1).toDouble();
    // Cut off before rounding, because lround has no defined result for a value outside long,
    // which has 32 bits on Windows.
    if (value > 1e9) return 1000000000L;
    if (value < -1e9) return -1000000000L;
    return std::lround(value);
}

std::size_t levelOffset(int col) {
    switch (col) {
    case 10: return DrumRec::Level1;
    case 11: return DrumRec::Level2;
    case 12: return DrumRec::Level3;
    default: return DrumRec::Level4;
    }
}

}  // namespace

// Gives the widths for both grids and for the window itself, which keeps the header above its
// columns. 500 twips make 33 pixels by whole division; a bold text of 30 pixels plus 10 would
// raise that to 40. Width 0 marks a hidden column and is not widened.
int CubDrmMap::ColumnWidth(int col, const QFont& font) {
    if (col < 0 || col >= ColumnCount) return 0;
    const int twips = ColumnTwips[static_cast<std::size_t>(col)];
    if (twips == 0) return 0;
    // The layout's width, widened where the font would cut the column's texts.
    QFont bold = font;
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(WidestTexts[static_cast<std::size_t>(col)]) + 10;
    return std::max(twips / 15, text);
}

CubDrmMap::CubDrmMap(CubDrmMapLinks links, QWidget* parent) : QMainWindow(parent), links_(std::move(links)) {
    setWindowFlag(Qt::Window);
    // Qt deletes the window once a close is accepted, so it has to be created with new and no
    // plain pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("CubDrmMap");
    setWindowTitle("Cubase Drum Map Editor");
    // The window reads its own keys: plain keys never play the PC-keyboard piano.
    setProperty("noPianoKeys", true);
    // These default names serve as long as no kit is linked; otherwise ChooseLayout replaces them
    // with the kit's names.
    for (int key = 0; key < 128; ++key) DrumMapSoundNames[static_cast<std::size_t>(key)] = DefaultDrumSoundName(key);
    buildGrids();
    buildMenus();
    buildPopups();
    // Wide enough for every column and the grid's scroll bar.
    int columns = 0;
    for (int c = 0; c < ColumnCount; ++c) columns += ColumnWidth(c, Grid->font());
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    resize(columns + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * Grid->frameWidth() + margins.left() +
               margins.right() + 4,
           560);
}

void CubDrmMap::buildMenus() {
    QMenuBar* bar = menuBar();
    FileMenu = bar->addMenu("&File");
    // The text after the tab is display only and registers no key with Qt; Ctrl+S arrives through
    // keyDown.
    mnuSave = FileMenu->addAction("&Save Cubase Drum Map As...\tCtrl+S");
    mnuSave->setObjectName("mnuSave");
    FileMenu->addSeparator();
    mnuExit = FileMenu->addAction("&Exit            Esc");
    connect(mnuSave, &QAction::triggered, this, [this] { SaveDrumMap(); });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    CreateMenu = bar->addMenu("&Create Cubase Drum Map");
    const char* captions[3] = {"Drum Map GM 64 Note", "Drum Map GM 88 Note", "Drum Map Expanded"};
    for (int i = 0; i < 3; ++i) {
        mnuCM[static_cast<std::size_t>(i)] = CreateMenu->addAction(captions[i]);
        mnuCM[static_cast<std::size_t>(i)]->setObjectName(QString("mnuCM_%1").arg(i));
        mnuCM[static_cast<std::size_t>(i)]->setCheckable(true);
        connect(mnuCM[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { ChooseLayout(i); });
    }
    connect(FileMenu, &QMenu::aboutToShow, this, [this] { closeEditor(); });
    connect(CreateMenu, &QMenu::aboutToShow, this, [this] { closeEditor(); });
}

void CubDrmMap::buildGrids() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setSpacing(0);

    auto setUp = [this](QTableWidget* grid) {
        grid->setColumnCount(ColumnCount);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        grid->horizontalHeader()->setMinimumSectionSize(0);
        grid->setWordWrap(false);
        for (int c = 0; c < ColumnCount; ++c) {
            grid->setColumnWidth(c, ColumnWidth(c, grid->font()));
            if (ColumnTwips[static_cast<std::size_t>(c)] == 0) grid->setColumnHidden(c, true);
        }
        // Lets keyDown see a key before the table uses it for moving or searching.
        grid->installEventFilter(this);
    };

    GL = new QTableWidget(1, ColumnCount, central);
    GL->setObjectName("GL");
    setUp(GL);
    GL->setFocusPolicy(Qt::NoFocus);
    GL->setSelectionMode(QAbstractItemView::NoSelection);
    GL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(Headers[static_cast<std::size_t>(c)]);
        item->setTextAlignment(Qt::AlignCenter);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        GL->setItem(0, c, item);
    }
    GL->setFixedHeight(GL->rowHeight(0) + 2 * GL->frameWidth());

    Grid = new QTableWidget(0, ColumnCount, central);
    Grid->setObjectName("Grid");
    setUp(Grid);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a table go to its viewport, so a filter on Grid alone would miss the presses
    // that play notes.
    Grid->viewport()->installEventFilter(this);
    Grid->hide();

    // The header grid keeps to the columns of the grid below: same left, same
    // scrolling, and room for the grid's scroll bar at its right.
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(GL);
    header->addSpacing(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    column->addLayout(header);
    column->addWidget(Grid, 1);
    auto* filler = new QWidget(central);  // keeps the header at the top while the grid is hidden
    filler->setObjectName("GridPlace");
    column->addWidget(filler, 1);
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, GL->horizontalScrollBar(), &QScrollBar::setValue);
    // The edit box is placed once and does not follow its cell, so scrolling ends the edit.
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeEditor(); });
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { closeEditor(); });
    connect(Grid, &QTableWidget::cellClicked, this, [this](int r, int c) { cellClicked(r, c); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { cellDoubleClicked(r, c); });

    TxtEdit = new QLineEdit(central);
    TxtEdit->setObjectName("TxtEdit");
    TxtEdit->hide();
    TxtEdit->installEventFilter(this);
    connect(TxtEdit, &QLineEdit::textChanged, this, [this](const QString& t) { editorChanged(t); });
    connect(TxtEdit, &QLineEdit::returnPressed, this, [this] { closeEditor(); });
    setCentralWidget(central);
}

// The popups are built once and know no row. Their actions use EditRow as cellClicked left it, for
// that row alone or, from the submenus, for that row and those below.
void CubDrmMap::buildPopups() {
    mnuOut = new QMenu(this);
    mnuOut->setObjectName("mnuOut");
    mnuOut->addAction("(Depends on Cub Midi Setup)");
    mnuOut->addSeparator();
    for (int n = 1; n <= 12; ++n) {
        QAction* item = mnuOut->addAction(QString("Midi Port %1").arg(n));
        connect(item, &QAction::triggered, this,
                [this, n] { applyToRows(false, [this, n](int record) { Map.SetPort(record, n - 1); }); });
        OutItems.push_back(item);
    }
    mnuOut->addSeparator();
    mnuOutAll = mnuOut->addMenu("Apply to All from ");
    for (int n = 1; n <= 12; ++n) {
        QAction* item = mnuOutAll->addAction(QString("Midi Port %1").arg(n));
        connect(item, &QAction::triggered, this,
                [this, n] { applyToRows(true, [this, n](int record) { Map.SetPort(record, n - 1); }); });
        OutAllItems.push_back(item);
    }

    mnuChn = new QMenu(this);
    mnuChn->setObjectName("mnuChn");
    for (int n = 1; n <= 16; ++n) {
        QAction* item = mnuChn->addAction(QString("Chn %1").arg(n));
        // Channels are stored from 0: Chn 10 stores 9, and the cell adds 1 again to show 10.
        connect(item, &QAction::triggered, this,
                [this, n] { applyToRows(false, [this, n](int record) { Map.SetChannel(record, n - 1); }); });
        ChnItems.push_back(item);
    }
    mnuChn->addSeparator();
    mnuChnAll = mnuChn->addMenu("Apply to All from ");
    for (int n = 1; n <= 16; ++n) {
        QAction* item = mnuChnAll->addAction(QString("Chn %1").arg(n));
        connect(item, &QAction::triggered, this,
                [this, n] { applyToRows(true, [this, n](int record) { Map.SetChannel(record, n - 1); }); });
        ChnAllItems.push_back(item);
    }
}

// ---- Building and showing the map ----------------------------------------------

DrumMapLayout CubDrmMap::layout() const {
    if (mnuCM[1]->isChecked()) return DrumMapLayout::GM88;
    if (mnuCM[2]->isChecked()) return DrumMapLayout::Expanded;
    return DrumMapLayout::GM64;
}

void CubDrmMap::ChooseLayout(int item) {
    if (item < 0 || item > 2) return;
    // Qt has already toggled the clicked item by now, so all three are set: choosing the checked
    // layout again must not leave it unchecked.
    for (int i = 0; i < 3; ++i) mnuCM[static_cast<std::size_t>(i)]->setChecked(i == item);
    if (links_.Kit) {
        // The kit's name is proposed for the file, without what no file name may hold.
        DrumMapFileName = latin1(ProposedFileName(links_.Kit->Caption()));
        DrumMapSoundNames = velmoray::DrumMapSoundNames(links_.Kit->KeyTexts());
    }
    DrumMapText = BuildDrumMap(layout(), DrumMapSoundNames);
    Display_DrumM();
    // Joined from Map, not copied from DrumMapText, so that a fresh map compares equal in
    // MapChanged.
    savedMap_ = Map.Join();
}

// Compares contents instead of keeping a flag, so an edit typed back to its old value counts as no
// change, and an empty map never asks for saving.
bool CubDrmMap::MapChanged() const { return Map.Count() > 0 && Map.Join() != savedMap_; }

void CubDrmMap::Display_DrumM() {
    closeEditor();
    // A text that cannot be parsed leaves an empty map, not whatever the parser may have stored up
    // to the failure.
    if (!ParseDrumMap(DrumMapText, Map)) Map = CubaseDrumMap{};
    Grid->hide();
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(0);
    const std::vector<int> rows = Map.DisplayRows(layout());
    Grid->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) showRow(static_cast<int>(i), rows[i]);
    Grid->setUpdatesEnabled(true);
    Grid->show();
    if (QWidget* place = findChild<QWidget*>("GridPlace")) place->hide();
}

void CubDrmMap::showRow(int row, int record) {
    const auto number = [](int v) { return QString::number(v); };
    // The order must match the column constants. The first text is the row's place in this view,
    // while the hidden record number is the place in Map; the two may differ, as DisplayRows
    // decides which record each row shows.
    const std::array<QString, ColumnCount> texts = {
        number(row + 1),
        QString(),
        latin1(Map.Name(record)),
        QString::fromStdString(NoteLengthText(Map.Value(record, DrumRec::Quantize))),
        QString::fromStdString(NoteNameText(Map.Value(record, DrumRec::INote))),
        QString::fromStdString(NoteLengthText(Map.Value(record, DrumRec::Length))),
        QString::fromStdString(NoteNameText(Map.Value(record, DrumRec::ONote))),
        number(Map.Value(record, DrumRec::Instrument)),
        number(Map.Value(record, DrumRec::Channel) + 1),
        number(Map.Value(record, DrumRec::Port)),
        number(Map.Value(record, DrumRec::Level1)),
        number(Map.Value(record, DrumRec::Level2)),
        number(Map.Value(record, DrumRec::Level3)),
        number(Map.Value(record, DrumRec::Level4)),
        number(record),
        QString(),
    };
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(texts[static_cast<std::size_t>(c)]);
        if (c != ColSound) item->setTextAlignment(Qt::AlignCenter);
        Grid->setItem(row, c, item);
    }
}

// Rewrites just the columns this window can change; a column made editable later has to be added
// here, or its cell would keep the old text.
void CubDrmMap::refreshRow(int row) {
    const int record = RecordOfRow(row);
    if (record < 0) return;
    const auto set = [this, row](int col, const QString& text) {
        if (QTableWidgetItem* item = Grid->item(row, col)) item->setText(text);
    };
    set(ColSound, latin1(Map.Name(record)));
    set(ColChn, QString::number(Map.Value(record, DrumRec::Channel) + 1));
    set(ColOutput, QString::number(Map.Value(record, DrumRec::Port)));
    for (int col = ColLev1; col <= ColLev4; ++col) set(col, QString::number(Map.Value(record, levelOffset(col))));
}

// Returns -1 for a row that is missing, holds no number or names a record outside Map; callers
// take this as nothing to do.
int CubDrmMap::RecordOfRow(int row) const {
    const QTableWidgetItem* item = Grid->item(row, ColRecord);
    if (!item) return -1;
    bool ok = false;
    const int record = item->text().toInt(&ok);
    return ok && record >= 0 && record < Map.Count() ? record : -1;
}

// ---- Editing ---------------------------------------------------------------------

void CubDrmMap::cellClicked(int row, int col) {
    if (row < 0 || Grid->rowCount() == 0) return;
    if (col == ColSound) {
        openEditor(row, col);
    } else if (col == ColChn || col == ColOutput) {
        // Popups and edit box share EditRow and EditCol. The box has to go before they change, or
        // further typing would land in the newly clicked row.
        closeEditor();
        EditRow = row;
        EditCol = col;
        // Rows are counted from 1 here: a click on row index 4 in a grid of 20 rows gives "Apply
        // to All from 5 to 20".
        const QString caption = QString("Apply to All from %1 to %2").arg(row + 1).arg(Grid->rowCount());
        QMenu* popup = col == ColChn ? mnuChn : mnuOut;
        (col == ColChn ? mnuChnAll : mnuOutAll)->setTitle(caption);
        popup->popup(QCursor::pos());
    }
}

void CubDrmMap::cellDoubleClicked(int row, int col) {
    if (row < 0 || Grid->rowCount() == 0) return;
    if (col >= ColLev1 && col <= ColLev4) openEditor(row, col);
}

void CubDrmMap::openEditor(int row, int col) {
    EditRow = row;
    EditCol = col;
    const QTableWidgetItem* item = Grid->item(row, col);
    // Filling the box fires textChanged; the flag keeps editorChanged from taking that for typing
    // and writing the old text back to Map.
    placing_ = true;
    // Done before the box is placed, because making the cell current can scroll the grid, and
    // scrolling closes the box.
    Grid->setCurrentCell(row, col);
    PlaceRenameBox(TxtEdit, Grid, item ? item->text() : QString());
    TxtEdit->selectAll();
    placing_ = false;
}

void CubDrmMap::editorChanged(const QString& text) {
    if (placing_ || !TxtEdit->isVisible()) return;
    const int record = RecordOfRow(EditRow);
    if (record < 0) return;
    if (EditCol == ColSound) {
        // Typed names are stored as Latin-1 bytes; a character outside it becomes "?".
        const QByteArray bytes = text.toLatin1();
        Map.SetName(record, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        refreshRow(EditRow);
    } else if (EditCol >= ColLev1 && EditCol <= ColLev4) {
        // Every keystroke is stored at once. An emptied box reads as 0 and stores level 0.
        const long value = LevelNumber(text);
        if (value > 127) {
            // setText fires textChanged again, so this method runs a second time with the
            // corrected text and stores it there: 200 becomes 127 in the box and then in Map.
            TxtEdit->setText("127");
        } else if (value < 0) {
            TxtEdit->setText("0");
        } else {
            Map.SetLevel(record, EditCol == ColLev4 ? 4 : EditCol - ColLev1 + 1, static_cast<int>(value));
            refreshRow(EditRow);
        }
    }
}

void CubDrmMap::closeEditor() {
    // Nothing is written back here, since Map already has each keystroke; for the same reason
    // closing the box does not undo an edit.
    if (TxtEdit && TxtEdit->isVisible()) TxtEdit->hide();
}

bool CubDrmMap::editing() const { return TxtEdit && TxtEdit->isVisible(); }

void CubDrmMap::applyToRows(bool all, const std::function<void(int record)>& edit) {
    if (EditRow < 0 || EditRow >= Grid->rowCount()) return;
    // With all set, the run goes from the clicked row to the last one; rows above it keep their
    // values.
    const int last = all ? Grid->rowCount() - 1 : EditRow;
    for (int row = EditRow; row <= last; ++row) {
        const int record = RecordOfRow(row);
        if (record < 0) continue;
        edit(record);
        refreshRow(row);
    }
}

// ---- Playing a row's note --------------------------------------------------------

void CubDrmMap::pressNote(int row, int col) {
    const int record = RecordOfRow(row);
    if (record < 0) return;
    // -1 stays for columns that play nothing. A level of 0 still goes out as a note on with
    // velocity 0, which MIDI receivers take as a note off.
    int velocity = -1;
    if (col == 0 || col == 1) velocity = 127;
    else if (col >= ColLev1 && col <= ColLev4) velocity = Map.Value(record, levelOffset(col));
    if (velocity < 0) return;
    // Only one note is held at a time, so an earlier one ends before its channel and number are
    // overwritten below.
    releaseNote();
    const int channel = Map.Value(record, DrumRec::Channel) & 0x0F;
    const int note = Map.Value(record, DrumRec::ONote) & 0x7F;
    if (links_.Midi) links_.Midi->Transmit.SendShortMsg(0x90 + channel, note, velocity);
    heldChannel_ = channel;
    heldNote_ = note;
}

void CubDrmMap::releaseNote() {
    if (heldNote_ < 0) return;
    // The note that sounded gets its note off, whatever was edited meanwhile.
    if (links_.Midi) links_.Midi->Transmit.SendShortMsg(0x80 + heldChannel_, heldNote_, 0);
    heldChannel_ = heldNote_ = -1;
}

// ---- Keys, mouse and focus ---------------------------------------------------------

bool CubDrmMap::eventFilter(QObject* watched, QEvent* event) {
    if (Grid && watched == Grid->viewport()) {
        // The second press of a double click arrives as the double click itself.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex cell = Grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (cell.isValid()) pressNote(cell.row(), cell.column());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            releaseNote();
        }
        return false;
    }
    if (watched == TxtEdit && event->type() == QEvent::FocusOut) closeEditor();
    if (event->type() == QEvent::KeyPress) return keyDown(watched, static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

void CubDrmMap::keyPressEvent(QKeyEvent* event) {
    if (!keyDown(this, event)) QMainWindow::keyPressEvent(event);
}

bool CubDrmMap::keyDown(QObject*, QKeyEvent* event) {
    const int code = VirtualKeyCode(*event);
    const int shift = ShiftState(*event);
    if (code == VKey::Escape && shift == 0) {
        // Esc in the name or level box ends that edit, what was typed kept;
        // anywhere else it closes the window.
        if (editing()) {
            closeEditor();
            Grid->setFocus();
        } else {
            close();
        }
        return true;
    }
    // Plain keys and the modifier keys on their own are left to the focused widget, so typing and
    // cursor keys work.
    if (shift == 0 || code == 0 || code == VKey::Shift || code == VKey::Control || code == VKey::Alt) return false;
    if (links_.HandleShortcut) return links_.HandleShortcut(WindowNumber, code, shift);
    if (shift != CtrlBit) return false;
    MENUSHORT(code);
    return true;
}

void CubDrmMap::MENUSHORT(int key) {
    if (key == 'S' || key == 's') SaveDrumMap();
}

// ---- Saving ------------------------------------------------------------------------

void CubDrmMap::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

void CubDrmMap::closeEvent(QCloseEvent* event) {
    closeEditor();
    if (!MapChanged()) {
        QMainWindow::closeEvent(event);
        return;
    }
    std::string text = "Save Cubase Drum Map?";
    if (!DrumMapFileName.isEmpty()) {
        const QByteArray name = DrumMapFileName.toLatin1();
        text += "\r\n" + std::string(name.constData(), static_cast<std::size_t>(name.size()));
    }
    const SaveAnswer answer =
        links_.AskSave ? links_.AskSave(text) : AskSaveChanges(MessageText(text), this);
    // A save that was cancelled or failed keeps the window and its map.
    if (answer == SaveAnswer::Cancel || (answer == SaveAnswer::Save && !SaveDrumMap())) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// True means the file was written; closeEvent keeps the window open on false, so a cancelled
// dialog must give false too.
bool CubDrmMap::SaveDrumMap() {
    if (Grid->rowCount() == 0) return false;
    closeEditor();
    const SaveDialogRequest request{"Create Cubase Drum Map File", "Cubase Drum Map (*.drm)", "drm", DrumMapFileName};
    // The conditional yields a temporary, not links_.SaveDialog itself; binding it to a const
    // reference keeps it alive to the end of the method.
    const SaveDialogFn& dialog = links_.SaveDialog ? links_.SaveDialog : SaveDialogFn(RunSaveDialog);
    std::optional<QString> chosen;
    if (links_.Midi) {
        // Held in a variable so that the pause lasts until the dialog has returned.
        const auto paused = links_.Midi->PauseInput();
        chosen = dialog(request, this);
    } else {
        chosen = dialog(request, this);
    }
    if (!chosen) return false;
    const Bytes map = Map.Join();
    DrumMapFileName = *chosen;
    // WriteDrumMapFile: nothing for an empty map or a path of 2 characters or fewer.
    const std::string path = chosen->toStdString();
    // Lengths count characters, so a path of two umlauts is refused although it takes 4 bytes in
    // UTF-8.
    if (map.empty() || PathLength(path) <= 2) return false;
    // This link has no fallback and must be set, unlike the dialog, message and question links.
    const WriteResult written = links_.Write(std::filesystem::path(path), map);
    if (!written.ok) {
        std::string text = "The drum map could not be written:\r\n" + path;
        if (!written.message.empty()) text += "\r\n" + written.message;
        message(text);
        return false;
    }
    // Set only after a successful write and from the very bytes written, so a failed save leaves
    // the answer of MapChanged as it was.
    savedMap_ = map;
    return true;
}

}  // namespace velmoray
