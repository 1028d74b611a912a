#include "shell/ui/bank_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "midi/sysex_messages.h"
#include "widgets/category_menus.h"
#include "widgets/cell_text_delegate.h"
#include "widgets/controls.h"
#include "widgets/grid_routines.h"
#include "shell/main_window.h"
#include "shell/modes.h"
#include "transfer/receive_dispatcher.h"
#include "transfer/sound_selection.h"

namespace velmoray {

namespace {

// A panel whose text changes keeps the width of the widest of `texts`, so that
// the panels right of it stay where they are.
void KeepWidestWidth(QLabel* panel, const QStringList& texts) {
    panel->ensurePolished();
    const QString shown = panel->text();
    int width = 0;
    for (const QString& text : texts) {
        panel->setText(text);
        width = std::max(width, panel->sizeHint().width());
    }
    panel->setText(shown);
    panel->setMinimumWidth(width);
    panel->setAlignment(Qt::AlignCenter);
}

// A bank list: it takes no typed characters (a letter would jump to a slot and
// select it on the instrument), and it chooses a slot only on the user's own
// click or key in it. Qt also moves a list's current row by itself: a list
// without one that takes the focus makes its first row current (a window that
// hides hands its focus on to the next list, the window comes back to the
// front, the user tabs in); that row is no choice of the user's and is not made.
class BankList : public QTableWidget {
public:
    // The headers are hidden and the row height set before the rows exist: a
    // shown row header measures all 128 row numbers each time the rows change.
    // The column widths are set while the header keeps quiet: told of them, the
    // list repaints itself a moment later, just after its first paint.
    BankList(int rows, std::initializer_list<int> widths, int rowHeight, QWidget* parent) : QTableWidget(parent) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(rowHeight);
        setColumnCount(static_cast<int>(widths.size()));
        {
            const QSignalBlocker quiet(horizontalHeader());
            int column = 0;
            for (int width : widths) setColumnWidth(column++, width);
        }
        setRowCount(rows);
    }
    void keyboardSearch(const QString&) override {}
    // Lays out the text of every cell of `rows` rows from `first` as the
    // list's first paint will (made before it shows, while the editor is idle).
    void PrepareCells(int first, int rows) {
        const auto* cells = qobject_cast<const CellTextDelegate*>(itemDelegate());
        if (!cells) return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int grid = showGrid() ? 1 : 0;
        for (int row = std::max(0, first); row < std::min(rowCount(), first + rows); ++row)
            for (int column = 0; column < columnCount(); ++column) {
                if (isColumnHidden(column)) continue;
                option.rect = QRect(0, 0, columnWidth(column) - grid, rowHeight(row) - grid);
                cells->Prepare(option, model()->index(row, column));
            }
    }
    // True while the list takes the user's own mouse or key event.
    bool ByUser() const { return byUser_; }
    // The user clicked the current row again.
    std::function<void(int row)> OnCurrentRowClicked;

protected:
    // A list hidden while it has the focus hands it on as any widget does: Qt's
    // lists take that for a Tab and move their cursor to the next cell first.
    bool focusNextPrevChild(bool next) override {
        return isVisible() ? QTableWidget::focusNextPrevChild(next) : QWidget::focusNextPrevChild(next);
    }
    void focusInEvent(QFocusEvent* event) override {
        if (!currentIndex().isValid()) {
            QAbstractScrollArea::focusInEvent(event);
            viewport()->update();
            return;
        }
        QTableWidget::focusInEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QScopedValueRollback user(byUser_, true);
        const int was = currentRow();
        QTableWidget::mousePressEvent(event);
        // A click on the row that is already current changes no cell, yet it
        // is the user's choice of that slot all the same; a press that starts
        // a drag is none.
        pressedCurrent_ = event->button() == Qt::LeftButton && was >= 0 && currentRow() == was &&
                          rowAt(static_cast<int>(event->position().y())) == was;
        pressAt_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QScopedValueRollback user(byUser_, true);
        QTableWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QScopedValueRollback user(byUser_, true);
        QTableWidget::mouseReleaseEvent(event);
        const bool click = std::exchange(pressedCurrent_, false) && event->button() == Qt::LeftButton &&
                           (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance();
        if (click && OnCurrentRowClicked) OnCurrentRowClicked(currentRow());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QScopedValueRollback user(byUser_, true);
        QTableWidget::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QScopedValueRollback user(byUser_, true);
        QTableWidget::keyPressEvent(event);
    }

private:
    bool byUser_ = false;
    bool pressedCurrent_ = false;  // the left button went down on the current row
    QPoint pressAt_;
};

QString PanelStyle() { return "QLabel { border: 1px outset #8a8a8a; padding: 1px 4px; }"; }

}  // namespace

BankWindow::BankWindow(BankKind kind, AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent,
                       BankLists lists)
    : QMainWindow(parent), kind_(kind), state_(state), main_(main), rx_(rx) {
    setObjectName(program() ? "BANKS_Prg" : "BANKS_Cmb");
    // A dragged program goes where the other program windows look for it.
    if (program()) dragBuffer_ = &state_.PrgDragBuffer;
    setWindowTitle(program() ? "Program" : "Combi Banks");
    BankWidths.fill(WideTwips);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolStrip();
    column->addWidget(SSTool);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    banksArea_ = new QWidget(central);
    banksArea_->setObjectName("BanksArea");
    banksArea_->setMinimumSize(200, 200);
    banksArea_->installEventFilter(this);
    row->addWidget(banksArea_, 1);
    if (program()) {
        SSSPan = new QWidget(central);
        SSSPan->setObjectName("SSSPan");
        auto* pan = new QVBoxLayout(SSSPan);
        pan->setContentsMargins(0, 0, 0, 0);
        VScroll1 = new QScrollBar(Qt::Vertical, SSSPan);
        VScroll1->setObjectName("VScroll1");
        VScroll1->setRange(0, 700);
        VScroll1->setPageStep(10);
        pan->addWidget(VScroll1);
        SSSPan->hide();
        row->addWidget(SSSPan);
        connect(VScroll1, &QScrollBar::valueChanged, this, [this] { layoutEditPanels(); });
    }
    column->addLayout(row, 1);
    if (program()) {
        HScroll1 = new QScrollBar(Qt::Horizontal, central);
        HScroll1->setObjectName("HScroll1");
        HScroll1->setSingleStep(20);
        HScroll1->hide();
        column->addWidget(HScroll1);
        connect(HScroll1, &QScrollBar::valueChanged, this, [this] { layoutEditPanels(); });
    }
    setCentralWidget(central);

    buildLists(lists);
    buildMenus();
    buildSlotPopup();
    bindOwnCommands();

    // The slot that is current from the start (once its lists are made), and
    // the name of the sound the editor holds (the initial one until one arrives).
    showHeld();
    connect(qApp, &QApplication::focusChanged, this, &BankWindow::focusMoved);
}

void BankWindow::showHeld() {
    if (BankCount() == banks_) showSlot(std::clamp(curBank(), 0, banks_ - 1), std::clamp(curNo(), 0, SlotsPerBank - 1));
    ShowCurrentName(program() ? ProgramName(state_.WorkingSet.CurProgram) : CombiName(state_.WorkingSet.CurCombi));
    if (program()) SetMossBoard(rx_ && rx_->MossBoard);
}

BankWindow::~BankWindow() = default;

int BankWindow::editMode() const { return program() ? ModeProgramEdit : ModeCombiEdit; }
int BankWindow::bankMode() const { return program() ? ModeProgram : ModeCombi; }
int& BankWindow::curBank() { return program() ? state_.CurPrgBank : state_.CurCmbBank; }
int& BankWindow::curNo() { return program() ? state_.CurPrgNo : state_.CurCmbNo; }

// ---- building ---------------------------------------------------------------------

void BankWindow::buildToolStrip() {
    SSTool = new QWidget(this);
    SSTool->setObjectName("SSTool");
    auto* strip = new QHBoxLayout(SSTool);
    strip->setContentsMargins(4, 2, 4, 2);
    const auto panel = [this](const char* name, const QString& text, const QString& tip) {
        auto* label = new ClickLabel(text, SSTool);
        label->setObjectName(name);
        label->setToolTip(tip);
        label->setStyleSheet(PanelStyle());
        return label;
    };
    CurSndN = new QLabel(SSTool);
    CurSndN->setObjectName("CurSndN");
    CurSndN->setMinimumWidth(QFontMetrics(CurSndN->font()).horizontalAdvance("WW000") + 6);
    CurSndT = panel(program() ? "CurSndT" : "CurMltT", {}, "Rename");
    CurSndT->setMinimumWidth(QFontMetrics(CurSndT->font()).horizontalAdvance("WWWWWWWWWWWWWW") + 10);
    Cat = panel("Cat", {}, "Category");
    Cat->setMinimumWidth(QFontMetrics(Cat->font()).horizontalAdvance("WWWWWWWWWWWW") + 10);
    PBnCom = panel("PBnCom", program() ? PrgBankNames[0] : CmbBankNames[0], "Bank / Category");
    RecMen = panel("RecMen", "MIDI", program() ? "Midi" : "Midi Menu");
    SEdit = panel("SEdit", EditCaption, program() ? "Edit Current Program" : "Edit Current Combi");
    KeepWidestWidth(SEdit, {EditCaption, BanksCaption});
    QStringList bankTexts{CategoryCaption};
    for (const char* name : program() ? std::vector<const char*>(PrgBankNames.begin(), PrgBankNames.end())
                                      : std::vector<const char*>(CmbBankNames.begin(), CmbBankNames.end()))
        bankTexts << name;
    if (program()) bankTexts << MossBankPanel << QString(PrgBankNames[MossBankIndex]) + MossChooserSuffix;
    KeepWidestWidth(PBnCom, bankTexts);
    auto* library = new QPushButton(program() ? "Lib" : "Lib", SSTool);
    library->setObjectName("SSCommandmx");
    library->setToolTip(program() ? "Program Banks Library" : "Combi Banks Library");
    auto* phantom = new QPushButton("Ph", SSTool);
    phantom->setObjectName("SSCommandPh");
    phantom->setToolTip(program() ? "Phantom Program Banks" : "Phantom Combi Banks");
    SSCommandmx = library;
    SSCommandPh = phantom;
    ReText = new QLineEdit(this);
    ReText->setObjectName("ReText");
    ReText->setMaxLength(64);
    ReText->hide();
    MoreB = new QScrollBar(Qt::Horizontal, SSTool);
    MoreB->setObjectName("MoreB");
    MoreB->setMinimumWidth(120);
    for (QWidget* w : std::initializer_list<QWidget*>{CurSndN, CurSndT, Cat, PBnCom, RecMen, SEdit, library, phantom})
        strip->addWidget(w);
    if (program()) {
        SSnap = panel("SSnap", "SNAP", "Add current sound to snap shots");
        strip->addWidget(SSnap);
        connect(SSnap, &ClickLabel::clicked, this, [this] {
            if (Actions.TakeSnapshot) Actions.TakeSnapshot();
        });
    } else {
        MoreC = new QScrollBar(Qt::Horizontal, SSTool);
        MoreC->setObjectName("MoreC");
        MoreC->setRange(-150, 0);
        MoreC->setMinimumWidth(120);
        MoreC->hide();
        strip->addWidget(MoreC);
        connect(MoreC, &QScrollBar::valueChanged, this, [this] { layoutEditPanels(); });
    }
    strip->addWidget(MoreB);
    strip->addStretch();
    // Press look of the two panels used as buttons.
    for (ClickLabel* button : {SEdit, SSnap}) {
        if (!button) continue;
        connect(button, &ClickLabel::pressed, button, [button] { button->setStyleSheet("QLabel { border: 2px inset #8a8a8a; padding: 1px 4px; }"); });
        connect(button, &ClickLabel::released, button, [button] { button->setStyleSheet(PanelStyle()); });
    }

    connect(SEdit, &ClickLabel::clicked, this, &BankWindow::editSwitch);
    connect(PBnCom, &ClickLabel::clicked, this, &BankWindow::OpenBankChooser);
    connect(Cat, &ClickLabel::clicked, this, [this] {
        PopupCategoryMenu(main_.Windows(), program() ? CategoryKind::Program : CategoryKind::Combi, {},
                          Cat->mapToGlobal(QPoint(0, Cat->height())));
    });
    connect(RecMen, &ClickLabel::clicked, this, [this] { PopupBelow(MidiMenu, RecMen); });
    connect(library, &QPushButton::clicked, this, [this] {
        if (QAction* a = Item(program() ? "Program Li&brarian" : "Combination Li&brarian")) a->trigger();
    });
    connect(phantom, &QPushButton::clicked, this, [this] {
        if (QAction* a = Item(program() ? "P&hantom Program Banks" : "P&hantom Combination Banks")) a->trigger();
    });
    connect(MoreB, &QScrollBar::valueChanged, this, [this] {
        if (!editView_) arrange();
    });
}

void BankWindow::buildLists(BankLists lists) {
    banks_ = program() ? GMBankIndex + 1 : CmbBankCount;
    const QFontMetrics metrics(font());
    const int labelWidth = std::max(Px(515), metrics.horizontalAdvance("W000") + 14);
    const int nameWidth = std::max(Px(1800), metrics.horizontalAdvance("MMMMMMMMMMMMMMM") * 4 / 5 + 8);
    listWidths_ = {labelWidth, nameWidth};
    for (int b = 0; b < banks_; ++b) {
        auto* header = new ClickLabel(program() ? PrgBankNames[static_cast<size_t>(b)] : CmbBankNames[static_cast<size_t>(b)],
                                      banksArea_);
        header->setObjectName(QString("BnPanel_%1").arg(b));
        header->setAlignment(Qt::AlignCenter);
        header->setStyleSheet(PanelStyle());
        BnPanel.push_back(header);
        if (lists == BankLists::AtOnce) makeList(b);
        connect(header, &ClickLabel::clicked, this, [this, b] {
            int& width = BankWidths[static_cast<size_t>(b)];
            width = width == WideTwips ? NarrowTwips : WideTwips;
            arrange();
        });
    }
    if (program()) BnPanel[MossBankIndex]->setText(MossBankPanel);
    MoreB->setRange(0, banks_ - 2);
    MoreB->setPageStep(1);

    BNList = new QListWidget(banksArea_);
    BNList->setObjectName("BNList");
    BNList->hide();
    BNList->installEventFilter(this);
    connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseBankEntry(BNList->row(item)); });

    CatGrid = new BankList(0, {std::max(Px(680), labelWidth + 10), std::max(Px(1900), nameWidth), Px(1780), 0},
                           metrics.height() + 4, banksArea_);
    CatGrid->setObjectName("CatGrid");
    CatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CatGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CatGrid->setColumnHidden(3, true);
    CatGrid->hide();
    CatGrid->viewport()->installEventFilter(this);
    connect(CatGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CatGridDoubleClick(row); });

    if (program()) {
        DBNList = new QListWidget(this);
        DBNList->setObjectName("DBNList");
        DBNList->hide();
        DBNList->installEventFilter(this);
        connect(DBNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { dbnClicked(DBNList->row(item)); });
        connect(DBNList, &QListWidget::itemDoubleClicked, DBNList, &QWidget::hide);
    }
}

