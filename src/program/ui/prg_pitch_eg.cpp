/*
 * Edits the pitch envelope of a program through sliders, signs and a drawing with draggable
 * points. Slider and sign changes go out through hub_.Send; incoming values arrive in PitchEGPar,
 * one at a time or, from UpDateMe, as a whole page. The drawing takes its shape from
 * hub_.Prg().PitchEGPoints and not from the sliders, so those points must be current before
 * PEGenvelope runs. A dragged marker or a moved master sends nothing itself: DragMarker and
 * MasterMoved turn the gesture into slider values, and the sliders do the rest.
 */
#include "program/ui/prg_pitch_eg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/par_pages.h"
#include "program/program_layout.h"
#include "program/ui/prg_look.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"

namespace velmoray {

namespace {

constexpr int PitchEGParCount = 18;
constexpr int PitchEGMargin = 6;           // pixels around the drawing, so markers at its edges show
// The widest envelope is 99 + 99 + 100 + 99 = 397 units (three full times and the fixed flat
// stretch), and levels 99 to -99 span 198 units down.
constexpr int UnitsWide = 402;
constexpr int UnitsHigh = 207;
constexpr int PitchEGMarkerSize = 9;
const QColor PitchEGGridColour(75, 75, 75);
const QColor PitchEGZeroColour(0, 128, 128);
const QColor PitchEGBackColour(0x0c, 0x2a, 0x14);
const QColor PitchEGLineColour(0x40, 0xe0, 0x50);
const QColor PitchEGMarkerColour(0xff, 0xd0, 0x40);

// Parameter numbers in the order of the captions SL, AL, RL and, below, AT, DT, RT. Position k
// also indexes the snapshot the masters take, so build() and both masters depend on this order.
constexpr int kLevels[3] = {0, 2, 5};
constexpr int kTimes[3] = {1, 3, 4};

// Inverse of the drawing's height rule, with positions outside the range pinned to its ends: y 49
// gives 50, y 120.4 gives -21, y 250 gives -99.
int LevelAt(double y) {
    if (y < 0) return 99;
    if (y > 198) return -99;
    return std::clamp(static_cast<int>(std::lround(99 - y)), -99, 99);
}

// A time is the distance right of the point where its segment starts. With from 30, x 75 gives 45,
// x 20 gives 0 and x 140 gives 99, so no point can pass the one before it.
int TimeAt(double x, double from) {
    if (x < from) return 0;
    if (x > from + 99) return 99;
    return std::clamp(static_cast<int>(std::lround(x - from)), 0, 99);
}

}  // namespace

// ---- the drawing -------------------------------------------------------------------------

PEGView::PEGView(QWidget* parent) : QWidget(parent) {
    setObjectName("envA");
    setFixedSize(UnitsWide + 2 * PitchEGMargin, UnitsHigh + 2 * PitchEGMargin);
    for (int k = 0; k < 4; ++k) {
        auto* m = new QWidget(this);
        m->setObjectName(QString("PPP_%1").arg(k));
        m->setFixedSize(PitchEGMarkerSize, PitchEGMarkerSize);
        m->setCursor(Qt::PointingHandCursor);
        m->setAutoFillBackground(true);
        QPalette pal = m->palette();
        pal.setColor(QPalette::Window, PitchEGMarkerColour);
        m->setPalette(pal);
        m->installEventFilter(this);
        PPP[static_cast<std::size_t>(k)] = m;
    }
}

QPointF PEGView::ToUnits(QPointF pixel) const { return pixel - QPointF(PitchEGMargin, PitchEGMargin); }
QPointF PEGView::ToPixel(QPointF units) const { return units + QPointF(PitchEGMargin, PitchEGMargin); }

bool PEGView::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 4; ++k) {
        if (watched != PPP[static_cast<std::size_t>(k)]) continue;
        switch (event->type()) {
            case QEvent::Enter: DRind = k; break;
            case QEvent::MouseButtonPress:
                DRind = k;
                // Consumed here, the press does not travel up to the window, whose mousePressEvent
                // would take it for a background click and open the block menu.
                return true;
            case QEvent::MouseMove: {
                auto* e = static_cast<QMouseEvent*>(event);
                if (!(e->buttons() & Qt::LeftButton)) break;
                // The event position is relative to the marker, which itself moves during the
                // drag, so it is mapped to the view first. Moves keep coming after the pointer has
                // left the drawing; LevelAt and TimeAt limit those positions.
                const QPointF pixel = PPP[static_cast<std::size_t>(k)]->mapTo(this, e->position().toPoint());
                if (DragOver) DragOver(DRind, ToUnits(pixel));
                return true;
            }
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PEGView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), PitchEGBackColour);
    p.setClipRect(rect());
    p.translate(PitchEGMargin, PitchEGMargin);
    p.setPen(QPen(PitchEGGridColour, 1));
    for (int y = 20; y <= 180; y += 20) p.drawLine(0, y, 510, y);
    for (int x = 20; x <= 400; x += 20) p.drawLine(x, 0, x, 510);
    p.setPen(QPen(PitchEGZeroColour, 1));
    p.drawLine(0, 100, 700, 100);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(PitchEGLineColour, 2));
    for (const QLineF& line : Plin) p.drawLine(line);
}

