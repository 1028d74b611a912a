/*
 * Runs one category library's window: it builds two grids, a toolbar and popup menus around the
 * record store `lib_`, and turns clicks, keys, drops and menu items into calls on that store. The
 * window does not redraw after most commands itself; the store reports back through the listener
 * methods, which update the counts, the entry grid, the status bar and the title. Large additions
 * are bracketed by beginBulk and endBulk, so these reports are held back and the grids are
 * refreshed once. While `LibLoaded` is set, closing only hides the window and may release the
 * records, and showEvent restores them before anything is drawn.
 */
#include "library/ui/library_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "widgets/category_menus.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/window_release.h"
#include "library/ui/library_grid.h"

namespace velmoray {

namespace {


// Pads with zeros to at least `width` digits: Digits(7, 3) gives "007" and Digits(12, 2) gives
// "12". A longer number is not cut to `width`, so the result may be wider than asked for.
std::string Digits(int n, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

}  // namespace

// `links` has been moved from by the time the body runs, so everything here must read `links_`.
// The index is read before build(), whose last step, ShowAllEntries, then shows the counts of what
// was read.
Lib_PRG::Lib_PRG(const LibraryKind& kind, AppState& app, LibraryWindowLinks links, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), app_(app), links_(std::move(links)), lib_(kind) {
    setObjectName(kind.WindowName);
    setWindowTitle(kind.LoadCaption);
    lib_.SetCategoryNames(kind.Combination ? app_.CmbCategoryNames : app_.PrgCategoryNames);
    lib_.SetListener(this);
    lib_.ReadIndex(links_.DataDir);
    build();
    pendingTimer_.setSingleShot(true);
    connect(&pendingTimer_, &QTimer::timeout, this, [this] { dropPending(); });
}

Lib_PRG::~Lib_PRG() {
    // The listener is unhooked first, so nothing the store reports while it is being torn down can
    // call into a window that is already half destroyed.
    lib_.SetListener(nullptr);
    // The entry grid reads the store, which goes before the window's widgets do.
    GridX->setModel(nullptr);
}

// The parameter row has a flag for combinations but none for MOSS; the two program libraries are
// told apart by their record size alone.
SoundKind Lib_PRG::soundKind() const {
    if (Kind().Combination) return SoundKind::Combination;
    return Kind().RecordSize == MossProgramSize ? SoundKind::MossProgram : SoundKind::Program;
}

// ---- Building ----------------------------------------------------------------------

void Lib_PRG::build() {
    const LibraryKind& kind = Kind();
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(4);

    const char* captions[3] = {"&File", kind.AddButton, "&Edit"};
    SSPan = LibToolBar(central, captions, {0, 2, 1}, mnpFile, AutoWrite);  // "&File", "&Edit", then the add button
    outer->addWidget(SSPan);

    auto* grids = new QHBoxLayout;
    grids->setSpacing(4);
    CatGrid = new QTableWidget(17, 3, central);
    CatGrid->setObjectName("CatGrid");
    GridX = new LibEntryGrid(central);
    GridX->setObjectName("GridX");
    entries_ = new LibEntryModel(lib_, QString(ModelName) + kind.EntryHeader, GridX);
    GridX->setModel(entries_);
    LibPlainGrid(CatGrid, 6);
    LibPlainGrid(GridX, 6);
    CatGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    GridX->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridX->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The number and count columns fit six digits: a library holds up to 131,072 entries.
    const int catWidths[3] = {510, 2200, 510};
    const char* catWidest[3] = {"000", " Combination Category:", "000000"};
    int catTotal = 0;
    for (int c = 0; c < 3; ++c) {
        // Each column gets its design width converted from twips, or the width of its widest
        // expected text plus 14 pixels if that is larger, so a bigger font does not cut the
        // numbers off.
        const int w = std::max(catWidths[c] / TwipsPerPixel, CatGrid->fontMetrics().horizontalAdvance(catWidest[c]) + 14);
        CatGrid->setColumnWidth(c, w);
        catTotal += w;
    }
    // With the category grid fixed, extra window width goes to the entry grid, which is the one
    // added with a stretch factor.
    CatGrid->setFixedWidth(catTotal + 360 / TwipsPerPixel);
    const int entryWidths[4] = {390, 3000, 360, 510};
    const char* widest[4] = {"000000", "WWWWWWWWWWWWWW", "Cat", "Send"};
    int entryTotal = 0;
    for (int c = 0; c < 4; ++c) {
        const int w = std::max(entryWidths[c] / TwipsPerPixel, GridX->fontMetrics().horizontalAdvance(widest[c]) + 14);
        GridX->setColumnWidth(c, w);
        entryTotal += w;
    }
    // The name column now takes whatever width is left, overriding the width set for it in the
    // loop. That width still counts in `entryTotal`, which feeds the window's starting size below.
    GridX->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grids->addWidget(CatGrid);
    grids->addWidget(GridX, 1);
    outer->addLayout(grids, 1);

    // Category grid: header and 16 rows.
    fillingCats_ = true;
    QFont bold = CatGrid->font();
    bold.setBold(true);
    for (int c = 0; c < 3; ++c) {
        auto* h = LibCell(c == 1 ? kind.CatHeader : "", Qt::AlignLeft | Qt::AlignVCenter);
        h->setForeground(LibHeaderText);
        h->setBackground(LibGrey);
        CatGrid->setItem(0, c, h);
    }
    for (int k = 0; k < 16; ++k) {
        CatGrid->setItem(k + 1, 0, LibCell(QString::fromStdString(Digits(k + 1, 2)), Qt::AlignLeft | Qt::AlignVCenter));
        CatGrid->setItem(k + 1, 1, LibCell("", Qt::AlignLeft | Qt::AlignVCenter));
        CatGrid->setItem(k + 1, 2, LibCell("0", Qt::AlignHCenter | Qt::AlignTop));
    }
    // The cells must exist by now: fillCategoryGrid writes through CatGrid->item() without a null
    // check.
    fillCategoryGrid();
    CatGrid->setCurrentCell(1, 2);
    fillingCats_ = false;
    // Only the name column chooses a category; moving through the number or count column leaves
    // the shown list alone. Row 0 is the heading, so row 5 shows category 4.
    connect(CatGrid, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (fillingCats_ || col != 1 || row < 1 || row > 16) return;
        lib_.ShowCategory(row - 1);
    });