void BankWindow::makeList(int b) {
    const QFontMetrics metrics(font());
    auto* list = new BankList(SlotsPerBank, {listWidths_.first, listWidths_.second}, metrics.height() + 4, banksArea_);
    list->setObjectName(QString("PrGrid_%1").arg(b));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setItemDelegate(new CellTextDelegate(list));
    list->setDragEnabled(false);
    list->setAcceptDrops(true);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    // Made after the bank chooser and the category list: under them.
    if (BNList) list->stackUnder(BNList);
    PrGrid.push_back(list);
    fillList(b);
    connect(list, &QTableWidget::currentCellChanged, this, [this, b, list](int row, int, int oldRow, int) {
        if (oldRow >= 0) setBold(b, oldRow, false);
        // A click on the other column of the current row is told by OnCurrentRowClicked.
        if (row >= 0 && row != oldRow && list->ByUser()) enterCell(b, row);
    });
    list->OnCurrentRowClicked = [this, b](int row) { enterCell(b, row); };
    connect(list, &QTableWidget::cellDoubleClicked, this, [this, b](int row, int) { doubleClickCell(b, row); });
}

void BankWindow::makeLists() {
    if (BankCount() == banks_) return;
    while (BankCount() < banks_) makeList(BankCount());
    // Whole now: the current slot marked, the lists placed as the window lays them out.
    showHeld();
    relayout();
}

