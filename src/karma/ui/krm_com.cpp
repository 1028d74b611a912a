#include "karma/ui/krm_com.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"
#include "karma/ui/kdial.h"

namespace velmoray {

namespace {

constexpr int DMidiRows = 4;
constexpr int RtpRows = 8;
constexpr int TimeSigSlider = 370;
constexpr int FirstVelocity = 32;

// Byte of Dynamic MIDI row i and of real-time row r in the common block.
std::size_t dmidiBase(int i) { return static_cast<std::size_t>(1 + 6 * i); }
std::size_t rtpBase(int r) { return static_cast<std::size_t>(25 + 10 * r); }

void applyRange(QSlider* slider, const SliderRange& range) {
    slider->setMinimum(range.minimum);
    slider->setMaximum(range.maximum);
    slider->setTickPosition(range.ticks > 1 ? QSlider::TicksBelow : QSlider::NoTicks);
    if (range.ticks > 1) slider->setTickInterval(std::max(1, (range.maximum - range.minimum) / (range.ticks - 1)));
}

}  // namespace

int Krm_Com::TPsParameter(int n) {
    if (n == TimeSigSlider) return KarmaTimeSigPar;
    if (n < 0 || n >= 7 * DMidiRows) return -1;
    switch (n % 7) {
        case 0: return 34 + 12 * (n / 7);
        case 4: return 43 + 12 * (n / 7);
        case 5: return 44 + 12 * (n / 7);
        case 6: return 45 + 12 * (n / 7);
        default: return -1;
    }
}

int Krm_Com::KPsParameter(int n) { return 86 + 10 * (n / 6) + n % 6; }

int Krm_Com::ComSParameter(int n) {
    if (n < 20) return 38 + 12 * (n / 5) + n % 5;
    return 84 + 10 * ((n - 20) / 4) + (n - 20) % 4;
}

Krm_Com::Krm_Com(KarmaEditorWindows& karma, QWidget* parent)
    : QWidget(parent), karma_(karma), green_(GreenLedPics()) {
    setObjectName("Krm_Com");
    setWindowTitle("Karma Common");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    TPs.assign(TimeSigSlider + 1, nullptr);
    TPv.assign(TimeSigSlider + 1, nullptr);
    KPs.assign(6 * RtpRows, nullptr);
    KPv.assign(6 * RtpRows, nullptr);
    ComS.assign(KarmaCommonSwitchCount, nullptr);
    CPs.assign(FirstVelocity + KarmaChordTriggers, nullptr);
    CPv.assign(FirstVelocity + KarmaChordTriggers, nullptr);
    build();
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
    for (int r = 0; r < RtpRows; ++r) {
        const int row = 1 + r;
        grid->addWidget(caption(box, QString("%1.").arg(r + 1)), row, 0);
        for (int f = 0; f < 3; ++f) {
            const int n = 6 * r + f;
            ClickLabel* v = KarmaValueLabel(box, QString("KPv_%1").arg(n), f == 1 ? 12 : f == 2 ? 9 : 5);
            KPv[static_cast<std::size_t>(n)] = v;
            grid->addWidget(v, row, 1 + f);
            connect(v, &ClickLabel::clicked, this, [this, n] { openDial(true, n); });
        }
        for (int k = 0; k < 4; ++k) {
            const int n = 20 + 4 * r + k;
            PictureSwitch* s = KarmaLed(box, QString("ComS_%1").arg(n), green_);
            ComS[static_cast<std::size_t>(n)] = s;
            grid->addWidget(s, row, 4 + k, Qt::AlignCenter);
            connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        }
        for (int f = 3; f < 6; ++f) {
            const int n = 6 * r + f;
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
    for (int i = 0; i < DMidiRows; ++i) {
        const int row = 1 + i;
        grid->addWidget(caption(box, QString("%1.").arg(i + 1)), row, 0);
        slider(7 * i, 0, 3, 2);
        TPs[static_cast<std::size_t>(7 * i)]->setMinimumWidth(50);
        grid->addWidget(TPs[static_cast<std::size_t>(7 * i)], row, 1);
        grid->addWidget(TPv[static_cast<std::size_t>(7 * i)], row, 2);
        // Polarity, source and destination open the dial.
        const int dialColumn[3] = {5, 3, 4};
        for (int k = 1; k <= 3; ++k) {
            const int n = 7 * i + k;
            ClickLabel* v = KarmaValueLabel(box, QString("TPv_%1").arg(n), k == 1 ? 3 : 9);
            TPv[static_cast<std::size_t>(n)] = v;
            grid->addWidget(v, row, dialColumn[k - 1]);
            connect(v, &ClickLabel::clicked, this, [this, n] { openDial(false, n); });
        }
        slider(7 * i + 4, 0, 2, 2);
        TPs[static_cast<std::size_t>(7 * i + 4)]->setMinimumWidth(40);
        grid->addWidget(TPs[static_cast<std::size_t>(7 * i + 4)], row, 6);
        grid->addWidget(TPv[static_cast<std::size_t>(7 * i + 4)], row, 7);
        for (int k = 0; k < 5; ++k) {
            const int n = 5 * i + k;
            PictureSwitch* s = KarmaLed(box, QString("ComS_%1").arg(n), green_);
            ComS[static_cast<std::size_t>(n)] = s;
            grid->addWidget(s, row, 8 + k, Qt::AlignCenter);
            connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        }
        for (int k = 5; k <= 6; ++k) {
            slider(7 * i + k, 0, 127, 3);
            grid->addWidget(TPs[static_cast<std::size_t>(7 * i + k)], row, 13 + 2 * (k - 5));
            grid->addWidget(TPv[static_cast<std::size_t>(7 * i + k)], row, 14 + 2 * (k - 5));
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
        s->SetSender(karma_.Links.App, {});
        // A velocity edit goes out once it ends, as one dump of the whole sound.
        connect(s, &ParamSlider::sent, this, [this, s, v, t](int value) {
            v->setText(QString::number(value));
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

void Krm_Com::velocityEdited(int trigger) {
    if (karma_.Links.App->IsUpdating) return;
    ParamSlider* s = CPs[static_cast<std::size_t>(FirstVelocity + trigger)];
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    if (KarmaChordVelocity(*block, trigger) == s->value()) return;  // nothing changed
    karma_.SendChordVelocity(trigger, s->value());
}

void Krm_Com::ShowPar(int p) {
    const Bytes* block = karma_.Block(KarmaBlockKind::Common);
    if (!block || block->size() < KarmaCommonSize) return;
    const Bytes& b = *block;
    UpdatingScope applying(*karma_.Links.App);
    auto show = [](ParamSlider* s, ClickLabel* l, int value, const std::string& text) {
        if (s) s->ShowValue(value);
        if (l) l->setText(Latin1(text));
    };
    auto led = [&](int n, bool on) {
        ComS[static_cast<std::size_t>(n)]->Show(on ? 1 : 0);
        if (int* state = karma_.CommonSwitchState(n)) *state = on ? 1 : 0;
    };
    if (p >= KarmaFirstDMidiPar && p <= KarmaLastDMidiPar) {
        const int i = (p - KarmaFirstDMidiPar) / 12, k = (p - KarmaFirstDMidiPar) % 12;
        const std::size_t at = dmidiBase(i);
        const auto n = static_cast<std::size_t>(7 * i);
        switch (k) {
            case 0: {
                const int input = static_cast<int>(b.bits(at, 1, 0));
                show(TPs[n], TPv[n], input, std::string(1, static_cast<char>('A' + input)));
                break;
            }
            case 1: TPv[n + 1]->setText(Latin1(PolarityText(static_cast<int>(b.bits(at, 4, 3))))); break;
            case 2: TPv[n + 2]->setText(Latin1(DMidiSrcText(b.at(at + 1)))); break;
            case 3: TPv[n + 3]->setText(Latin1(DMidiDestText(b.at(at + 2)))); break;
            case 9: {
                const int action = static_cast<int>(b.bits(at + 3, 6, 5));
                show(TPs[n + 4], TPv[n + 4], action, MTCText(action));
                break;
            }
            case 10: show(TPs[n + 5], TPv[n + 5], b.at(at + 4), std::to_string(b.at(at + 4))); break;
            case 11: show(TPs[n + 6], TPv[n + 6], b.at(at + 5), std::to_string(b.at(at + 5))); break;
            default: led(5 * i + k - 4, b.bit(at + 3, k - 4)); break;  // modules A..D, latch
        }
    } else if (p >= KarmaFirstRtpPar && p < KarmaTimeSigPar) {
        const int r = (p - KarmaFirstRtpPar) / 10, f = (p - KarmaFirstRtpPar) % 10;
        const std::size_t at = rtpBase(r);
        const auto n = static_cast<std::size_t>(6 * r);
        if (f <= 1) {
            SliderRange range;
            const std::string text = RtpText(b.at(at), b.at(at + 1), range);
            for (std::size_t k = 3; k < 6; ++k) applyRange(KPs[n + k], range);
            KPv[n]->setText(Latin1(text.substr(0, 4)));
            KPv[n + 1]->setText(Latin1(text.size() > 4 ? text.substr(4) : std::string()));
        } else if (f <= 5) {
            led(20 + 4 * r + f - 2, b.bit(at + 2, f - 2));
        } else if (f == 6) {
            KPv[n + 2]->setText(Latin1(KarmaCtrlText(b.at(at + 3))));
        } else {
            const int value = Signed14(static_cast<int>(b.be16(at + 4 + 2 * static_cast<std::size_t>(f - 7))));
            const auto k = n + static_cast<std::size_t>(f - 4);
            show(KPs[k], KPv[k], value, std::to_string(value));
        }
    } else if (p == KarmaTimeSigPar) {
        show(TPs[TimeSigSlider], TPv[TimeSigSlider], b.at(141), TimeSigText(b.at(141)));
    }
}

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
        if (p >= KarmaFirstRtpPar && p < KarmaTimeSigPar && (p - KarmaFirstRtpPar) % 10 == 1) continue;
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

void Krm_Com::enableByMode(bool programEdit) {
    const bool on = !programEdit;
    for (int i = 0; i < DMidiRows; ++i) {
        TPs[static_cast<std::size_t>(7 * i)]->setEnabled(on);
        TPv[static_cast<std::size_t>(7 * i)]->setEnabled(on);
    }
    inputCaption_->setEnabled(on);
    for (int n = 0; n < 20; ++n) ComS[static_cast<std::size_t>(n)]->setEnabled(on);
    for (int r = 0; r < RtpRows; ++r)
        for (int k = 1; k < 4; ++k) ComS[static_cast<std::size_t>(20 + 4 * r + k)]->setEnabled(on);
    modulesCaption_->setEnabled(on);
    rtpBCDCaption_->setEnabled(on);
}

void Krm_Com::switchClicked(int n) {
    int* state = karma_.CommonSwitchState(n);
    if (!state) return;  // not an edit mode
    *state = 1 - *state;
    karma_.Send(KarmaBlockKind::Common, ComSParameter(n), *state);
}

void Krm_Com::openDial(bool realTime, int n) {
    std::vector<std::string> entries;
    QString title;
    int parameter = 0, offset = 0;
    if (realTime) {
        const int r = n / 6, f = n % 6;
        if (f == 0) {
            for (int g = 0; g <= 6; ++g) entries.push_back(RtpText(g, 0).substr(0, 4));
            title = "Group";
            parameter = 82 + 10 * r;
        } else if (f == 1) {
            const Bytes* block = karma_.Block(KarmaBlockKind::Common);
            const int group = block ? block->at(rtpBase(r)) : 0;
            if (group == 0) return;
            for (int q = 0; q <= 20; ++q) {
                SliderRange range;
                const std::string text = RtpText(group, q, range);
                applyRange(VFD, range);
                const std::string name = text.size() > 4 ? text.substr(4) : std::string();
                if (name.size() > 1) entries.push_back(name);
            }
            title = "Parameter";
            parameter = 83 + 10 * r;
        } else if (f == 2) {
            entries.push_back("---OFF---");
            for (int v = 0; v <= 19; ++v) entries.push_back(KarmaCtrlText(v));
            title = "Assign";
            parameter = 88 + 10 * r;
            offset = -1;
        } else {
            return;
        }
    } else {
        const int i = n / 7, k = n % 7;
        if (k == 1) {
            for (int v = 0; v <= 3; ++v) entries.push_back(PolarityText(v));
            title = "Polarity";
        } else if (k == 2) {
            for (int v = 0; v <= 30; ++v) entries.push_back(DMidiSrcText(v));
            title = "Source";
        } else if (k == 3) {
            for (int v = 0; v <= 19; ++v) entries.push_back(DMidiDestText(v));
            title = "Destination";
        } else {
            return;
        }
        parameter = 34 + 12 * i + k;
    }
    KDial* dial = karma_.Dial();
    if (!dial) return;
    dial->ParMenu->hide();
    dial->ParMenu->clear();
    for (const std::string& e : entries) dial->ParMenu->addItem(Latin1(e));
    dial->ShowParMenu(28, parameter, 9, parameter, offset);
    dial->ShowKDial(title, this);
}

bool Krm_Com::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) UpDateMe();
    return QWidget::event(e);
}

void Krm_Com::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpDateMe();
}

}  // namespace velmoray