// ---- the window ----------------------------------------------------------------------------

Prg_PitchEG::Prg_PitchEG(ProgramEditWindows& hub, QWidget* parent)
    : PrgToolWindow(hub, PrgWinPitchEG, "Prg_PitchEG", "Pitch  EG", parent),
      TPh(PitchEGParCount, nullptr),
      TPs(PitchEGParCount, nullptr),
      TPv(PitchEGParCount, nullptr),
      ComS(PitchEGParCount, nullptr) {
    // build() has to come first, as PEGenvelope() writes to envA and moves its markers. The
    // vectors start full of nulls, so a parameter number is a direct index and null means no such
    // control.
    build();
    PEGenvelope();
}

// A parameter has at most one slider, upright or horizontal. The result is null for a number out
// of range, for the source menus 6, 8 and 10 and for the signs 12 to 17.
ParamSlider* Prg_PitchEG::sliderOf(int parameter) const {
    if (parameter < 0 || parameter >= PitchEGParCount) return nullptr;
    const auto p = static_cast<std::size_t>(parameter);
    return TPh[p] ? TPh[p] : TPs[p];
}

void Prg_PitchEG::build() {
    auto makeSlider = [this](int p, Qt::Orientation o) {
        // Each p needs an entry in the page's field table, since the lookup result is used without
        // a test.
        const PrgField& f = *FindPrgField(PrgPitchEGPage, p);
        auto* s = new ParamSlider(o);
        s->setObjectName(QString(o == Qt::Vertical ? "TPh_%1" : "TPs_%1").arg(p));
        s->setRange(f.minimum, f.maximum);
        s->setFocusPolicy(Qt::ClickFocus);
        s->ReleaseAlwaysSends = true;
        s->SetSender(&hub_.App(), [this, p](int v) { hub_.Send(PrgPitchEGPage, p, v); });
        if (o == Qt::Vertical) {
            s->setMinimumHeight(110);
            TPh[static_cast<std::size_t>(p)] = s;
        } else {
            s->setMinimumWidth(130);
            TPs[static_cast<std::size_t>(p)] = s;
        }
        return s;
    };
    for (int p = 0; p < 12; ++p) {
        auto* l = new ClickLabel;
        l->setObjectName(QString("TPv_%1").arg(p));
        const bool menu = p == 6 || p == 8 || p == 10;
        prglook::StyleValueLabel(l, menu ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        l->setMinimumWidth(menu ? 120 : 36);
        connect(l, &ClickLabel::clicked, this, [this, p] { TPv_Click(p); });
        TPv[static_cast<std::size_t>(p)] = l;
    }
    for (int p : kLevels) makeSlider(p, Qt::Vertical);
    for (int p : kTimes) makeSlider(p, Qt::Horizontal);
    for (int p : {7, 9, 11}) makeSlider(p, Qt::Horizontal);
    for (int p = 12; p <= 17; ++p) {
        auto* s = new PictureSwitch(SignPics());
        s->setObjectName(QString("ComS_%1").arg(p));
        s->setCursor(Qt::PointingHandCursor);
        s->Show(1);
        connect(s, &ClickLabel::clicked, this, [this, p] { ComS_Click(p); });
        ComS[static_cast<std::size_t>(p)] = s;
    }
    auto caption = [](const char* text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(QString::fromLatin1(text));
        prglook::StyleCaption(l, prglook::ValueText);
        l->setAlignment(align);
        return l;
    };

    // The drawing with its two masters.
    envA = new PEGView;
    envA->DragOver = [this](int marker, QPointF units) { DragMarker(marker, units); };
    VSlider1 = new QSlider(Qt::Vertical);
    VSlider1->setObjectName("VSlider1");
    VSlider1->setRange(-99, 99);
    VSlider1->setFocusPolicy(Qt::ClickFocus);
    VSlider1->setToolTip("All levels");
    HSlider1 = new QSlider(Qt::Horizontal);
    HSlider1->setObjectName("HSlider1");
    HSlider1->setRange(0, 99);
    HSlider1->setFocusPolicy(Qt::ClickFocus);
    HSlider1->setToolTip("All times");
    // Matches the 0 both masters hold after setRange, so the first key or wheel step is measured
    // from the right place.
    lastMaster_ = {0, 0};
    for (QSlider* m : {HSlider1, VSlider1}) {
        m->installEventFilter(this);
        const bool level = m == VSlider1;
        connect(m, &QSlider::valueChanged, this, [this, level] { MasterMoved(level); });
    }
    auto* drawing = new QGridLayout;
    drawing->setSpacing(4);
    drawing->addWidget(envA, 0, 0);
    drawing->addWidget(VSlider1, 0, 1);
    drawing->addWidget(HSlider1, 1, 0);

    // Levels (vertical) and times (horizontal).
    auto* levels = new QGridLayout;
    levels->setSpacing(3);
    static const char* const levelCaps[3] = {"SL", "AL", "RL"};
    for (int k = 0; k < 3; ++k) {
        const auto p = static_cast<std::size_t>(kLevels[k]);
        levels->addWidget(caption(levelCaps[k], Qt::AlignCenter), 0, k);
        levels->addWidget(TPh[p], 1, k, Qt::AlignHCenter);
        levels->addWidget(TPv[p], 2, k);
    }
    auto* times = new QGridLayout;
    times->setSpacing(4);
    static const char* const timeCaps[3] = {"AT", "DT", "RT"};
    for (int k = 0; k < 3; ++k) {
        const auto p = static_cast<std::size_t>(kTimes[k]);
        times->addWidget(caption(timeCaps[k]), k, 0);
        times->addWidget(TPs[p], k, 1);
        times->addWidget(TPv[p], k, 2);
    }
    auto* sliders = new QVBoxLayout;
    sliders->addLayout(levels);
    sliders->addLayout(times);
    sliders->addStretch(1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(drawing);
    upper->addSpacing(8);
    upper->addLayout(sliders);

    // Alternate modulation: level 1, level 2, time.
    auto* am = new QGridLayout;
    am->setHorizontalSpacing(6);
    am->setVerticalSpacing(4);
    struct AmRow {
        const char* source;
        int menu, intensity, sign1, sign2;
        const char* cap1;
        const char* cap2;
    };
    // Rows run level 1, level 2, time, while the parameter numbers start with time; the table ties
    // each source menu to its intensity and two signs.
    static const AmRow rows[3] = {{"AM Source  Lv1", 8, 9, 14, 15, "ST", "AT"},
                                  {"AM Source  Lv2", 10, 11, 16, 17, "ST", "AT"},
                                  {"AM Source Tm", 6, 7, 12, 13, "AT", "DY"}};
    for (int r = 0; r < 3; ++r) {
        const AmRow& row = rows[r];
        am->addWidget(caption(row.source), r, 0);
        am->addWidget(TPv[static_cast<std::size_t>(row.menu)], r, 1);
        am->addWidget(caption("Intensity By AM"), r, 2);
        am->addWidget(TPs[static_cast<std::size_t>(row.intensity)], r, 3);
        am->addWidget(TPv[static_cast<std::size_t>(row.intensity)], r, 4);
        am->addWidget(caption(row.cap1, Qt::AlignRight | Qt::AlignVCenter), r, 5);
        am->addWidget(ComS[static_cast<std::size_t>(row.sign1)], r, 6);
        am->addWidget(caption(row.cap2, Qt::AlignRight | Qt::AlignVCenter), r, 7);
        am->addWidget(ComS[static_cast<std::size_t>(row.sign2)], r, 8);
    }
    am->setColumnStretch(3, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(10);
    top->addLayout(upper);
    top->addLayout(am);
}

void Prg_PitchEG::UpDateMe() {
    ProgramState& prg = hub_.Prg();
    const Bytes& block = prg.PrgRec.PitchEG;
    // A block of another size, such as an empty one, leaves the controls as they are.
    if (block.size() != PrgPitchEGSize) return;
    prg.ShowBlockWhole(static_cast<int>(PrgPitchEGPos), block);
    for (const PrgField& f : PrgPageFields(PrgPitchEGPage)) {
        if (f.param == PrgNoParam) continue;
        const int v = ReadPrgField(block, f);
        // Keeps the sign as read, before PitchEGPar limits it for display, so the next ComS_Click
        // steps on from the program's own value.
        if (f.text == PrgText::Sign) prg.SwitchState[PrgPitchEGPage][f.param] = static_cast<std::int8_t>(v);
        PitchEGPar(f.param, v, PrgFieldText(f, v, false), true);
    }
    PEGenvelope();
}

// A sign has only a picture, a source menu only a label, the other parameters a label and a
// slider. The value is not written to PitchEGPoints here, so for parameters 0 to 5 the caller must
// have updated the points already, or the old shape is drawn again.
void Prg_PitchEG::PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (parameter < 0 || parameter >= PitchEGParCount) return;
    const auto p = static_cast<std::size_t>(parameter);
    if (ComS[p]) {
        // A field holding 2 (the instrument uses 0, 1 and 3) shows as +.
        ComS[p]->Show(std::clamp(value, -1, 1) + 1);
        return;
    }
    if (TPv[p]) TPv[p]->setText(Latin1(text));
    if (ParamSlider* s = sliderOf(parameter); s && moveSlider) s->ShowValue(value);
    if (parameter <= 5) PEGenvelope();
}

// Each segment starts where the last one ends, so a changed time shifts the points after it.
// Levels are merely negated, so PitchEGPoints must hold them as level minus 99. With {-99, 30,
// -49, 40, 60, -99}, that is levels 0, 50, 0 and times 30, 40, 60, the points are (0, 99), (30,
// 49), (70, 99), (170, 99) and (230, 99); the stretch from 70 to 170 is fixed.
void Prg_PitchEG::PEGenvelope() {
    const std::array<int, 6>& P = hub_.Prg().PitchEGPoints;
    const QPointF s0(0, -P[0]);
    const QPointF e0(P[1], -P[2]);
    const QPointF e1(e0.x() + P[3], 99);
    const QPointF e2(e1.x() + 100, 99);
    const QPointF e3(e2.x() + P[4], -P[5]);
    envA->Plin = {QLineF(s0, e0), QLineF(e0, e1), QLineF(e1, e2), QLineF(e2, e3)};
    envA->update();
    Lab_Cor();
}

void Prg_PitchEG::Lab_Cor() {
    // The offset of 4 centres a 9 pixel marker on its point. The end of Plin[2] gets no marker, as
    // no parameter moves it on its own.
    const std::array<QPointF, 4> corners = {QPointF(-1, envA->Plin[0].p1().y() - 4),
                                            envA->Plin[0].p2() - QPointF(4, 4), envA->Plin[1].p2() - QPointF(4, 4),
                                            envA->Plin[3].p2() - QPointF(4, 4)};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const QPointF at = envA->ToPixel(corners[k]);
        envA->PPP[k]->move(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    }
}

void Prg_PitchEG::DragMarker(int marker, QPointF units) {
    if (hub_.App().IsUpdating) return;
    switch (marker) {
        case 0: TPh[0]->setValue(LevelAt(units.y())); break;
        case 1:
            TPh[2]->setValue(LevelAt(units.y()));
            TPs[1]->setValue(TimeAt(units.x(), 0));
            break;
        // The level of this point is fixed at 0, so y is ignored. With a first time of 30, a drag
        // to x 75 sets 45.
        case 2: TPs[3]->setValue(TimeAt(units.x(), envA->Plin[0].p2().x())); break;
        case 3:
            TPh[5]->setValue(LevelAt(units.y()));
            TPs[4]->setValue(TimeAt(units.x(), envA->Plin[2].p2().x()));
            break;
        default: break;
    }
}

// The event filter calls this before the slider handles the press, so master->value() is still the
// value before any jump the press causes.
void Prg_PitchEG::MasterPressed(bool level, Qt::MouseButton button) {
    const int* targets = level ? kLevels : kTimes;
    QSlider* master = level ? VSlider1 : HSlider1;
    std::array<int, 5> values{};
    for (int k = 0; k < 3; ++k) values[static_cast<std::size_t>(k)] = sliderOf(targets[k])->value();
    EGMasterStart(master_, master->value(), values);
    lastMaster_[level ? 1 : 0] = master->value();
    pressed_ = true;
    if (level && button == Qt::RightButton && !hub_.App().IsUpdating)
        for (int k = 0; k < 3; ++k) sliderOf(targets[k])->setValue(master->value());
}

// Runs on valueChanged and once more on release. While a master is held down no new snapshot is
// taken, so each step of a drag starts from the targets' values at the press, not from the step
// before.
void Prg_PitchEG::MasterMoved(bool level) {
    if (hub_.App().IsUpdating) return;
    QSlider* master = level ? VSlider1 : HSlider1;
    const int* targets = level ? kLevels : kTimes;
    const int m = master->value();
    // A move by keyboard or wheel has no press: it starts from the master's last value.
    if (!pressed_) {
        std::array<int, 5> values{};
        for (int k = 0; k < 3; ++k) values[static_cast<std::size_t>(k)] = sliderOf(targets[k])->value();
        // valueChanged comes after the change, so the old position has to come from lastMaster_: a
        // wheel step from 10 to 13 starts at 10.
        EGMasterStart(master_, lastMaster_[level ? 1 : 0], values);
    }
    for (int k = 0; k < 3; ++k) {
        const int v = level ? EGMasterLevel(master_, m, k) : EGMasterTime(master_, m, k);
        sliderOf(targets[k])->setValue(v);
    }
    lastMaster_[level ? 1 : 0] = m;
}

bool Prg_PitchEG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VSlider1 || watched == HSlider1) {
        const bool level = watched == VSlider1;
        if (event->type() == QEvent::MouseButtonPress) {
            MasterPressed(level, static_cast<QMouseEvent*>(event)->button());
        } else if (event->type() == QEvent::MouseButtonRelease && pressed_) {
            // Cleared before the call, so MasterMoved takes a new snapshot of the targets as they
            // stand. After a right press it would otherwise work from the levels as they were
            // before the master's value was set.
            pressed_ = false;
            MasterMoved(level);
        }
    }
    return PrgToolWindow::eventFilter(watched, event);
}

void Prg_PitchEG::ComS_Click(int parameter) {
    if (hub_.App().IsUpdating || parameter < 12 || parameter > 17) return;
    std::int8_t& state = hub_.Prg().SwitchState[PrgPitchEGPage][static_cast<std::size_t>(parameter)];
    // Steps from -1 to 0 to 1 and back to -1; a stored 2 also goes to -1. The picture is left to
    // PitchEGPar.
    state = static_cast<std::int8_t>(state > 0 ? -1 : state + 1);
    hub_.Send(PrgPitchEGPage, parameter, state);
}

void Prg_PitchEG::TPv_Click(int parameter) {
    if (parameter == 6 || parameter == 8 || parameter == 10) {
        MENUS* menus = hub_.Menus();
        if (!menus) return;
        // Parameters 6, 8 and 10 share one menu, so page and parameter must be set before it
        // opens.
        menus->PopupPage = PrgPitchEGPage;
        menus->PopupPar = parameter;
        PopupBelow(menus->AltMod, TPv[static_cast<std::size_t>(parameter)]);
        return;
    }
    if (ParamSlider* s = sliderOf(parameter)) CycleValue(*s);
}

}  // namespace velmoray