bool BankWindow::MakeNextList() {
    if (BankCount() == banks_ - 1) makeLists();
    else if (BankCount() < banks_) makeList(BankCount());
    return BankCount() < banks_;
}

QString BankWindow::slotLabel(int bank, int slot) const {
    // The bank letter and the slot in three digits ("g" and slot + 1 in the GM bank);
    // written digit by digit, as the lists ask for 896 of them at once.
    const bool gm = program() && bank == GMBankIndex;
    const int number = gm ? slot + 1 : slot;
    const QChar label[4] = {gm ? QChar('g') : QChar('A' + bank), QChar('0' + number / 100 % 10),
                            QChar('0' + number / 10 % 10), QChar('0' + number % 10)};
    return QString(label, 4);
}

std::string BankWindow::slotName(int bank, int slot) const {
    const auto& banks = program() ? state_.WorkingSet.PrgData : state_.WorkingSet.CmbData;
    if (bank < 0 || bank >= static_cast<int>(banks.size())) return {};
    const auto& bank_slots = banks[static_cast<size_t>(bank)];
    if (slot < 0 || slot >= static_cast<int>(bank_slots.size())) return {};
    return program() ? ProgramName(bank_slots[static_cast<size_t>(slot)]) : CombiName(bank_slots[static_cast<size_t>(slot)]);
}

