/*
 * Shows a KARMA switch block as sliders, LEDs and labels, and turns each edit into one parameter
 * change. An edit leaves through karma_.Send(), while ShowPar() sets the controls from the stored
 * block and not from the value that was sent. UpDateMe() runs ShowPar() over the whole parameter
 * range when the window is shown or activated. Control numbers and parameter numbers differ, so
 * SliderParameter() and the formulas in ShowPar() have to stay exact inverses of each other.
 */
#include "karma/ui/krm_sw.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"

namespace velmoray {

namespace {

constexpr int TPsCount = 230;
constexpr int SceneSlider = 0;
constexpr int TempoSlider = 1;
constexpr int FirstNameIDSlider = 194;  // 194, 196 switches; 198..212 knobs
constexpr int FirstKnobSlider = 214;    // 214..221 scene 1, 222..229 scene 2

}  // namespace

// Even numbers 194..212 map to parameters 8..17 and 214..229 to 18..33: slider 196 gives (196 -
// 178) / 2 = 9 and slider 222 gives 222 - 196 = 26. An odd number such as 195 fits neither range
// and yields -1.
int Krm_Sw::SliderParameter(int n) {
    if (n == SceneSlider) return 5;
    if (n == TempoSlider) return 0;
    if (n >= FirstNameIDSlider && n <= 212 && n % 2 == 0) return (n - 178) / 2;
    if (n >= FirstKnobSlider && n <= 229) return n - 196;
    return -1;
}

Krm_Sw::Krm_Sw(KarmaEditorWindows& karma, QWidget* parent) : QWidget(parent), karma_(karma), green_(GreenLedPics()) {
    setObjectName("Krm_Sw");
    setWindowTitle("Karma Switch Setup");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    // build() stores sliders and labels by control number, so both arrays need their full length
    // first; numbers without a control stay null.
    TPs.assign(TPsCount, nullptr);
    TPv.assign(TPsCount, nullptr);
    build();
    // Attached only after build(), when every control that ShowPar() touches exists.
    karma_.Attach(this);
}

void Krm_Sw::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    const AppState* app = karma_.Links.App;
    auto slider = [&](int n, int minimum, int maximum, int labelChars) {
        TPs[static_cast<std::size_t>(n)] = KarmaSlider(this, QString("TPs_%1").arg(n), minimum, maximum);
        TPv[static_cast<std::size_t>(n)] = KarmaValueLabel(this, QString("TPv_%1").arg(n), labelChars);
        ParamSlider* s = TPs[static_cast<std::size_t>(n)];
        const int parameter = SliderParameter(n);
        s->SetSender(app, [this, parameter](int v) { karma_.Send(KarmaBlockKind::Switch, parameter, v); });
        // The scene label gets no cycle binding; ShowPar() writes it as the slider value plus one.
        if (n != SceneSlider) BindCycleLabel(TPv[static_cast<std::size_t>(n)], s);
    };
    // ComS grows by push_back, so this must be called for 0..5 in order if n is to equal the index
    // in ComS.
    auto led = [&](int n) {
        auto* s = KarmaLed(this, QString("ComS_%1").arg(n), green_);
        ComS.push_back(s);
        connect(s, &ClickLabel::clicked, this, [this, n] { switchClicked(n); });
        return s;
    };
    auto caption = [&](const QString& text) {
        QLabel* l = KarmaCaption(this, text, QString("ComL_%1").arg(ComL.size()));
        ComL.push_back(l);
        return l;
    };

    // All sliders and LEDs are made before the layout code, which fetches them by index and would
    // otherwise add null pointers.
    slider(SceneSlider, 0, 1, 2);
    slider(TempoSlider, 40, 240, 8);
    TPs[SceneSlider]->setMinimumWidth(40);
    TPs[SceneSlider]->setMaximumWidth(60);
    for (int n = FirstNameIDSlider; n <= 212; n += 2) slider(n, 0, LastKarmaNameID, 7);
    for (int n = FirstKnobSlider; n <= 229; ++n) slider(n, 0, 127, 4);
    for (int n = 0; n < 6; ++n) led(n);

    // Top row: scene, latch, KARMA on/off, tempo.
    auto* top = new QHBoxLayout;
    top->addWidget(caption("Scene"));
    top->addWidget(TPs[SceneSlider]);
    top->addWidget(TPv[SceneSlider]);
    top->addSpacing(16);
    top->addWidget(caption("Latch"));
    top->addWidget(ComS[4]);
    top->addSpacing(16);
    top->addWidget(caption("ON/OFF"));
    top->addWidget(ComS[5]);
    top->addSpacing(16);
    top->addWidget(caption("TEMPO"));
    top->addWidget(TPs[TempoSlider], 1);
    top->addWidget(TPv[TempoSlider]);
    column->addLayout(top);

