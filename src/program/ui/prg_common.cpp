/*
 * Holds one window's labels, sliders and LED switches in vectors indexed by parameter number,
 * where a null entry means there is no such control. build() creates the controls and then lays
 * them out. A user action sends its parameter through hub_.Send or opens a shared menu. In the
 * other direction UpDateMe reads the record's common block and hands each value to CommonPar,
 * which puts it on the label and slider. LED states also live in the program's SwitchState, which
 * UpDateMe fills and ComS_Click flips.
 */
#include "program/ui/prg_common.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/par_pages.h"
#include "program/program_layout.h"
#include "program/ui/prg_look.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"

namespace velmoray {

namespace {

// One more than the highest parameter with a control, 25. The vectors have this size, so a new
// parameter 26 would need 27 here before build() could store its control.
constexpr int ParCount = 26;

// The parameters with a slider; its range is the field's.
constexpr int kSliders[] = {2, 4, 7, 10, 11, 16, 17, 25};

// Parameters 14 and 15, the two switch LEDs, take the default green.
LedPair LedOf(int parameter) {
    switch (parameter) {
        case 3: return YellowLedPics();
        case 5: case 6: return RedLedPics();
        case 8: return MagentaLedPics();
        default: return GreenLedPics();
    }
}

// The window reads fewer bits than some fields hold: the bus select from the
// low four bits of its byte, knobs 3 and 4 from the low seven.
PrgField ShownBits(PrgField f) {
    // The field is a copy, so narrowing it leaves the shared field table as it was. With bit 3 as
    // the top bit a bus byte of 0x15 reads as 5, and with bit 6 a knob byte of 0x85 reads as 5.
    if (f.param == 7) f.hi = 3;
    if (f.param == 20 || f.param == 21) f.hi = 6;
    return f;
}

}  // namespace

Prg_Common::Prg_Common(ProgramEditWindows& hub, QWidget* parent)
    : PrgToolWindow(hub, PrgWinCommon, "Prg_Common", "Common", parent),
      ComP(ParCount, nullptr),
      ComV(ParCount, nullptr),
      ComS(ParCount, nullptr) {
    // The vectors must have their full size by now, because build() stores controls by index and
    // never appends to these three.
    build();
}

// The controls are created without a parent. They come to belong to the window when their layouts
// end up under `top`, so a control added here also has to be placed in a row.
void Prg_Common::build() {
    // Controls by parameter.
    for (int p : {2, 4, 7, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 25}) {
        auto* l = new ClickLabel;
        l->setObjectName(QString("ComP_%1").arg(p));
        // Labels that open a menu show names, so they are wider and left aligned. The others stand
        // beside a slider and show a short centred value.
        const bool menu = p == 9 || p == 12 || p == 13 || (p >= 18 && p <= 21);
        prglook::StyleValueLabel(l, menu ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        l->setMinimumWidth(menu ? 130 : 64);
        connect(l, &ClickLabel::clicked, this, [this, p] { ComP_Click(p); });
        ComP[static_cast<std::size_t>(p)] = l;
    }
    for (int parameter : kSliders) {
        // The lookup result is used unchecked, so each number in kSliders must have a field on
        // this page.
        const PrgField& f = *FindPrgField(PrgCommonPage, parameter);
        auto* s = new ParamSlider(Qt::Horizontal);
        s->setObjectName(QString("ComV_%1").arg(parameter));
        s->setRange(f.minimum, f.maximum);
        // One tick for each value, both ends included: a range of 0 to 127 gives 128.
        s->SetTickCount(f.maximum - f.minimum + 1);
        s->setMinimumWidth(90);
        s->setFocusPolicy(Qt::ClickFocus);
        s->ReleaseAlwaysSends = true;
        s->SetSender(&hub_.App(), [this, parameter](int v) { hub_.Send(PrgCommonPage, parameter, v); });
        ComV[static_cast<std::size_t>(parameter)] = s;
    }
    for (int p : {3, 5, 6, 8, 14, 15}) {
        auto* s = new PictureSwitch(LedOf(p));
        s->setObjectName(QString("ComS_%1").arg(p));
        s->setCursor(Qt::PointingHandCursor);
        connect(s, &ClickLabel::clicked, this, [this, p] { ComS_Click(p); });
        ComS[static_cast<std::size_t>(p)] = s;
    }

    auto caption = [](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text));
        prglook::StyleCaption(l, prglook::ValueText);
        return l;
    };
    auto sliderRow = [&](QGridLayout* g, int p, const char* text) {
        // An empty QGridLayout already reports one row, so the first row added this way lands in
        // row 1 and row 0 stays empty.
        const int r = g->rowCount();
        g->addWidget(caption(text), r, 0);
        g->addWidget(ComV[static_cast<std::size_t>(p)], r, 1);
        g->addWidget(ComP[static_cast<std::size_t>(p)], r, 2);
    };
    auto menuRow = [&](QGridLayout* g, int p, const char* text) {
        const int r = g->rowCount();
        g->addWidget(caption(text), r, 0);
        g->addWidget(ComP[static_cast<std::size_t>(p)], r, 1, 1, 2);
    };
    auto ledRow = [&](QGridLayout* g, int p, const char* text) {
        const int r = g->rowCount();
        g->addWidget(caption(text), r, 0);
        g->addWidget(ComS[static_cast<std::size_t>(p)], r, 1, Qt::AlignLeft);
    };
    auto group = [&](const char* title, QGridLayout* body) {
        auto* t = new ClickLabel(QString::fromLatin1(title));
        // The name takes the size before the push below, so the first title is GrpL_0 and the
        // number matches its index in GrpL.
        t->setObjectName(QString("GrpL_%1").arg(GrpL.size()));
        // Whichever group is clicked, the menu works on the whole common block at 477. The
        // position is worked out at click time, so it follows a moved window.
        connect(t, &ClickLabel::clicked, this,
                [this, t] { hub_.PopupBlockMenu(477, t->mapToGlobal(QPoint(0, t->height()))); });
        GrpL.push_back(t);
        body->setHorizontalSpacing(6);
        body->setVerticalSpacing(4);
        body->setColumnStretch(1, 1);
        return prglook::Group(t, body);
    };

