/*
 * Shows the global settings block of the working set and writes the user's edits back into it.
 * Display_Globals carries the block to the controls; the store, click and pick methods carry one
 * control's value to the block, which they reach through block(). Edits stay local until Send
 * transmits the whole block, which loading and initializing do by themselves. The window registers
 * Display_Globals in state_.DisplayGlobals so that other code can refresh it, and must withdraw it
 * before it goes away. Category names are also held in state_, in the grids and in the two
 * category menus, which EndCategoryEdit keeps alike.
 */
#include "global/ui/global_settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/file_kinds.h"
#include "core/records.h"
#include "core/single_files.h"
#include "global/global_block.h"
#include "global/ui/global_settings_pictures.h"
#include "global/ui/user_scale_window.h"
#include "midi/midi_transmit.h"
#include "widgets/file_dialog.h"
#include "widgets/placement.h"
#include "widgets/shell_pictures.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// The captions of the slider rows TPs(0..5).
constexpr const char* SliderCaptions[6] = {"Transpose",           "Velocity Curve",  "After Touch Curve",
                                           "Foot Switch Polarity", "Damper Polarity", "Convert position"};
// These tables share the row index of SliderCaptions, as do SliderText, storeSlider and
// Display_Globals. A row can be moved only if all of them change together.
constexpr int SliderMin[6] = {-TransposeLimit, 0, 0, 0, 0, 0};
constexpr int SliderMax[6] = {TransposeLimit, LastCurve, LastCurve, 1, 1, 1};
// The first three rows have a byte of their own in the block, marked by -1 here; the other three
// are single bits of the Switches byte. The table may be used as a bit number only from index 3
// on.
constexpr int SwitchBitOfSlider[6] = {-1, -1, -1, GlobalBit::FootSwitchPolarity, GlobalBit::DamperPolarity,
                                      GlobalBit::ConvertPosition};

// Turns a stored value into its display text. A transpose of -3 reads "-3", while a curve stored
// as 7 reads "8". An unknown row gives an empty text.
QString SliderText(int i, int value) {
    switch (i) {
        case 0: return QString::number(value);
        case 1:
        case 2: return QString::number(value + 1);  // curves 0..7 are shown 1..8
        case 3:
        case 4: return QString::fromStdString(SignText(value));
        case 5: return QString::fromStdString(MidiPosText(value));
        default: return {};
    }
}

