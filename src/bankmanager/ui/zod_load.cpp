/*
 * Builds and runs the bank manager window, which shows one bank set at a time in five tables:
 * programs, combinations, drum kits, user GEs and categories. The set shown is the manager's
 * current one, chosen by BankMgrSet, and BnComClick redraws all tables from it, so it follows
 * whatever clears or loads a set. Paths that empty or replace a set go through AskSaveSet first,
 * and KeepSet after a clear, load or save. Set 0 is shown modally, the others modelessly. Input on
 * the tables passes through one event filter, and a rename in progress is ended before the lists
 * change under it.
 */
#include "bankmanager/ui/zod_load.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bankmanager/ui/zod_prop.h"
#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/file_kinds.h"
#include "core/formatters.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/window_registry.h"
#include "transfer/bulk_jobs.h"

namespace velmoray {

namespace {

constexpr const char* ContentsWindow = "ZOD_Prop";

// Three digits with leading zeros: slot 7 gives "007".
QString Number(int n) { return QString::asprintf("%03d", n); }
QString BankLetter(int b) { return QString(QChar('A' + b)); }

}  // namespace

Zod_Load::Zod_Load(ZodLoadLinks links, QWidget* parent) : QWidget(parent, Qt::Window), links_(std::move(links)) {
    setObjectName("Zod_Load");
    setWindowTitle("Karma Bank Manager");
    // First load: while loaded, closing only hides (cleared at shutdown).
    setProperty(HideOnCloseProperty, true);
    build();
    buildMenus();
    // The manager keeps a callback into this window, so the destructor has to clear it; otherwise
    // a later call would reach a destroyed object.
    if (links_.Manager) links_.Manager->CategoryList = [this](int row) { return CategoryCell(row); };
    // Comes last because it fills the tables and checks the buttons that build creates.
    New();
}

Zod_Load::~Zod_Load() {
    if (links_.Manager) links_.Manager->CategoryList = nullptr;
}

int Zod_Load::BankMgrSet() const { return links_.Manager ? links_.Manager->BankMgrSet : 0; }
// Dereferences the manager without a test, so callers must have made sure that links_.Manager is
// set. BankMgrSet, in contrast, answers 0 without one.
BankSet& Zod_Load::Set() { return links_.Manager->CurrentSet(); }
bool Zod_Load::BankMgrLoaded() const { return property(HideOnCloseProperty).toBool(); }

// ---- Building ---------------------------------------------------------------------------

void Zod_Load::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    SSPan = new QWidget(this);
    SSPan->setObjectName("SSPan");
    auto* bar = new QHBoxLayout(SSPan);
    bar->setContentsMargins(2, 2, 2, 2);
    auto* buttonsBox = new QVBoxLayout;
    auto* menuRow = new QHBoxLayout;
    auto* bankRow = new QHBoxLayout;
    menuRow->setSpacing(2);
    bankRow->setSpacing(60 / TwipsPerPixel);
    const char* captions[6] = {" &File", "  &Program", " &Combi", " &Drum Kit", "  &User GE", " &Global"};
    for (int i = 0; i < 6; ++i) {
        mnpFile[i] = new QPushButton(captions[i], SSPan);
        mnpFile[i]->setObjectName(QString("mnpFile_%1").arg(i));
        mnpFile[i]->setMinimumWidth((i == 0 ? 630 : 750) / TwipsPerPixel);
        // A button that takes no focus leaves it in the rename field, so clicking here does not
        // fire editingFinished. Handlers that must end a rename therefore call HideRename
        // themselves, as BnComClick and the check boxes do.
        mnpFile[i]->setFocusPolicy(Qt::NoFocus);
        menuRow->addWidget(mnpFile[i]);
    }
    menuRow->addStretch();
    for (int i = 0; i < 6; ++i) {
        BnCom[i] = new QPushButton(BankLetter(i), SSPan);
        BnCom[i]->setObjectName(QString("BnCom_%1").arg(i));
        BnCom[i]->setCheckable(true);
        BnCom[i]->setFocusPolicy(Qt::NoFocus);
        BnCom[i]->setMinimumWidth(360 / TwipsPerPixel);
        BnCom[i]->setMaximumWidth(2 * 360 / TwipsPerPixel);
        connect(BnCom[i], &QPushButton::clicked, this, [this, i] { BnComClick(i); });
        bankRow->addWidget(BnCom[i]);
    }
    bankRow->addStretch();
    buttonsBox->addLayout(menuRow);
    buttonsBox->addLayout(bankRow);
    bar->addLayout(buttonsBox);
    auto* checks = new QHBoxLayout;
    AutoS = new QCheckBox("Show Property", SSPan);
    AutoS->setObjectName("AutoS");
    AutoP = new QCheckBox("Auto Program Audition (In Program mode only)", SSPan);
    AutoP->setObjectName("AutoP");
    AutoP->setToolTip("Enable Sending of selected program to buffer for audition");
    for (QCheckBox* box : {AutoS, AutoP}) {
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::clicked, this, [this] { HideRename(); });
    }
    checks->addWidget(AutoS);
    checks->addWidget(AutoP);
    checks->addStretch();
    auto* checksBox = new QVBoxLayout;
    checksBox->addLayout(checks);
    checksBox->addStretch();
    bar->addLayout(checksBox, 1);
    outer->addWidget(SSPan);

    const char* frames[5] = {"Program Bank A", "Combination Bank A", "Drum Kits", "User GE", "Global - Categories"};
    const int columns[5] = {3, 3, 2, 2, 2};
    const QFontMetrics fm(font());
    // Column widths take the larger of the design width and what the current font needs, so that a
    // larger font does not cut off the text.
    const int numberWidth = std::max(420 / TwipsPerPixel, fm.horizontalAdvance("0000") + 6);
    const int nameWidth = std::max(1960 / TwipsPerPixel, fm.horizontalAdvance(QString(16, 'W')) * 3 / 4 + 8);
    for (int i = 0; i < 5; ++i) {
        ZOZFrame[i] = new QGroupBox(frames[i], this);
        ZOZFrame[i]->setObjectName(QString("ZOZFrame_%1").arg(i));
        auto* box = new QVBoxLayout(ZOZFrame[i]);
        box->setContentsMargins(4, 4, 4, 4);
        auto* grid = new QTableWidget(0, columns[i], ZOZFrame[i]);
        ZOZGrid[i] = grid;
        grid->setObjectName(QString("ZOZGrid_%1").arg(i));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setWordWrap(false);
        grid->setShowGrid(false);
        grid->setColumnWidth(0, numberWidth);
        grid->setColumnWidth(1, nameWidth);
        if (columns[i] == 3) grid->horizontalHeader()->setStretchLastSection(true);
        // The category list has no visible numbers, but its names stay in column 1 like those of
        // the other lists, so setRow and CategoryCell need no special case.
        if (i == BankMgrList::Categories) {
            grid->setColumnWidth(0, 0);
            grid->setColumnHidden(0, true);
            grid->setColumnWidth(1, std::max(1600 / TwipsPerPixel, nameWidth));
            grid->horizontalHeader()->setStretchLastSection(true);
        }
        grid->hide();
        // Frame, grid and viewport each accept drops and carry the filter, because an event goes
        // to whichever of them is under the mouse; listOf turns any of the three back into the
        // list's index.
        grid->setAcceptDrops(true);
        grid->viewport()->setAcceptDrops(true);
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        ZOZFrame[i]->setAcceptDrops(true);
        ZOZFrame[i]->installEventFilter(this);
        box->addWidget(grid);
        connect(grid, &QTableWidget::cellClicked, this, [this, i](int row, int) { ClickRow(i, row); });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, i](int row, int) { OpenRename(i, row); });
        // The rename field is a child of the window, not of the table, so it would stay in place
        // while the rows scroll away beneath it.
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideRename(); });
    }
    // Program and combination lists: number, name and category.
    const int bankWidth = numberWidth + nameWidth + fm.horizontalAdvance(QString(16, 'W')) * 3 / 4 + 30;
    const int sideWidth = numberWidth + nameWidth + 30;
    ZOZFrame[0]->setMinimumWidth(std::max(4485 / TwipsPerPixel, bankWidth));
    ZOZFrame[1]->setMinimumWidth(std::max(4485 / TwipsPerPixel, bankWidth));
    ZOZFrame[2]->setMinimumWidth(std::max(2625 / TwipsPerPixel, sideWidth));
    ZOZFrame[3]->setMinimumWidth(std::max(2625 / TwipsPerPixel, sideWidth));
    ZOZFrame[4]->setMinimumWidth(std::max(1965 / TwipsPerPixel, nameWidth + 30));

    auto* lists = new QHBoxLayout;
    lists->setSpacing(3);
    lists->addWidget(ZOZFrame[0], 4);
    lists->addWidget(ZOZFrame[1], 4);
    auto* side = new QVBoxLayout;
    // The design heights serve as stretch factors: 3525 to 1890 gives the drum kits about 65
    // percent of the column and the user GEs 35.
    side->addWidget(ZOZFrame[2], 3525);
    side->addWidget(ZOZFrame[3], 1890);
    lists->addLayout(side, 2);
    lists->addWidget(ZOZFrame[4], 2);
    outer->addLayout(lists, 1);

    RenText = new QLineEdit(this);
    RenText->setObjectName("RenText");
    RenText->setMaxLength(64);
    RenText->hide();
    RenText->installEventFilter(this);
    // Covers the field losing focus. Enter is taken by eventFilter before the field sees it, so it
    // does not arrive here as well.
    connect(RenText, &QLineEdit::editingFinished, this, [this] { HideRename(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    // AutoShow starts this timer for set 0: the load dialog then opens about a second later, once
    // the event loop is running with the window on the screen.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        LoadFromFile();
    });

    resize(13680 / TwipsPerPixel, 6675 / TwipsPerPixel);
}