    auto* osc = new QGridLayout;
    sliderRow(osc, 2, "Assign");
    ledRow(osc, 3, "Legato");
    sliderRow(osc, 4, "Priority");
    ledRow(osc, 5, "Single Trigger");
    ledRow(osc, 6, "Hold");
    auto* routing = new QGridLayout;
    sliderRow(routing, 7, "Bus Select");
    ledRow(routing, 8, "Use DrumKit Setting");
    auto* scale = new QGridLayout;
    menuRow(scale, 9, "Type");
    sliderRow(scale, 10, "Key");
    sliderRow(scale, 11, "Random Intensity");

    // n is 0 or 1 and picks the parameters of one switch: for n = 1 these are 13 (assign), 15
    // (LED) and 17 (mode). The Assign row is put in row 0 by hand, which makes rowCount() 1, so
    // the Mode row follows directly below it.
    auto switchGroup = [&](int n) {
        auto* g = new QGridLayout;
        auto* row = new QHBoxLayout;
        row->addWidget(ComP[static_cast<std::size_t>(12 + n)], 1);
        row->addWidget(ComS[static_cast<std::size_t>(14 + n)]);
        g->addWidget(caption("Assign"), 0, 0);
        g->addLayout(row, 0, 1, 1, 2);
        sliderRow(g, 16 + n, "Mode");
        return group(n == 0 ? " Switch 1" : " Switch 2", g);
    };

    auto* left = new QVBoxLayout;
    left->addWidget(group("Oscillator", osc));
    left->addWidget(group("Routing", routing));
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(group(" Scale", scale));
    middle->addWidget(switchGroup(0));
    middle->addWidget(switchGroup(1));
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    static const char* const knobs[] = {" Knob 1", " Knob 2", " Knob 3", " Knob 4"};
    for (int k = 0; k < 4; ++k) {
        auto* g = new QGridLayout;
        menuRow(g, 18 + k, "Assign");
        right->addWidget(group(knobs[k], g));
    }
    auto* rt = new QGridLayout;
    sliderRow(rt, 25, "Realtime Controls");
    rt->setColumnStretch(1, 1);
    right->addLayout(rt);
    right->addStretch(1);

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);
    top->addLayout(left);
    top->addLayout(middle);
    top->addLayout(right);
}

