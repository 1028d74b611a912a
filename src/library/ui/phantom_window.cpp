/*
 * Shows one family of phantom banks as a bank list beside a slot grid, and turns menus, keys,
 * clicks and drags into calls on a PhantomBanks object that holds the records. The grid is only a
 * view: single edits come back through the SlotChanged listener, while changes to a whole bank run
 * inside bulk, which mutes that listener and redraws once. The shown bank and the grid's current
 * row are the implied target of nearly every command. The window must finish an open rename before
 * it changes bank, and activation decides whether it may stay on screen for the current program
 * bank.
 */
#include "library/ui/phantom_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <tuple>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "library/library_send.h"
#include "library/ui/library_grid.h"
#include "widgets/controls.h"
#include "widgets/category_menus.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "midi/midi_transmit.h"
#include "widgets/placement.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

constexpr int MinWidthTwips = 8460;

// The width is passed as an argument through the star in the format, so PaddedDigits(7, 3) gives
// "007". A longer number is not cut to the width.
std::string PaddedDigits(int n, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

// Strips spaces only, not tabs or zero bytes. For two spaces, "AB" and one space, first is 2 and
// the last non-space is 3, so substr takes 3 - 2 + 1 = 2 characters. Text of nothing but spaces
// has to return early, because npos is no usable start.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

Phan_PRG::Phan_PRG(const PhantomKind& kind, AppState& app, PhantomWindowLinks links, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), app_(app), links_(std::move(links)), banks_(kind) {
    setObjectName(kind.WindowName);
    setWindowTitle(kind.Title);
    // The window is its own banks' listener, so changes made through banks_ can come back to
    // SlotChanged and BankTied.
    banks_.SetListener(this);
    build();
    // Needs the list and grid that build creates, so it comes last. It also fills the name and
    // category cells, which build leaves blank.
    SelectBank(0);
}

// Detached before the members and child widgets are destroyed, so the banks cannot call into a
// half-destroyed window.
Phan_PRG::~Phan_PRG() { banks_.SetListener(nullptr); }

// ---- Building ----------------------------------------------------------------------

void Phan_PRG::build() {
    const PhantomKind& kind = Kind();
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(4);

    // The positions match the indexes that buildMenus uses on mnpFile: 0 File, 1 Add, 2 Edit, 3
    // Sort. Reordering the captions means changing those connections too.
    const char* captions[4] = {"&File", kind.AddButton, "&Edit", "&Sort"};
    SSPan = LibToolBar(central, captions, {0, 2, 3, 1}, mnpFile, AutoWrite);
    outer->addWidget(SSPan);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(4);
    Combo1 = new QListWidget(central);
    Combo1->setObjectName("Combo1");
    // Row number and bank number are the same thing here; SelectBank and BankTied both index the
    // list by bank.
    for (int b = 0; b < PhantomBankCount; ++b) Combo1->addItem(Latin1(banks_.Bank(b).Caption));
    // Takes the larger of the fixed layout width and a sample caption in the real font, so that
    // wide fonts do not clip the bank names.
    Combo1->setFixedWidth(std::max(3330 / TwipsPerPixel, Combo1->fontMetrics().horizontalAdvance("000 WWWWWWWWWWWW") + 30));
    // SelectBank sets the list row itself, with busy_ raised, so this handler passes on only rows
    // chosen in the list. Row -1 means that no row is current.
    connect(Combo1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (busy_ || row < 0) return;
        SelectBank(row);
    });

    LPrGrid = new QTableWidget(PhantomSlotCount, 4, central);
    LPrGrid->setObjectName(kind.Sound == SoundKind::Combination ? "LCmBrid" : "LPrGrid");
    LibPlainGrid(LPrGrid, 6);
    LPrGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    LPrGrid->setIconSize(QSize(20, 14));
    const int widths[4] = {510, 2200, 2200, 510};
    const char* widest[4] = {"P000", "WWWWWWWWWWWWWW", "Synth Lead Hard", "Send"};
    // Each column is at least its layout width, and grows to fit its sample text plus 14 pixels
    // when the font needs more.
    for (int c = 0; c < 4; ++c)
        LPrGrid->setColumnWidth(
            c, std::max(widths[c] / TwipsPerPixel, LPrGrid->fontMetrics().horizontalAdvance(widest[c]) + 14));
    LPrGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The items are made once for all rows and later only get new text. setRow uses the pointers
    // from item() unchecked, so columns 1 and 2 must never be left without an item.
    for (int s = 0; s < PhantomSlotCount; ++s) {
        auto* label = LibCell(Latin1(banks_.SlotLabel(s)), Qt::AlignCenter);
        label->setForeground(LibHeaderText);
        LPrGrid->setItem(s, 0, label);
        LPrGrid->setItem(s, 1, LibCell("", left));
        LPrGrid->setItem(s, 2, LibCell("", left));
        LPrGrid->setItem(s, 3, LibSendCell());
    }
    // The current cell's text is bold.
    connect(LPrGrid, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prow, int pcol) {
        // Handles the cell being left first and the new one second. When there was no previous
        // cell its row and column are -1, item() returns null and that half is skipped.
        for (auto [r, c, bold] : {std::tuple{prow, pcol, false}, std::tuple{row, col, true}})
            if (QTableWidgetItem* item = LPrGrid->item(r, c)) {
                QFont f = item->font();
                f.setBold(bold);
                item->setFont(f);
            }
    });
    connect(LPrGrid, &QTableWidget::cellClicked, this,
            [this](int row, int col) { ClickSlot(row, col, QCursor::pos()); });
    // cellDoubleClicked fires for every column, but only the name column starts a rename.
    connect(LPrGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col == 1) Rename();
    });
    // Qt delivers an item view's mouse and drop events to its viewport, so the filter has to sit
    // there rather than on the grid.
    LPrGrid->viewport()->installEventFilter(this);
    LPrGrid->setAcceptDrops(true);
    LPrGrid->viewport()->setAcceptDrops(true);
    lists->addWidget(Combo1);
    lists->addWidget(LPrGrid, 1);
    outer->addLayout(lists, 1);

    RenText = LibRenameBox(LPrGrid, "RenText", this, [this] { FinishRename(); });
    StatBar = LibStatusBar(this, "StatBar");
    setCentralWidget(central);

    buildMenus();

    // Starts from an allowance for frame and scroll bar space and adds the column widths as just
    // computed, so the opening size follows the font as well.
    int gridWidth = 360 / TwipsPerPixel;
    for (int c = 0; c < 4; ++c) gridWidth += LPrGrid->columnWidth(c);
    setMinimumWidth(MinWidthTwips / TwipsPerPixel);
    resize(std::max(MinWidthTwips / TwipsPerPixel, Combo1->width() + gridWidth + 16), 6600 / TwipsPerPixel);
}