void BankWindow::fillList(int bank) {
    QTableWidget* list = PrGrid[static_cast<size_t>(bank)];
    const bool visible = list->isVisible();
    list->hide();
    const QSignalBlocker quiet(list);
    for (int slot = 0; slot < SlotsPerBank; ++slot) {
        auto* label = new QTableWidgetItem(slotLabel(bank, slot));
        label->setTextAlignment(Qt::AlignCenter);
        list->setItem(slot, 0, label);
        auto* name = new QTableWidgetItem(Latin1(slotName(bank, slot)));
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->setItem(slot, 1, name);
    }
    list->setVisible(visible);
}

void BankWindow::ShowSlotName(int bank, int slot, const std::string& name) {
    if (bank < 0 || bank >= BankCount() || slot < 0 || slot >= SlotsPerBank) return;
    if (QTableWidgetItem* item = PrGrid[static_cast<size_t>(bank)]->item(slot, 1)) item->setText(Latin1(name));
}

void BankWindow::RefreshBankNames(int bank) {
    if (bank < 0 || bank >= BankCount()) return;
    for (int slot = 0; slot < SlotsPerBank; ++slot) ShowSlotName(bank, slot, slotName(bank, slot));
}

// While the chosen slot's sound has not come, the header shows nothing of the
// sound held: neither its name nor its category.
bool BankWindow::soundNotCome() const {
    return state_.Edit.NotCome(program() ? EditKind::Program : EditKind::Combi).has_value();
}