// Makes a sunken field for a value. It starts with the pointing hand, so callers whose field does
// nothing on a click set the arrow cursor afterwards.
ClickLabel* ValuePanel(const QString& name, QWidget* parent) {
    auto* panel = new ClickLabel(QString(), parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    return panel;
}

// Makes a raised label that serves as a button. The label is the context of both connections, so
// they end together with it.
ClickLabel* ButtonPanel(const QString& name, const QString& caption, QWidget* parent) {
    auto* panel = new ClickLabel(caption, parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setMargin(4);
    // The pressed look while the button is held.
    QObject::connect(panel, &ClickLabel::pressed, panel, [panel] { panel->setFrameShadow(QFrame::Sunken); });
    QObject::connect(panel, &ClickLabel::released, panel, [panel] { panel->setFrameShadow(QFrame::Raised); });
    return panel;
}

// Builds a grid for the 16 category names. Every cell gets its item here, which lets
// showCategoryNames and the rename code call item() without testing for null. The cells themselves
// cannot be edited; a rename goes through ReText.
QTableWidget* CategoryGrid(const QString& name, QWidget* parent) {
    auto* grid = new QTableWidget(16, 2, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::NoFocus);
    const QFontMetrics fm(grid->font());
    const int rowHeight = fm.height() + 4;
    // Both sizes are set to rowHeight because the fixed height below counts on 16 rows of exactly
    // that height.
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // 515 and 1800 twips, wider when the font needs it.
    grid->setColumnWidth(0, std::max(515 / 15, fm.horizontalAdvance("0000") + 8));
    // At 15 twips to a pixel the least widths are 34 and 120 pixels.
    grid->setColumnWidth(1, std::max(1800 / 15, fm.horizontalAdvance("Bell/Mallet/PercW") + 8));
    for (int row = 0; row < 16; ++row) {
        auto* number = new QTableWidgetItem(QString::asprintf("%03d", row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, 0, number);
        auto* name = new QTableWidgetItem;
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setItem(row, 1, name);
    }
    // The scroll bars are off, so the grid must be large enough for all its cells; the frame is
    // counted twice, once for each side.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->columnWidth(0) + grid->columnWidth(1) + frame, 16 * rowHeight + frame);
    return grid;
}

QLabel* LeftCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The order matters: the controls must exist before Display_Globals fills them, and the callback
// registered below may call it at any time afterwards.
A_Cnt_Glb::A_Cnt_Glb(AppState& state, GlobalSettingsLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), links_(std::move(links)) {
    setObjectName("A_Cnt_Glb");
    setWindowTitle("Global Settings");
    buildControls();
    // The load: the flag, the category menus, then the block as it stands.
    GlobalWinLoaded = true;
    // The callback holds a plain pointer to this window, which is why the destructor and a final
    // close clear it.
    state_.DisplayGlobals = [this](const Bytes& global) { Display_Globals(global); };
    Display_Globals(block());
}

// Without this, the next refresh through state_ would call into a destroyed window.
A_Cnt_Glb::~A_Cnt_Glb() {
    state_.DisplayGlobals = nullptr;
}

// Returns the working set's own block, not a copy, so writes through it take effect at once. A
// block of the wrong size, such as an empty one, is first brought to GlobalSize.
Bytes& A_Cnt_Glb::block() {
    Bytes& global = state_.WorkingSet.GlobalData;
    // Edits always have the whole block to write into.
    if (global.size() != state_.WorkingSet.GlobalSize) global.resize(state_.WorkingSet.GlobalSize);
    return global;
}

CategoryMenu* A_Cnt_Glb::CategoryMenuOf(CategoryKind kind) {
    return kind == CategoryKind::Program ? PrgCat : CmbCat;
}

void A_Cnt_Glb::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 0, 6, 6);

    // Tool bar: the "Midi" menu picture and the File panel.
    SSTool = new QToolBar(this);
    SSTool->setObjectName("SSTool");
    SSTool->setMovable(false);
    RecMen = new ClickLabel(QString(), SSTool);
    RecMen->setObjectName("RecMen");
    RecMen->setPixmap(ToolbarPicture("midisetPL", 24));
    RecMen->setToolTip("Receive or send the global settings");
    RecMen->setCursor(Qt::PointingHandCursor);
    SSTool->addWidget(RecMen);
    SSTool->addSeparator();
    SSFile = new QToolButton(SSTool);
    SSFile->setObjectName("SSFile");
    SSFile->setText(" &File");
    SSFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SSTool->addWidget(SSFile);
    root->addWidget(SSTool);

    MidiMenu = new QMenu("Midi", this);
    MidiMenu->setObjectName("Midi");
    connect(MidiMenu->addAction("RECEIVE"), &QAction::triggered, this, [this] { Receive(); });
    connect(MidiMenu->addAction("SEND"), &QAction::triggered, this, [this] { Send(); });
    connect(RecMen, &ClickLabel::clicked, this, [this] { PopupBelow(MidiMenu, RecMen); });

    FILEM = new QMenu(this);
    FILEM->setObjectName("FILEM");
    LoadItem = FILEM->addAction("Load Global Settings");
    SaveItem = FILEM->addAction("Save Global Settings");
    FILEM->addSeparator();
    InitItem = FILEM->addAction("Intialize Global Settings");
    // Without the file dialogs the two file commands stay disabled.
    LoadItem->setEnabled(links_.Dialog != nullptr);
    SaveItem->setEnabled(links_.Dialog != nullptr);
    connect(LoadItem, &QAction::triggered, this, [this] { LoadGlobalSettings(); });
    connect(SaveItem, &QAction::triggered, this, [this] { SaveGlobalSettings(); });
    connect(InitItem, &QAction::triggered, this, [this] { InitializeGlobalSettings(); });
    connect(SSFile, &QToolButton::clicked, this, [this] { PopupBelow(FILEM, SSFile); });

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    root->addLayout(body);

    // The settings: caption, control, value.
    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(8);
    settings->setVerticalSpacing(6);
    int row = 0;
    settings->addWidget(LeftCaption("Master Tune", this), row, 0);
    GlV0 = new QScrollBar(Qt::Horizontal, this);
    GlV0->setObjectName("GlV_0");
    // The range is symmetric around 0, and the reset button depends on that.
    GlV0->setRange(-MasterTuneLimit, MasterTuneLimit);
    GlV0->setPageStep(10);
    GlV0->setMinimumWidth(160);
    settings->addWidget(GlV0, row, 1);
    GlP0 = ValuePanel("GlP_0", this);
    GlP0->setCursor(Qt::ArrowCursor);
    GlP0->setMinimumWidth(QFontMetrics(font()).horizontalAdvance("000.00 HzW") + 8);
    settings->addWidget(GlP0, row, 2);
    ++row;
    SSMst = ButtonPanel("SSMst", "440.00 Hz", this);
    SSMst->setToolTip("Back to 440 Hz");
    settings->addWidget(SSMst, row, 2);
    // valueChanged is raised by setValue as well as by the user. The reset button makes use of
    // this to store the tune, while Display_Globals has to block it with showing_.
    connect(GlV0, &QScrollBar::valueChanged, this, [this](int v) { storeTune(v); });
    // The middle of the symmetric range is 0 cents, which is 440 Hz. Setting the bar there goes
    // through storeTune, so the block and the text follow without further code.
    connect(SSMst, &ClickLabel::clicked, this,
            [this] { GlV0->setValue(GlV0->minimum() + (GlV0->maximum() - GlV0->minimum()) / 2); });
    ++row;

    // The row counter runs on through all the settings, while i is the index into the slider
    // tables and the TPs and TPv arrays.
    for (int i = 0; i < 6; ++i, ++row) {
        settings->addWidget(LeftCaption(SliderCaptions[i], this), row, 0);
        auto* slider = new ParamSlider(Qt::Horizontal, this);
        slider->setObjectName(QString("TPs_%1").arg(i));
        slider->setRange(SliderMin[i], SliderMax[i]);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(i == 0 ? 6 : 1);
        // i is captured by value, so each slider keeps its own row number after the loop has moved
        // on.
        slider->SetSender(&state_, [this, i](int value) { storeSlider(i, value); });
        TPs[static_cast<size_t>(i)] = slider;
        settings->addWidget(slider, row, 1);
        ClickLabel* value = ValuePanel(QString("TPv_%1").arg(i), this);
        TPv[static_cast<size_t>(i)] = value;
        settings->addWidget(value, row, 2);
        // The first three rows have many values, and their text field is bound to the slider as a
        // cycle label. The other three have two states, and their field only shows the value.
        if (i <= 2) BindCycleLabel(value, slider);
        else value->setCursor(Qt::ArrowCursor);
    }

    const LedPair red = RedLedPics();
    for (int i = 0; i < 2; ++i, ++row) {
        settings->addWidget(LeftCaption(i == 0 ? "Program Auto Karma" : "Combi Auto Karma", this), row, 0);
        auto* led = new PictureSwitch(red, this);
        led->setObjectName(QString("ComS_%1").arg(i));
        led->setCursor(Qt::PointingHandCursor);
        ComS[static_cast<size_t>(i)] = led;
        settings->addWidget(led, row, 1, Qt::AlignLeft);
        connect(led, &ClickLabel::clicked, this, [this, i] { clickLed(i); });
    }

    // The menu hands its callback the item's position, which pickAssign stores in the block as it
    // is. The order of the name lists is therefore part of the data format.
    Ass31 = MakeValueMenu(this, FootSwitchAssignNames(), [this](int k) { pickAssign(0, k); });
    Ass31->setObjectName("Ass31");
    ass32 = MakeValueMenu(this, PedalAssignNames(), [this](int k) { pickAssign(1, k); });
    ass32->setObjectName("ass32");
    for (int k = 0; k < Ass31->actions().size(); ++k) Ass31->actions()[k]->setObjectName(QString("mnu31_%1").arg(k));
    for (int k = 0; k < ass32->actions().size(); ++k) ass32->actions()[k]->setObjectName(QString("mnu32_%1").arg(k));
    // Counting from 6 continues TPv after the six sliders. Display_Globals and pickAssign use the
    // same positions 6 and 7.
    for (int i = 6; i < 8; ++i, ++row) {
        settings->addWidget(LeftCaption(i == 6 ? "Foot Switch Assign" : "Pedal Assign", this), row, 0);
        ClickLabel* value = ValuePanel(QString("TPv_%1").arg(i), this);
        value->setMinimumWidth(QFontMetrics(font()).horizontalAdvance("PORTAMENTO TIME:CC#05W") + 8);
        TPv[static_cast<size_t>(i)] = value;
        settings->addWidget(value, row, 1, 1, 2);
        QMenu* menu = i == 6 ? Ass31 : ass32;
        connect(value, &ClickLabel::clicked, this, [value, menu] { PopupBelow(menu, value); });
    }
    settings->setRowStretch(row, 1);
    body->addLayout(settings);

    // The category names.
    PrGrid = CategoryGrid("PrGrid", this);
    CmGrid = CategoryGrid("CmGrid", this);
    // Kind 0 is programs and kind 1 combinations, the same numbers that EditCategoryName and
    // EndCategoryEdit expect.
    for (int kind = 0; kind < 2; ++kind) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(LeftCaption(kind == 0 ? "Program Category Names" : "Combination Category Names", this));
        QTableWidget* grid = kind == 0 ? PrGrid : CmGrid;
        column->addWidget(grid);
        column->addStretch(1);
        body->addLayout(column);
        connect(grid, &QTableWidget::cellClicked, this, [this, kind](int r, int c) {
            // Only the name column starts a rename; a click on a number does not.
            if (c == 1) EditCategoryName(kind, r);
        });
    }
    // One edit box serves both grids; editKind_ and editRow_ remember which cell it stands for. It
    // accepts 16 characters more than CategoryNameLength, and what is shown afterwards is the name
    // SetCategoryName returns, not the typed text.
    ReText = new QLineEdit(this);
    ReText->setObjectName("ReText");
    ReText->setMaxLength(static_cast<int>(CategoryNameLength) + 16);
    ReText->hide();
    ReText->installEventFilter(this);
    // Qt raises editingFinished both for Enter and for a lost focus, so a single rename can end
    // more than once. EndCategoryEdit is written to allow for that.
    connect(ReText, &QLineEdit::editingFinished, this, [this] { EndCategoryEdit(); });

    // The scale editor panels and "Done".
    auto* bottom = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        ClickLabel* panel = ButtonPanel(QString("SEdit_%1").arg(i), ScaleWindowCaption(i), this);
        SEdit[static_cast<size_t>(i)] = panel;
        bottom->addWidget(panel);
        connect(panel, &ClickLabel::clicked, this, [this, i] { showScale(i); });
    }
    bottom->addStretch(1);
    SSCommand2 = new QPushButton("Done", this);
    SSCommand2->setObjectName("SSCommand2");
    // close() goes through closeEvent, so an open rename is finished before the window disappears.
    connect(SSCommand2, &QPushButton::clicked, this, [this] { close(); });
    bottom->addWidget(SSCommand2);
    root->addLayout(bottom);

    PrgCat = new CategoryMenu(CategoryKind::Program, this);
    CmbCat = new CategoryMenu(CategoryKind::Combi, this);
    // Both menus share one handler; the captured menu tells it through Kind() whether a program or
    // a combination category was chosen.
    for (CategoryMenu* menu : {PrgCat, CmbCat})
        connect(menu, &CategoryMenu::chosen, this, [this, menu](int k, const QString& tag, const QString& caption) {
            categoryChosen(menu->Kind(), k, tag, caption);
        });
}

// ---- Showing the block ------------------------------------------------------------

void A_Cnt_Glb::showCategoryNames() {
    // The names come from the lists in state_, not from the block given to Display_Globals, so
    // those lists must be current before a refresh.
    for (int k = 0; k < 16; ++k) {
        const std::string& prg = state_.PrgCategoryNames[static_cast<size_t>(k)];
        const std::string& cmb = state_.CmbCategoryNames[static_cast<size_t>(k)];
        PrGrid->item(k, 1)->setText(Latin1(prg));
        CmGrid->item(k, 1)->setText(Latin1(cmb));
    }
    PrgCat->SetNames(state_.PrgCategoryNames);
    CmbCat->SetNames(state_.CmbCategoryNames);
}

// Sets slider and text together, since the text is otherwise updated only when storeSlider runs.
void A_Cnt_Glb::showSlider(int i, int value) {
    TPs[static_cast<size_t>(i)]->ShowValue(value);
    TPv[static_cast<size_t>(i)]->setText(SliderText(i, value));
}

void A_Cnt_Glb::Display_Globals(const Bytes& g) {
    // While this is set, storeTune ignores the signal of GlV0->setValue below, so showing a block
    // never writes the tune back into the working block. There must be no way out of the function
    // before it is cleared at the end.
    showing_ = true;
    showCategoryNames();
    const int cents = MasterTuneCents(g);
    GlV0->setValue(cents);
    // The text is set here because storeTune returns early during a refresh, and setValue raises
    // no signal at all when the value is unchanged.
    GlP0->setText(QString::fromStdString(TuneHzText(cents)));
    showSlider(0, GlobalSigned(g, GlobalByte::Transpose));
    showSlider(1, g.at(GlobalByte::VelocityCurve));
    showSlider(2, g.at(GlobalByte::AfterTouchCurve));
    for (int i = 3; i < 6; ++i) showSlider(i, g.bit(GlobalByte::Switches, SwitchBitOfSlider[i]) ? 1 : 0);
    ComS[0]->Show(g.bit(GlobalByte::Switches, GlobalBit::ProgramAutoKarma) ? 1 : 0);
    ComS[1]->Show(g.bit(GlobalByte::Switches, GlobalBit::CombiAutoKarma) ? 1 : 0);
    // The stored byte is turned into a list position first, as the result indexes the name list
    // directly and also picks the checked menu item.
    const int foot = AssignItemShown(g.at(GlobalByte::FootSwitchAssign), FootSwitchAssignNames());
    const int pedal = AssignItemShown(g.at(GlobalByte::PedalAssign), PedalAssignNames());
    TPv[6]->setText(Latin1(FootSwitchAssignNames()[static_cast<size_t>(foot)]));
    TPv[7]->setText(Latin1(PedalAssignNames()[static_cast<size_t>(pedal)]));
    CheckValueMenu(Ass31, foot);
    CheckValueMenu(ass32, pedal);
    showing_ = false;
}

// ---- Edits: the working block only ----------------------------------------------------

void A_Cnt_Glb::storeTune(int cents) {
    // Accepts user changes and the reset button, but not values set by a refresh of this window or
    // while the application is updating.
    if (showing_ || state_.IsUpdating) return;
    SetGlobalSigned(block(), GlobalByte::MasterTune, cents);
    GlP0->setText(QString::fromStdString(TuneHzText(cents)));
}

// Rows 0 to 2 write a whole byte, the transpose as a signed one; higher rows change one bit and
// leave the rest of Switches alone. Row 4 with value 1, for example, sets the DamperPolarity bit.
void A_Cnt_Glb::storeSlider(int i, int value) {
    Bytes& g = block();
    if (i == 0) SetGlobalSigned(g, GlobalByte::Transpose, value);
    else if (i == 1) g.set(GlobalByte::VelocityCurve, value);
    else if (i == 2) g.set(GlobalByte::AfterTouchCurve, value);
    else g.setBit(GlobalByte::Switches, SwitchBitOfSlider[i], value != 0);
    TPv[static_cast<size_t>(i)]->setText(SliderText(i, value));
}

void A_Cnt_Glb::clickLed(int i) {
    // The new state is the opposite of what the lamp shows, not of the bit in the block, so the
    // lamp must have been set by Display_Globals or an earlier click.
    const bool on = ComS[static_cast<size_t>(i)]->Shown() == 0;
    block().setBit(GlobalByte::Switches, i == 0 ? GlobalBit::ProgramAutoKarma : GlobalBit::CombiAutoKarma, on);
    ComS[static_cast<size_t>(i)]->Show(on ? 1 : 0);
}

void A_Cnt_Glb::pickAssign(int which, int item) {
    const auto& names = which == 0 ? FootSwitchAssignNames() : PedalAssignNames();
    // A position outside the list is dropped before it can be stored or used as an index.
    if (item < 0 || item >= static_cast<int>(names.size())) return;
    block().set(which == 0 ? GlobalByte::FootSwitchAssign : GlobalByte::PedalAssign, item);
    TPv[which == 0 ? 6 : 7]->setText(Latin1(names[static_cast<size_t>(item)]));
    CheckValueMenu(which == 0 ? Ass31 : ass32, item);
}

void A_Cnt_Glb::showScale(int mode) {
    // Nothing happens without a window registry, or when the window it returns is not a scale
    // editor; otherwise the mode selects which of the two scales it shows.
    if (!links_.Windows) return;
    if (auto* scale = qobject_cast<A_Cnt_Scale*>(links_.Windows->Get("A_Cnt_Scale"))) scale->DisplayScale(mode);
}

// ---- Category names ----------------------------------------------------------------------

void A_Cnt_Glb::EditCategoryName(int kind, int row) {
    // Both values are later used as indexes by EndCategoryEdit, so they are checked before they
    // are remembered.
    if (row < 0 || row > 15 || kind < 0 || kind > 1) return;
    QTableWidget* grid = kind == 0 ? PrGrid : CmGrid;
    editKind_ = kind;
    editRow_ = row;
    // PlaceRenameBox is given the grid but no row, so the current cell is set first.
    grid->setCurrentCell(row, 1);
    PlaceRenameBox(ReText, grid, grid->item(row, 1)->text());
    ReText->selectAll();
}

// Stores the typed name and closes the box. The name that SetCategoryName returns goes to the list
// in state_, the grid cell and the category menu, so all of them show the same text as one
// another.
void A_Cnt_Glb::EndCategoryEdit() {
    if (editRow_ < 0) return;
    const int row = editRow_;
    const int kind = editKind_;
    // Cleared before anything else is done, because hiding the box takes its focus and can raise
    // editingFinished again. The nested call then finds -1 and returns at once.
    editRow_ = -1;
    const std::string name = SetCategoryName(block(), kind, row, FromLatin1(ReText->text()));
    auto& names = kind == 0 ? state_.PrgCategoryNames : state_.CmbCategoryNames;
    names[static_cast<size_t>(row)] = name;
    (kind == 0 ? PrGrid : CmGrid)->item(row, 1)->setText(Latin1(name));
    (kind == 0 ? PrgCat : CmbCat)->SetName(row, name);
    ReText->hide();
}

void A_Cnt_Glb::categoryChosen(CategoryKind kind, int category, const QString& tag, const QString& caption) {
    // Without the category links a choice in the menu has no effect.
    if (links_.Categories) RouteCategory(*links_.Categories, kind, tag, category, caption);
}

// ---- Commands -----------------------------------------------------------------------------

void A_Cnt_Glb::Receive() {
    if (!links_.Transmit) return;
    // Asking for a dump makes no sense off line, so the user is told instead, provided a message
    // function is set.
    if (links_.Transmit->OffLine()) {
        if (links_.ShowMessage) links_.ShowMessage(OffLineAnswerText);
        return;
    }
    links_.Transmit->RequestDump(14, 0, 0);
}

void A_Cnt_Glb::Send() {
    // Going through block() makes sure that the dump has the full GlobalSize.
    if (links_.Transmit) links_.Transmit->SendGlobalDump(block());
}

// Replaces every global setting with its initial value and sends the result without asking first.
// The state takes over the new block before it goes out.
void A_Cnt_Glb::InitializeGlobalSettings() {
    state_.WorkingSet.GlobalData = InitialGlobal();
    ApplyGlobalData(state_, state_.WorkingSet.GlobalData);
    Send();
}

// Takes a file only if its length is exactly GlobalSize. Cancelling the dialog is the way out of
// the loop when no fitting file is found.
void A_Cnt_Glb::LoadGlobalSettings() {
    if (!links_.Dialog) return;
    const std::size_t size = state_.WorkingSet.GlobalSize;
    for (;;) {
        std::string name;
        if (!links_.Dialog->ShowFileDialog(FileKind::LoadGlobal, name, "open")) return;  // nothing changes
        const std::optional<std::uintmax_t> length = FileLength(name);
        // A file of another length (an empty one too) brings the dialog back.
        if (length && *length != size) continue;
        Bytes data;
        // A length that could not be found is treated like a failed read. The bytes go into a
        // local buffer first, so a read that fails leaves the working block untouched.
        if (!length || !ReadSizedFile(name, data, size)) {
            if (links_.ShowMessage)
                links_.ShowMessage(name + " could not be read; the global settings stay as they were.");
            return;
        }
        state_.WorkingSet.GlobalData = std::move(data);
        Send();
        return;
    }
}

// Writes the block at its full size, which is the exact length LoadGlobalSettings asks for.
// Without a Write link the file is written directly, and a failure is reported either way if
// messages are available.
void A_Cnt_Glb::SaveGlobalSettings() {
    if (!links_.Dialog) return;
    std::string name;
    if (!links_.Dialog->ShowFileDialog(FileKind::SaveGlobal, name, "save")) return;
    const WriteResult written =
        links_.Write ? links_.Write(name, block()) : WriteFile(name, block(), -1);
    if (!written && links_.ShowMessage) links_.ShowMessage(written.message);
}

// ---- Window ---------------------------------------------------------------------------------

void A_Cnt_Glb::closeEvent(QCloseEvent* event) {
    // Finishes an open rename first, so a name typed but not yet confirmed is kept when the window
    // closes.
    if (ReText->isVisible()) EndCategoryEdit();
    // While the flag is set the callback in state_ stays registered, so a hidden window goes on
    // following the block and is current when it is shown again.
    if (GlobalWinLoaded) {
        // Made once, then only hidden until shutdown.
        event->ignore();
        hide();
        return;
    }
    state_.DisplayGlobals = nullptr;
    event->accept();
}

bool A_Cnt_Glb::eventFilter(QObject* watched, QEvent* event) {
    // Enter released in the rename box stores the name, as losing the focus does.
    if (watched == ReText && event->type() == QEvent::KeyRelease) {
        // The visibility test skips the release if the key press has already ended the edit. The
        // event is still passed on, so the box handles the key as usual.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && ReText->isVisible()) EndCategoryEdit();
    }
    return QWidget::eventFilter(watched, event);
}

void A_Cnt_Glb::paintEvent(QPaintEvent*) { PaintGlobalSettingsSkin(this); }

}  // namespace velmoray
