/*
 * Shows the output settings of both oscillators side by side and sends the user's changes. build()
 * runs one loop body for each column, picking the member vectors for that oscillator, and ties
 * each slider to a page and parameter that go to hub_.Send. Values return through UpDateMe, which
 * decodes the record's blocks and passes each to OutputMixPar for display. SwitchMode then decides
 * which controls can be used in the current oscillator mode, and GroupClick relies on that state
 * to refuse menus on a disabled column.
 */
#include "program/ui/prg_out.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "program/program_layout.h"
#include "program/program_record.h"
#include "program/ui/prg_look.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"

namespace velmoray {

// Each vector is indexed by parameter number and sized to the highest one used plus one. L0V has
// ten entries but sliders only at 4 and 9; the rest stay null.
Prg_Out::Prg_Out(ProgramEditWindows& hub, QWidget* parent)
    : PrgToolWindow(hub, PrgWinOutputMix, "Prg_Out", "Output Mix", parent),
      LaV(1, nullptr), LbV(1, nullptr), LaP(1, nullptr), LbP(1, nullptr),
      L0V(10, nullptr), L1V(10, nullptr), L0P(10, nullptr), L1P(10, nullptr),
      TPs(5, nullptr), TBs(5, nullptr), TPh(5, nullptr), TBh(5, nullptr),
      TPv(5, nullptr), TBv(5, nullptr) {
    // Must come before enableOsc2, which uses the controls unchecked and the caption list filled
    // at the end of build().
    build();
    // The design state equals single mode: oscillator 2 off.
    enableOsc2(false);
}

void Prg_Out::build() {
    // `click` can be any callable; the connection keeps its own copy, so it may only hold values
    // that outlive this function.
    auto label = [this](const QString& name, bool menu, auto click) {
        auto* l = new ClickLabel;
        l->setObjectName(name);
        prglook::StyleValueLabel(l, menu ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        l->setMinimumWidth(menu ? 130 : 40);
        connect(l, &ClickLabel::clicked, this, click);
        return l;
    };
    // A slider with the range of its field.
    auto slider = [this](const QString& name, Qt::Orientation o, int page, int parameter) {
        // The lookup result is used unchecked, so each page and parameter passed in must have a
        // field.
        const PrgField& f = *FindPrgField(page, parameter);
        auto* s = new ParamSlider(o);
        s->setObjectName(name);
        s->setRange(f.minimum, f.maximum);
        s->setFocusPolicy(Qt::ClickFocus);
        s->ReleaseAlwaysSends = true;
        // Page and parameter are captured by value, as the sender runs long after build() has
        // returned.
        s->SetSender(&hub_.App(), [this, page, parameter](int v) { hub_.Send(page, parameter, v); });
        if (o == Qt::Vertical) s->setMinimumHeight(100);
        else s->setMinimumWidth(140);
        return s;
    };
    auto caption = [](const char* text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(QString::fromLatin1(text));
        prglook::StyleCaption(l, prglook::ValueText);
        l->setAlignment(align);
        return l;
    };

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);
    // o is 0 for oscillator 1 and 1 for oscillator 2. The names and references below choose that
    // column's members, so the rest of the body is the same for both.
    for (int o = 0; o < 2; ++o) {
        const QString a = o ? "Lb" : "La";
        const QString l = o ? "L1" : "L0";
        const QString t = o ? "TB" : "TP";
        std::vector<ParamSlider*>& level = o ? LbV : LaV;
        std::vector<ClickLabel*>& levelP = o ? LbP : LaP;
        std::vector<ParamSlider*>& ms = o ? L1V : L0V;
        std::vector<ClickLabel*>& msP = o ? L1P : L0P;
        std::vector<ParamSlider*>& hs = o ? TBs : TPs;
        std::vector<ParamSlider*>& vs = o ? TBh : TPh;
        std::vector<ClickLabel*>& v = o ? TBv : TPv;
        std::vector<QLabel*> captions;
        // Records each caption as it is made, so that the second column's can be disabled
        // together.
        auto cap = [&](const char* text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            QLabel* c = caption(text, align);
            captions.push_back(c);
            return c;
        };

        // One column edits three pages: the level is parameter 0 of the amplifier page, the two
        // multisample levels are 4 and 9 of the oscillator page, and pan, modulation and sends are
        // 0 to 4 of the output page.
        const int ampPage = PrgOscPage(OscBlock::Amp, o), oscPage = PrgOscPage(OscBlock::Osc, o);
        const int outputPage = PrgOscPage(OscBlock::Output, o);
        level[0] = slider(a + "V_0", Qt::Horizontal, ampPage, 0);
        // The slider must exist already, because its pointer is copied into the click handler
        // here.
        levelP[0] = label(a + "P_0", false, [s = level[0]] { CycleValue(*s); });
        for (int p : {4, 9}) {
            ms[static_cast<std::size_t>(p)] =
                slider(QString("%1V_%2").arg(l).arg(p), Qt::Horizontal, oscPage, p);
            msP[static_cast<std::size_t>(p)] =
                label(QString("%1P_%2").arg(l).arg(p), false, [s = ms[static_cast<std::size_t>(p)]] { CycleValue(*s); });
        }
        hs[0] = slider(t + "s_0", Qt::Horizontal, outputPage, 0);
        hs[2] = slider(t + "s_2", Qt::Horizontal, outputPage, 2);
        vs[3] = slider(t + "h_3", Qt::Vertical, outputPage, 3);
        vs[4] = slider(t + "h_4", Qt::Vertical, outputPage, 4);
        for (int p = 0; p < 5; ++p) {
            // Pan (0) and intensity (2) have horizontal sliders, the sends (3 and 4) vertical
            // ones. Parameter 1 has no slider, so its target is null and the handler leaves before
            // using it.
            ParamSlider* target = p == 0 || p == 2 ? hs[static_cast<std::size_t>(p)] : vs[static_cast<std::size_t>(p)];
            v[static_cast<std::size_t>(p)] = label(QString("%1v_%2").arg(t).arg(p), p == 1, [this, o, p, target, outputPage] {
                if (p != 1) {
                    CycleValue(*target);
                    return;
                }
                MENUS* menus = hub_.Menus();
                if (!menus) return;
                // Both columns share this menu, so page and parameter must be set before it opens
                // to say where the choice goes.
                menus->PopupPage = outputPage;
                menus->PopupPar = 1;
                // The label is looked up in the member at click time, since v[1] was not yet
                // assigned when this handler was created.
                PopupBelow(menus->AltMod, (o ? TBv : TPv)[1]);
            });
        }

        auto* mix = new QGridLayout;
        mix->setHorizontalSpacing(6);
        mix->setVerticalSpacing(4);
        mix->setColumnStretch(1, 1);
        mix->addWidget(cap("Level"), 0, 0);
        mix->addWidget(level[0], 0, 1);
        mix->addWidget(levelP[0], 0, 2);
        QLabel* lvH = cap("Lv H");
        QLabel* lvL = cap("Lv L");
        QLabel* pan = cap("PAN");
        mix->addWidget(lvH, 1, 0);
        mix->addWidget(ms[4], 1, 1);
        mix->addWidget(msP[4], 1, 2);
        mix->addWidget(lvL, 2, 0);
        mix->addWidget(ms[9], 2, 1);
        mix->addWidget(msP[9], 2, 2);
        mix->addWidget(pan, 3, 0);
        mix->addWidget(hs[0], 3, 1);
        mix->addWidget(v[0], 3, 2);
        // These are the captions of the controls that enableOsc1Mix switches. "Level" is left out
        // because its slider stays usable in all modes.
        if (o == 0) os1L = {pan, lvH, lvL};

        auto* sends = new QGridLayout;
        sends->setHorizontalSpacing(14);
        sends->setVerticalSpacing(2);
        for (int k = 0; k < 2; ++k) {
            // Column 0 holds parameter 3 (Send 1) and column 1 parameter 4 (Send 2).
            const auto p = static_cast<std::size_t>(3 + k);
            sends->addWidget(cap(k ? "Send 2" : "Send 1", Qt::AlignCenter), 0, k);
            sends->addWidget(vs[p], 1, k, Qt::AlignHCenter);
            sends->addWidget(v[p], 2, k);
        }
        auto* upper = new QHBoxLayout;
        upper->addLayout(mix, 1);
        upper->addLayout(sends);

        auto* am = new QGridLayout;
        am->setHorizontalSpacing(6);
        am->setColumnStretch(1, 1);
        am->addWidget(cap("AM Source  PAN "), 0, 0);
        am->addWidget(v[1], 0, 1, 1, 2);
        am->addWidget(cap("Int"), 1, 0);
        am->addWidget(hs[2], 1, 1);
        am->addWidget(v[2], 1, 2);

        // GroupClick uses the group number as an index into GrpL, so titles must be made in the
        // order of their numbers: 0 and 1 for oscillator 1, then 2 and 3. A title also counts as a
        // caption, so it is disabled with its column.
        auto title = [&](const char* text, int group) {
            auto* g = new ClickLabel(QString::fromLatin1(text));
            g->setObjectName(QString("GrpL_%1").arg(group));
            connect(g, &ClickLabel::clicked, this, [this, group] { GroupClick(group); });
            GrpL.push_back(g);
            captions.push_back(g);
            return g;
        };
        ClickLabel* oscTitle = title(o ? " OSC 2" : " OSC 1", 2 * o);
        ClickLabel* amTitle = title(" Alternate Modulation", 2 * o + 1);
        auto* body = new QVBoxLayout;
        body->addLayout(upper);
        body->addWidget(prglook::Group(amTitle, am));
        columns->addWidget(prglook::Group(oscTitle, body));
        // Copied only now, when both titles have been added; an earlier copy would leave them
        // enabled.
        if (o == 1) os2L = captions;
    }
}

// Both titles of a column open the menu on the same block: groups 0 and 1 on 651, groups 2 and 3
// on 805.
void Prg_Out::GroupClick(int group) {
    if (group < 0 || group > 3) return;
    ClickLabel* g = GrpL[static_cast<std::size_t>(group)];
    // The titles of oscillator 2 are disabled outside double mode, and a block that is not in use
    // there should get no menu.
    if (!g->isEnabled()) return;
    hub_.PopupBlockMenu(group < 2 ? 651 : 805, g->mapToGlobal(QPoint(0, g->height())));
}

void Prg_Out::UpDateMe() {
    ProgramState& prg = hub_.Prg();
    const ProgramRecord& rec = prg.PrgRec;
    // Keeps the index at 0 or 1 whatever CurOsc holds.
    const int o = prg.CurOsc & 1;
    const Bytes& shown = rec.Output[static_cast<std::size_t>(o)];
    // Only the current oscillator's output block is shown as a whole, while the loop below
    // refreshes both columns.
    if (!shown.empty()) prg.ShowBlockWhole(ProgEditOutputStart + static_cast<int>(PrgOscStride) * o, shown);
    for (int osc = 0; osc < 2; ++osc) {
        const auto oi = static_cast<std::size_t>(osc);
        // Each set of values is shown only if its block reaches far enough; otherwise the controls
        // keep their old values.
        if (rec.Amp[oi].has(1)) OutputMixPar(OutputMixItem::Volume, osc, rec.Amp[oi].at(1), std::to_string(rec.Amp[oi].at(1)), true);
        // Byte positions are not parameter numbers: parameter 9 is read from byte 8. Checking for
        // byte 8 covers byte 4 as well.
        if (rec.Osc[oi].has(8)) {
            OutputMixPar(OutputMixItem::HighLevel, osc, rec.Osc[oi].at(4), std::to_string(rec.Osc[oi].at(4)), true);
            OutputMixPar(OutputMixItem::LowLevel, osc, rec.Osc[oi].at(8), std::to_string(rec.Osc[oi].at(8)), true);
        }
        const Bytes& out = rec.Output[oi];
        if (!out.has(6)) continue;
        const int pan = out.at(2);
        const int source = out.at(3);
        // The intensity is a signed byte: 255 becomes -1, 157 becomes -99, and values up to 127
        // stay as they are.
        const int intensity = out.at(4) >= 128 ? out.at(4) - 256 : out.at(4);
        OutputMixPar(OutputMixItem::Pan, osc, pan, PanText(pan), true);
        OutputMixPar(OutputMixItem::PanSource, osc, source, AltModSourceNames()[source], true);
        OutputMixPar(OutputMixItem::PanIntensity, osc, intensity, std::to_string(intensity), true);
        OutputMixPar(OutputMixItem::Send1, osc, out.at(5), std::to_string(out.at(5)), true);
        OutputMixPar(OutputMixItem::Send2, osc, out.at(6), std::to_string(out.at(6)), true);
    }
}

// Any osc other than 1 means the first column. With moveSlider false only the text changes.
void Prg_Out::OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text, bool moveSlider) {
    const bool two = osc == 1;
    ParamSlider* s = nullptr;
    ClickLabel* l = nullptr;
    switch (item) {
        case OutputMixItem::Volume: s = (two ? LbV : LaV)[0]; l = (two ? LbP : LaP)[0]; break;
        case OutputMixItem::HighLevel: s = (two ? L1V : L0V)[4]; l = (two ? L1P : L0P)[4]; break;
        case OutputMixItem::LowLevel: s = (two ? L1V : L0V)[9]; l = (two ? L1P : L0P)[9]; break;
        case OutputMixItem::Pan: s = (two ? TBs : TPs)[0]; l = (two ? TBv : TPv)[0]; break;
        // The source is picked from a menu, so there is no slider and s stays null.
        case OutputMixItem::PanSource: l = (two ? TBv : TPv)[1]; break;
        case OutputMixItem::PanIntensity: s = (two ? TBs : TPs)[2]; l = (two ? TBv : TPv)[2]; break;
        case OutputMixItem::Send1: s = (two ? TBh : TPh)[3]; l = (two ? TBv : TPv)[3]; break;
        case OutputMixItem::Send2: s = (two ? TBh : TPh)[4]; l = (two ? TBv : TPv)[4]; break;
    }
    if (l) l->setText(Latin1(text));
    if (s && moveSlider) s->ShowValue(value);
}