void Prg_Common::UpDateMe() {
    ProgramState& prg = hub_.Prg();
    const Bytes& block = prg.PrgRec.Common;
    // A block of any other size is ignored and the window keeps what it showed before.
    if (block.size() != PrgCommonSize) return;
    prg.ShowBlockWhole(static_cast<int>(PrgCommonPos), block);
    for (const PrgField& f : PrgPageFields(PrgCommonPage)) {
        const int p = f.param;
        // Skipped before p is used as an index, which matters for PrgNoParam.
        if (p == 1 || p == 22 || p == PrgNoParam) continue;
        const int v = ReadPrgField(block, ShownBits(f));
        if (f.text == PrgText::Led) {
            // Stored so that the next click flips the value the record holds. An LED field that
            // gets this far needs an entry in ComS, because the pointer is not checked.
            prg.SwitchState[PrgCommonPage][static_cast<std::size_t>(p)] = static_cast<std::int8_t>(v);
            ComS[static_cast<std::size_t>(p)]->Show(v ? 1 : 0);
            continue;
        }
        // Parameter 25 is shown as a letter: 0 gives A, 1 gives B, 2 gives C.
        const std::string text = p == 25 ? std::string(1, static_cast<char>('A' + v)) : PrgFieldText(f, v, false);
        CommonPar(p, v, text, true);
    }
}

// An LED takes only the value and ignores the text. With moveSlider false the label changes but
// the slider stays where it is. A parameter without a control is ignored.
void Prg_Common::CommonPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (parameter < 0 || parameter >= ParCount) return;
    const auto p = static_cast<std::size_t>(parameter);
    if (ComS[p]) {
        ComS[p]->Show(value ? 1 : 0);
        return;
    }
    if (ComP[p]) ComP[p]->setText(Latin1(text));
    if (ComV[p] && moveSlider) ComV[p]->ShowValue(value);
}

void Prg_Common::ComS_Click(int parameter) {
    // A click while the application is updating is dropped, so it neither flips the state nor
    // sends.
    if (hub_.App().IsUpdating || parameter < 0 || parameter >= ParCount || !ComS[static_cast<std::size_t>(parameter)])
        return;
    std::int8_t& state = hub_.Prg().SwitchState[PrgCommonPage][static_cast<std::size_t>(parameter)];
    // The stored state flips before the send, but the picture is left alone here; it changes when
    // CommonPar or UpDateMe shows the value.
    state = state == 0 ? 1 : 0;
    hub_.Send(PrgCommonPage, parameter, state);
}

// Clicking a value either steps the slider beside it or opens a menu below the label. Without
// menus the slider cases still work.
void Prg_Common::ComP_Click(int parameter) {
    MENUS* menus = hub_.Menus();
    if (menus) menus->Tag = "P";
    if (parameter < 0 || parameter >= ParCount) return;
    ClickLabel* label = ComP[static_cast<std::size_t>(parameter)];
    switch (parameter) {
        case 4: case 7: case 10: case 11: case 25:
            // Each parameter in this case must also be in kSliders, because its slider is
            // dereferenced.
            CycleValue(*ComV[static_cast<std::size_t>(parameter)]);
            return;
        case 9:
            if (menus) PopupBelow(menus->Scales, label);
            return;
        case 12: case 13:
            if (!menus) return;
            // Both switches share one menu, so the tag ("12" or "13") has to be set before it
            // opens to tell which of them is being assigned.
            menus->SWAssignTag = QString::number(parameter);
            PopupBelow(menus->SWAssign, label);
            return;
        case 18: case 19: case 20: case 21:
            if (!menus) return;
            // The same for the four knobs, with the tags "18" to "21".
            menus->KNAssignTag = QString::number(parameter);
            PopupBelow(menus->KNAssign, label);
            return;
        default: return;
    }
}

}  // namespace velmoray
