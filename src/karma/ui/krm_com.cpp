/*
 * Shows and edits the common block: real-time parameter rows, Dynamic MIDI rows, chord triggers
 * and the time signature. The constructor builds the controls into arrays indexed by row and slot;
 * TPsParameter, KPsParameter and ComSParameter turn such an index into a parameter number, and
 * ShowPar goes the other way. Edits leave through KarmaEditorWindows by slider, LED click or the
 * shared dial, except chord velocities, which go out as a dump of the whole record. UpDateMe
 * refills the window from the stored block when it is shown or activated. Filling runs inside an
 * UpdatingScope, so that it is not taken for an edit.
 */
#include "karma/ui/krm_com.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"
#include "karma/ui/kdial.h"

namespace velmoray {

namespace {

// The time signature's index in TPs and TPv, outside the row pattern. The constructor sizes both
// arrays to 371 entries for it, and entries without a control stay null.
constexpr int TimeSigSlider = 370;
// Velocity controls start here in CPs and CPv, behind the note labels at 8 * trigger + slot:
// trigger 1 has its notes from 8 on and its velocity at 33.
constexpr int FirstVelocity = 32;

// The window's controls by row. A Dynamic MIDI row i shows its fields on
// TPs/TPv(7i + slot) and its module and latch flags on ComS(5i + k); a
// real-time row r shows its fields on KPs/KPv(6r + slot) and its module flags
// on ComS(20 + 4r + k).
constexpr int DMidiRowControls = 7;
constexpr int DMidiRowSwitches = 5;
constexpr int RtpRowControls = 6;
constexpr int RtpRowSwitches = 4;
constexpr int FirstRtpSwitch = DMidiRowSwitches * KarmaDMidiRows;
// Slot order is the order of the control indexes, not of the columns on screen. The slot numbers
// in buildDynamicMidi depend on it, so both must change together. Module and latch flags have no
// slot here, as they sit on ComS.
constexpr int DMidiSlotField[DMidiRowControls] = {DMidiField::Input,     DMidiField::Polarity, DMidiField::Source,
                                                  DMidiField::Destination, DMidiField::SrcAction, DMidiField::Top,
                                                  DMidiField::Bottom};
constexpr int RtpSlotField[RtpRowControls] = {RtpField::Group,   RtpField::Parameter, RtpField::Assign,
                                              RtpField::Minimum, RtpField::Maximum,   RtpField::Value};

// The slot of a row that shows `field`.
template <std::size_t N>
int SlotOf(const int (&fields)[N], int field) {
    // A result of -1 means that the row has no slot for the field. ShowPar adds the result to an
    // index without testing it, so it filters out the module and latch flags first.
    for (std::size_t slot = 0; slot < N; ++slot)
        if (fields[slot] == field) return static_cast<int>(slot);
    return -1;
}

// A common parameter's value as the block holds it.
int CommonValue(const Bytes& block, int parameter) {
    const KarmaField* field = KarmaCommonField(parameter);
    return field ? KarmaShownValue(block, *field) : 0;
}

// The tick count includes both ends, hence the division by one less: 0..100 with 5 ticks gives an
// interval of 25. The floor of 1 covers short spans such as 0..1 with 3 ticks, where the division
// gives 0. Narrowing a range can move the slider's value, so ShowPar calls this inside its
// UpdatingScope.
void applyRange(QSlider* slider, const SliderRange& range) {
    slider->setMinimum(range.minimum);
    slider->setMaximum(range.maximum);
    slider->setTickPosition(range.ticks > 1 ? QSlider::TicksBelow : QSlider::NoTicks);
    if (range.ticks > 1) slider->setTickInterval(std::max(1, (range.maximum - range.minimum) / (range.ticks - 1)));
}

}  // namespace

// Division gives the row and the remainder the slot: 16 is row 2, slot 2, which is that row's
// source. The time signature is matched first because its index does not fit this scheme. An index
// outside the rows gives -1.
int Krm_Com::TPsParameter(int n) {
    if (n == TimeSigSlider) return KarmaTimeSigPar;
    if (n < 0 || n >= DMidiRowControls * KarmaDMidiRows) return -1;
    return KarmaDMidiPar(n / DMidiRowControls, DMidiSlotField[n % DMidiRowControls]);
}

int Krm_Com::KPsParameter(int n) {
    if (n < 0 || n >= RtpRowControls * KarmaRtpRows) return -1;
    return KarmaRtpPar(n / RtpRowControls, RtpSlotField[n % RtpRowControls]);
}

// Relies on the flags having consecutive field numbers from ModuleA on, five in a Dynamic MIDI row
// with the latch last, four in a real-time row. Index 7 is therefore the third module flag of
// Dynamic MIDI row 1, and FirstRtpSwitch + 6 is the same flag of real-time row 1.
int Krm_Com::ComSParameter(int n) {
    if (n < 0 || n >= KarmaCommonSwitchCount) return -1;
    if (n < FirstRtpSwitch) return KarmaDMidiPar(n / DMidiRowSwitches, DMidiField::ModuleA + n % DMidiRowSwitches);
    const int k = n - FirstRtpSwitch;
    return KarmaRtpPar(k / RtpRowSwitches, RtpField::ModuleA + k % RtpRowSwitches);
}

Krm_Com::Krm_Com(KarmaEditorWindows& karma, QWidget* parent)
    : QWidget(parent), karma_(karma), green_(GreenLedPics()) {
    setObjectName("Krm_Com");
    setWindowTitle("Karma Common");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    // The arrays get their full size first because the build methods store by index instead of
    // appending. Dial fields get no slider, so their entries in TPs and KPs stay null and must be
    // tested or avoided.
    TPs.assign(TimeSigSlider + 1, nullptr);
    TPv.assign(TimeSigSlider + 1, nullptr);
    KPs.assign(RtpRowControls * KarmaRtpRows, nullptr);
    KPv.assign(RtpRowControls * KarmaRtpRows, nullptr);
    ComS.assign(KarmaCommonSwitchCount, nullptr);
    CPs.assign(FirstVelocity + KarmaChordTriggers, nullptr);
    CPv.assign(FirstVelocity + KarmaChordTriggers, nullptr);
    build();
    // Attaching comes last: from then on the family can pass changes to this window, and ShowPar
    // needs the controls to exist.
    karma_.Attach(this);
}

QLabel* Krm_Com::caption(QWidget* parent, const QString& text) {
    QLabel* l = KarmaCaption(parent, text, QString("ComL_%1").arg(ComL.size()));
    ComL.push_back(l);
    return l;
}

void Krm_Com::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto group = [&](const QString& title) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        QLabel* t = KarmaCaption(this, title, QString("GrpL_%1").arg(GrpL.size()));
        GrpL.push_back(t);
        column->addWidget(t);
        column->addWidget(frame);
        return frame;
    };
    buildRealTime(group(" Common Parameters RTPARMS"));
    buildDynamicMidi(group(" Dynamic Midi"));
    buildChords(group(" Chord Setup"));

    VFD = new QSlider(Qt::Horizontal, this);
    VFD->setObjectName("VFD");
    VFD->setRange(0, 3);
    VFD->hide();
}