    // Entry grid: its heading row comes from the model.
    GridX->setIconSize(QSize(20, 14));
    connect(GridX, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& at) { ClickEntry(at.row(), at.column(), QCursor::pos()); });
    connect(GridX, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.column() == 1) OpenRename(at.row());
    });
    // Mouse and drop events of a scrolling view arrive at its viewport, not at the view, so the
    // filter has to be installed there. eventFilter compares against the same object.
    GridX->viewport()->installEventFilter(this);
    GridX->setAcceptDrops(true);
    GridX->viewport()->setAcceptDrops(true);

    ReText = LibRenameBox(GridX, "ReText", this, [this] { FinishRename(); });
    Stat = LibStatusBar(this, "Stat");
    setCentralWidget(central);

    // Menus, shown only as popups.
    mnuF = new QMenu("&File", this);
    mnuF->setObjectName("mnuF");
    mnuCl = mnuF->addAction("&New", this, [this] { NewLibrary(); });
    mnuLL = mnuF->addAction("&Load Library\tCtrl+O", this, [this] { LoadLibrary(); });
    mnuImport = mnuF->addAction(QString(kind.ImportItem) + "\tCtrl+I", this, [this] { ImportFile(); });
    mnuLPF = mnuF->addMenu(kind.BankMenu);
    // The MOSS library offers a single bank, index 5. The other two list their banks by letter.
    if (soundKind() == SoundKind::MossProgram) {
        mnuLSB.push_back(mnuLPF->addAction("Program Moss Bank &F", this, [this] { LoadBank(5); }));
    } else {
        // The program menu stops one short of PrgBankCount, so the last bank has no item of its
        // own; LoadAllBanks does go through it. Index 2 becomes "Program Bank &C".
        const int banks = Kind().Combination ? CmbBankCount : PrgBankCount - 1;
        for (int b = 0; b < banks; ++b) {
            const QString cap = QString(Kind().Combination ? "Combi Bank &" : "Program Bank &") + QChar('A' + b);
            mnuLSB.push_back(mnuLPF->addAction(cap, this, [this, b] { LoadBank(b); }));
        }
    }
    mnuLPF->addSeparator();
    mnuARB = mnuLPF->addAction("All RAM Banks", this, [this] { LoadAllBanks(); });
    mnuSave = mnuF->addAction("Save\tCtrl+S", this, [this] { Save(); });
    mnuSL = mnuF->addAction("&Save Library As...", this, [this] { SaveAs(); });
    mnuF->addSeparator();
    // Goes straight to hideClosed without passing closeEvent, so this item only hides the window,
    // whatever `LibLoaded` says.
    mnuEX = mnuF->addAction("&Exit", this, [this] { hideClosed(); });

    mnuEd = new QMenu("&Edit", this);
    mnuEd->setObjectName("mnuEd");
    mnuC = mnuEd->addAction("&Copy\tCtrl+C", this, [this] { CopyEntries(); });
    mnuPA = mnuEd->addAction(QString("&Paste Add\tCtrl+") + QChar(Kind().PasteLetter).toUpper(), this,
                             [this] { PasteToLib(); });
    mnuCut = mnuEd->addAction("C&ut\tCtrl+X", this, [this] { CutEntries(); });
    mnuDel = mnuEd->addAction("&Delete\tShift+Del", this, [this] { DeleteEntries(); });
    mnuSort = mnuEd->addAction("Sort", this, [this] { SortEntries(); });

    connect(mnpFile[0], &QPushButton::clicked, this,
            [this] { mnuF->popup(mnpFile[0]->mapToGlobal(QPoint(0, mnpFile[0]->height()))); });
    connect(mnpFile[2], &QPushButton::clicked, this, [this] {
        // The Paste item depends on the clipboard's present content, so the states are set each
        // time just before the menu opens.
        SetEditMenuStates();
        mnuEd->popup(mnpFile[2]->mapToGlobal(QPoint(0, mnpFile[2]->height())));
    });
    connect(mnpFile[1], &QPushButton::clicked, this, [this] { AddCurrent(); });

    // At least the design width, and wide enough for both grids with whole names.
    const int fitting = catTotal + 360 / TwipsPerPixel + entryTotal + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    resize(std::max({560, (kind.Combination ? 8880 : 8340) / TwipsPerPixel, fitting}), 6000 / TwipsPerPixel);
    ShowAllEntries();
}