// ---- Showing the set ----------------------------------------------------------------------

void Zod_Load::New() {
    // Empties the current set without asking, so a caller that could lose changes has to call
    // AskSaveSet first, as AutoShow does.
    if (!links_.Manager) return;
    links_.Manager->Sets.Clear(BankMgrSet());
    Set().GlobalSize = links_.App ? links_.App->WorkingSet.GlobalSize : GlobalSize;
    // The emptied set becomes the kept state, after its GlobalSize has been set, so that this
    // preparation is not itself taken for a change to be saved.
    links_.Manager->KeepSet(BankMgrSet());
    BnComClick(0);
}

void Zod_Load::BnComClick(int n) {
    // n is checked against the program banks only; ShowSetCombiBank checks it again against the
    // number of combination banks.
    if (n < 0 || n >= PrgBankCount || !links_.Manager) return;
    HideRename();
    // All tables go first; each ShowSet method brings its own back only when the set has that
    // data, so a missing bank leaves an empty frame.
    for (QTableWidget* grid : ZOZGrid) grid->hide();
    // The buttons are checkable and a click toggles them, so clicking the bank already shown would
    // uncheck it. Setting all six leaves exactly button n checked.
    for (int i = 0; i < 6; ++i) BnCom[i]->setChecked(i == n);
    BankSet& set = Set();
    set.PrgBankShown = n;
    ZOZFrame[0]->setTitle("Program Bank " + BankLetter(n));
    ShowSetProgramBank(n);
    set.CmbBankShown = n;
    ZOZFrame[1]->setTitle("Combination Bank " + BankLetter(n));
    ShowSetCombiBank(n);
    ShowSetDrumKits();
    ShowSetUserGEs();
    ShowSetCategories();
}