void Phan_PRG::buildMenus() {
    const PhantomKind& kind = Kind();
    mnuFile = new QMenu("&File", this);
    mnuFile->setObjectName("mnuFile");
    // The text after the tab is only drawn at the right of the item and registers no shortcut. The
    // keys themselves are handled by MENUSHORT, so a changed letter must be changed in both
    // places.
    mnuLoad = mnuFile->addAction("&Load Bank Data\tCtrl+O", this, [this] { LoadBankData(); });
    mnuSave = mnuFile->addAction("&Save Bank Data As\tCtrl+S", this, [this] { SaveBankData(); });
    // The MOSS window has a single possible working bank, so it gets two plain items instead of
    // submenus; mnuLF and mnuCopTB stay null there.
    if (kind.Sound == SoundKind::MossProgram) {
        mnuLSB.push_back(mnuFile->addAction("Load from Program Bank F", this, [this] { LoadFrom(MossBankIndex); }));
        mnuCTB.push_back(
            mnuFile->addAction("&Copy To Program Bank F", this, [this] { CopyToBank(MossBankIndex); }));
    } else {
        mnuLF = mnuFile->addMenu("Load &From");
        mnuCopTB = mnuFile->addMenu("&Copy To Bank");
        const bool combis = kind.Sound == SoundKind::Combination;
        const int count = combis ? CmbBankCount : PrgBankCount;
        for (int b = 0; b < count; ++b) {
            const QString caption = QString(combis ? "Combi Bank &" : "Program Bank &") + QChar('A' + b);
            // b is captured by value because the loop variable is gone by the time the item is
            // chosen. The letter follows the index: b = 2 gives bank C.
            mnuLSB.push_back(mnuLF->addAction(caption, this, [this, b] { LoadFrom(b); }));
            mnuCTB.push_back(mnuCopTB->addAction(caption, this, [this, b] { CopyToBank(b); }));
            // Bank F belongs to the MOSS phantom banks.
            const bool usable = mayUseWorkingBank(b);
            mnuLSB.back()->setEnabled(usable);
            mnuCTB.back()->setEnabled(usable);
        }
    }
    // mnuGTO stays null in the combination window, which is why PrepareFileMenu tests the pointer
    // first.
    if (kind.Sound != SoundKind::Combination) {
        mnuGTO = mnuFile->addAction("From Genetics Top Offspring", this, [this] { FromTopOffspring(); });
    }
    // Run once now so the item's state is right before the menu is first opened, then again each
    // time it is about to show, since links_ can be changed later through Links().
    PrepareFileMenu();
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { PrepareFileMenu(); });

    mnuEdit = new QMenu("&Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuCopy = mnuEdit->addAction("&Copy Program\tCtrl+C", this, [this] { CopySlots(); });
    mnuPaste = mnuEdit->addAction("&Paste Program\tCtrl+V", this, [this] { PasteSlots(); });
    mnuRen = mnuEdit->addAction("&Rename\tCtrl+N", this, [this] { Rename(); });
    mnuDel = mnuEdit->addAction("&Delete\tDel", this, [this] { DeleteSlot(); });
    mnuEdit->addSeparator();
    mnuINS = mnuEdit->addAction("Insert Initial Program", this, [this] { InsertInitial(); });
    mnuCB = mnuEdit->addAction("Clear Bank", this, [this] { ClearBank(); });

    SortMe = new QMenu("&Sort", this);
    SortMe->setObjectName("SortMe");
    mnuSort = SortMe->addAction("Sort A - Z", this, [this] { SortAZ(); });
    for (const PhantomSort& sort : kind.ByteSorts) {
        const std::size_t position = sort.Position;
        mnuSortByte.push_back(SortMe->addAction(sort.Caption, this, [this, position] { SortByByte(position); }));
    }

    // Gives the screen position of the button's lower left corner. The slots below copy this
    // lambda, because it is a local that ends with buildMenus.
    const auto below = [](QPushButton* b) { return b->mapToGlobal(QPoint(0, b->height())); };
    connect(mnpFile[0], &QPushButton::clicked, this, [this, below] { mnuFile->popup(below(mnpFile[0])); });
    connect(mnpFile[2], &QPushButton::clicked, this, [this, below] {
        // The captions and enabled states depend on the selection and the clipboard, so they are
        // refreshed before the popup. The right click in eventFilter does the same.
        PrepareEditMenu();
        mnuEdit->popup(below(mnpFile[2]));
    });
    connect(mnpFile[3], &QPushButton::clicked, this, [this, below] { SortMe->popup(below(mnpFile[3])); });
    connect(mnpFile[1], &QPushButton::clicked, this, [this] { AddCurrent(); });
}