// Gives the store and the grid the same names from the application state. Activate calls this
// again, so names changed elsewhere appear when the window is next activated.
void Lib_PRG::fillCategoryGrid() {
    const auto& names = Kind().Combination ? app_.CmbCategoryNames : app_.PrgCategoryNames;
    lib_.SetCategoryNames(names);
    for (int k = 0; k < 16; ++k) {
        CatGrid->item(k + 1, 1)->setText(LibLatin1(names[static_cast<std::size_t>(k)]));
        updateCount(k);
    }
}

void Lib_PRG::updateCount(int category) {
    if (QTableWidgetItem* item = CatGrid->item(category + 1, 2))
        item->setText(QString::number(lib_.Count(category)));
}

void Lib_PRG::ShowAllEntries() {
    entries_->Refresh();
    for (int k = 0; k < 16; ++k) updateCount(k);
    // The shown category's name cell is bold.
    const int row = lib_.ShownCat() + 1;
    // Nothing is bold at first: build() leaves the current cell in column 2 and `boldRow_` is -1.
    // Once a name cell is current, the shown row turns bold and `boldRow_` follows it. Going from
    // category 0 to category 4 then clears row 1 and sets row 5, whichever column is current.
    if (boldRow_ != row) {
        if (boldRow_ > 0) {
            QFont f = CatGrid->item(boldRow_, 1)->font();
            f.setBold(false);
            CatGrid->item(boldRow_, 1)->setFont(f);
        }
        if (boldRow_ >= 0 || CatGrid->currentColumn() == 1) {
            QFont f = CatGrid->item(row, 1)->font();
            f.setBold(true);
            CatGrid->item(row, 1)->setFont(f);
            boldRow_ = row;
        }
    }
}