void Zod_Load::fillList(QTableWidget* grid, int rows) {
    // Hides the table before resizing it; a caller that then returns early because the data is
    // absent thereby leaves it hidden.
    grid->hide();
    grid->setRowCount(rows);
}

void Zod_Load::setRow(QTableWidget* grid, int row, const QString& number, const QString& name,
                      const QString& category, bool withCategory) {
    auto put = [grid, row](int column, const QString& text) {
        // Cells that survive from an earlier fill are reused and only get new text. A new item
        // belongs to the table once setItem has taken it.
        if (QTableWidgetItem* item = grid->item(row, column)) {
            item->setText(text);
        } else {
            item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(row, column, item);
        }
    };
    put(0, number);
    put(1, name);
    if (withCategory) put(2, category);
}

void Zod_Load::ShowSetProgramBank(int b) {
    QTableWidget* grid = ZOZGrid[BankMgrList::Programs];
    fillList(grid, SlotsPerBank);
    const BankSet& set = Set();
    // The table already has its rows here, perhaps with the names of the previous bank, but it
    // stays hidden because show is not reached.
    if (b < 0 || b >= PrgBankCount || !set.PrgBankPresent[b]) return;
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        const Bytes& rec = set.PrgData[b][slot];
        setRow(grid, slot, Number(slot), Latin1(RecordName(rec)), Latin1(SetProgramCategoryName(set, rec)), true);
    }
    grid->show();
}