// ---- Showing the selected bank -------------------------------------------------------

void Phan_PRG::PrepareFileMenu() {
    // Genetics' Top Offspring reach the program window only, and only while Genetics is there.
    if (mnuGTO) mnuGTO->setEnabled(Kind().Sound == SoundKind::Program && links_.TopOffspring != nullptr);
}

const std::array<std::string, 16>& Phan_PRG::categoryNames() const {
    return Kind().Sound == SoundKind::Combination ? app_.CmbCategoryNames : app_.PrgCategoryNames;
}

// Copies one slot of the shown bank into the grid; an empty slot shows blank name and category
// cells. CategoryOf must give 0 to 15 for a filled slot, because the index into the 16 names is
// not checked.
void Phan_PRG::setRow(int slot) {
    const bool filled = banks_.Filled(bank_, slot);
    const Bytes& record = banks_.Slot(bank_, slot);
    LPrGrid->item(slot, 1)->setText(filled ? Latin1(PhantomBanks::NameOf(record)) : QString());
    LPrGrid->item(slot, 2)->setText(
        filled ? Latin1(categoryNames()[static_cast<std::size_t>(banks_.CategoryOf(record))]) : QString());
}

void Phan_PRG::showBank() {
    for (int s = 0; s < PhantomSlotCount; ++s) setRow(s);
}