// ---- The store's news --------------------------------------------------------------

void Lib_PRG::EntryAdded(int category) {
    if (bulk_) return;  // the whole grid is shown again after a list is added
    // The count changes even if the entry went to a category that is not shown; the entry grid is
    // touched only for the shown one.
    updateCount(category);
    if (category != lib_.ShownCat()) return;
    entries_->EntryAppended();
    // The new entry is in the last row and becomes current. The column is kept, or set to the name
    // column when the grid has no current cell yet.
    GridX->setCurrentCell(GridX->rowCount() - 1, GridX->currentColumn() < 0 ? 1 : GridX->currentColumn());
}

// Ignored during a bulk add because endBulk calls ShowAllEntries itself.
void Lib_PRG::LibraryChanged() {
    if (!bulk_) ShowAllEntries();
}

// During a bulk add each text replaces the one before, so only the last is left for endBulk to
// show.
void Lib_PRG::StatusChanged(const std::string& text) {
    if (bulk_) bulkStatus_ = text;
    else Stat->showMessage(LibLatin1(text));
}

// A list added at once (a file, a drop, Genetics) is shown when it is all in:
// the grid follows once, and the status bar shows the last add's text.
void Lib_PRG::beginBulk() {
    // `bulk_` is a plain flag, not a counter, so bulk sections must not be nested: the inner
    // endBulk would end the outer one too. A section left open would keep the grid from following
    // the store.
    bulk_ = true;
    bulkStatus_.reset();
}

void Lib_PRG::endBulk() {
    bulk_ = false;
    // If the bulk add reported no text, the status bar keeps what it showed before.
    if (bulkStatus_) Stat->showMessage(LibLatin1(*bulkStatus_));
    bulkStatus_.reset();
    ShowAllEntries();
}

void Lib_PRG::CaptionChanged(const std::string& text) { setWindowTitle(LibLatin1(text)); }

// ---- Commands ---------------------------------------------------------------------

bool Lib_PRG::askConfirm(const std::string& text) { return LibAskConfirm(links_.AskConfirm, text, this); }

void Lib_PRG::message(const std::string& text) { LibShowMessage(links_.ShowMessage, text, this); }

bool Lib_PRG::renaming() const { return ReText->isVisible(); }

// True means the caller may go on and replace the library. An unchanged library passes without a
// question; otherwise the answer decides, and Save is handed over for the user who chooses to save
// first.
bool Lib_PRG::askSaveIfChanged() {
    if (lib_.LibChanged() != 1) return true;
    return SaveBeforeGoingOn(links_.AskSave, lib_.SaveQuestion(), [this] { return Save(); }, this);
}

void Lib_PRG::MENUSHORT(int key) {
    // Capital letters are folded to small ones, so key code 'O' and 'o' both load.
    // Kind().PasteLetter is compared with the folded value and so has to be a small letter; it is
    // tested after o, i, s and c, which would take precedence over it.
    const int c = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    if (c == 'o') LoadLibrary();
    else if (c == 'i') ImportFile();
    else if (c == 's') Save();
    else if (c == 'c') CopyEntries();
    else if (c == Kind().PasteLetter) PasteToLib();
    else if (c == 'x') CutEntries();
}

void Lib_PRG::NewLibrary() {
    if (!askSaveIfChanged()) return;
    lib_.New();
    // The records dropped go back to the system.
    TrimHeapSoon();
}

void Lib_PRG::LoadLibrary() {
    // During a rename the command stops before the save question is asked.
    if (renaming() || !askSaveIfChanged()) return;
    if (!links_.Dialog) return;
    // The dialog starts from the current library file, whereas ImportFile starts from an empty
    // name.
    std::string name = lib_.LibFile();
    if (!links_.Dialog->ShowFileDialog(Kind().OpenKind, name, "open")) return;
    // The file is read (and a refused one named) before the library is emptied.
    std::string problem;
    std::vector<Bytes> records;
    std::optional<FileStamp> stamp;
    if (!lib_.ReadLibraryFile(name, records, problem, &stamp)) {
        message(problem);
        return;
    }
    beginBulk();
    lib_.LoadLibrary(name, std::move(records), stamp);
    endBulk();
    // The library it replaced was freed after the new one was read: without this
    // its memory would stay with the editor, a reload holding the library twice.
    TrimHeapSoon();
}