void Krm_Com::buildRealTime(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const AppState* app = karma_.Links.App;
    grid->addWidget(caption(box, "Group"), 0, 1);
    grid->addWidget(caption(box, "Parameter"), 0, 2);
    grid->addWidget(caption(box, "Assign"), 0, 3);
    grid->addWidget(caption(box, "A "), 0, 4);
    rtpBCDCaption_ = caption(box, "B     C     D");
    grid->addWidget(rtpBCDCaption_, 0, 5, 1, 3);
    grid->addWidget(caption(box, "Minimum"), 0, 8, 1, 2);
    grid->addWidget(caption(box, "Maximum"), 0, 10, 1, 2);
    grid->addWidget(caption(box, "Value"), 0, 12, 1, 2);
    for (int r = 0; r < KarmaRtpRows; ++r) {
        const int row = 1 + r;
        grid->addWidget(caption(box, QString("%1.").arg(r + 1)), row, 0);
        for (int f = 0; f < 3; ++f) {
            const int n = RtpRowControls * r + f;
            ClickLabel* v = KarmaValueLabel(box, QString("KPv_%1").arg(n), f == 1 ? 12 : f == 2 ? 9 : 5);
            KPv[static_cast<std::size_t>(n)] = v;
            grid->addWidget(v, row, 1 + f);
            connect(v, &ClickLabel::clicked, this, [this, n] { openDial(true, n); });
        }
        for (int k = 0; k < RtpRowSwitches; ++k) {
            const int n = FirstRtpSwitch + RtpRowSwitches * r + k;
            PictureSwitch* s = KarmaLed(box, QString("ComS_%1").arg(n), green_);
            ComS[static_cast<std::size_t>(n)] = s;
            grid->addWidget(s, row, 4 + k, Qt::AlignCenter);
            connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        }
        for (int f = 3; f < 6; ++f) {
            const int n = RtpRowControls * r + f;
            // The range stays 0..0 until ShowPar applies the one that belongs to the row's group
            // and parameter.
            ParamSlider* s = KarmaSlider(box, QString("KPs_%1").arg(n), 0, 0);
            ClickLabel* v = KarmaValueLabel(box, QString("KPv_%1").arg(n), 5);
            KPs[static_cast<std::size_t>(n)] = s;
            KPv[static_cast<std::size_t>(n)] = v;
            const int parameter = KPsParameter(n);
            s->SetSender(app, [this, parameter](int value) { karma_.Send(KarmaBlockKind::Common, parameter, value); });
            grid->addWidget(s, row, 8 + 2 * (f - 3));
            grid->addWidget(v, row, 9 + 2 * (f - 3));
        }
    }
}