// Runs a change that may touch many slots. bulk_ makes SlotChanged ignore the single reports, and
// showBank then redraws every row once, whether or not the change succeeded. Calls must not be
// nested: the inner one would clear bulk_ while the outer change is still running.
template <class F> void Phan_PRG::bulk(F change) {
    bulk_ = true;
    LPrGrid->setUpdatesEnabled(false);
    change();
    bulk_ = false;
    showBank();
    LPrGrid->setUpdatesEnabled(true);
}

bool Phan_PRG::askConfirm(const std::string& text) { return LibAskConfirm(links_.AskConfirm, text, this); }

void Phan_PRG::message(const std::string& text) { LibShowMessage(links_.ShowMessage, text, this); }

void Phan_PRG::showStatus() { StatBar->showMessage(" " + PathQString(banks_.Bank(bank_).BankFile)); }

void Phan_PRG::SelectBank(int bank) {
    if (bank < 0 || bank >= PhantomBankCount) return;
    // The rename box writes to bank_, so it has to finish before bank_ changes, or the name would
    // land in the same row of the new bank.
    if (renaming()) FinishRename();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bank_ = bank;
    // Brings the list into line when the call did not come from it. setCurrentRow emits
    // currentRowChanged at once, and busy_ keeps that from re-entering SelectBank.
    if (Combo1->currentRow() != bank) {
        busy_ = true;
        Combo1->setCurrentRow(bank);
        busy_ = false;
    }
    // Comes before the redraw, so the rows show the bank as Normalise leaves it.
    banks_.Normalise(bank);
    // The empty change is deliberate: only the redraw with updates held back is wanted.
    bulk([] {});
    SetCurrentSlot(0);
    showStatus();
    QApplication::restoreOverrideCursor();
}

int Phan_PRG::CurrentSlot() const { return LPrGrid->currentRow(); }

// Moves the current cell with busy_ raised, during which ClickSlot does nothing. The bold handler
// does not look at busy_ and still follows the move.
void Phan_PRG::SetCurrentSlot(int slot, int column) {
    busy_ = true;
    LPrGrid->setCurrentCell(slot, column);
    busy_ = false;
}

// Reports for banks that are not on screen can be dropped, because SelectBank redraws every row
// when such a bank is chosen.
void Phan_PRG::SlotChanged(int bank, int slot) {
    if (bulk_ || bank != bank_) return;
    setRow(slot);
}

// The caption is updated for whichever bank was tied, but the status line shows the selected
// bank's file and changes only for that one.
void Phan_PRG::BankTied(int bank) {
    if (QListWidgetItem* item = Combo1->item(bank)) item->setText(Latin1(banks_.Bank(bank).Caption));
    if (bank == bank_) showStatus();
}

// ---- Commands ---------------------------------------------------------------------

bool Phan_PRG::renaming() const { return RenText->isVisible(); }

void Phan_PRG::MENUSHORT(int key) {
    // Folds capitals to small letters, so key code 67 (C) and 99 (c) both copy. Other codes pass
    // unchanged, which lets 46 reach the delete case.
    const int c = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    switch (c) {
        case 'o': LoadBankData(); break;
        case 's': SaveBankData(); break;
        case 'c': CopySlots(); break;
        case 'v': PasteSlots(); break;
        case 'n': Rename(); break;
        case '.': DeleteSlot(); break;  // the Delete key's code
        default: break;
    }
}