// Adds a file's entries to the present library, so there is no save question here. The `false`
// passed to the store is the difference from a dropped file, which passes `true` and becomes the
// library's file.
void Lib_PRG::ImportFile() {
    if (renaming() || !links_.Dialog) return;
    std::string name;
    if (!links_.Dialog->ShowFileDialog(Kind().OpenKind, name, "open")) return;
    std::string problem;
    beginBulk();
    const bool ok = lib_.Load_Lib_Files(name, false, problem);
    endBulk();
    // Shown after endBulk, so the grid is up to date behind the message and `bulk_` is not left
    // set while the box is open.
    if (!ok) message(problem);
}

// The problem text is not shown; the caller only learns whether the file was read.
bool Lib_PRG::Load_Lib_Files(const std::filesystem::path& path) {
    std::string problem;
    beginBulk();
    const bool ok = lib_.Load_Lib_Files(path, true, problem);
    endBulk();
    return ok;
}

void Lib_PRG::LoadBank(int bank) {
    const auto& banks = Kind().Combination ? app_.WorkingSet.CmbData : app_.WorkingSet.PrgData;
    // An index without a bank is ignored, so callers may loop over a fixed bank count without
    // checking the working set's size.
    if (bank < 0 || bank >= static_cast<int>(banks.size())) return;
    // Calls the store's PasteAdd, not the window's: the window's version would refuse MOSS records
    // unless a requested program was pending.
    for (const Bytes& r : banks[static_cast<std::size_t>(bank)]) lib_.PasteAdd(r);
}

void Lib_PRG::LoadAllBanks() {
    if (soundKind() == SoundKind::MossProgram) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int b = 0; b < (Kind().Combination ? CmbBankCount : PrgBankCount); ++b) LoadBank(b);
    QApplication::restoreOverrideCursor();
}

bool Lib_PRG::Save() {
    // There are three outcomes: saved, failed with a message, and a remaining one that goes on to
    // SaveAs for a file name. True is returned only once the library has been written, which
    // askSaveIfChanged depends on.
    const SaveOutcome out = lib_.Save(links_.Write);
    if (out.kind == SaveOutcome::Saved) return true;
    if (out.kind == SaveOutcome::Failed) {
        message(out.message);
        return false;
    }
    return SaveAs();
}

bool Lib_PRG::SaveAs() {
    if (!links_.Dialog) return false;
    std::string name = lib_.LibFile();
    // An outcome that is neither Saved nor Failed opens the dialog again with the name just tried.
    // Cancelling the dialog is the way out, and it returns false.
    for (;;) {
        if (!links_.Dialog->ShowFileDialog(Kind().SaveKind, name, "save")) return false;
        const SaveOutcome out = lib_.SaveAs(name, links_.Write);
        if (out.kind == SaveOutcome::Saved) return true;
        if (out.kind == SaveOutcome::Failed) {
            message(out.message);
            return false;
        }
    }
}

void Lib_PRG::SetEditMenuStates() {
    const Clipboard& clip = lib_.ClipboardOf(app_);
    const std::string text = Kind().Combination ? CombiClipText(app_, true)
                             : soundKind() == SoundKind::MossProgram ? MossClipText(app_, true)
                                                                     : ProgramClipText(app_, true);
    // With nothing on the clipboard Paste is disabled and its caption falls back to plain "&Paste"
    // with the shortcut.
    mnuPA->setEnabled(clip.HoldsData);
    mnuPA->setText("&Paste" + LibLatin1(clip.HoldsData ? text : std::string()) + "\tCtrl+" +
                   QChar(Kind().PasteLetter).toUpper());
    for (QAction* a : {mnuC, mnuCut, mnuDel, mnuSort}) a->setEnabled(true);
}