    // Three columns: scene 1, scene 2, name IDs.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    auto group = [&](const QString& title) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(6, 4, 6, 6);
        grid->setVerticalSpacing(3);
        QLabel* title_ = KarmaCaption(frame, title, QString("GrpL_%1").arg(GrpL.size()));
        GrpL.push_back(title_);
        grid->addWidget(title_, 0, 0, 1, 3);
        columns->addWidget(frame, 1);
        return grid;
    };
    for (int scene = 0; scene < 2; ++scene) {
        QGridLayout* grid = group(scene == 0 ? " Scene 1" : " Scene 2");
        for (int sw = 0; sw < 2; ++sw) {
            grid->addWidget(caption(sw == 0 ? "Swich 1" : "Swich 2"), 1 + sw, 0);
            grid->addWidget(ComS[static_cast<std::size_t>(2 * scene + sw)], 1 + sw, 1, Qt::AlignLeft);
        }
        for (int k = 0; k < 8; ++k) {
            // Knob k of the second scene follows the eight of the first: scene 1, k 0 gives 214 +
            // 8 = 222.
            const int n = FirstKnobSlider + 8 * scene + k;
            grid->addWidget(caption(QString("Knob %1").arg(k + 1)), 3 + k, 0);
            grid->addWidget(TPs[static_cast<std::size_t>(n)], 3 + k, 1);
            grid->addWidget(TPv[static_cast<std::size_t>(n)], 3 + k, 2);
        }
    }
    QGridLayout* ids = group(" Name ID");
    for (int i = 0; i < 10; ++i) {
        const int n = FirstNameIDSlider + 2 * i;
        // The first two rows belong to the switches, so row i = 2 is "Knob 1" and row i = 9 is
        // "Knob 8".
        const QString text = i < 2 ? QString("Sw. %1").arg(i + 1) : QString("Knob %1").arg(i - 1);
        ids->addWidget(caption(text), 1 + i, 0);
        ids->addWidget(TPs[static_cast<std::size_t>(n)], 1 + i, 1);
        ids->addWidget(TPv[static_cast<std::size_t>(n)], 1 + i, 2);
    }
    column->addLayout(columns);
}

void Krm_Sw::showSlider(int n, int value) {
    ParamSlider* s = At(TPs, n);
    if (s) s->ShowValue(value);
}

// Takes only the parameter number and reads its value from the current block, so the block must
// already hold the change. A missing or short block leaves the controls as they are, which also
// keeps the offsets below within the data.
void Krm_Sw::ShowPar(int p) {
    const Bytes* block = karma_.Block(KarmaBlockKind::Switch);
    if (!block || block->size() < KarmaSwitchSize) return;
    const Bytes& b = *block;
    if (p == 0) {
        showSlider(TempoSlider, b.at(1));
        TPv[TempoSlider]->setText(Latin1(KarmaTempoText(b)));
    } else if (p >= 1 && p <= 4) {
        ComS[static_cast<std::size_t>(p - 1)]->Show(b.bit(2, p - 1) ? 1 : 0);
    } else if (p == 5) {
        const int scene = b.bit(2, 5) ? 1 : 0;
        showSlider(SceneSlider, scene);
        TPv[SceneSlider]->setText(QString::number(scene + 1));
    } else if (p == 6 || p == 7) {
        // Parameters 6 and 7 are LEDs 4 and 5 and sit in the bits of their own number; bit 5
        // between them is the scene.
        ComS[static_cast<std::size_t>(p - 2)]->Show(b.bit(2, p) ? 1 : 0);
    } else if (p >= 8 && p <= 17) {
        const int n = 2 * p + 178;
        // Name IDs are two-byte values from offset 3 on: p = 8 reads at 3 and p = 17 at 21. The
        // knob bytes follow directly, with p = 18 at 23.
        const int id = static_cast<int>(b.be16(static_cast<std::size_t>(2 * p - 13)));
        showSlider(n, id);
        TPv[static_cast<std::size_t>(n)]->setText(Latin1(karma_.NameIDText(id)));
    } else if (p >= 18 && p <= 33) {
        const int n = p + 196;
        const int v = b.at(static_cast<std::size_t>(p + 5));
        showSlider(n, v);
        TPv[static_cast<std::size_t>(n)]->setText(QString::number(v));
    }
}

void Krm_Sw::UpDateMe() {
    KarmaOwner owner;
    if (!karma_.ShownOwner(owner)) return;
    const Bytes* block = karma_.Block(KarmaBlockKind::Switch);
    if (!block || block->size() < KarmaSwitchSize) return;
    if (owner == KarmaOwner::Program && karma_.Links.Prg)
        karma_.Links.Prg->RememberShownBlock(static_cast<int>(PrgKarmaSwitchPos), *block);
    {
        // The scope covers just the refill and closes before the switch states are copied.
        UpdatingScope applying(*karma_.Links.App);
        for (int p = 0; p <= KarmaLastSwitchPar; ++p) ShowPar(p);
    }
    // Copies what the LEDs now show into the shared switch states, so that the next click toggles
    // from the stored setting.
    for (int n = 0; n < 6; ++n) {
        int* state = karma_.SwitchState(n);
        if (state) *state = ComS[static_cast<std::size_t>(n)]->Shown();
    }
}

// Flips the shared state at once and sends it; the LED itself is not touched here but in
// ShowPar().
void Krm_Sw::switchClicked(int n) {
    int* state = karma_.SwitchState(n);
    if (!state) return;  // not an edit mode
    *state = 1 - *state;
    // LEDs 0..3 are parameters 1..4, while 4 and 5 become 6 and 7, because parameter 5 is the
    // scene slider.
    karma_.Send(KarmaBlockKind::Switch, n <= 3 ? n + 1 : n + 2, *state);
}

bool Krm_Sw::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) UpDateMe();
    return QWidget::event(e);
}

void Krm_Sw::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpDateMe();
}

}  // namespace velmoray