void Phan_PRG::LoadBankData() {
    // The tests run left to right, so the question about unsaved changes is asked only when a file
    // dialog exists. A Cancel there, or a save that fails, stops the load.
    if (renaming() || !links_.Dialog || !askSaveBank(bank_)) return;
    // After a failed load the message is shown and the dialog opens again with an empty name. The
    // loop ends only with a successful load or when the dialog is dismissed.
    for (;;) {
        std::string name;
        if (!links_.Dialog->ShowFileDialog(Kind().OpenKind, name, "open")) return;
        std::string problem;
        bool ok = false;
        bulk([&] { ok = banks_.Load_Phantom_Bank(name, bank_, problem); });
        if (ok) {
            SetCurrentSlot(0);
            return;
        }
        message(problem);
    }
}

bool Phan_PRG::SaveBankData() {
    if (renaming()) return false;
    return SaveBankAs(bank_);
}

// Offers the bank's present file as the starting name. False covers a dismissed dialog as well as
// a failed write, and callers such as askSaveBank take both as not saved; only the failed write
// brings up a message.
bool Phan_PRG::SaveBankAs(int bank) {
    if (!links_.Dialog) return false;
    std::string name = banks_.Bank(bank).BankFile;
    if (!links_.Dialog->ShowFileDialog(Kind().SaveKind, name, "save")) return false;
    const PhantomSaveOutcome out = banks_.SaveBank(bank, name, app_.SysExHeader(), links_.Write);
    if (!out.saved) message(out.message);
    return out.saved;
}

// Splits the working banks among the windows: programs get the indexes below MossBankIndex, MOSS
// gets exactly that index, and combinations count through their own banks. The menus use it to
// enable items, and workingBank uses it as the range check before indexing.
bool Phan_PRG::mayUseWorkingBank(int bank) const {
    switch (Kind().Sound) {
        case SoundKind::Program: return bank >= 0 && bank < MossBankIndex;
        case SoundKind::MossProgram: return bank == MossBankIndex;
        case SoundKind::Combination: return bank >= 0 && bank < CmbBankCount;
    }
    return false;
}

// Returns a pointer into the application's own working set, not a copy, so CopyToBank writes
// straight through it. Null means that the bank is out of range or belongs to another window.
std::vector<Bytes>* Phan_PRG::workingBank(int bank) {
    if (!mayUseWorkingBank(bank)) return nullptr;
    auto& banks = Kind().Sound == SoundKind::Combination ? app_.WorkingSet.CmbData : app_.WorkingSet.PrgData;
    return &banks[static_cast<std::size_t>(bank)];
}

void Phan_PRG::LoadFrom(int workingBank) {
    const std::vector<Bytes>* working = this->workingBank(workingBank);
    if (!working) return;
    bulk([&] { banks_.LoadFromWorking(bank_, *working); });
}

// The target is the working set and not the shown phantom bank, so no grid redraw is made here.
// The names are refreshed after the copy, so that they are read from the new records.
void Phan_PRG::CopyToBank(int workingBank) {
    std::vector<Bytes>* working = this->workingBank(workingBank);
    if (!working) return;
    banks_.CopyToWorking(bank_, *working);
    if (links_.RefreshBankNames) links_.RefreshBankNames(workingBank);
}

void Phan_PRG::FromTopOffspring() {
    // The menu item is already disabled in these cases, but the method is public and can be called
    // without the menu.
    if (Kind().Sound != SoundKind::Program || !links_.TopOffspring) return;
    const std::vector<Bytes> kids = links_.TopOffspring();
    bulk([&] { banks_.FillFrom(bank_, kids); });
}

void Phan_PRG::PrepareEditMenu() {
    const auto [cur, end] = LibSelectionRows(LPrGrid);
    const Clipboard& clip = ClipboardOf(app_, Kind().Sound);
    if (cur < 0) {
        for (QAction* a : {mnuPaste, mnuCopy, mnuRen}) a->setEnabled(false);
        return;
    }
    const bool filled = banks_.Filled(bank_, cur);
    mnuCopy->setEnabled(filled);
    mnuRen->setEnabled(filled);
    // Trimming keeps padding spaces out of the caption. With rows 3 to 5 selected, named Piano at
    // the top and Organ at the bottom, the item reads "Copy Piano...Organ"; a single row gives
    // just its own name.
    const auto name = [this](int slot) { return Trimmed(PhantomBanks::NameOf(banks_.Slot(bank_, slot))); };
    std::string copy = "&Copy " + name(cur);
    if (end != cur && end >= 0) copy += "..." + name(end);
    mnuCopy->setText(Latin1(copy) + "\tCtrl+C");
    mnuPaste->setText("Paste" + Latin1(clip.HoldsData ? ClipTextOf(app_, Kind().Sound, true) : std::string()) +
                      "\tCtrl+V");
    mnuPaste->setEnabled(clip.HoldsData);
    for (QAction* a : {mnuDel, mnuINS, mnuCB}) a->setEnabled(true);
}