void Lib_PRG::CopyEntries() {
    if (renaming()) return;
    auto [cur, end] = LibSelectionRows(GridX);
    // Row 0 is the heading and -1 means no current cell; neither is an entry.
    if (cur < 1) return;
    bool truncated = false;
    // The other end is raised to at least 1 so the heading is never included: with row 3 current
    // and the selection dragged up to row 0, rows 1 to 3 are copied. DeleteEntries applies the
    // same limit.
    const int n = lib_.CopyEntries(app_, std::max(end, 1), cur, truncated);
    if (truncated)
        Stat->showMessage(QString(" Only the first %1 entries were copied: the clipboard holds no more.").arg(n));
}

void Lib_PRG::DeleteEntries() {
    if (renaming()) return;
    auto [cur, end] = LibSelectionRows(GridX);
    if (cur < 1) return;
    lib_.DeleteEntries(cur, std::max(end, 1));
}

void Lib_PRG::CutEntries() {
    if (renaming()) return;
    // Copying comes first because the deletion takes the records out of the library. Both steps
    // read the same selection from the grid.
    CopyEntries();
    DeleteEntries();
}

void Lib_PRG::SortEntries() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lib_.SortShown();
    QApplication::restoreOverrideCursor();
}

void Lib_PRG::PasteToLib() {
    if (renaming()) return;
    lib_.PasteClipboard(app_);
}

int Lib_PRG::SortItOut(const std::vector<Bytes>& records) {
    if (records.empty()) return -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    beginBulk();
    const int c = lib_.SortItOut(records);
    endBulk();
    // Needs the refresh done by endBulk: only then does the grid's last row hold the newest entry.
    if (c == lib_.ShownCat()) GridX->setCurrentCell(GridX->rowCount() - 1, std::max(GridX->currentColumn(), 1));
    // The category marker follows the records: category 4 is row 5. If the current column is the
    // name column, this move also triggers the handler from build(), which shows that category. A
    // negative result moves nothing.
    if (c >= 0 && CatGrid->currentRow() != c + 1) CatGrid->setCurrentCell(c + 1, std::max(CatGrid->currentColumn(), 0));
    QApplication::restoreOverrideCursor();
    return c;
}

void Lib_PRG::PasteAdd(const Bytes& record) {
    if (soundKind() == SoundKind::MossProgram) {
        // The reply to "Add Current Program": taken only while one is asked for.
        if (!addPending_) return;
        // Each request accepts one reply; clearing the flag makes a second one fall through the
        // check above.
        addPending_ = false;
        pendingTimer_.stop();
    }
    lib_.PasteAdd(record);
}

void Lib_PRG::AddCurrent() {
    if (soundKind() == SoundKind::MossProgram) {
        if (!links_.RequestCurrentProgram) return;
        // The flag and the timer are set before the request goes out, so a reply that arrives
        // during the call itself is already accepted.
        addPending_ = true;
        pendingTimer_.start(PendingAddMs);
        links_.RequestCurrentProgram();
        return;
    }
    if (links_.GetCurrentData) lib_.PasteAdd(links_.GetCurrentData());
}

// Reached from the timeout, from a click on an entry and from Unload. Without a pending request it
// does nothing, so it can be called at any time.
void Lib_PRG::dropPending() {
    if (!addPending_) return;
    addPending_ = false;
    pendingTimer_.stop();
    if (links_.DropCurrentProgramRequest) links_.DropCurrentProgramRequest();
}

// Works on the current row, which is why ClickEntry sets the current cell before it opens the
// category menu.
void Lib_PRG::changecategory(int newCat) { lib_.ChangeCategory(GridX->currentRow(), newCat); }

void Lib_PRG::ClickEntry(int row, int column, const QPoint& globalPos) {
    if (row < 1 || row > static_cast<int>(lib_.ShownList().size())) return;
    dropPending();
    // Grid row 1 is list index 0. The record is copied, so it does not depend on the shown list
    // staying as it is while the record is sent.
    const Bytes record = lib_.ShownList()[static_cast<std::size_t>(row - 1)];
    if (record.size() != Kind().RecordSize) return;
    if (column == 2) {
        if (!links_.Windows) return;
        GridX->setCurrentCell(row, column);
        PopupCategoryMenu(*links_.Windows, Kind().Combination ? CategoryKind::Combi : CategoryKind::Program,
                          soundKind() == SoundKind::MossProgram ? "m" : "l", globalPos);
    } else if (column == 3) {
        // Being enabled counts as well as being ticked: for a GM bank Activate disables the box
        // without clearing the tick, and the record must then be sent without the automatic write.
        if (links_.Transmit)
            SendLibraryRecord(app_, *links_.Transmit, soundKind(), record,
                              AutoWrite->isChecked() && AutoWrite->isEnabled());
    }
}