void BankWindow::ShowCurrentName(const std::string& name) {
    heldName_ = name;
    const bool notCome = soundNotCome();
    CurSndT->setText(notCome ? QString(NotReceivedText) : Latin1(name));
    Cat->setText(notCome ? QString() : heldCategory_);
}

void BankWindow::ShowCategory(const QString& caption) {
    heldCategory_ = caption;
    Cat->setText(soundNotCome() ? QString() : caption);
}

void BankWindow::SetMossBoard(bool fitted) {
    if (program() && MossBankIndex < BankCount()) PrGrid[MossBankIndex]->setEnabled(fitted);
}

void BankWindow::SetEditPanels(QWidget* overview, QWidget* detail, QWidget* moss) {
    overview_ = overview;
    detail_ = detail;
    moss_ = moss;
    // The wheel over the Program window's panels scrolls them.
    if (program() && !panelWheel_)
        panelWheel_ = new PanelWheel({}, [this](QWheelEvent* wheel) { return wheelOverPanels(wheel); }, this);
    if (panelWheel_) panelWheel_->SetPanels({overview, detail, moss});
    for (QWidget* panel : {overview, detail, moss}) {
        if (!panel) continue;
        panel->setParent(banksArea_);
        panel->hide();
    }
    if (state_.CurrentMode == editMode() && !placing_) PlaceBanks(editMode());
}