void Prg_Out::enableOsc2(bool on) {
    for (QLabel* c : os2L) c->setEnabled(on);
    // Listed one by one because these vectors have null gaps. TBv has a label at all five places,
    // so it can be looped over. The list names QWidget* to give sliders and labels a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{LbV[0], LbP[0], L1V[4], L1V[9], L1P[4], L1P[9], TBs[0], TBs[2],
                                                      TBh[3], TBh[4]})
        w->setEnabled(on);
    for (ClickLabel* l : TBv) l->setEnabled(on);
}

// Switches only oscillator 1's pan and its two multisample levels. Its overall level, sends and
// alternate modulation stay usable in all modes.
void Prg_Out::enableOsc1Mix(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{TPs[0], TPv[0], L0V[4], L0V[9], L0P[4], L0P[9]}) w->setEnabled(on);
    for (QLabel* c : os1L) c->setEnabled(on);
}

void Prg_Out::SwitchMode() {
    const int mode = hub_.Prg().OscMode;
    // A repeated call with the same mode does nothing, so enabled states changed elsewhere would
    // not be restored by it.
    if (mode == lastMode_) return;
    lastMode_ = mode;
    switch (mode) {
        // Single mode: only the first column is in use.
        case 0:
            enableOsc2(false);
            enableOsc1Mix(true);
            break;
        case 1:
            enableOsc2(true);
            enableOsc1Mix(true);
            break;
        // Drums mode: the first column also loses its pan and multisample levels.
        case 2:
            enableOsc2(false);
            enableOsc1Mix(false);
            break;
        // Another mode leaves the controls as they were, though it is still remembered as the last
        // one.
        default: break;
    }
}

}  // namespace velmoray