void Lib_PRG::OpenRename(int row) {
    if (row < 1 || row >= GridX->rowCount()) return;
    // The row is remembered because the grid's current row may have changed by the time
    // FinishRename runs.
    renameRow_ = row;
    const QRect r = GridX->visualRect(GridX->model()->index(row, 1));
    ReText->setGeometry(r);
    ReText->setText(GridX->text(row, 1));
    ReText->raise();
    ReText->show();
    ReText->setFocus();
}

void Lib_PRG::FinishRename() {
    // Hiding the box takes its focus away, and losing the focus runs this method again. The
    // visibility check stops that second run, so the entry is renamed once; for this the box must
    // be hidden before the store is called.
    if (!ReText->isVisible()) return;
    const QString text = ReText->text();
    ReText->hide();
    const QByteArray bytes = text.toLatin1();
    lib_.RenameEntry(renameRow_, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    GridX->setFocus();
}

// ---- Showing and hiding --------------------------------------------------------------

bool Lib_PRG::FitsCurrentBank() const {
    // Program bank 5 belongs to the MOSS library and the other program banks to the program
    // library, so at most one of the two fits at a time. The combination library fits with any
    // bank.
    if (soundKind() == SoundKind::Program) return app_.CurPrgBank != 5;
    if (soundKind() == SoundKind::MossProgram) return app_.CurPrgBank == 5;
    return true;
}

void Lib_PRG::Activate() {
    // showEvent calls this too, so a window shown while the wrong bank is current hides itself
    // again at once.
    if (!FitsCurrentBank()) {
        hide();
        return;
    }
    switch (soundKind()) {
        case SoundKind::Program:
            // A GM bank cannot be an automatic write target, so the box is disabled. Otherwise the
            // caption names the target: bank 2 and program 7 read "Auto write to Bn: C Pr: 007".
            if (app_.CurPrgBank >= GMBankIndex) {
                AutoWrite->setText(QString::fromStdString("Auto write to Bn: GM Pr: " + Digits(app_.CurPrgNo, 3)));
                AutoWrite->setEnabled(false);
            } else {
                AutoWrite->setText(QString("Auto write to Bn: ") + QChar('A' + app_.CurPrgBank) +
                                   QString::fromStdString(" Pr: " + Digits(app_.CurPrgNo, 3)));
                AutoWrite->setEnabled(true);
            }
            break;
        case SoundKind::Combination:
            AutoWrite->setText(QString("Auto write to Bn: ") + QChar('A' + app_.CurCmbBank) +
                               QString::fromStdString(" Cb: " + Digits(app_.CurCmbNo, 3)));
            AutoWrite->setEnabled(true);
            break;
        case SoundKind::MossProgram:
            AutoWrite->setText(QString::fromStdString("Auto write to Moss Bank  Pr: " + Digits(app_.CurPrgNo, 3)));
            AutoWrite->setEnabled(true);
            break;
    }
    fillCategoryGrid();
}

void Lib_PRG::showEvent(QShowEvent* event) {
    // A library let go at the close is read back before anything of it shows.
    if (lib_.Released()) {
        lib_.Restore();
        ShowAllEntries();
    }
    QMainWindow::showEvent(event);
    Activate();
}

// Closed, the window only hides; a library that its file holds as it is lets go
// of its records, which are read back from the file when the window shows again.
// The grid is not told: shown again, it has the same rows, the same current cell
// and selection, scrolled as it was.
void Lib_PRG::hideClosed() {
    hide();
    // A rename still open or an added program still awaited keeps the records.
    if (renaming() || addPending_) return;
    // The store decides whether it can let go of its records; the heap is trimmed only when it
    // did.
    if (lib_.Release()) TrimHeapSoon();
}

void Lib_PRG::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // Recorded on activation and on deactivation alike, since both arrive as ActivationChange.
        // The caption and names are refreshed only on activation.
        VisibleWhenActive = isActiveWindow() || isVisible();
        if (isActiveWindow()) Activate();
    }
}