void Krm_Com::buildDynamicMidi(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const AppState* app = karma_.Links.App;
    inputCaption_ = caption(box, "Input");
    grid->addWidget(inputCaption_, 0, 1, 1, 2);
    grid->addWidget(caption(box, "Source"), 0, 3);
    grid->addWidget(caption(box, "Destination"), 0, 4);
    grid->addWidget(caption(box, "Polarity"), 0, 5);
    grid->addWidget(caption(box, "Src Action"), 0, 6, 1, 2);
    modulesCaption_ = caption(box, "A     B     C     D");
    auto* modules = new QVBoxLayout;
    modules->setSpacing(0);
    modules->addWidget(caption(box, " Modules"));
    modules->addWidget(modulesCaption_);
    grid->addLayout(modules, 0, 8, 1, 4);
    latchCaption_ = caption(box, "LT");
    grid->addWidget(latchCaption_, 0, 12);
    grid->addWidget(caption(box, "Top"), 0, 13, 1, 2);
    grid->addWidget(caption(box, "Bottom"), 0, 15, 1, 2);

    auto slider = [&](int n, int minimum, int maximum, int chars) {
        ParamSlider* s = KarmaSlider(box, QString("TPs_%1").arg(n), minimum, maximum);
        ClickLabel* v = KarmaValueLabel(box, QString("TPv_%1").arg(n), chars);
        TPs[static_cast<std::size_t>(n)] = s;
        TPv[static_cast<std::size_t>(n)] = v;
        const int parameter = TPsParameter(n);
        s->SetSender(app, [this, parameter](int value) { karma_.Send(KarmaBlockKind::Common, parameter, value); });
        BindCycleLabel(v, s);
    };
    for (int i = 0; i < KarmaDMidiRows; ++i) {
        const int row = 1 + i;
        const int first = DMidiRowControls * i;
        grid->addWidget(caption(box, QString("%1.").arg(i + 1)), row, 0);
        slider(first, 0, 3, 2);
        TPs[static_cast<std::size_t>(first)]->setMinimumWidth(50);
        grid->addWidget(TPs[static_cast<std::size_t>(first)], row, 1);
        grid->addWidget(TPv[static_cast<std::size_t>(first)], row, 2);
        // Polarity, source and destination open the dial.
        const int dialColumn[3] = {5, 3, 4};
        // These slots get a label and no slider. The column comes from dialColumn because slot and
        // column order differ: k = 1, the polarity, goes to column 5, to the right of source and
        // destination in 3 and 4.
        for (int k = 1; k <= 3; ++k) {
            const int n = first + k;
            ClickLabel* v = KarmaValueLabel(box, QString("TPv_%1").arg(n), k == 1 ? 3 : 9);
            TPv[static_cast<std::size_t>(n)] = v;
            grid->addWidget(v, row, dialColumn[k - 1]);
            connect(v, &ClickLabel::clicked, this, [this, n] { openDial(false, n); });
        }
        slider(first + 4, 0, 2, 2);
        TPs[static_cast<std::size_t>(first + 4)]->setMinimumWidth(40);
        grid->addWidget(TPs[static_cast<std::size_t>(first + 4)], row, 6);
        grid->addWidget(TPv[static_cast<std::size_t>(first + 4)], row, 7);
        for (int k = 0; k < DMidiRowSwitches; ++k) {
            const int n = DMidiRowSwitches * i + k;
            PictureSwitch* s = KarmaLed(box, QString("ComS_%1").arg(n), green_);
            ComS[static_cast<std::size_t>(n)] = s;
            grid->addWidget(s, row, 8 + k, Qt::AlignCenter);
            connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        }
        for (int k = 5; k <= 6; ++k) {
            slider(first + k, 0, 127, 3);
            grid->addWidget(TPs[static_cast<std::size_t>(first + k)], row, 13 + 2 * (k - 5));
            grid->addWidget(TPv[static_cast<std::size_t>(first + k)], row, 14 + 2 * (k - 5));
        }
    }
}

