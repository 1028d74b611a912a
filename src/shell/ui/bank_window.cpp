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
#include <QTimer>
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

constexpr int WideTwips = 2355;
constexpr int NarrowTwips = 720;
constexpr int EditLeftTwips = 2430;  // the editor panels start right of the bank list

// What the tool strip's changing panels show.
constexpr const char* EditCaption = "EDIT";
constexpr const char* BanksCaption = "BANKS";
constexpr const char* CategoryCaption = "CATEGORY";
constexpr const char* MossBankPanel = "Bank F - MOSS";  // the Program window's bank F header
constexpr const char* MossChooserSuffix = " (MOSS)";    // and its entry in the bank chooser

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
    // True while the list takes the user's own mouse or key event.
    bool ByUser() const { return byUser_; }
    // The user clicked the current row again.
    std::function<void(int row)> OnCurrentRowClicked;

protected:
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

BankWindow::BankWindow(BankKind kind, AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent)
    : QMainWindow(parent), kind_(kind), state_(state), main_(main), rx_(rx) {
    setObjectName(program() ? "BANKS_Prg" : "BANKS_Cmb");
    // A dragged program goes where the other program windows look for it.
    if (program()) dragBuffer_ = &state_.PrgDragBuffer;
    setWindowTitle(program() ? "Program" : "Combi Banks");
    BankWidths.fill(WideTwips);
    idleSteps_ = new QTimer(this);
    idleSteps_->setSingleShot(true);
    connect(idleSteps_, &QTimer::timeout, this, &BankWindow::prepareEditPanelsStep);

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

    buildLists();
    buildMenus();
    buildSlotPopup();
    bindOwnCommands();

    // The slot that is current from the start, and the name of the sound the
    // editor holds (the initial one until one arrives).
    showSlot(std::clamp(curBank(), 0, BankCount() - 1), std::clamp(curNo(), 0, SlotsPerBank - 1));
    ShowCurrentName(program() ? ProgramName(state_.WorkingSet.CurProgram) : CombiName(state_.WorkingSet.CurCombi));
    if (program()) SetMossBoard(rx_ && rx_->MossBoard);
    connect(qApp, &QApplication::focusChanged, this, &BankWindow::focusMoved);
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

void BankWindow::buildLists() {
    const int banks = program() ? GMBankIndex + 1 : CmbBankCount;
    const QFontMetrics metrics(font());
    const int labelWidth = std::max(Px(515), metrics.horizontalAdvance("W000") + 14);
    const int nameWidth = std::max(Px(1800), metrics.horizontalAdvance("MMMMMMMMMMMMMMM") * 4 / 5 + 8);
    listWidths_ = {labelWidth, nameWidth};
    for (int b = 0; b < banks; ++b) {
        auto* header = new ClickLabel(program() ? PrgBankNames[static_cast<size_t>(b)] : CmbBankNames[static_cast<size_t>(b)],
                                      banksArea_);
        header->setObjectName(QString("BnPanel_%1").arg(b));
        header->setAlignment(Qt::AlignCenter);
        header->setStyleSheet(PanelStyle());
        BnPanel.push_back(header);
        auto* list = new BankList(SlotsPerBank, {labelWidth, nameWidth}, metrics.height() + 4, banksArea_);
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
        PrGrid.push_back(list);
        fillList(b);
        connect(list, &QTableWidget::currentCellChanged, this, [this, b, list](int row, int, int oldRow, int) {
            if (oldRow >= 0) setBold(b, oldRow, false);
            // A click on the other column of the current row is told by OnCurrentRowClicked.
            if (row >= 0 && row != oldRow && list->ByUser()) enterCell(b, row);
        });
        list->OnCurrentRowClicked = [this, b](int row) { enterCell(b, row); };
        connect(list, &QTableWidget::cellDoubleClicked, this, [this, b](int row, int) { doubleClickCell(b, row); });
        connect(header, &ClickLabel::clicked, this, [this, b] {
            int& width = BankWidths[static_cast<size_t>(b)];
            width = width == WideTwips ? NarrowTwips : WideTwips;
            arrange();
        });
    }
    if (program()) BnPanel[MossBankIndex]->setText(MossBankPanel);
    MoreB->setRange(0, banks - 2);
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

void BankWindow::ShowCurrentName(const std::string& name) {
    heldName_ = name;
    const bool notCome = state_.Edit.NotCome(program() ? EditKind::Program : EditKind::Combi).has_value();
    CurSndT->setText(notCome ? QString(NotReceivedText) : Latin1(name));
}

void BankWindow::ShowCategory(const QString& caption) { Cat->setText(caption); }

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

// ---- layout -------------------------------------------------------------------------

void BankWindow::Me_show(int mode) {
    PlaceBanks(mode);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    // Qt keeps the repaints of the widgets just shown for later; handing them on
    // now lets the next paint draw the whole window at once instead of drawing it
    // and then again when they arrive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

int BankWindow::BankLeft(int bank) const {
    if (bank < 0 || bank >= BankCount()) return 0;
    return PrGrid[static_cast<size_t>(bank)]->x();
}

void BankWindow::PlaceBanks(int mode) {
    // Lists hidden and shown here hand the focus on: that is no choice of the user's.
    const QScopedValueRollback placing(placing_, true);
    if (mode != state_.CurrentMode && (mode == bankMode() || mode == editMode())) main_.Modes().ChangeMode(mode);
    if (mode == bankMode()) {
        editView_ = false;
        main_.Modes().HideWindowsOfMode(editMode());
        CatGrid->hide();
        for (QWidget* panel : {overview_.data(), detail_.data(), moss_.data()})
            if (panel) panel->hide();
        SEdit->setText(EditCaption);
        MoreB->show();
        if (HScroll1) HScroll1->hide();
        if (MoreC) MoreC->hide();
    } else if (mode == editMode()) {
        editView_ = true;
        const bool making = static_cast<bool>(MakeEditPanels);
        if (making) {
            // The steps the editor had no idle moment for run now.
            idleSteps_->stop();
            for (const std::function<void()>& step : std::exchange(PrepareEditPanels, {})) step();
            std::exchange(MakeEditPanels, nullptr)();
        }
        SEdit->setText(BanksCaption);
        MoreB->hide();
        if (MoreC) MoreC->show();
        for (int b = 0; b < BankCount(); ++b) {
            BnPanel[static_cast<size_t>(b)]->hide();
            PrGrid[static_cast<size_t>(b)]->hide();
        }
        if (overview_) overview_->show();
        if (program()) {
            if (detail_) detail_->setVisible(!state_.IsMossProgram);
            if (moss_) moss_->setVisible(state_.IsMossProgram);
            // Panels just made show the kind of the current bank (PCM or MOSS).
            if (making) changeBank(state_.CurPrgBank);
        }
    } else {
        return;
    }
    // A click in the edit view's list only moves its cursor: each view marks the current slot.
    markRow(curBank(), curNo());
    arrange();
    // The lists and bars shown here paint with the rest of the window, not in a pass of their own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void BankWindow::arrange() {
    if (editView_) {
        placeEditViewList();
        layoutEditPanels();
        return;
    }
    const int headerHeight = QFontMetrics(font()).height() + 8;
    const int height = std::max(0, banksArea_->height() - headerHeight);
    int left = 0;
    for (int b = 0; b < MoreB->value() && b < BankCount(); ++b) left -= bankWidth(b);
    for (int b = 0; b < BankCount(); ++b) {
        const int width = bankWidth(b);
        BnPanel[static_cast<size_t>(b)]->setGeometry(left, 0, width, headerHeight);
        PrGrid[static_cast<size_t>(b)]->setGeometry(left, headerHeight, width, height);
        BnPanel[static_cast<size_t>(b)]->show();
        PrGrid[static_cast<size_t>(b)]->show();
        left += width;
    }
}

int BankWindow::bankWidth(int bank) const {
    // A list is as wide as its columns and its scroll bar need in this font, never narrower than the
    // instrument's own proportions; bank -1 is the single list of the edit view.
    const bool narrow = bank >= 0 && BankWidths[static_cast<size_t>(bank)] == NarrowTwips;
    const int frame = 2 * PrGrid[0]->frameWidth() + PrGrid[0]->verticalScrollBar()->sizeHint().width();
    return narrow ? std::max(Px(NarrowTwips), listWidths_.first + frame)
                  : std::max(Px(WideTwips), listWidths_.first + listWidths_.second + frame);
}

void BankWindow::placeEditViewList() {
    const int b = curBank();
    if (b < 0 || b >= BankCount()) return;
    QTableWidget* list = PrGrid[static_cast<size_t>(b)];
    list->setGeometry(0, 0, bankWidth(-1), std::max(0, banksArea_->height()));
    list->show();
    list->raise();
}

void BankWindow::layoutEditPanels() {
    if (!editView_) return;
    const int listRight = bankWidth(-1) + Px(EditLeftTwips - WideTwips);
    int left = program() ? std::max(Px(EditLeftTwips), listRight)
                         : std::max(Px(EditLeftTwips), listRight) + Px((MoreC ? MoreC->value() : 0) * 45);
    if (program()) left -= sideScroll(left);
    int top = 0;
    if (overview_) {
        const int width = program() ? std::max(panelWidth(overview_), banksArea_->width() - left)
                                    : std::max(0, banksArea_->width() - left - Px(120));
        overview_->setGeometry(left, 0, width, program() ? overview_->sizeHint().height() : banksArea_->height());
        top = overview_->height();
    }
    const int scrolled = VScroll1 ? 2 * VScroll1->value() : 0;  // 30 twips a step
    for (QWidget* panel : {detail_.data(), moss_.data()}) {
        if (!panel) continue;
        const QSize size = panel->sizeHint();
        panel->setGeometry(left, top - scrolled, std::max(panelWidth(panel), banksArea_->width() - left), size.height());
    }
    // The detail panel scrolls under the overview strip; both slide under the list.
    if (overview_) overview_->raise();
    const int b = curBank();
    if (b >= 0 && b < BankCount()) PrGrid[static_cast<size_t>(b)]->raise();
}

int BankWindow::panelWidth(const QWidget* panel) {
    return std::max({panel->sizeHint().width(), panel->minimumSizeHint().width(), panel->minimumWidth()});
}

int BankWindow::sideScroll(int left) {
    if (!HScroll1) return 0;
    // The widest panel shown decides how far the panels scroll.
    int widest = 0;
    for (QWidget* panel : {overview_.data(), detail_.data(), moss_.data()})
        if (panel && !panel->isHidden()) widest = std::max(widest, panelWidth(panel));
    const int overflow = std::max(0, left + widest - banksArea_->width());
    {
        const QSignalBlocker quiet(HScroll1);
        HScroll1->setRange(0, overflow);
        HScroll1->setPageStep(std::max(1, banksArea_->width() - left));
    }
    if (HScroll1->isHidden() == (overflow > 0)) HScroll1->setVisible(overflow > 0);
    return HScroll1->value();
}

bool BankWindow::wheelOverPanels(QWheelEvent* wheel) {
    if (!editView_) return false;
    // One notch moves the panels by 20 pixels; sideways with Shift or a sideways wheel.
    const QPoint delta = wheel->angleDelta();
    const bool sideways = (wheel->modifiers() & Qt::ShiftModifier) || std::abs(delta.x()) > std::abs(delta.y());
    const int notches = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (sideways) {
        if (HScroll1 && HScroll1->isVisible()) HScroll1->setValue(HScroll1->value() - notches * HScroll1->singleStep());
    } else if (VScroll1 && SSSPan && SSSPan->isVisible()) {
        VScroll1->setValue(VScroll1->value() - notches * VScroll1->pageStep());
    }
    return true;
}

void BankWindow::setVisible(bool visible) {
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

bool BankWindow::event(QEvent* event) {
    // Painted in bank view: the edit panels are made once the editor is idle.
    if (event->type() == QEvent::Paint && !editView_ && !PrepareEditPanels.empty()) idleSteps_->start(IdleDelayMs);
    return QMainWindow::event(event);
}

void BankWindow::prepareEditPanelsStep() {
    if (editView_ || PrepareEditPanels.empty() || !isVisible()) return;
    const std::function<void()> step = std::move(PrepareEditPanels.front());
    PrepareEditPanels.erase(PrepareEditPanels.begin());
    step();
    if (!PrepareEditPanels.empty()) idleSteps_->start(0);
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
    // The current slot too is selected and loaded again: the editor may hold
    // another sound than the one stored there.
    select(bank, slot, true);
}

void BankWindow::FollowInstrument(int bank, int slot) { select(bank, slot, false); }

void BankWindow::select(int bank, int slot, bool onInstrument) {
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
    changeBank(bank);
    {
        const QSignalBlocker quiet(PrGrid[static_cast<size_t>(bank)]);
        PrGrid[static_cast<size_t>(bank)]->setCurrentCell(slot, 0);
    }
    if (state_.CurrentMode == editMode()) main_.Modes().HideWindowsOfMode(editMode());
    Change_Selection(bank, slot);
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