void Lib_PRG::closeEvent(QCloseEvent* event) {
    if (LibLoaded) {
        // Ignoring the event keeps Qt from closing the window, which is only hidden.
        event->ignore();
        hideClosed();
        return;
    }
    QMainWindow::closeEvent(event);
}

std::string Lib_PRG::Unload() {
    // From here on a close event really closes the window. An empty result means that the index
    // was written.
    LibLoaded = false;
    dropPending();
    const WriteResult r = lib_.WriteIndex(links_.DataDir);
    return r.ok ? std::string() : "The index file " + std::string(Kind().IndexFile) + " was not written: " + r.message;
}

void Lib_PRG::DropOnEntries(const QMimeData* mime) {
    // Files take precedence over the drag buffer, and of several files only the first is read. A
    // first URL that is not a local file is ignored.
    if (mime && mime->hasUrls()) {
        const auto urls = mime->urls();
        if (!urls.isEmpty() && urls.front().isLocalFile())
            Load_Lib_Files(PathText(urls.front().toLocalFile()));  // an unreadable file changes nothing
    } else if (links_.DragBuffer) {
        std::vector<Bytes> records;
        // Swapping takes the records and leaves the shared buffer empty before they are filed, so
        // a later drop cannot add them again.
        records.swap(*links_.DragBuffer);
        SortItOut(records);
    }
}

// ---- Mouse, drops and the rename box ---------------------------------------------------

bool Lib_PRG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ReText) {
        // Esc ends a rename just as Enter does, keeping the typed text. The key is consumed here
        // so it does not go on to act on the window.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FinishRename();
            return true;
        }
        return false;
    }
    if (watched != GridX->viewport()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QModelIndex idx = GridX->indexAt(e->position().toPoint());
            // A press on the heading or below the last entry counts as row 1, so `pressedRow_` is
            // never below 1 after a press.
            pressedRow_ = std::max(idx.isValid() ? idx.row() : 0, 1);
            if (e->button() == Qt::RightButton) {
                SetEditMenuStates();
                mnuEd->popup(e->globalPosition().toPoint());
                // Consuming the right button's press keeps the grid from changing the selection
                // the menu is about to act on.
                return true;
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The press was passed on to the grid, which made its cell current, so column 0 here
            // means that the drag began in the number column.
            if (!(e->buttons() & Qt::LeftButton) || GridX->currentColumn() != 0) return false;
            const QModelIndex idx = GridX->indexAt(e->position().toPoint());
            if (e->position().x() < GridX->columnWidth(0) && idx.isValid() && idx.row() >= 1 && pressedRow_ >= 1 &&
                pressedRow_ < GridX->rowCount()) {
                GridX->viewport()->setCursor(Qt::SizeVerCursor);
                // This only previews the swap with both names; the store is not changed until the
                // button is released.
                Stat->showMessage(" " + GridX->text(pressedRow_, 1) + " <-> " + GridX->text(idx.row(), 1));
            } else {
                GridX->viewport()->unsetCursor();
                Stat->showMessage("");
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            GridX->viewport()->unsetCursor();
            const QModelIndex idx = GridX->indexAt(e->position().toPoint());
            // Swaps only when press and release are on different entries and the release is in the
            // number column too. Pressing on row 2 and releasing on row 5 exchanges those two, and
            // the current cell goes to row 5 if the store accepted the swap.
            if (e->button() == Qt::LeftButton && idx.isValid() && idx.column() == 0 && GridX->currentColumn() == 0 &&
                pressedRow_ >= 1 && idx.row() >= 1 && idx.row() != pressedRow_) {
                const int target = idx.row();
                if (lib_.SwapEntries(pressedRow_, target)) GridX->setCurrentCell(target, 0);
                return true;
            }
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Both drag events derive from QDropEvent, so one cast serves for both. Every drag is
            // accepted here; what it carries is examined at the drop.
            auto* e = static_cast<QDropEvent*>(event);
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            DropOnEntries(e->mimeData());
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velmoray