void Krm_Com::buildChords(QWidget* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int t = 0; t < KarmaChordTriggers; ++t) {
        grid->addWidget(caption(box, QString("Chord Trigger %1.").arg(t + 1)), t, 0);
        for (int n = 0; n < KarmaChordSlots; ++n) {
            const int index = 8 * t + n;
            ClickLabel* v = KarmaValueLabel(box, QString("CPv_%1").arg(index), 4);
            CPv[static_cast<std::size_t>(index)] = v;
            grid->addWidget(v, t, 1 + n);
            connect(v, &ClickLabel::clicked, this,
                    [this, t, n] { karma_.ShowChord(t, n, this); });
        }
        const int n = FirstVelocity + t;
        ParamSlider* s = KarmaSlider(box, QString("CPs_%1").arg(n), 0, 127);
        ClickLabel* v = KarmaValueLabel(box, QString("CPv_%1").arg(n), 3);
        CPs[static_cast<std::size_t>(n)] = s;
        CPv[static_cast<std::size_t>(n)] = v;
        // The sender is empty because a velocity is not sent as a single parameter; the two
        // connections below do the sending.
        s->SetSender(karma_.Links.App, {});
        // A velocity edit goes out once it ends, as one dump of the whole sound.
        connect(s, &ParamSlider::sent, this, [this, s, v, t](int value) {
            v->setText(QString::number(value));
            // While the slider is dragged only the label follows, and sliderReleased sends the
            // final value. A change made without dragging has no release to wait for, so it is
            // sent here.
            if (!s->isSliderDown()) velocityEdited(t);
        });
        connect(s, &QSlider::sliderReleased, this, [this, t] { velocityEdited(t); });
        BindCycleLabel(v, s);
        grid->addWidget(s, t, 9);
        grid->addWidget(v, t, 10);
    }
    grid->addWidget(caption(box, "Time Signature"), KarmaChordTriggers, 0);
    ParamSlider* s = KarmaSlider(box, QString("TPs_%1").arg(TimeSigSlider), 0, 30);
    ClickLabel* v = KarmaValueLabel(box, QString("TPv_%1").arg(TimeSigSlider), 5);
    TPs[TimeSigSlider] = s;
    TPv[TimeSigSlider] = v;
    s->SetSender(karma_.Links.App,
                 [this](int value) { karma_.Send(KarmaBlockKind::Common, KarmaTimeSigPar, value); });
    BindCycleLabel(v, s);
    grid->addWidget(s, KarmaChordTriggers, 1, 1, 3);
    grid->addWidget(v, KarmaChordTriggers, 4);
}

