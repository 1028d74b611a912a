/*
 * Builds the module window from two tables, one of sliders and one of switches, that tie control
 * numbers to module parameters. User edits are sent by parameter number; stored changes come back
 * through ShowPar, which looks up the controls of that parameter and fills them from the module
 * block. UpDateMe replays nearly all parameters through ShowPar, then settles the switch states
 * and disables the controls that are only displayed. Programmatic filling runs inside an
 * UpdatingScope, which the GE list handler checks so that a refill is not sent back as an edit.
 */
#include "karma/ui/krm_mod.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/value_names.h"
#include "karma/ge_defs.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"
#include "karma/ui/krm_ge.h"
#include "shell/popup_menus.h"

namespace velmoray {

namespace {

// The highest slider number is 462 + 2 * 3 + 1 = 469, so 470 slots hold them all. Numbers without
// a table entry stay null in TPs and TPv.
constexpr int ControlCount = 470;
// Has to match the number of entries in Switches(), because UpDateMe uses it as the bound for
// reading ComS.
constexpr int SwitchCount = 27;
// These are control numbers, not parameters: slider 0 sends parameter 116 and slider 1 sends 112.
constexpr int FreezeLoop = 0;
constexpr int SeedText = 1;
constexpr int FirstController = 462;  // 462 + 2k controller k, 463 + 2k its value

// Chooses the wording in valueText. Signed and Controller also change how showSlider decodes the
// byte, and Seed keeps it from writing a label.
enum class Text { Number, Channel, Signed, Note, RootPos, AutoDyn, Chord, Resolution, Duration, TrigBy, Percent,
                  TrigMode, SusRel, Controller, Loop, Seed };

// The number n indexes TPs, TPv and ComL and is unrelated to the parameter: slider 374 sends
// parameter 3.
struct SliderDef {
    int n;
    int parameter;
    int minimum, maximum;
    const char* caption;
    Text text;
};

// Every slider of the window: its control number, parameter, range, caption and text.
const std::vector<SliderDef>& Sliders() {
    // Built on the first call and not changed afterwards, so the pointers that SliderOf hands out
    // stay valid.
    static const std::vector<SliderDef> defs = [] {
        std::vector<SliderDef> d = {
            {374, 3, 0, 16, "Input Channel", Text::Channel},
            {375, 4, 0, 16, "Output Channel", Text::Channel},
            {376, 19, -36, 36, "Transpose", Text::Signed},
            {377, 5, 0, 127, "Key Zone Top", Text::Note},
            {378, 6, 0, 127, "Key Zone Btm", Text::Note},
            {395, 55, -36, 36, "Transp IN Zone", Text::Signed},
            {396, 56, -36, 36, "Trans OUT Zone", Text::Signed},
            {7, 20, 0, 4, "Force Range", Text::RootPos},
            {8, 45, 0, 3, "Clock Adv. Mode", Text::AutoDyn},
            {9, 47, 0, 4, "Chord Mode", Text::Chord},
            {10, 46, 0, 11, "Clock Adv. Size", Text::Resolution},
            {381, 48, 1, 127, "Clock Adv. Velocity", Text::Number},
            {382, 21, 0, 1388, "Delay Start Fixed", Text::Number},
            {384, 22, 0, 19, "Delay Start", Text::Duration},
            {385, 49, 0, 4, "Trigger By Module", Text::TrigBy},
            {386, 50, 0, 100, "Module %", Text::Percent},
            {14, 37, 0, 3, "Note", Text::TrigMode},
            {16, 38, 0, 3, "ENV 1", Text::TrigMode},
            {18, 39, 0, 3, "ENV 2", Text::TrigMode},
            {20, 40, 0, 3, "ENV 3", Text::TrigMode},
            {17, 42, 0, 4, "Latch", Text::SusRel},
            {19, 43, 0, 4, "Latch", Text::SusRel},
            {21, 44, 0, 4, "Latch", Text::SusRel},
            {FreezeLoop, 116, 0, 32, "Freeze Loop Length", Text::Loop},
        };
        // For k = 2 this adds slider 466 for parameter 31 and slider 467 for parameter 35. The
        // controller's minimum of -1 is the OFF position that showSlider uses.
        for (int k = 0; k < 4; ++k) {
            d.push_back({FirstController + 2 * k, 29 + k, -1, 95, "Transmit CC No.", Text::Controller});
            d.push_back({FirstController + 1 + 2 * k, 33 + k, 0, 127, "CC Value", Text::Number});
        }
        // Sliders 1 to 4 carry parameters 112 to 115, one for each seed byte.
        for (int n = 1; n <= 4; ++n) d.push_back({n, 111 + n, 0, 255, "Start Seed", Text::Seed});
        return d;
    }();
    return defs;
}

// Gives null for a number that is not in the table. The layout code in build uses the result
// unchecked, so it may only ask for listed numbers.
const SliderDef* SliderOf(int n) {
    for (const SliderDef& d : Sliders())
        if (d.n == n) return &d;
    return nullptr;
}

enum class Pics { Green, Red, Yellow };

struct SwitchDef {
    int n;
    int parameter;
    const char* caption;
    Pics pics;
};

// The entries must stay in order of n without gaps: build appends to ComS in this order, and both
// ledRow and switchClicked use n as the position in this table.
const std::vector<SwitchDef>& Switches() {
    static const std::vector<SwitchDef> defs = {
        {0, 28, "Root Position", Pics::Green},   {1, 51, "A", Pics::Green},
        {2, 52, "B", Pics::Green},               {3, 53, "C", Pics::Green},
        {4, 54, "D", Pics::Green},               {5, 118, "TX", Pics::Green},
        {6, 13, "Bend", Pics::Green},            {7, 14, "CC-A", Pics::Green},
        {8, 15, "CC-B", Pics::Green},            {9, 25, "Quantize Trigger", Pics::Green},
        {10, 27, "TimbZone Bypass", Pics::Green}, {11, 26, "THRU", Pics::Green},
        {12, 23, "Thru Zone    IN", Pics::Green}, {13, 2, "RUN", Pics::Red},
        {14, 7, "Bend", Pics::Green},            {15, 8, "After Touch", Pics::Green},
        {16, 9, "Damper", Pics::Green},          {17, 10, "Joystick+Y", Pics::Green},
        {18, 11, "Joystick-Y", Pics::Green},     {19, 12, "Other CC", Pics::Green},
        {20, 24, "OUT", Pics::Green},            {21, 16, "TX", Pics::Green},
        {22, 41, "Latch", Pics::Green},          {23, 17, "TX", Pics::Green},
        {24, 18, "TX", Pics::Green},             {25, 1, "Solo", Pics::Yellow},
        {26, 117, "Retrigger Each Time", Pics::Green},
    };
    return defs;
}

// Name n labels slider SPs[n], which sends parameter 105 + n.
const char* const SeedModeNames[7] = {"Rhythm", "Duration", "Index", "Cluster", "Velocity", "CC-A/B", "Drum"};

// Signed bytes of the module window: below 37 as they stand, else byte - 256.
int signedByte(int b) { return b < 37 ? b : b - 256; }

// Takes the value as the slider holds it. Number, Signed and Seed have no case of their own and
// come out as plain decimals.
QString valueText(Text kind, int v) {
    switch (kind) {
        // Channels are stored from 0 and shown from 1, so 0 reads "1" and 15 reads "16"; 16 is the
        // extra GLB choice.
        case Text::Channel: return v == 16 ? QString("GLB") : QString::number(v + 1);
        case Text::Note: return Latin1(NoteOctaveText(v));
        case Text::RootPos: return Latin1(RootPosText(v));
        case Text::AutoDyn: return Latin1(AutoDynText(v));
        case Text::Chord: return Latin1(ChordText(v));
        case Text::Resolution: return Latin1(ResolutionText(v));
        case Text::Duration: return Latin1(DurationText(v));
        // The values 1 to 4 become A to D, and anything above 4 gives an empty text.
        case Text::TrigBy: return v == 0 ? QString("OFF") : v <= 4 ? QString(QChar('A' + v - 1)) : QString();
        case Text::Percent: return QString::number(v) + "%";
        case Text::TrigMode: return Latin1(TrigModeText(v));
        case Text::SusRel: return Latin1(SusRelText(v));
        // The name list is shifted by one against the value, so -1 would pick entry 0.
        case Text::Controller: return Latin1(KnobAssignNames()[v + 1]);
        // Zero means no loop. Other values are shown one higher, so a stored 1 reads "2".
        case Text::Loop: return v == 0 ? QString("OFF") : QString::number(v + 1);
        default: return QString::number(v);
    }
}

}  // namespace

// The number is padded to four digits, so GE 7 starts with "0007" and three spaces. The name is
// appended rather than passed to arg, so a percent sign in it is left alone.
QString Krm_Mod::GEEntry(int ge, const std::string& name) {
    return QString("%1   ").arg(ge, 4, 10, QChar('0')) + Latin1(name);
}

// The order matters: build writes into the three vectors by index, so they need their full size
// first, and fillGEList needs the list that build creates. Attach follows once the window is
// complete.
Krm_Mod::Krm_Mod(KarmaEditorWindows& karma, QWidget* parent) : QWidget(parent), karma_(karma) {
    setObjectName("Krm_Mod");
    setWindowTitle("Karma Module Parameters");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    TPs.assign(ControlCount, nullptr);
    TPv.assign(ControlCount, nullptr);
    ComL.assign(ControlCount, nullptr);
    build();
    fillGEList();
    karma_.Attach(this);
}

// Makes the sliders, value labels and switches from the tables first, then places them by control
// number in three columns. A new table entry also needs a place in the layout part below.
void Krm_Mod::build() {
    const AppState* app = karma_.Links.App;
    // A number of 0 or more names the caption and stores it in ComL, where it can later be hidden
    // or disabled by control number. Captions without a number are reachable only through the
    // returned pointer.
    auto caption = [&](QWidget* parent, const QString& text, int n = -1) {
        QLabel* l = KarmaCaption(parent, text, n >= 0 ? QString("ComL_%1").arg(n) : QString());
        if (n >= 0) ComL[static_cast<std::size_t>(n)] = l;
        return l;
    };
    for (const SliderDef& d : Sliders()) {
        ParamSlider* s = KarmaSlider(this, QString("TPs_%1").arg(d.n), d.minimum, d.maximum);
        ClickLabel* v = KarmaValueLabel(this, QString("TPv_%1").arg(d.n), d.text == Text::Controller ? 14 : 7);
        TPs[static_cast<std::size_t>(d.n)] = s;
        TPv[static_cast<std::size_t>(d.n)] = v;
        const int parameter = d.parameter;
        s->SetSender(app, [this, parameter](int value) { karma_.Send(KarmaBlockKind::Module, parameter, value); });
        const bool controller = d.text == Text::Controller;
        const int n = d.n;
        if (controller) {
            // Controller names are picked from a menu, so this label does not step its slider as
            // the others do.
            connect(v, &ClickLabel::clicked, this, [this, n] { controllerMenu(n); });
        } else if (n != FreezeLoop && (d.text != Text::Seed || n == SeedText)) {
            BindCycleLabel(v, s);  // "Start Seed" steps TPs(1), as every other value label steps its slider
        } else if (d.text == Text::Seed) {
            v->hide();  // the seed bytes share one label, TPv(1)
        } else if (n == FreezeLoop) {
            // TPv(0) does nothing.
        }
    }
    TPs[SeedText]->setMinimumWidth(60);
    for (int n = 2; n <= 4; ++n) TPs[static_cast<std::size_t>(n)]->setMinimumWidth(60);
    TPv[SeedText]->setMinimumWidth(110);
    // The seven seed mode sliders hold 0 to 3, while ShowPar labels them 1 to 4.
    for (int n = 0; n < 7; ++n) {
        ParamSlider* s = KarmaSlider(this, QString("SPs_%1").arg(n), 0, 3);
        ClickLabel* v = KarmaValueLabel(this, QString("SPv_%1").arg(n), 2);
        s->setMinimumWidth(50);
        const int parameter = 105 + n;
        s->SetSender(app, [this, parameter](int value) { karma_.Send(KarmaBlockKind::Module, parameter, value); });
        BindCycleLabel(v, s);
        SPs.push_back(s);
        SPv.push_back(v);
    }
    for (const SwitchDef& d : Switches()) {
        const LedPair pics = d.pics == Pics::Red ? RedLedPics() : d.pics == Pics::Yellow ? YellowLedPics() : GreenLedPics();
        PictureSwitch* s = KarmaLed(this, QString("ComS_%1").arg(d.n), pics);
        const int n = d.n;
        connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        ComS.push_back(s);
    }

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(10);
    // Adds a title and a framed grid to the column and returns the grid for the caller to fill.
    // Widgets created as children of the window move to the frame once they are added to its grid.
    auto group = [&](QVBoxLayout* column, const QString& title) {
        column->addWidget(KarmaCaption(this, title));
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(6, 4, 6, 6);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        column->addWidget(frame);
        return grid;
    };
    // Fills three neighbouring cells with caption, slider and value, so a second slider in the
    // same row starts at column 3.
    auto sliderRow = [&](QGridLayout* grid, int row, int n, int column = 0) {
        const SliderDef* d = SliderOf(n);
        grid->addWidget(caption(this, d->caption, n), row, column);
        grid->addWidget(TPs[static_cast<std::size_t>(n)], row, column + 1);
        grid->addWidget(TPv[static_cast<std::size_t>(n)], row, column + 2);
    };
    // Uses two cells and returns the caption, so that the caller can keep it for disabling.
    auto ledRow = [&](QGridLayout* grid, int row, int column, int n) {
        const SwitchDef& d = Switches()[static_cast<std::size_t>(n)];
        QLabel* c = caption(this, d.caption);
        grid->addWidget(c, row, column);
        grid->addWidget(ComS[static_cast<std::size_t>(n)], row, column + 1, Qt::AlignLeft);
        return c;
    };

    // Left: module panels, run and solo, the GE list.
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(KarmaCaption(this, "MODULE"));
    BankX = MakeModulePanels(this, karma_);
    for (auto* p : BankX) top->addWidget(p);
    top->addSpacing(12);
    QLabel* runCaption = KarmaCaption(this, "RUN");
    top->addWidget(runCaption);
    top->addWidget(ComS[13]);
    QLabel* soloCaption = KarmaCaption(this, "Solo");
    top->addWidget(soloCaption);
    top->addWidget(ComS[25]);
    top->addStretch();
    left->addLayout(top);
    PATNAME = new QLabel(this);
    PATNAME->setObjectName("PATNAME");
    PATNAME->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PATNAME->setMinimumWidth(300);
    left->addWidget(PATNAME);
    GEList = new QListWidget(this);
    GEList->setObjectName("GEList");
    // Equal item heights spare the list from measuring every one of its many entries.
    GEList->setUniformItemSizes(true);
    GEList->setMinimumHeight(420);
    left->addWidget(GEList, 1);
    connect(GEList, &QListWidget::currentRowChanged, this, [this](int row) {
        // The signal also comes when ShowPar moves the current row, and with -1 when nothing is
        // current; neither may be sent as an edit.
        if (karma_.Links.App->IsUpdating || row < 0) return;
        // The row can be sent as the GE number because fillGEList adds the entries from 0 upwards
        // without gaps.
        karma_.Send(KarmaBlockKind::Module, KarmaModuleGEPar, row);
        if (QListWidgetItem* item = GEList->item(row)) PATNAME->setText(item->text());
    });
    outer->addLayout(left, 3);

    // Middle: module parameters.
    auto* middle = new QVBoxLayout;
    QGridLayout* module = group(middle, " Module Parameters");
    int row = 0;
    for (int n : {374, 375, 376, 377, 378, 395, 396, 7, 8, 9, 10, 381, 382, 384}) sliderRow(module, row++, n);
    // Two switches share a row here: the row counter moves on only with the second of each pair.
    ledRow(module, row, 0, 12);
    ledRow(module, row++, 2, 20);
    ledRow(module, row, 0, 11);
    ledRow(module, row++, 2, 9);
    QLabel* bypassCaption = ledRow(module, row, 0, 10);
    ledRow(module, row++, 2, 0);
    QGridLayout* cutoff = group(middle, " Cutoff Module");
    sliderRow(cutoff, 0, 385);
    QLabel* cutoffCaption = caption(this, "A     B     C     D");
    cutoff->addWidget(cutoffCaption, 1, 0);
    auto* cutoffLeds = new QHBoxLayout;
    for (int n = 1; n <= 4; ++n) cutoffLeds->addWidget(ComS[static_cast<std::size_t>(n)]);
    cutoff->addLayout(cutoffLeds, 1, 1);
    sliderRow(cutoff, 2, 386);
    middle->addStretch();
    outer->addLayout(middle, 3);

    // Right: triggers, receive and transmit, controllers, seeds; its groups close
    // together, so that the window keeps to the room above the main window's
    // status line on a laptop screen.
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    QGridLayout* triggers = group(right, " Triggers");
    sliderRow(triggers, 0, 14);
    ledRow(triggers, 0, 3, 22);
    ledRow(triggers, 0, 5, 5);
    // Row e pairs slider 16 + 2e with latch slider 17 + 2e. The TX switches are 21, 23 and 24,
    // since 22 is the latch switch in the Note row; hence the special case for e = 0.
    for (int e = 0; e < 3; ++e) {
        sliderRow(triggers, 1 + e, 16 + 2 * e);
        sliderRow(triggers, 1 + e, 17 + 2 * e, 3);
        ledRow(triggers, 1 + e, 6, e == 0 ? 21 : 22 + e);
    }
    QGridLayout* rx = group(right, " Receive");
    // Three switches per row, two cells each: switch 17 lands in row 1, column 0.
    for (int n = 14; n <= 19; ++n) ledRow(rx, (n - 14) / 3, 2 * ((n - 14) % 3), n);
    QGridLayout* tx = group(right, " Transmit");
    for (int n = 6; n <= 8; ++n) ledRow(tx, 0, 2 * (n - 6), n);
    QGridLayout* cc = group(right, " Parameters CC");
    cc->addWidget(KarmaCaption(this, "Transmit CC No."), 0, 1, 1, 2);
    cc->addWidget(KarmaCaption(this, "CC Value"), 0, 3, 1, 2);
    for (int k = 0; k < 4; ++k) {
        cc->addWidget(KarmaCaption(this, QString("%1.").arg(k + 1)), 1 + k, 0);
        for (int j = 0; j < 2; ++j) {
            const int n = FirstController + 2 * k + j;
            cc->addWidget(TPs[static_cast<std::size_t>(n)], 1 + k, 1 + 2 * j);
            cc->addWidget(TPv[static_cast<std::size_t>(n)], 1 + k, 2 + 2 * j);
        }
    }
    QGridLayout* seeds = group(right, " Seeds");
    sliderRow(seeds, 0, FreezeLoop);
    // This switch caption is stored in ComL under 26 so that showFreezeLoop can hide it together
    // with switch 26. No slider uses that number.
    QLabel* retrigger = caption(this, "Retrigger Each Time", 26);
    seeds->addWidget(retrigger, 1, 0);
    seeds->addWidget(ComS[26], 1, 1, Qt::AlignLeft);
    seeds->addWidget(caption(this, "Start Seed", SeedText), 2, 0);
    auto* seedRow = new QHBoxLayout;
    // The sliders stand in the order 1, 3, 2, 4, so their places on screen do not follow the
    // parameters 112 to 115.
    for (int n : {1, 3, 2, 4}) seedRow->addWidget(TPs[static_cast<std::size_t>(n)]);
    seeds->addLayout(seedRow, 2, 1);
    seeds->addWidget(TPv[SeedText], 2, 2);
    auto* modes = new QGridLayout;
    for (int n = 0; n < 7; ++n) {
        QLabel* c = KarmaCaption(this, SeedModeNames[n], QString("SPL_%1").arg(n));
        disabledCaptions_.push_back(c);
        // Four modes per block of three columns: n = 5 goes to row 1, column 3.
        const int row = n % 4, col = (n / 4) * 3;
        modes->addWidget(c, row, col);
        modes->addWidget(SPs[static_cast<std::size_t>(n)], row, col + 1);
        modes->addWidget(SPv[static_cast<std::size_t>(n)], row, col + 2);
    }
    seeds->addLayout(modes, 3, 0, 1, 3);
    right->addStretch();
    outer->addLayout(right, 4);

    // These captions join the seed mode names in the list that UpDateMe disables.
    disabledCaptions_.insert(disabledCaptions_.end(), {runCaption, soloCaption, bypassCaption, cutoffCaption});
}

// The row of an entry equals its GE number. Both the selection handler and ShowPar rely on that,
// so entries must not be sorted, skipped or filtered.
void Krm_Mod::fillGEList() {
    const std::vector<std::string>& names = karma_.Links.App->WorkingSet.GENames;
    GEList->setUpdatesEnabled(false);
    QStringList entries;
    entries.reserve(LastGENumber + 1);
    for (int ge = 0; ge <= LastGENumber; ++ge) entries.push_back(GEEntry(ge, EntryText(names, ge)));
    GEList->addItems(entries);
    GEList->setUpdatesEnabled(true);
}

// Moves slider n to the stored value of its parameter and writes its label. The field is used
// without a null check, so each parameter in the slider table must have one in KarmaModuleField.
void Krm_Mod::showSlider(int n) {
    const SliderDef* d = SliderOf(n);
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (!d || !block || block->size() < KarmaModuleSize) return;
    const KarmaField* field = KarmaModuleField(d->parameter);
    int value = KarmaShownValue(*block, *field);
    QString text;
    if (d->text == Text::Signed) {
        // Reads the raw byte instead of the general shown value: 250 becomes -6, while 36 stays
        // 36.
        value = signedByte(block->at(field->pos));
        text = QString::number(value);
    } else if (d->text == Text::Controller) {
        const int b = block->at(field->pos);
        // Bytes from 101 up count as no controller and put the slider at its minimum, -1.
        value = b >= 101 ? -1 : b;
        text = value < 0 ? QString("OFF") : valueText(Text::Controller, value);
    } else {
        text = valueText(d->text, value);
    }
    TPs[static_cast<std::size_t>(n)]->ShowValue(value);
    // The seed sliders share one label, which showSeed writes from the whole block, so their own
    // text is dropped.
    if (d->text != Text::Seed) TPv[static_cast<std::size_t>(n)]->setText(text);
}

void Krm_Mod::showSeed() {
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (block && block->size() >= KarmaModuleSize) TPv[SeedText]->setText(Latin1(KarmaStartSeedText(*block)));
}

// Mode 0 hides the chord mode, size and velocity controls with their captions; any other mode
// brings them back. ShowPar calls this when parameter 45 changes.
void Krm_Mod::showClockAdvance(int mode) {
    for (int n : {9, 10, 381}) {
        const auto i = static_cast<std::size_t>(n);
        TPs[i]->setVisible(mode != 0);
        TPv[i]->setVisible(mode != 0);
        ComL[i]->setVisible(mode != 0);
    }
}

// The retrigger switch and its caption are visible only while the loop length is not 0.
void Krm_Mod::showFreezeLoop(int length) {
    ComS[26]->setVisible(length != 0);
    ComL[26]->setVisible(length != 0);
}

// The value is read from the stored block, not passed in; low matters only for the solo parameter.
// The size check at the start covers the field reads that follow.
void Krm_Mod::ShowPar(int p, int low) {
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (!block || block->size() < KarmaModuleSize) return;
    UpdatingScope applying(*karma_.Links.App);
    if (p == KarmaModuleGEPar) {
        const int ge = KarmaModuleGE(*block);
        GEList->setCurrentRow(ge);  // -1 (no GE) selects nothing
        if (ge == NoGE) GEList->clearSelection();
        QListWidgetItem* item = ge == NoGE ? nullptr : GEList->item(ge);
        PATNAME->setText(item ? item->text() : QString());
        // The GE has no slider or switch, so the table searches below are skipped.
        return;
    }
    for (const SliderDef& d : Sliders())
        if (d.parameter == p) showSlider(d.n);
    if (p >= 105 && p <= 111) {
        const int v = KarmaShownValue(*block, *KarmaModuleField(p));
        SPs[static_cast<std::size_t>(p - 105)]->ShowValue(v);
        SPv[static_cast<std::size_t>(p - 105)]->setText(QString::number(v + 1));
    }
    // A change of one seed byte changes the shared text, so it is rebuilt from the block for each
    // of the four parameters.
    if (p >= 112 && p <= 115) showSeed();
    if (p == 45) showClockAdvance(KarmaShownValue(*block, *KarmaModuleField(45)));
    if (p == 116) showFreezeLoop(KarmaShownValue(*block, *KarmaModuleField(116)));
    for (const SwitchDef& d : Switches()) {
        if (d.parameter != p) continue;
        // Solo has no stored bit to read, so its state comes from low; the other switches are on
        // when their shown value is not 0.
        const int on = p == KarmaModuleSoloPar ? (low != 0 ? 1 : 0)
                                               : (KarmaShownValue(*block, *KarmaModuleField(p)) != 0 ? 1 : 0);
        ComS[static_cast<std::size_t>(d.n)]->Show(on);
        // The kept state follows the lamp, because switchClicked toggles that state and not the
        // picture.
        if (int* state = karma_.ModuleSwitchState(d.n)) *state = on;
    }
}

// Without a usable block only the title and the marked panel change; the controls keep their
// earlier contents.
void Krm_Mod::UpDateMe() {
    KarmaOwner owner;
    if (!karma_.ShownOwner(owner)) return;
    const int m = karma_.ShownModule();
    setWindowTitle(QString("Karma Module ") + QChar('A' + m) + " Parameters");
    MarkModulePanels(BankX, m);
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (!block || block->size() < KarmaModuleSize) return;
    if (owner == KarmaOwner::Program && karma_.Links.Prg)
        karma_.Links.Prg->RememberShownBlock(static_cast<int>(PrgKarmaModulePos), *block);
    {
        UpdatingScope applying(*karma_.Links.App);
        // A full refresh takes the same path as a single change, so the dependent parts, such as
        // the seed text and the hidden controls, come out right as well.
        for (int p = 0; p <= KarmaLastModulePar; ++p) {
            if ((p >= 57 && p <= 104) || p == KarmaModuleSoloPar) continue;  // GE rows; the solo is not stored
            ShowPar(p);
        }
    }
    // The switch states: from the bits, the solo and the unused entries 0.
    for (int n = 0; n < KarmaModuleSwitchCount; ++n) {
        int* state = karma_.ModuleSwitchState(n);
        if (!state) break;
        *state = n < SwitchCount && n != 25 ? ComS[static_cast<std::size_t>(n)]->Shown() : 0;
    }
    // Shown but not edited here, in both modes.
    for (int n : {374, 375, 385, 386}) {
        const auto i = static_cast<std::size_t>(n);
        TPs[i]->setEnabled(false);
        TPv[i]->setEnabled(false);
        ComL[i]->setEnabled(false);
    }
    // Switches 1 to 4 are the cutoff module lamps and 10 is the zone bypass. Once disabled they
    // get no mouse clicks, so switchClicked is not reached for them.
    for (int n : {1, 2, 3, 4, 10}) ComS[static_cast<std::size_t>(n)]->setEnabled(false);
    for (auto* s : SPs) s->setEnabled(false);
    for (auto* v : SPv) v->setEnabled(false);
    for (auto* c : disabledCaptions_) c->setEnabled(false);
    for (int n = 1; n < KarmaModuleCount; ++n)
        BankX[static_cast<std::size_t>(n)]->setVisible(owner == KarmaOwner::Combination);
}

// Flips the kept state at once and sends it, but leaves the lamp to ShowPar. Two quick clicks from
// 0 thus send 1 and then 0, even if the lamp has not changed yet.
void Krm_Mod::switchClicked(int n) {
    int* state = karma_.ModuleSwitchState(n);
    if (!state) return;  // not an edit mode
    *state = 1 - *state;
    karma_.Send(KarmaBlockKind::Module, Switches()[static_cast<std::size_t>(n)].parameter, *state);
}

// Opens the shared controller menu below the label and sends nothing itself. Both tags have to be
// set before the menu appears, since they say which owner and which parameter the choice is for.
void Krm_Mod::controllerMenu(int n) {
    KarmaOwner owner;
    if (!karma_.ShownOwner(owner) || !karma_.Links.Menus) return;
    MENUS* menus = karma_.Links.Menus();
    if (!menus || !menus->KNAssign) return;
    menus->Tag = owner == KarmaOwner::Program ? "KP" : "KC";
    // Controller sliders are two numbers apart, so label 466 gives 29 + 4 / 2 = 31, the same
    // parameter its slider sends.
    menus->KNAssignTag = QString::number(29 + (n - FirstController) / 2);
    PopupBelow(menus->KNAssign, TPv[static_cast<std::size_t>(n)]);
}

// Activation refills the window, which picks up a module or owner chosen while it was in the
// background.
bool Krm_Mod::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) UpDateMe();
    return QWidget::event(e);
}

void Krm_Mod::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpDateMe();
}

}  // namespace velmoray