void Zod_Load::ShowSetCombiBank(int b) {
    QTableWidget* grid = ZOZGrid[BankMgrList::Combis];
    fillList(grid, SlotsPerBank);
    const BankSet& set = Set();
    if (b < 0 || b >= CmbBankCount || !set.CmbBankPresent[b]) return;
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        const Bytes& rec = set.CmbData[b][slot];
        setRow(grid, slot, Number(slot), Latin1(RecordName(rec)), Latin1(SetCombiCategoryName(set, rec)), true);
    }
    grid->show();
}

void Zod_Load::ShowSetDrumKits() {
    QTableWidget* grid = ZOZGrid[BankMgrList::DrumKits];
    const BankSet& set = Set();
    // LastKit is an index, not a count: 15 gives 16 rows, and -1 gives none. The clamp keeps the
    // loop below within the kit array.
    const int last = std::clamp(set.LastKit, -1, KitSlotCount - 1);
    fillList(grid, last + 1);
    if (!set.KitsPresent) return;
    for (int k = 0; k <= last; ++k) setRow(grid, k, Number(k), Latin1(PrintableText(RecordName(set.DrumKits[k]))));
    grid->show();
}

void Zod_Load::ShowSetUserGEs() {
    QTableWidget* grid = ZOZGrid[BankMgrList::UserGEs];
    // Both ends are included, hence the + 1. Rows are numbered from 000, while the name in row n
    // comes from GENames[FirstUserGE + n].
    const int count = LastUserGE - FirstUserGE + 1;
    fillList(grid, count);
    const BankSet& set = Set();
    if (!set.UserGEPresent) return;
    for (int n = 0; n < count; ++n) setRow(grid, n, Number(n), Latin1(set.GENames[FirstUserGE + n]));
    grid->show();
}

void Zod_Load::ShowSetCategories() {
    QTableWidget* grid = ZOZGrid[BankMgrList::Categories];
    fillList(grid, BankMgrCategoryRows);
    const BankSet& set = Set();
    if (!set.GlobalPresent) return;
    for (int row = 0; row < BankMgrCategoryRows; ++row) setRow(grid, row, QString(), Latin1(SetCategoryRow(set, row)));
    grid->show();
}

// ---- Showing the window ---------------------------------------------------------------------

void Zod_Load::showModeless() {
    // Qt applies a changed modality only when a window is next shown, so the window should be
    // hidden at this point; AutoShow hides it before choosing either form.
    setWindowModality(Qt::NonModal);
    show();
    raise();
    activateWindow();
}

void Zod_Load::showModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void Zod_Load::AutoShow(int n) {
    // Set 0 is emptied: its changes are asked about first.
    if (n == 0 && !AskSaveSet(0)) return;
    hide();
    if (!links_.Manager) return;
    // Has to precede New and BnComClick, since both work on whichever set BankMgrSet names.
    links_.Manager->BankMgrSet = n;
    if (n != 0) {
        showModeless();
        BnComClick(0);
        return;
    }
    New();
    // showModal only shows the window and returns, so the timer fires later from the event loop
    // and LoadFromFile runs with the window already open.
    Timer1->start();
    showModal();
}