// A slider can be released without its value having changed. Comparing with the stored block keeps
// such a call from sending another dump of the whole record. The test of IsUpdating drops values
// that come from filling the window.
void Krm_Com::velocityEdited(int trigger) {
    if (karma_.Links.App->IsUpdating) return;
    ParamSlider* s = CPs[static_cast<std::size_t>(FirstVelocity + trigger)];
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    if (KarmaChordVelocity(*block, trigger) == s->value()) return;  // nothing changed
    karma_.SendChordVelocity(trigger, s->value());
}

// Reads the value from the stored block, not from an argument, so the block must already hold the
// new value when this is called. KarmaCommonPlaceOf splits the number into part, row and field,
// which then select the controls. A number that has no field changes nothing.
void Krm_Com::ShowPar(int p) {
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    const KarmaField* field = KarmaCommonField(p);
    if (!field) return;
    const Bytes& b = *block;
    const int value = KarmaShownValue(b, *field);
    // From here on the sliders move because data is shown; the scope marks this so that the moves
    // are not sent back as edits.
    UpdatingScope applying(*karma_.Links.App);
    auto show = [](ParamSlider* s, ClickLabel* l, int shown, const std::string& text) {
        if (s) s->ShowValue(shown);
        if (l) l->setText(Latin1(text));
    };
    // Keeps the LED and the shared switch state in step. A click toggles the state and not the
    // picture, so a state left behind would make the next click send the wrong value. Any nonzero
    // value counts as on.
    auto led = [&](int n) {
        ComS[static_cast<std::size_t>(n)]->Show(value != 0 ? 1 : 0);
        if (int* state = karma_.CommonSwitchState(n)) *state = value != 0 ? 1 : 0;
    };
    using Part = KarmaCommonPlace::Part;
    const KarmaCommonPlace place = KarmaCommonPlaceOf(p);
    if (place.part == Part::DMidi) {
        using F = DMidiField;
        if (place.field >= F::ModuleA && place.field <= F::Latch) {
            // Row 1 with the third module flag gives 5 * 1 + 2, so ComS 7, the reverse of
            // ComSParameter. The early return matters because flags have no slot for the lookup
            // below.
            led(DMidiRowSwitches * place.row + place.field - F::ModuleA);
            return;
        }
        const auto n = static_cast<std::size_t>(DMidiRowControls * place.row + SlotOf(DMidiSlotField, place.field));
        switch (place.field) {
            case F::Input: {
                // A stored 5 becomes 1 and shows as B; without the mask the letter would run past
                // D.
                const int input = value & 3;  // the window offers modules A..D: the field's low two bits
                show(TPs[n], TPv[n], input, std::string(1, static_cast<char>('A' + input)));
                break;
            }
            case F::Polarity: TPv[n]->setText(Latin1(PolarityText(value))); break;
            case F::Source: TPv[n]->setText(Latin1(DMidiSrcText(value))); break;
            case F::Destination: TPv[n]->setText(Latin1(DMidiDestText(value))); break;
            case F::SrcAction: show(TPs[n], TPv[n], value, MTCText(value)); break;
            default: show(TPs[n], TPv[n], value, std::to_string(value)); break;  // top, bottom
        }
    } else if (place.part == Part::Rtp) {
        using F = RtpField;
        // The flags end just before Assign in the field numbering, so this range test takes the
        // module flags and leaves the assign field to the code below.
        if (place.field >= F::ModuleA && place.field < F::Assign) {
            led(FirstRtpSwitch + RtpRowSwitches * place.row + place.field - F::ModuleA);
            return;
        }
        const auto first = static_cast<std::size_t>(RtpRowControls * place.row);
        if (place.field == F::Group || place.field == F::Parameter) {
            // The group and the parameter are shown together, with the range of the row's sliders.
            SliderRange range;
            // RtpText gives one string for both labels: the first four characters name the group
            // and the rest the parameter, empty when nothing follows. It also sets the range,
            // which minimum, maximum and value share, so a change of either field rescales three
            // sliders.
            const std::string text = RtpText(CommonValue(b, KarmaRtpPar(place.row, F::Group)),
                                             CommonValue(b, KarmaRtpPar(place.row, F::Parameter)), range);
            for (int f : {F::Minimum, F::Maximum, F::Value})
                applyRange(KPs[first + static_cast<std::size_t>(SlotOf(RtpSlotField, f))], range);
            KPv[first + static_cast<std::size_t>(SlotOf(RtpSlotField, F::Group))]->setText(Latin1(text.substr(0, 4)));
            KPv[first + static_cast<std::size_t>(SlotOf(RtpSlotField, F::Parameter))]->setText(
                Latin1(text.size() > 4 ? text.substr(4) : std::string()));
            return;
        }
        const auto n = first + static_cast<std::size_t>(SlotOf(RtpSlotField, place.field));
        if (place.field == F::Assign) KPv[n]->setText(Latin1(KarmaCtrlText(value)));
        else show(KPs[n], KPv[n], value, std::to_string(value));  // minimum, maximum, value
    } else if (place.part == Part::TimeSig) {
        show(TPs[TimeSigSlider], TPv[TimeSigSlider], value, TimeSigText(value));
    }
}