void Phan_PRG::CopySlots() {
    if (renaming()) return;
    const auto [cur, end] = LibSelectionRows(LPrGrid);
    if (cur < 0) return;
    banks_.CopySlots(app_, bank_, cur, end);
}

void Phan_PRG::PasteSlots() {
    if (renaming()) return;
    const int cur = CurrentSlot();
    if (cur < 0) return;
    // No bulk is used here, so the grid learns of pasted slots through SlotChanged.
    banks_.PasteSlots(app_, bank_, cur);
}

void Phan_PRG::Rename() {
    const int cur = CurrentSlot();
    if (cur < 0) return;
    // Column 1 is made current because the edit box is laid over the name cell.
    SetCurrentSlot(cur, 1);
    if (!banks_.Filled(bank_, cur)) {
        mnuRen->setEnabled(false);
        return;
    }
    // The row is remembered, since the current row may have moved by the time FinishRename stores
    // the text.
    renameRow_ = cur;
    PlaceRenameBox(RenText, LPrGrid, LPrGrid->item(cur, 1)->text());
}

void Phan_PRG::FinishRename() {
    if (!RenText->isVisible()) return;
    // Hidden before the text is stored, so that a second call raised by the box losing focus
    // returns at the visibility test instead of renaming twice.
    RenText->hide();
    // Latin-1 gives one byte per character, matching how names are turned into text for display in
    // setRow.
    const QByteArray bytes = RenText->text().toLatin1();
    banks_.RenameSlot(bank_, renameRow_, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    LPrGrid->setFocus();
}

// Works on the current row only, even when several rows are selected.
void Phan_PRG::DeleteSlot() {
    if (renaming()) return;
    const int cur = CurrentSlot();
    if (cur >= 0) banks_.DeleteSlot(bank_, cur);
}

void Phan_PRG::InsertInitial() {
    bulk([this] { banks_.InsertInitial(bank_); });
}

void Phan_PRG::ClearBank() {
    bulk([this] { banks_.ClearBank(bank_); });
}

void Phan_PRG::SortAZ() {
    bool sorted = false;
    bulk([&] { sorted = banks_.SortByName(bank_); });
    // A refused sort leaves the current slot where it was; only a completed sort goes back to the
    // top.
    if (!sorted) {
        message("Invalid character in one of names.\r\nCannot sort this bank");
        return;
    }
    SetCurrentSlot(0);
}

void Phan_PRG::SortByByte(std::size_t position) {
    // Override cursors form a stack, so each set needs its restore at the end. An early return
    // added between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bulk([&] { banks_.SortByByte(bank_, position); });
    SetCurrentSlot(0);
    QApplication::restoreOverrideCursor();
}

void Phan_PRG::AddCurrent() {
    const int cur = CurrentSlot();
    if (cur < 0 || !links_.GetCurrentData) return;
    const Bytes record = links_.GetCurrentData();
    // The packed length tells whether the edited sound is of this window's kind. It is checked
    // before storing, because a slot must hold a record of exactly RecordSize bytes.
    if (record.size() != Kind().RecordSize) {
        message(Kind().Sound == SoundKind::MossProgram
                    ? "The program being edited is not a MOSS program; nothing was added."
                    : "The sound being edited does not belong in these banks; nothing was added.");
        return;
    }
    banks_.StorePhantomSlot(bank_, cur, record);
}

// The category popup opened in ClickSlot is given no slot number, so the choice applies to
// whichever row is current when it arrives.
void Phan_PRG::changecategory(int newCat) {
    const int cur = CurrentSlot();
    if (cur >= 0) banks_.ChangeCategory(bank_, cur, newCat);
}

void Phan_PRG::ClickSlot(int slot, int column, const QPoint& globalPos) {
    // An empty slot ignores the click altogether, so not even the notes-off at the end is sent.
    if (busy_ || slot < 0 || !banks_.Filled(bank_, slot)) return;
    if (column == 2) {
        if (links_.Windows)
            PopupCategoryMenu(*links_.Windows,
                              Kind().Sound == SoundKind::Combination ? CategoryKind::Combi : CategoryKind::Program,
                              Kind().CategoryTag, globalPos);
    } else if (column == 3 && links_.Transmit) {
        // The tick alone is not enough: Activate disables the box for GM banks without unticking
        // it, and a disabled box must not cause a write.
        SendLibraryRecord(app_, *links_.Transmit, Kind().Sound, banks_.Slot(bank_, slot),
                          AutoWrite->isChecked() && AutoWrite->isEnabled());
    }
    SendAllNotesOff(links_.Transmit);
}

void Phan_PRG::DropOnSlots() {
    if (!links_.DragBuffer) return;
    std::vector<Bytes> records;
    // The swap empties the shared buffer before any test, so a drop that is refused further down
    // still uses up its records and they cannot land a second time.
    records.swap(*links_.DragBuffer);
    const int cur = CurrentSlot();
    if (cur < 0 || records.empty()) return;
    if (!banks_.DropRecord(bank_, cur, records.front())) return;
    // Steps on to the next slot when that one is empty, so repeated drops fill a run of free
    // slots. The first test keeps cur + 1 inside the bank: from the last row nothing moves.
    if (cur < PhantomSlotCount - 1 && !banks_.Filled(bank_, cur + 1)) SetCurrentSlot(cur + 1, LPrGrid->currentColumn());
}

void Phan_PRG::MoveSlot(int from, int to) {
    // Dropping a slot on itself would change nothing, so the redraw and the move of the current
    // cell are skipped.
    if (from == to) return;
    bulk([&] { banks_.MovePhantomSlot(bank_, from, to); });
    SetCurrentSlot(to, 0);
}

// ---- Showing and hiding --------------------------------------------------------------

bool Phan_PRG::FitsCurrentBank() const {
    // For programs and MOSS the two answers are exact opposites, so one current program bank never
    // suits both windows. Combinations do not depend on the program bank.
    switch (Kind().Sound) {
        case SoundKind::Program: return app_.CurPrgBank != MossBankIndex;
        case SoundKind::MossProgram: return app_.CurPrgBank == MossBankIndex;
        case SoundKind::Combination: return true;
    }
    return true;
}

void Phan_PRG::Activate() {
    // Set before the fit test, so it reads -1 even when the window hides itself just below.
    PhanVisible = -1;
    if (!FitsCurrentBank()) {
        hide();
        // The MOSS banks hand over to the program banks; these show nothing in their place.
        if (Kind().Sound == SoundKind::MossProgram && links_.Windows) links_.Windows->ShowRestored("Phan_PRG");
        return;
    }
    const QString number = QString::fromStdString(
        PaddedDigits(Kind().Sound == SoundKind::Combination ? app_.CurCmbNo : app_.CurPrgNo, 3));
    switch (Kind().Sound) {
        case SoundKind::Program: {
            // GM banks have no letter of their own and cannot be written to, so the box shows GM
            // and is disabled. Otherwise the index gives the letter: bank 2, program 7 reads "Auto
            // write to Bn: C Pr: 007".
            const bool gm = app_.CurPrgBank >= GMBankIndex;
            AutoWrite->setText(QString("Auto write to Bn: ") +
                               (gm ? QString("GM") : QString(QChar('A' + app_.CurPrgBank))) + " Pr: " + number);
            AutoWrite->setEnabled(!gm);
            break;
        }
        case SoundKind::Combination:
            AutoWrite->setText(QString("Auto write to Bn: ") + QChar('A' + app_.CurCmbBank) + " Cb: " + number);
            AutoWrite->setEnabled(true);
            break;
        case SoundKind::MossProgram:
            AutoWrite->setText("Auto write to MOSS Bank Pr: " + number);
            AutoWrite->setEnabled(true);
            break;
    }
    showBank();  // category names may have changed
}

void Phan_PRG::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Activate may hide the window again straight away when it does not fit the current program
    // bank.
    Activate();
}