void BankWindow::PrepareList(int bank, int firstRow, int rows) {
    if (bank >= 0 && bank < BankCount()) static_cast<BankList*>(PrGrid[static_cast<size_t>(bank)])->PrepareCells(firstRow, rows);
}

void BankWindow::setVisible(bool visible) {
    // A window made before it first shows shows the current sound as it is now.
    if (visible && !shownOnce_) {
        makeLists();
        shownOnce_ = true;
        showHeld();
    }
    // Showing the frame shows this window again from inside: that inner call
    // leaves the frame to the outer one.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && !showingFrame_) {
        const QScopedValueRollback showing(showingFrame_, true);
        if (visible) frame->showMaximized();
        else frame->hide();
    }
    QMainWindow::setVisible(visible);
}

bool BankWindow::PrepareEditPanelsStep() {
    if (editView_ || PrepareEditPanels.empty()) return false;
    const std::function<void()> step = std::move(PrepareEditPanels.front());
    PrepareEditPanels.erase(PrepareEditPanels.begin());
    step();
    return true;
}

void BankWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    relayout();
}

void BankWindow::relayout() {
    if (PrGrid.empty()) return;
    const bool catShown = CatGrid->isVisible();
    if (catShown) return showCatGridGeometry();
    arrange();
}

void BankWindow::closeEvent(QCloseEvent* event) {
    if (Loaded) {
        hide();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// ---- selection ------------------------------------------------------------------------

void BankWindow::setBold(int bank, int row, bool bold) {
    if (bank < 0 || bank >= BankCount()) return;
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* item = PrGrid[static_cast<size_t>(bank)]->item(row, c);
        if (!item) continue;
        QFont f = item->font();
        f.setBold(bold);
        item->setFont(f);
    }
}

void BankWindow::showSlot(int bank, int slot) {
    if (boldBank_ >= 0) setBold(boldBank_, boldRow_, false);
    setBold(bank, slot, true);
    boldBank_ = bank;
    boldRow_ = slot;
    PBnCom->setText(BnPanel[static_cast<size_t>(bank)]->text());
    CurSndN->setText(PrGrid[static_cast<size_t>(bank)]->item(slot, 0)->text());
    markRow(bank, slot);
}

void BankWindow::markRow(int bank, int slot) {
    for (int b = 0; b < BankCount(); ++b) {
        QTableWidget* list = PrGrid[static_cast<size_t>(b)];
        const QSignalBlocker quiet(list);
        if (b == bank && slot >= 0 && slot < list->rowCount()) {
            if (list->currentRow() != slot) list->setCurrentCell(slot, 0);
        } else if (list->currentIndex().isValid() || list->selectionModel()->hasSelection()) {
            list->setCurrentIndex(QModelIndex());
            list->clearSelection();
        }
    }
}

void BankWindow::Change_Selection(int bank, int slot) {
    // The slot already chosen stays as it is: an edit or a rename not written
    // yet is the user's work, and its sound (or the wait for it) stays.
    if (bank == curBank() && slot == curNo()) return;
    select(bank, slot, true);
}

void BankWindow::FollowInstrument(int bank, int slot) { select(bank, slot, false); }

void BankWindow::ChosenSlotWritten(int bank, int slot) { select(bank, slot, true); }

void BankWindow::select(int bank, int slot, bool onInstrument) {
    makeLists();
    if (bank < 0 || bank >= BankCount() || slot < 0 || slot >= SlotsPerBank) return;
    showSlot(bank, slot);
    if (Actions.PropertyOpen && Actions.PropertyOpen() && Actions.ShowProperty) Actions.ShowProperty(bank, slot);
    if (state_.CurrentMode != bankMode() && state_.CurrentMode != editMode()) return;

    if (program()) {
        changeBank(bank);
        state_.CurPrgNo = slot;
    } else {
        state_.CurCmbBank = bank;
        state_.CurCmbNo = slot;
    }
    if (MIDI_Transmit* tx = main_.links().Transmit)
        SelectSound(state_, *tx, program() ? EditKind::Program : EditKind::Combi, SlotRef{bank, slot}, onInstrument);
    ShowCurrentName(heldName_);
}

void BankWindow::changeBank(int bank) {
    if (!program()) {
        state_.CurCmbBank = bank;
        return;
    }
    // The bank becomes current also while the overview panel is not made.
    state_.CurPrgBank = bank;
    state_.IsMossProgram = bank == MossBankIndex;
    if (Actions.ChangeBank) Actions.ChangeBank(bank);
}

void BankWindow::enterCell(int bank, int row) {
    if (placing_ || state_.CurrentMode == editMode()) return;
    Change_Selection(bank, row);
}

void BankWindow::doubleClickCell(int bank, int row) {
    if (row < 0) return;
    if (state_.CurrentMode == editMode()) {
        main_.Modes().HideWindowsOfMode(editMode());
    } else if (bank == curBank() && row == curNo()) {
        return;  // the first click of the two has just selected it
    }
    Change_Selection(bank, row);
}

void BankWindow::focusMoved(QWidget* old, QWidget* now) {
    // Only a focus the user moves between widgets he sees tells the instrument
    // anything. A window that hides hands its focus on among its own hidden
    // widgets; a window that comes to the front, or a menu that closes, gives
    // it back from nowhere or from a widget no longer shown; the frame around
    // the window takes it on a click and hands it down again.
    if (placing_ || !old || !now || !isAncestorOf(now) || !old->isVisible() || !now->isVisible() ||
        old->isAncestorOf(now))
        return;
    const auto within = [](const QWidget* w, const QWidget* in) { return in && (w == in || in->isAncestorOf(w)); };
    for (QTableWidget* list : PrGrid)
        if (within(now, list)) {
            if (!within(old, list)) listFocused();
            return;
        }
    for (QWidget* panel : {overview_.data(), detail_.data(), moss_.data()})
        if (within(now, panel) && !within(old, panel)) panelFocused();
}

void BankWindow::listFocused() {
    if (placing_ || state_.CurrentMode != editMode()) return;
    if (MIDI_Transmit* tx = main_.links().Transmit) tx->SendModeChange(bankMode());
}

void BankWindow::panelFocused() {
    if (placing_ || (!program() && state_.CurrentMode != ModeCombiEdit)) return;
    if (MIDI_Transmit* tx = main_.links().Transmit) tx->SendModeChange(editMode());
}

void BankWindow::editSwitch() {
    if (SEdit->text().toLower() == "banks") {
        PlaceBanks(bankMode());
        return;
    }
    PlaceBanks(editMode());
    if (program()) {
        changeBank(state_.CurPrgBank);
        if (MIDI_Transmit* tx = main_.links().Transmit) tx->RequestDump(Request::CurrentProgram, 0, 0);
    }
}

// ---- bank chooser and category list ------------------------------------------------------

void BankWindow::OpenBankChooser() {
    if (state_.CurrentMode == bankMode()) return;
    BNList->clear();
    for (int b = 0; b < BankCount(); ++b) {
        QString name = program() ? PrgBankNames[static_cast<size_t>(b)] : CmbBankNames[static_cast<size_t>(b)];
        if (program() && b == MossBankIndex) name += MossChooserSuffix;
        BNList->addItem(name);
    }
    BNList->addItem("--------------");
    const auto& categories = program() ? state_.PrgCategoryNames : state_.CmbCategoryNames;
    for (const std::string& name : categories) BNList->addItem(Latin1(name));
    const int rows = BNList->count();
    BNList->setGeometry(PBnCom->mapTo(this, QPoint(0, 0)).x() - banksArea_->mapTo(this, QPoint(0, 0)).x(), 0,
                        std::max(160, PBnCom->width()),
                        std::min(banksArea_->height(), rows * std::max(1, BNList->sizeHintForRow(0)) + 2 * BNList->frameWidth()));
    BNList->show();
    BNList->raise();
    BNList->setFocus();
}

void BankWindow::ChooseBankEntry(int entry) {
    const int count = BNList->count();
    if (entry < 0 || entry >= count) return;
    if (entry < BankCount()) {
        changeBank(entry);
        CatGrid->hide();
        for (QTableWidget* list : PrGrid) list->hide();
        placeEditViewList();
        PBnCom->setText(BNList->item(entry)->text());
        BNList->hide();
    } else if (entry == BankCount()) {
        return;  // the separator
    } else {
        showCatGrid(entry - count + 16);
        BNList->hide();
    }
}

void BankWindow::showCatGridGeometry() {
    // In the bank view the list starts under the bank headers, in the edit view at the top.
    const int top = editView_ ? 0 : QFontMetrics(font()).height() + 8;
    const int frame = 2 * CatGrid->frameWidth() + CatGrid->verticalScrollBar()->sizeHint().width();
    CatGrid->setGeometry(0, top, CatGrid->columnWidth(0) + CatGrid->columnWidth(1) + CatGrid->columnWidth(2) + frame,
                         std::max(0, banksArea_->height() - top));
}

void BankWindow::showCatGrid(int category) {
    CatGrid->hide();
    for (QTableWidget* list : PrGrid) list->hide();
    PBnCom->setText(CategoryCaption);
    showCatGridGeometry();
    if (program()) FillPrgCatGrid(CatGrid, state_, category);
    else FillCmbCatGrid(CatGrid, state_, category);
    const auto& names = program() ? state_.PrgCategoryNames : state_.CmbCategoryNames;
    CatGrid->setToolTip("Category: " + Latin1(names[static_cast<size_t>(category & 15)]) + "  (DoubleClick)");
    CatGrid->show();
    CatGrid->raise();
}

namespace {

// The bank and slot of a category list row (bank index in column 3, the slot in
// the last three characters of the label); false for no row.
bool CatRow(const QTableWidget* grid, int row, int& bank, int& slot) {
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 0) || !grid->item(row, 3)) return false;
    bank = grid->item(row, 3)->text().toInt();
    slot = grid->item(row, 0)->text().right(3).toInt();
    return true;
}

}  // namespace