// Refills the window from the block of the current mode, and leaves it untouched in modes without
// one. Parameters go through ShowPar one by one; chord notes and velocities are read straight from
// the block, because ShowPar has no branch for them.
void Krm_Com::UpDateMe() {
    KarmaOwner owner;
    if (!karma_.ShownOwner(owner)) return;
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    if (owner == KarmaOwner::Program && karma_.Links.Prg)
        karma_.Links.Prg->RememberShownBlock(static_cast<int>(PrgKarmaCommonPos), *block);
    UpdatingScope applying(*karma_.Links.App);
    for (int p = KarmaFirstDMidiPar; p <= KarmaTimeSigPar; ++p) {
        // The group and the parameter of a row are shown together.
        const KarmaCommonPlace place = KarmaCommonPlaceOf(p);
        if (place.part == KarmaCommonPlace::Part::Rtp && place.field == RtpField::Parameter) continue;
        ShowPar(p);
    }
    for (int t = 0; t < KarmaChordTriggers; ++t) {
        for (int n = 0; n < KarmaChordSlots; ++n) {
            const int note = KarmaChordNote(*block, t, n);
            CPv[static_cast<std::size_t>(8 * t + n)]->setText(
                note == KarmaChordNoteOff ? QString("OFF") : Latin1(NoteOctaveText(note)));
        }
        const int velocity = KarmaChordVelocity(*block, t);
        CPs[static_cast<std::size_t>(FirstVelocity + t)]->ShowValue(velocity);
        CPv[static_cast<std::size_t>(FirstVelocity + t)]->setText(QString::number(velocity));
    }
    enableByMode(owner == KarmaOwner::Program);
}

// A program has one KARMA module, so the choice of input module and the flags for the others are
// greyed out in Program Edit. The loop up to FirstRtpSwitch also covers the latch flags, which
// share the five switches of a Dynamic MIDI row.
void Krm_Com::enableByMode(bool programEdit) {
    const bool on = !programEdit;
    const auto input = static_cast<std::size_t>(SlotOf(DMidiSlotField, DMidiField::Input));
    for (int i = 0; i < KarmaDMidiRows; ++i) {
        TPs[static_cast<std::size_t>(DMidiRowControls * i) + input]->setEnabled(on);
        TPv[static_cast<std::size_t>(DMidiRowControls * i) + input]->setEnabled(on);
    }
    inputCaption_->setEnabled(on);
    for (int n = 0; n < FirstRtpSwitch; ++n) ComS[static_cast<std::size_t>(n)]->setEnabled(on);
    // The module A flags of the real-time rows stay enabled.
    for (int r = 0; r < KarmaRtpRows; ++r)
        for (int k = 1; k < RtpRowSwitches; ++k)
            ComS[static_cast<std::size_t>(FirstRtpSwitch + RtpRowSwitches * r + k)]->setEnabled(on);
    modulesCaption_->setEnabled(on);
    rtpBCDCaption_->setEnabled(on);
}