void Phan_PRG::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // An edit still open when the window goes away is stored rather than lost.
    if (renaming()) FinishRename();
}

void Phan_PRG::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Coming to the front repeats the fit test and refreshes the caption, since the current
    // program may have changed meanwhile. On losing activation only the visibility is noted: -1
    // still shown, 0 hidden.
    if (isActiveWindow()) Activate();
    else PhanVisible = isVisible() ? -1 : 0;
}

void Phan_PRG::closeEvent(QCloseEvent* event) {
    // While the window is loaded the close is refused and turned into a hide, which keeps the
    // banks and their unsaved changes. Unload has to run first for a close to go through.
    if (PhanLoaded) {
        event->ignore();
        hide();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool Phan_PRG::saveBank(int bank) {
    const PhantomBank& b = banks_.Bank(bank);
    // A bank with no file yet has to ask for a name; one that has a file is written back to it
    // without a dialog.
    if (b.BankFile.empty()) return SaveBankAs(bank);
    const PhantomSaveOutcome out = banks_.SaveBank(bank, b.BankFile, app_.SysExHeader(), links_.Write);
    if (!out.saved) message(out.message);
    return out.saved;
}

bool Phan_PRG::askSaveBank(int bank) {
    // An unchanged bank needs no question, so the caller may go on at once.
    if (!banks_.Bank(bank).Changed) return true;
    const std::string text =
        "The phantom bank " + banks_.Bank(bank).Caption + " (" + Kind().Title + ") has changed.\r\nSave it?";
    return SaveBeforeGoingOn(links_.AskSave, text, [this, bank] { return saveBank(bank); }, this);
}

bool Phan_PRG::AskSaveBeforeClose() {
    // Stops at the first bank where the user goes back. Banks already saved by then stay saved,
    // and the later ones are not asked about.
    for (int bank : banks_.ChangedBanks())
        if (!askSaveBank(bank)) return false;
    return true;
}

void Phan_PRG::Unload() { PhanLoaded = false; }

// ---- Mouse, drops and the rename box ---------------------------------------------------

bool Phan_PRG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RenText) {
        // Escape stores the typed name just as a normal finish does; it does not discard it.
        // Returning true keeps the key from travelling on to the window.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FinishRename();
            return true;
        }
        return false;
    }
    if (watched != LPrGrid->viewport()) return false;
    // True inside the first column, where a press and release move a slot instead of selecting.
    const auto inLabelBand = [this](const QMouseEvent* e) {
        return e->position().x() > 0 && e->position().x() < LPrGrid->columnWidth(0);
    };
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::RightButton) {
                // The press is consumed here, so the grid does not change its selection and the
                // menu acts on the rows already selected.
                PrepareEditMenu();
                mnuEdit->popup(e->globalPosition().toPoint());
                return true;
            }
            const QModelIndex idx = LPrGrid->indexAt(e->position().toPoint());
            if (e->button() == Qt::LeftButton && inLabelBand(e) && idx.isValid()) {
                // Only notes where the move begins. The event still goes on to the grid, so the
                // pressed row also becomes current in the usual way.
                moveFrom_ = idx.row();
                LPrGrid->viewport()->setCursor(Qt::SizeVerCursor);
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The start row is taken and cleared on every release, whatever the button or place,
            // so an abandoned move cannot be completed by a later click.
            const int from = moveFrom_;
            moveFrom_ = -1;
            LPrGrid->viewport()->unsetCursor();
            const QModelIndex idx = LPrGrid->indexAt(e->position().toPoint());
            // Pressing on row 5 and releasing on row 9 calls MoveSlot(5, 9). A release on the same
            // row, or outside the label column, is left to the grid as an ordinary click.
            if (e->button() == Qt::LeftButton && from >= 0 && inLabelBand(e) && idx.isValid() && idx.row() != from) {
                MoveSlot(from, idx.row());
                return true;
            }
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves the two.
            // Without accepting them here, Qt would not deliver the drop.
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            // The records come from the shared drag buffer; the event's own data is not read.
            DropOnSlots();
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace velmoray