void BankWindow::CatGridDoubleClick(int row) {
    int bank = 0, slot = 0;
    if (!CatRow(CatGrid, row, bank, slot) || bank < 0 || bank >= BankCount()) return;
    // Compared with the slot chosen before this double click, which changes the bank.
    const bool chosen = bank == curBank() && slot == curNo();
    changeBank(bank);
    {
        const QSignalBlocker quiet(PrGrid[static_cast<size_t>(bank)]);
        PrGrid[static_cast<size_t>(bank)]->setCurrentCell(slot, 0);
    }
    if (state_.CurrentMode == editMode()) main_.Modes().HideWindowsOfMode(editMode());
    if (!chosen) select(bank, slot, true);
}

// ---- drum kit list ------------------------------------------------------------------------

void BankWindow::dbnClicked(int row) {
    if (row < 0 || state_.IsUpdating) return;
    if (MIDI_Transmit* tx = main_.links().Transmit) tx->SendPrgPar(ModeProgramEdit, PrgFirstOscPage, 1, row);
}

// ---- events -----------------------------------------------------------------------------

bool BankWindow::eventFilter(QObject* watched, QEvent* event) {
    if (slotEvent(watched, event)) return true;
    const QEvent::Type type = event->type();
    // The lists follow the area the layout gives them, which settles after the window's own resize.
    if (watched == banksArea_ && type == QEvent::Resize) relayout();
    if (type == QEvent::FocusOut) {
        if (watched == BNList) BNList->hide();
        if (DBNList && watched == DBNList) DBNList->hide();
    }
    if (type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            for (int b = 0; b < BankCount(); ++b) {
                QTableWidget* list = PrGrid[static_cast<size_t>(b)];
                if (watched != list->viewport()) continue;
                const int row = list->rowAt(static_cast<int>(mouse->position().y()));
                if (row >= 0) OpenSlotPopup(b, row, mouse->globalPosition().toPoint());
                return true;
            }
            if (watched == CatGrid->viewport()) {
                int bank = 0, slot = 0;
                if (CatRow(CatGrid, CatGrid->rowAt(static_cast<int>(mouse->position().y())), bank, slot) &&
                    bank < BankCount()) {
                    changeBank(bank);
                    {
                        const QSignalBlocker quiet(PrGrid[static_cast<size_t>(bank)]);
                        PrGrid[static_cast<size_t>(bank)]->setCurrentCell(slot, 0);
                    }
                    OpenSlotPopup(bank, slot, mouse->globalPosition().toPoint());
                    BNList->setCurrentRow(bank);
                    ChooseBankEntry(bank);
                }
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmoray
