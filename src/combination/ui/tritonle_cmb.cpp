/*
 * Builds the combination page and shows on it what the combination model reports. Edits leave
 * through MIDI_Transmit from the sliders and LEDs, while the listener methods put the model's
 * values into labels, LEDs, sliders and zone strips. The widget vectors join the two directions:
 * the build methods fill them at fixed numbers and the listener methods look them up by those
 * numbers, so build() must finish before the page becomes the model's Panel. Navigation buttons
 * open windows by name through the registry or call a function from the links.
 */
#include "combination/ui/tritonle_cmb.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "combination/timbre_table.h"
#include "combination/combi_timbre.h"
#include "combination/ui/tritonle_cmb_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/midi_transmit.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace cmbpage;

// ---- the pick-list ---------------------------------------------------------------------

PickList::PickList(QWidget* parent) : QListWidget(parent) {
    // The row's text is the value itself, so toInt() gives back the number Fill() wrote and no
    // minimum has to be added.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) emit chosen(item->text().toInt());
    });
    // Activation covers the Enter key. On some platform styles a click activates too, so one pick
    // may emit chosen twice, with the same value.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) emit chosen(item->text().toInt());
    });
}

// Rebuilds the list from scratch, one row per number. Fill(1, 127, 64) makes 127 rows and selects
// row 63, whose text is 64. A selected value outside the range selects no row, and a maximum below
// the minimum leaves the list empty.
void PickList::Fill(int minimum, int maximum, int selected) {
    clear();
    for (int v = minimum; v <= maximum; ++v) addItem(QString::number(v));
    const int index = selected - minimum;
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        scrollToItem(item(index), QAbstractItemView::PositionAtCenter);
    }
}

// The list is a plain child of the page, not a popup window, so nothing else in this class closes
// it. Whoever shows it must also give it the focus, or this event never comes.
void PickList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    hide();
}

// ---- the page --------------------------------------------------------------------------

TritonLE_Cmb::TritonLE_Cmb(CombiPageLinks links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      magenta_(MagentaLedPics()),
      green_(GreenLedPics()),
      red_(RedLedPics()),
      yellow_(YellowLedPics()) {
    setObjectName("Karma_EditCmb");
    // Spreads the panel height, less 60 twips, over the 128 values 0..127. pickChosen() multiplies
    // by this step to turn a velocity into a height on the strip.
    VeloStep = (PanelvHeight * TwipsPerPixel - 60) / 128.0;
    for (auto& z : KeyZones) z = {0, 127};
    // Velocity zones start at 1 because a MIDI note-on with velocity 0 counts as a note-off; key
    // zones use the full 0..127.
    for (auto& z : VelZones) z = {1, 127};
    build();
    // Registered last: from here on the model may call the listener methods, and several of them,
    // such as ShowModS(), index vectors that are empty until build() has run.
    if (links_.Cmb) links_.Cmb->Panel = this;
}

TritonLE_Cmb::~TritonLE_Cmb() {
    // Without this the model would keep calling a destroyed page. The comparison matters because
    // each new page overwrites Panel, so an older page going away must not unhook its successor.
    if (links_.Cmb && links_.Cmb->Panel == this) links_.Cmb->Panel = nullptr;
}

// Stacks the grid row, the middle row and the bottom row in one column. The pick-list and the
// press frame are made afterwards and stay outside the layouts, because they are moved freely over
// the other widgets.
void TritonLE_Cmb::build() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(44, 48, 58));
    pal.setColor(QPalette::WindowText, QColor(230, 230, 220));
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    column->addWidget(buildGridRow());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(buildMixer());
    middle->addWidget(buildVelocity());
    middle->addWidget(buildNavigation());
    middle->addStretch(1);
    column->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(buildKeyStrip());
    bottom->addWidget(buildEffectRow());
    bottom->addStretch(1);
    column->addLayout(bottom);
    column->addStretch(1);

    Scroller = Named(new PickList(this), "Scroller");
    Scroller->setFixedSize(70, 160);
    Scroller->hide();
    connect(Scroller, &PickList::chosen, this, [this](int v) { pickChosen(v); });

    FramX = Named(new QFrame(this), "FramX");
    FramX->setFrameShape(QFrame::Box);
    FramX->setLineWidth(2);
    FramX->setStyleSheet("QFrame#FramX { border: 2px solid rgb(255, 200, 60); background: transparent; }");
    // The frame lies right over the button it marks, so mouse events have to pass through it to
    // the widget beneath.
    FramX->setAttribute(Qt::WA_TransparentForMouseEvents);
    FramX->hide();

    // Needs MXGrid, which buildMixer() has created by now. Filling sets no current row, so
    // MixerRow() gives -1 until a parameter is chosen.
    fillMixerList();
}

QWidget* TritonLE_Cmb::buildNavigation() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);

    // The vectors are sized for the highest number used and keep null in the gaps: GrpP has
    // widgets at 0 and 7 only, GrpL at 30..33 and 100. Code that loops over them must test for
    // null.
    GrpP.assign(8, nullptr);
    GrpP[0] = Button(box, "GrpP_0", "Common");
    GrpP[7] = Button(box, "GrpP_7", "Master EQ");
    Signal = Button(box, "Signal", "Signal Flow");
    Zones0 = Button(box, "Zones_0", "Mixer");
    grid->addWidget(GrpP[0], 0, 0);
    grid->addWidget(GrpP[7], 0, 1);
    grid->addWidget(Signal, 1, 0);
    grid->addWidget(Zones0, 1, 1);
    connect(GrpP[0], &ClickLabel::clicked, this, [this] { open("Cmb_Common"); });
    connect(GrpP[7], &ClickLabel::clicked, this, [this] { open("A_Cnt_EQ"); });
    connect(Signal, &ClickLabel::clicked, this, [this] {
        if (links_.ShowFlow) links_.ShowFlow();
    });
    // This button shows its press by its frame shadow, so it is left out of the list of widgets
    // that get FramX below.
    connect(Signal, &ClickLabel::pressed, this, [this](Qt::MouseButton) { Signal->setFrameShadow(QFrame::Plain); });
    connect(Signal, &ClickLabel::released, this, [this](Qt::MouseButton) { Signal->setFrameShadow(QFrame::Raised); });
    connect(Zones0, &ClickLabel::clicked, this, [this] {
        if (links_.ShowMixer) links_.ShowMixer();
    });

    GrpL.assign(101, nullptr);
    GrpL[100] = Named(new ClickLabel("K A R M A", box), "GrpL_100");
    GrpL[100]->setAlignment(Qt::AlignCenter);
    grid->addWidget(GrpL[100], 2, 0, 1, 2);
    GrpBM.assign(3, nullptr);
    const char* bm[] = {"Common", "Switches", "GE Param"};
    // Runs parallel to the captions above: entry i names the window that button i opens, so both
    // arrays must keep the same order.
    const char* bmWindow[] = {"Krm_Com", "Krm_Sw", "Krm_GE"};
    auto* bmRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        GrpBM[static_cast<std::size_t>(i)] = Button(box, Indexed("GrpBM", i), bm[i]);
        const QString name = bmWindow[i];
        connect(GrpBM[static_cast<std::size_t>(i)], &ClickLabel::clicked, this, [this, name] { open(name); });
        bmRow->addWidget(GrpBM[static_cast<std::size_t>(i)]);
    }
    grid->addLayout(bmRow, 3, 0, 1, 2);

    ParMV.assign(CmbModuleCount, nullptr);
    ModS.assign(CmbModuleCount, nullptr);
    auto* modules = new QGridLayout;
    modules->setSpacing(2);
    // Each module gets a letter, a name and an LED on one row. Module 2, for example, has the
    // letter C in GrpL[32], its name in ParMV[2] and its LED in ModS[2]. Letter and name open the
    // module window; the LED switches the module on or off.
    for (int m = 0; m < CmbModuleCount; ++m) {
        auto* letter = Button(box, Indexed("GrpL", 30 + m), QString(" %1").arg(QChar('A' + m)));
        letter->setFixedWidth(24);
        GrpL[static_cast<std::size_t>(30 + m)] = letter;
        auto* name = ValueLabel(box, Indexed("ParMV", m), 130);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setCursor(Qt::PointingHandCursor);
        ParMV[static_cast<std::size_t>(m)] = name;
        auto* led = Named(new PictureSwitch(red_, box), Indexed("ModS", m));
        led->setFixedSize(18, 18);
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
        ModS[static_cast<std::size_t>(m)] = led;
        connect(letter, &ClickLabel::clicked, this, [this, m] { openModule(m); });
        connect(name, &ClickLabel::clicked, this, [this, m] { openModule(m); });
        connect(led, &ClickLabel::clicked, this, [this, m] { moduleOnClicked(m); });
        modules->addWidget(letter, m, 0);
        modules->addWidget(name, m, 1);
        modules->addWidget(led, m, 2);
    }
    grid->addLayout(modules, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // The press look: the frame over the pressed image.
    for (ClickLabel* w : {GrpP[0], GrpP[7], GrpBM[0], GrpBM[1], GrpBM[2], GrpL[30], GrpL[31], GrpL[32], GrpL[33],
                          ParMV[0], ParMV[1], ParMV[2], ParMV[3]}) {
        // The widgets are listed by hand, since the vectors hold gaps. A new button gets the press
        // frame only if it is added to this list; the effect buttons connect theirs in typeRow.
        connect(w, &ClickLabel::pressed, this, [this, w](Qt::MouseButton) { framePress(w); });
        connect(w, &ClickLabel::released, this, [this](Qt::MouseButton) { FramX->hide(); });
    }
    return box;
}

// Lays out headings in row 0, the five insert effects in rows 1 to 5 and the two master effects in
// rows 6 and 7. Two local helpers make the parts that repeat, and the vectors they fill again have
// null gaps.
QWidget* TritonLE_Cmb::buildEffectRow() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    GrpF.assign(CmbFXSlotCount, nullptr);
    ParV.assign(82, nullptr);
    ParS.assign(78, nullptr);
    InsertS.assign(10, nullptr);
    InsertV.assign(10, nullptr);
    TPs.assign(82, nullptr);
    grid->addWidget(new QLabel("Send 1", box), 0, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel("Send 2", box), 0, 5, 1, 2, Qt::AlignCenter);

    // Makes the button, type name and LED of one effect slot. Slots 0..4 are captioned IFX1 to
    // IFX5, and slots 5 and 6 become MFX1 and MFX2. The name and LED numbers are passed in because
    // they follow no common formula across inserts and masters.
    auto typeRow = [&](int slot, int nameIndex, int ledIndex, const LedPair& leds, int row) {
        const QString caption = slot < 5 ? QString("IFX%1").arg(slot + 1) : QString("MFX%1").arg(slot - 4);
        GrpF[static_cast<std::size_t>(slot)] = Button(box, Indexed("GrpF", slot), caption);
        auto* name = ValueLabel(box, Indexed("ParV", nameIndex), 104);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setCursor(Qt::PointingHandCursor);
        ParV[static_cast<std::size_t>(nameIndex)] = name;
        auto* led = Named(new PictureSwitch(leds, box), Indexed("ParS", ledIndex));
        led->setFixedSize(18, 18);
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
        ParS[static_cast<std::size_t>(ledIndex)] = led;
        // The handlers copy slot, and must: they run long after this helper and its arguments are
        // gone.
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::clicked, this, [this, slot] { OpenFX(slot); });
        connect(name, &ClickLabel::clicked, this, [this, slot] { OpenFX(slot); });
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::pressed, this,
                [this, w = GrpF[static_cast<std::size_t>(slot)]](Qt::MouseButton) { framePress(w); });
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::released, this,
                [this](Qt::MouseButton) { FramX->hide(); });
        grid->addWidget(GrpF[static_cast<std::size_t>(slot)], row, 0);
        grid->addWidget(name, row, 1);
        grid->addWidget(led, row, 2);
    };
    auto sendSlider = [&](int i, int row, int col) {
        auto* s = Named(new ParamSlider(Qt::Horizontal, box), Indexed("InsertS", i));
        s->setRange(0, 127);
        s->setFixedWidth(50);
        // Even sliders are Send 1 and odd ones Send 2, two per insert slot. Slider 5 gives slot 5
        // / 2 = 2, which is IFX3, and kind 8.
        const int slot = i / 2, kind = i % 2 == 0 ? 7 : 8;
        s->SetSender(links_.App, [this, slot, kind](int v) {
            if (links_.Transmit) links_.Transmit->SendIFXRouting(slot, kind, v);
        });
        auto* v = ValueLabel(box, Indexed("InsertV", i), 28);
        BindCycleLabel(v, s);
        InsertS[static_cast<std::size_t>(i)] = s;
        InsertV[static_cast<std::size_t>(i)] = v;
        grid->addWidget(s, row, col);
        grid->addWidget(v, row, col + 1);
    };
    for (int s = 0; s < 5; ++s) {
        // The LED number is one above the name number. For s = 3 the name is ParV[35], the LED
        // ParS[36], the grid row 4 and the sliders 6 and 7.
        typeRow(s, 32 + s, 33 + s, magenta_, s + 1);
        connect(ParS[static_cast<std::size_t>(33 + s)], &ClickLabel::clicked, this, [this, s] { insertOnClicked(s); });
        sendSlider(2 * s, s + 1, 3);
        sendSlider(2 * s + 1, s + 1, 5);
    }
    for (int k = 0; k < 2; ++k) {
        const int slot = 5 + k;
        // Return 1 belongs to slot 5 with ParV[56] and ParS[57], Return 2 to slot 6 with ParV[76]
        // and ParS[77].
        typeRow(slot, k == 0 ? 56 : 76, k == 0 ? 57 : 77, green_, 6 + k);
        connect(ParS[static_cast<std::size_t>(k == 0 ? 57 : 77)], &ClickLabel::clicked, this,
                [this, slot] { masterOnClicked(slot); });
        auto* caption = new QLabel(QString("Return %1").arg(k + 1), box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, 6 + k, 3);
        auto* s = Named(new ParamSlider(Qt::Horizontal, box), Indexed("TPs", 80 + k));
        s->setRange(0, 127);
        s->setFixedWidth(50);
        // Return 1 sends common parameter 4 and Return 2 sends 5. Their sliders and number labels
        // share the indexes 80 and 81, which ShowTPs() relies on.
        const int parameter = 4 + k;
        s->SetSender(links_.App, [this, parameter](int v) {
            if (links_.Transmit) links_.Transmit->SendMFXCommonPar(parameter, v);
        });
        auto* v = ValueLabel(box, Indexed("ParV", 80 + k), 28);
        BindCycleLabel(v, s);
        TPs[static_cast<std::size_t>(80 + k)] = s;
        ParV[static_cast<std::size_t>(80 + k)] = v;
        grid->addWidget(s, 6 + k, 4, 1, 2);
        grid->addWidget(v, 6 + k, 6);
    }
    grid->setRowStretch(8, 1);
    return box;
}

// ---- what the model tells ----------------------------------------------------------------

void TritonLE_Cmb::CombiBlockStored(CombiBlock block, int) {
    // A loaded timbre: the strip shows its new values.
    if (block == CombiBlock::Channel) fillMixerStrip();
}

// Row 0 is the header and column 0 the timbre number, so neither is accepted here. The cell is
// written and widened first; then, if the column belongs to the selected mixer parameter, the same
// text goes to the strip. Mixer row 2, for example, follows column FirstValueColumn + 2.
void TritonLE_Cmb::ShowGridCell(int row, int column, const std::string& text) {
    if (row < 1 || row > TimbreCount || column < 1 || column >= TimbreGridColumns) return;
    if (QTableWidgetItem* item = PrGrid->item(row, column)) item->setText(Latin1(text));
    fitGridColumn(column, Latin1(text));
    const int m = MixerRow();
    if (m < 0 || column != m + FirstValueColumn) return;
    // The mixer strip follows its row: the value label always, the slider
    // only with data being applied.
    const int n = row - 1;
    SndP[static_cast<std::size_t>(n)]->setText(Latin1(text));
    if (links_.App && links_.App->IsUpdating && links_.Cmb) {
        int v = TimbreParValue(*links_.Cmb, m, n);
        // fillMixerStrip() makes the same change from 255 to -1. Both places must agree, or the
        // slider would stand differently after a refill than after a single update.
        if (m == 18 && v == 255) v = -1;  // the program's own portamento
        // The former state is put back, not simply cleared, so a call made while the strip is
        // already being filled does not lift that outer guard. While the flag is set, sendSlid()
        // sends nothing.
        const bool was = MixerFilling;
        MixerFilling = true;
        Slid[static_cast<std::size_t>(n)]->ShowValue(v);
        MixerFilling = was;
    }
}

void TritonLE_Cmb::ShowPartLab(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(PartLab.size())) return;
    PartLab[static_cast<std::size_t>(index)]->setText(Latin1(text));
}

// LorH is 0 for the lower and 1 for the upper note and doubles as an array index, so other values
// are turned away first. The note is stored as given, with no ordering of lower against upper.
void TritonLE_Cmb::SetZoneLines(int LorH, int timbre, int note) {
    if (timbre < 0 || timbre >= TimbreCount || (LorH != 0 && LorH != 1)) return;
    KeyZones[static_cast<std::size_t>(timbre)][static_cast<std::size_t>(LorH)] = note;
    (LorH ? TKUv : TKLv)[static_cast<std::size_t>(timbre)]->setText(QString::fromStdString(NoteOctaveText(note)));
    layoutZones(timbre);
}

void TritonLE_Cmb::SetVelLines(int BorT, int timbre, int velocity) {
    if (timbre < 0 || timbre >= TimbreCount || (BorT != 0 && BorT != 1)) return;
    auto& z = VelZones[static_cast<std::size_t>(timbre)];
    z[static_cast<std::size_t>(BorT)] = velocity;
    // Bottom and top arrive in separate calls, so a pair can cross for a moment. With a zone of
    // 40..90, a new bottom of 100 makes it 100..100 until the top follows. The label shows the
    // velocity passed in, not the adjusted one.
    if (z[1] < z[0]) z[1] = z[0];
    (BorT ? TVUv : TVLv)[static_cast<std::size_t>(timbre)]->setText(QString::number(velocity));
    layoutVelocity(timbre);
}

// Besides the range, the null gaps of ParV are tested: only 32..36, 56, 76, 80 and 81 hold a
// label. ShowParS() does the same for its LEDs.
void TritonLE_Cmb::ShowParV(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(ParV.size()) || !ParV[static_cast<std::size_t>(index)]) return;
    ParV[static_cast<std::size_t>(index)]->setText(Latin1(text));
}

void TritonLE_Cmb::ShowParS(int index, int on) {
    if (index < 0 || index >= static_cast<int>(ParS.size()) || !ParS[static_cast<std::size_t>(index)]) return;
    // A value other than 0 or 1 leaves the LED as it was.
    if (on == 0 || on == 1) ParS[static_cast<std::size_t>(index)]->Show(on);
}

// With moveSlider false only the number changes and the slider keeps its place. InsertS has no
// gaps, so the range test is enough.
void TritonLE_Cmb::ShowInsertS(int i, int value, bool moveSlider) {
    if (i < 0 || i >= static_cast<int>(InsertS.size())) return;
    InsertV[static_cast<std::size_t>(i)]->setText(QString::number(value));
    if (moveSlider) InsertS[static_cast<std::size_t>(i)]->ShowValue(value);
}

void TritonLE_Cmb::ShowTPs(int index, int value, bool moveSlider) {
    // This takes the place of both the range and the null test, as TPs holds sliders at these two
    // indexes only.
    if (index != 80 && index != 81) return;
    ParV[static_cast<std::size_t>(index)]->setText(QString::number(value));
    if (moveSlider) TPs[static_cast<std::size_t>(index)]->ShowValue(value);
}

void TritonLE_Cmb::ShowModS(int module, int on) {
    if (module < 0 || module >= CmbModuleCount || (on != 0 && on != 1)) return;
    ModS[static_cast<std::size_t>(module)]->Show(on);
}

void TritonLE_Cmb::ShowParMV(int module, const std::string& name) {
    if (module < 0 || module >= CmbModuleCount) return;
    ParMV[static_cast<std::size_t>(module)]->setText(Latin1(name));
}

void TritonLE_Cmb::ShowCategory(int category, const std::string& name) {
    if (links_.ShowCategory) links_.ShowCategory(category, name);
}

// ---- effect row and KARMA ------------------------------------------------------------------

void TritonLE_Cmb::insertOnClicked(int slot) {
    // Tested before the flip, so that without a transmitter the stored switch stays unchanged as
    // well.
    if (!links_.Cmb || !links_.Transmit) return;
    int& on = links_.Cmb->CmbFXOn[static_cast<std::size_t>(slot)];
    // Flips the stored switch through the reference, which works for 0 and 1 only. The LED is not
    // touched here; ShowParS() sets it.
    on = 1 - on;
    links_.Transmit->SendIFXRouting(slot, 1, on);
}

void TritonLE_Cmb::masterOnClicked(int slot) {
    if (!links_.Cmb || !links_.Transmit) return;
    int& on = links_.Cmb->CmbFXOn[static_cast<std::size_t>(slot)];
    on = 1 - on;
    // CmbFXOn covers inserts and masters in one array, and the slot goes out with the same
    // numbering, 5 or 6, not 0 or 1.
    links_.Transmit->SendMFXSlotPar(slot, 1, on);
}

// Flips entry 13 of the module's switches and sends it as parameter 2 of page 10 + module, so
// module 3 goes to page 13. Timbre edits use the same sender with page n + 1. Here any nonzero
// state counts as on and becomes 0.
void TritonLE_Cmb::moduleOnClicked(int module) {
    if (!links_.Karma) return;
    int& on = links_.Karma->CmbModuleSwitches[static_cast<std::size_t>(module)][13];
    on = on ? 0 : 1;
    sendCmb(10 + module, 2, on);
}

void TritonLE_Cmb::OpenFX(int slot) {
    if (slot >= 0 && slot < CmbFXSlotCount && links_.OpenFXWindow) links_.OpenFXWindow(slot);
}

void TritonLE_Cmb::open(const QString& name) {
    if (links_.Windows) links_.Windows->ShowRestored(name);
}

// All four modules share one window, so the module is made current first; the other way round, the
// window could come up on the former module.
void TritonLE_Cmb::openModule(int module) {
    if (links_.Karma) links_.Karma->CurCmbModule = module;
    open("Krm_Mod");
}

void TritonLE_Cmb::framePress(QWidget* w) {
    // The pressed widget sits inside a nested box, while FramX is a child of the page, so its
    // corner has to be converted to page coordinates. Raising keeps the frame above siblings such
    // as the part labels, which raise themselves too.
    FramX->setGeometry(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
    FramX->show();
    FramX->raise();
}

}  // namespace velmoray