void Zod_Load::LoadFromFile() {
    // A refusal or Cancel in the save question ends the load before any file is chosen, and the
    // set stays as it is.
    if (!links_.Manager || !AskSaveSet(BankMgrSet())) return;
    std::string name = Set().AllDataFile;  // a failed load leaves the set's file as it was
    if (AskLoadBankMgrPart(Set(), 0, FileKind::LoadAllData, name, loadLinks())) {
        links_.Manager->KeepSet(BankMgrSet());
        // The tables are redrawn before the contents window opens, because a modal showContents
        // does not return until that window is closed.
        BnComClick(0);
        showContents(true);
        return;
    }
    // Set 0 is shown in order to load a file, so the window goes away when none was loaded; the
    // other sets stay open with what they held.
    if (BankMgrSet() == 0) hide();
}

void Zod_Load::AutoLoad(int kind, const std::string& path) {
    // The question comes before hide, so Cancel leaves the window as it was. Other kinds are not
    // asked about: they only hide the window.
    if (kind == FileKind::LoadAllData && !AskSaveSet(0)) return;
    hide();
    if (kind != FileKind::LoadAllData || !links_.Manager) return;
    links_.Manager->BankMgrSet = 0;
    if (!LoadBankMgrPart(Set(), 0, FileKind::LoadAllData, path, loadLinks())) return;
    links_.Manager->KeepSet(0);
    BnComClick(0);
    // Returns after the contents window, if there is one, has been closed; only then does the bank
    // manager itself appear. A failed load has returned above with the window still hidden.
    showContents(true);
    showModal();
}

void Zod_Load::ChooseRecentFile(int i) {
    if (!links_.RecentFiles || i < 0 || i >= static_cast<int>(links_.RecentFiles->size())) return;
    if (!AskSaveSet(BankMgrSet())) return;
    // A copy, because RemoveRecentFile below changes the list this path comes from.
    const std::string path = (*links_.RecentFiles)[static_cast<std::size_t>(i)];
    if (LoadBankMgrPart(Set(), 0, FileKind::LoadAllData, path, loadLinks())) {
        links_.Manager->KeepSet(BankMgrSet());
        BnComClick(0);
        // The contents window is modal only when this one is.
        showContents(isModal());
        return;
    }
    message("Cannot find " + path + " file\r\nReference will be removed.");
    RemoveRecentFile(*links_.RecentFiles, path);
}

bool Zod_Load::contentsAvailable() const { return links_.Windows && links_.Windows->Find(ContentsWindow); }

bool Zod_Load::showContents(bool modal) {
    if (!contentsAvailable()) return false;
    QWidget* w = links_.Windows->Get(ContentsWindow);
    if (!w) return false;
    auto* contents = qobject_cast<ZOD_Prop*>(w);
    if (!modal) {
        if (contents) contents->ShowContents(this, false);
        else w->show();
        return true;
    }
    // Modal: the caller goes on once the window has been closed.
    QPointer<QWidget> guard(w);
    QEventLoop loop;
    struct HideWatch : QObject {
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            // Returning false lets the event go on to the window; the filter only watches for the
            // moment to end the wait.
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } watch;
    watch.loop = &loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (contents) {
        contents->ShowContents(this, true);
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
    if (guard) guard->installEventFilter(&watch);
    // The wait is skipped if the window is already gone or hidden, since no event might then come
    // to end the loop. The filter is removed afterwards because watch lives on this stack frame.
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watch);
    return true;
}

// ---- Events ---------------------------------------------------------------------------------------

int Zod_Load::listOf(QObject* watched) const {
    // Returns the index shared by ZOZFrame and ZOZGrid, or -1 for an object that belongs to no
    // list.
    for (int i = 0; i < 5; ++i)
        if (watched == ZOZFrame[i] || watched == ZOZGrid[i] || watched == ZOZGrid[i]->viewport()) return i;
    return -1;
}