// Toggles the shared state with 1 - state, which works because ShowPar stores just 0 or 1 there.
// The LED is not redrawn here; ShowPar sets picture and state together from the block.
void Krm_Com::switchClicked(int n) {
    int* state = karma_.CommonSwitchState(n);
    if (!state) return;  // not an edit mode
    *state = 1 - *state;
    karma_.Send(KarmaBlockKind::Common, ComSParameter(n), *state);
}

// Fills the shared dial with the names for one label and opens it. The dial sends list position
// plus offset, so entry 0 has to name value 0 unless an offset says otherwise. Slider fields have
// no list, and for them the method returns before the dial is touched.
void Krm_Com::openDial(bool realTime, int n) {
    std::vector<std::string> entries;
    QString title;
    int offset = 0;
    const int parameter = realTime ? KPsParameter(n) : TPsParameter(n);
    const KarmaCommonPlace place = KarmaCommonPlaceOf(parameter);
    if (realTime) {
        using F = RtpField;
        if (place.field == F::Group) {
            for (int g = 0; g <= 6; ++g) entries.push_back(RtpText(g, 0).substr(0, 4));
            title = "Group";
        } else if (place.field == F::Parameter) {
            const Bytes* block = karma_.Block(KarmaBlockKind::Common);
            const int group = block ? CommonValue(*block, KarmaRtpPar(place.row, F::Group)) : 0;
            if (group == 0) return;
            for (int q = 0; q <= 20; ++q) {
                SliderRange range;
                const std::string text = RtpText(group, q, range);
                applyRange(VFD, range);
                const std::string name = text.size() > 4 ? text.substr(4) : std::string();
                // Names of one character or none are skipped. As the position is sent as the
                // value, positions and parameter numbers agree only while the skipped numbers come
                // after the named ones.
                if (name.size() > 1) entries.push_back(name);
            }
            title = "Parameter";
        } else if (place.field == F::Assign) {
            // The extra first entry moves the controller names down by one: value 0 is at position
            // 1, and position 20 sends 19.
            entries.push_back("---OFF---");
            for (int v = 0; v <= 19; ++v) entries.push_back(KarmaCtrlText(v));
            title = "Assign";
            offset = -1;  // "---OFF---" sends -1
        } else {
            return;
        }
    } else {
        using F = DMidiField;
        if (place.field == F::Polarity) {
            for (int v = 0; v <= 3; ++v) entries.push_back(PolarityText(v));
            title = "Polarity";
        } else if (place.field == F::Source) {
            for (int v = 0; v <= 30; ++v) entries.push_back(DMidiSrcText(v));
            title = "Source";
        } else if (place.field == F::Destination) {
            for (int v = 0; v <= 19; ++v) entries.push_back(DMidiDestText(v));
            title = "Destination";
        } else {
            return;
        }
    }
    KDial* dial = karma_.Dial();
    if (!dial) return;
    // The dial may still be open with the names of another field, so the list is emptied first;
    // ShowKDial makes it visible again.
    dial->ParMenu->hide();
    dial->ParMenu->clear();
    for (const std::string& e : entries) dial->ParMenu->addItem(Latin1(e));
    // Program and combination use the same parameter number, each with its own page; Pick chooses
    // between them when an entry is picked.
    dial->ShowParMenu(KarmaParPage(ModeProgramEdit, false), parameter, KarmaParPage(ModeCombiEdit, false), parameter,
                      offset);
    dial->ShowKDial(title, this);
}

bool Krm_Com::event(QEvent* e) {
    // Activation refills the window, which catches changes of mode or sound made while another
    // window had the focus.
    if (e->type() == QEvent::WindowActivate) UpDateMe();
    return QWidget::event(e);
}

void Krm_Com::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpDateMe();
}

}  // namespace velmoray