bool Zod_Load::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RenText) {
        // Enter commits at once; Esc commits too (there is no leaving without it).
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                HideRename();
                return true;
            }
        }
        return false;
    }
    const int list = listOf(watched);
    if (list < 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The lists take no typing: a character key is used up here.
            auto* e = static_cast<QKeyEvent*>(event);
            // Without this the table would use typed characters to search for a row. Arrow keys
            // carry no text and Enter gives a control character, so both still reach the table.
            if (watched == ZOZGrid[list] && !e->text().isEmpty() && e->text().at(0).isPrint()) return true;
            return false;
        }
        case QEvent::MouseButtonPress: {
            if (watched != ZOZGrid[list]->viewport()) return false;
            // Ends the rename before the press can select another row.
            HideRename();
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::RightButton) return false;
            // The press was delivered to the viewport, so its position is already in the
            // coordinates indexAt expects. Below the last row the index is invalid and the menu
            // works on the current row, which is -1 when there is none.
            const QModelIndex idx = ZOZGrid[list]->indexAt(e->position().toPoint());
            if (idx.isValid()) ZOZGrid[list]->setCurrentCell(idx.row(), 1);
            if (PreparePopup(list, ZOZGrid[list]->currentRow())) mnuPOP->popup(e->globalPosition().toPoint());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both. Only drags that carry URLs are accepted.
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            e->acceptProposedAction();
            DropFiles(list, e->mimeData());
            return true;
        }
        default: return false;
    }
}

void Zod_Load::Activate() {
    // Without an application state the mode counts as Combi, which leaves the audition box
    // disabled.
    const int mode = links_.App ? links_.App->CurrentMode : ModeCombi;
    AutoP->setEnabled(mode == ModeProgram || mode == ModeProgramEdit);
}

void Zod_Load::changeEvent(QEvent* event) {
    // The event comes on losing activation as well as on gaining it; only gaining it matters, as
    // the mode may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
    QWidget::changeEvent(event);
}

void Zod_Load::showEvent(QShowEvent* event) {
    Activate();
    QWidget::showEvent(event);
}

void Zod_Load::closeEvent(QCloseEvent* event) {
    HideRename();
    // Stops a load that AutoShow has scheduled, so its file dialog does not open after the window
    // has been closed.
    Timer1->stop();
    if (BankMgrLoaded()) {
        // Ignoring the event keeps the window and its sets alive for the next showing; once the
        // property is cleared the close goes through.
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- Unsaved changes -----------------------------------------------------------------------------

bool Zod_Load::AskSaveSet(int set) {
    // True means the caller may go on, so a set without changes passes without a question.
    if (!links_.Manager || !links_.Manager->SetChanged(set)) return true;
    const std::string whose = set == 0   ? "Load All Karma Data"
                              : set == 1 ? "the Karma Banks Manager"
                                         : "the Karma Bank Manager";
    const std::string text = "The bank set of " + whose + " has changed.\r\nSave it?";
    return SaveBeforeGoingOn(links_.AskSave, text, [this, set] {
        std::string name;
        if (!links_.Files || !links_.Files->SaveToFile(links_.Manager->Sets[set], 0, FileKind::SaveAllData, name))
            return false;
        // Reached only after a successful save. If the save fails or is not made, false is
        // returned and the set still counts as changed.
        links_.Manager->KeepSet(set);
        return true;
    }, this);
}

bool Zod_Load::AskSaveBeforeClose() {
    // Asks set by set and stops at the first Cancel or failed save; sets saved before that stay
    // saved.
    for (int set = 0; set <= LastBankMgrSet; ++set)
        if (!AskSaveSet(set)) return false;
    return true;
}

// ---- Messages ------------------------------------------------------------------------------------

void Zod_Load::message(const std::string& text) {
    // A supplied hook gets the text as it is; only the shared box needs it passed through
    // MessageText. The same holds for confirm.
    if (links_.ShowMessage) links_.ShowMessage(text);
    else velmoray::ShowMessage(MessageText(text), this);
}

bool Zod_Load::confirm(const std::string& text) {
    if (links_.AskConfirm) return links_.AskConfirm(text);
    return velmoray::AskConfirm(MessageText(text), true, false, this) == ConfirmOK;
}

// ---- The category list for the property windows ----------------------------------------------

std::optional<std::string> Zod_Load::CategoryCell(int row) const {
    const QTableWidget* grid = ZOZGrid[BankMgrList::Categories];
    // isHidden reflects the table's own state, not that of the window, so the names can still be
    // read while the bank manager is hidden. A hidden table means the set has no global data.
    if (grid->isHidden()) return std::nullopt;
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 1)) return std::nullopt;
    // The cells were filled through Latin1, so converting back the same way returns the original
    // bytes.
    const QByteArray text = grid->item(row, 1)->text().toLatin1();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

}  // namespace velmoray
