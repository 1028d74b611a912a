/*
 * Shows a combination as a mixer: eight channel strips, five insert columns, the master effects, a
 * bus drawing and a master EQ, all on the panel APIC, which a scroll bar moves. build() fits strip
 * width and fader length to the screen and connects the controls, whose changes go out through
 * ChangeMix(), or SendEQPar() for the EQ. In the other direction UpdateCmb_Mixer() and UpdateEQ()
 * fill everything from the records, while ShowItem(), ShowInst() and EQPar() show single changes.
 * The lines live in twips records that SetBusLines() and SetIFXLines() alter and the event filter
 * paints on APIC.
 */
#include "combination/ui/routing_windows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "combination/combi_timbre.h"
#include "combination/timbre_table.h"
#include "combination/ui/routing_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "effects/effect_texts.h"
#include "midi/midi_transmit.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace routinglook;

// ---- Cmb_Mix -----------------------------------------------------------------------------

namespace {

// Strip width and fader length are worked out at run time. Positions to the right of the strips
// shift with the strip width, and those below the faders with the fader length; the constants here
// hold for the narrowest strips and the longest faders.
constexpr int MixStrip = 780;     // strip spacing, at the least
constexpr int MixStripTop = 60;
constexpr int MixDrop0 = 6800;    // drop lines start below the strips
constexpr int MixIBus0 = 7100;    // LineiBUS(0); five rows 240 apart
constexpr int MixLRBus = 8400;
constexpr int MixInd0 = 8700;     // LineIND(0); four rows 240 apart
constexpr int MixFX0 = 6420;      // x of insert column 0 after the narrowest strips; 900 apart
constexpr int MixEQTop = 9800;
constexpr int MixContentWidth = 14400;  // with the narrowest strips
constexpr int MixFrameWidth = 24;       // the scroll bar beside the drawing
constexpr int MixFader = 1800;          // the channel faders' full length
constexpr int MixShortestFader = 900;
constexpr int MixFrameHeight = 180;     // the main window's bars above the window and its status line below

// Dials have the full range of 0 to 127 that their edit codes use. As with the two helpers below,
// the Qt parent owns the widget, so callers keep the pointer but do not delete it.
QDial* Knob(QWidget* parent, const QString& name) {
    auto* d = new QDial(parent);
    d->setObjectName(name);
    d->setRange(0, 127);
    d->setNotchesVisible(false);
    return d;
}

QSlider* HSlider(QWidget* parent, const QString& name, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    return s;
}

// A framed box that merely displays text, unlike the labels made by Value(), which can be clicked.
QLabel* Panel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

}  // namespace

Cmb_Mix::Cmb_Mix(RoutingWindowLinks links, QWidget* parent) : RoutingWindow(std::move(links), parent) {
    setObjectName("Cmb_Mix");
    setWindowTitle("Combination Mixer");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool, parent != nullptr);
    build();
    // As tall as the drawing where the screen has room for it (leaving the main
    // window's menu and tool bars in sight), else it scrolls; the bus drawing
    // is in sight as it opens (build shortens the faders where it must).
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // build() has fixed the size of APIC, so it can be read here. On a screen with 768 usable
    // pixels the window gets at most 608; with 500 the inner max lifts the limit from 340 to 400,
    // as std::clamp needs an upper bound that is not below the lower one.
    resize(APIC->width() + MixFrameWidth, std::clamp(APIC->height(), 400, std::max(400, room.height() - 160)));
    if (links_.Page.Cmb) links_.Page.Cmb->Mixer = this;
}

Cmb_Mix::~Cmb_Mix() {
    if (CombiState* cmb = links_.Page.Cmb) {
        // The shared pointer is cleared only if it still names this window, so one registered
        // later is not lost.
        if (cmb->Mixer == this) cmb->Mixer = nullptr;
        cmb->CmbWinOpen[CmbWinMixer] = 0;
    }
}

// The member hides the free function of the same name, hence the qualified call. Without an
// AppState nothing is sent and the result is false.
bool Cmb_Mix::ChangeMix(int code, int index, int value) {
    if (!links_.Page.App) return false;
    return velmoray::ChangeMix(*links_.Page.App, links_.Page.Transmit, code, index, value);
}

int Cmb_Mix::StripTwips(const QFont& font, int roomWidth) {
    // A strip is as wide as a sixteen-letter name in the window's font, and
    // never wider than `roomWidth` pixels leave for the eight strips beside the rest.
    const QFontMetrics metrics(font);
    // The final 60 is the gap that build() takes off again to get the cell width.
    const int name = (metrics.horizontalAdvance(QString(16, QChar('N'))) + 8) * TwipsPerPixel + 60;
    // What the insert columns, master effects and margins need: 14400 - 8 * 780 = 8160 twips.
    const int rest = MixContentWidth - TimbreCount * MixStrip;
    // At 15 twips to the pixel, a room of 1366 pixels leaves (1366 - 44) * 15 - 8160 = 11670
    // twips, or 1458 for each strip.
    const int widest = ((roomWidth - MixFrameWidth - 20) * TwipsPerPixel - rest) / TimbreCount;
    // The minimum wins even if the screen is too narrow for it. Dividing and multiplying again
    // rounds down to whole pixels, here from 1458 to 1455, so that all strips are equally wide on
    // the screen.
    return std::max(MixStrip, std::min(name, widest)) / TwipsPerPixel * TwipsPerPixel;
}

int Cmb_Mix::FaderTwips(int roomHeight) {
    // The drawing ends with the last individual output's caption, half a row below its line.
    const int drawingEnd = MixInd0 + 240 * 3 + 120 + 60;
    const int room = (roomHeight - MixFrameHeight) * TwipsPerPixel;
    // The fader gives up as much length as the drawing overshoots the room. At 15 twips to the
    // pixel, 768 pixels leave 8820 twips for a drawing that ends at 9600, so the fader shrinks by
    // 780 to 1020. Tall screens keep the full 1800, and below 900 it does not go; the window then
    // scrolls.
    return std::clamp(MixFader - (drawingEnd - room), MixShortestFader, MixFader) / TwipsPerPixel * TwipsPerPixel;
}

// Lays out the whole panel. Widths to the right of the strips hang on fx0 and heights below the
// faders on low(), so a new control has to use them or it will overlap its neighbours on some
// screens. Vectors are indexed by strip or slot later, which makes the order of the pushes
// binding.
void Cmb_Mix::build() {
    for (auto& l : LineLR) l.Visible = false;  // the strips' drops start below them
    // The names in the strips and the effect boxes are set a little smaller.
    QFont small = font();
    // A 9 point font becomes 7. The lower bound also catches a font set in pixels, for which Qt
    // reports a point size of -1.
    small.setPointSize(std::max(6, small.pointSize() - 2));
    const int strip = StripTwips(small, screen() ? screen()->availableGeometry().width() : 1366);
    const int cell = strip - 60;
    // Moves right by what all the strips gained: strips of 900 put it at 6420 + 8 * 120 = 7380.
    const int fx0 = MixFX0 + TimbreCount * (strip - MixStrip);
    const int faderLength = FaderTwips(screen() ? screen()->availableGeometry().height() : 768);
    // Kept as a member because buildEQ() has to move up by the same amount.
    lift_ = MixFader - faderLength;
    // What lies below the faders, moved up by as much as they are shorter.
    const int lift = lift_;
    const auto low = [lift](int y) { return y - lift; };
    APIC = new QWidget(this);
    APIC->setObjectName("APIC");
    PaintSkin(APIC);
    // The diagram is painted from eventFilter() when APIC gets its Paint event.
    APIC->installEventFilter(this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    // One step of the bar is 180 twips; resizeEvent() computes the maximum with the same number,
    // so the two must change together.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { APIC->move(0, -Px(180 * v)); });
    // Over the drawing too: a knob or fader the pointer passes takes the wheel
    // only once it has been clicked.
    new PanelWheel({APIC}, [this](QWheelEvent* wheel) {
        wheelEvent(wheel);
        return true;
    }, this);

    QWidget* a = APIC;
    // Centres a dial 540 wide over its label and connects it to an edit code. valueChanged also
    // fires when the program itself sets a new value, not just when the user turns the dial.
    auto knobRow = [&](std::vector<QDial*>& knobs, std::vector<ClickLabel*>& labels, const char* knob,
                       const char* label, int i, int x, int y, int code, int width) {
        QDial* d = Place(Knob(a, Indexed(knob, i)), x + width / 2 - 270, y, 540, 540);
        connect(d, &QDial::valueChanged, this, [this, code, i](int v) { ChangeMix(code, i, v); });
        knobs.push_back(d);
        labels.push_back(Place(Value(a, Indexed(label, i)), x, y + 540, width, 240));
    };
    for (int i = 0; i < TimbreCount; ++i) {
        const int x = strip * i + 30;
        PartTr.push_back(Place(Caption(a, QString("Chn. %1").arg(i + 1)), x, MixStripTop, cell, 240));
        PartTr.back()->setAlignment(Qt::AlignCenter);
        PartBn.push_back(Place(Panel(a, Indexed("PartBn", i)), x, 330, cell, 240));
        auto* inst = Place(Value(a, Indexed("iInst", i)), x, 600, cell, 240);
        inst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        inst->setFont(small);
        connect(inst, &ClickLabel::clicked, this, [this, i] { openProgramSelect(i); });
        iInst.push_back(inst);
        PartCat.push_back(Place(Panel(a, Indexed("PartCat", i)), x, 870, cell, 240));
        PartCat.back()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        PartCat.back()->setFont(small);
        auto* ch = Place(Value(a, Indexed("PartCh", i)), x, 1140, cell, 240);
        // The menu is fetched at the click, not while building, and a missing one makes the click
        // do nothing. The tag tells the menu which strip it was opened for and is set before the
        // menu appears.
        connect(ch, &ClickLabel::clicked, this, [this, i, ch] {
            MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
            if (!menus || !menus->mnuMixCh) return;
            menus->MixChTag = QString::number(i);
            PopupBelow(menus->mnuMixCh, ch);
        });
        PartCh.push_back(ch);
        // The edit codes are the same as in Cmb_Flow: 1 level, 2 pan, 9 and 10 the sends, 11 the
        // bus.
        knobRow(iPanKn, iPan, "iPanKn", "iPan", i, x, 1440, 2, cell);
        knobRow(iSend1Kn, iSend1, "iSend1Kn", "iSend1", i, x, 2280, 9, cell);
        knobRow(iSend2Kn, iSend2, "iSend2Kn", "iSend2", i, x, 3120, 10, cell);
        auto* fader = new QSlider(Qt::Vertical, a);
        fader->setObjectName(Indexed("iLevVs", i));
        fader->setRange(0, 127);
        Place(fader, x + cell / 2 - 180, 3960, 360, faderLength);
        connect(fader, &QSlider::valueChanged, this, [this, i](int v) { ChangeMix(1, i, v); });
        iLevVs.push_back(fader);
        // The fader starts at 3960, so its label always stays 30 below its end: with a length of
        // 1020 the lift is 780, the fader ends at 4980 and the label stands at 5010.
        iLev.push_back(Place(Value(a, Indexed("iLev", i)), x, low(5790), cell, 240));
        auto* bus = Place(Value(a, Indexed("iBus", i)), x, low(6060), cell, 240);
        connect(bus, &ClickLabel::clicked, this, [this, i, bus] {
            MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
            if (!menus || !menus->mnuMixOut) return;
            menus->MixOutTag = QString::number(i);
            PopupBelow(menus->mnuMixOut, bus);
        });
        iBus.push_back(bus);
        QSlider* hs = Place(HSlider(a, Indexed("iBushs", i), 13), x, low(6330), cell, 240);
        connect(hs, &QSlider::valueChanged, this, [this, i](int v) { ChangeMix(11, i, v); });
        iBushs.push_back(hs);
        const int dropX = strip * i + strip / 2 - 30;
        // The drop begins without length in the middle of the cell; SetBusLines() lowers Y2 to the
        // chosen bus.
        LineBUS[At(i)] = {dropX, low(MixDrop0), dropX, low(MixDrop0), true};
        ShBus[At(i)] = {dropX - 30, low(MixDrop0) + 60, true};
        // Each strip owns two markers, i and i + 8; the second matters for a pair of outputs.
        ShBus[At(i + 8)] = {dropX - 30, low(MixDrop0) + 60, true};
    }
    for (int k = 0; k < 5; ++k) {
        const int x = fx0 + 900 * k;
        const int y = low(MixIBus0) + 240 * k;
        // The insert bus runs from the left edge to the middle of its insert's 840 wide column,
        // which is where the line leaving the insert starts.
        LineiBUS[At(k)] = {150, y, x + 420, y, true};
        LineIFXBUS[At(k)] = {x + 420, y, x + 420, y, true};
        Place(Caption(a, QString("IFX %1").arg(k + 1)), x, MixStripTop, 840, 240)->setAlignment(Qt::AlignCenter);
        auto* name = Place(Value(a, Indexed("iIFX", k)), x, 330, 840, 540);
        name->setWordWrap(true);
        name->setFont(small);
        connect(name, &ClickLabel::clicked, this, [this, k] { openFX(k); });
        iIFX.push_back(name);
        knobRow(iPanIFX1Kn, iPanIFX1, "iPanIFX1Kn", "iPanIFX1", k, x + 60, 1440, 105, 720);
        knobRow(iSendI1Kn, iSendI1, "iSendI1Kn", "iSendI1", k, x + 60, 2280, 107, 720);
        knobRow(iSendI2Kn, iSendI2, "iSendI2Kn", "iSendI2", k, x + 60, 3120, 108, 720);
        iBusIFX.push_back(Place(Value(a, Indexed("iBusIFX", k)), x + 60, 3960, 720, 240));
        QSlider* hs = Place(HSlider(a, Indexed("iBusIFXhs", k), 7), x + 60, 4230, 720, 240);
        connect(hs, &QSlider::valueChanged, this, [this, k](int v) { ChangeMix(106, k, v); });
        iBusIFXhs.push_back(hs);
    }
    // Here the L/R bus lies flat, so the routing methods use its Y1, where Cmb_Flow uses the X1 of
    // its upright one.
    LineLRBUS = {150, low(MixLRBus), fx0 + 900 * 5, low(MixLRBus), true};
    Place(Caption(a, "L/R"), fx0 + 900 * 5 + 60, low(MixLRBus) - 120, 500, 240);
    for (int j = 0; j < 4; ++j) {
        const int y = low(MixInd0) + 240 * j;
        LineIND[At(j)] = {150, y, fx0 + 900 * 5, y, true};
        auto* l = Place(Caption(a, QString::number(j + 1)), fx0 + 900 * 5 + 60, y - 120, 300, 240);
        // The end of build() finds this caption again by its name to measure the drawing, so the
        // two strings must stay the same.
        if (j == 3) l->setObjectName("LabTop");
    }
    // Master effects, returns and the chain at the right.
    const int mx = fx0 + 900 * 5 + 120;
    for (int m = 0; m < 2; ++m) {
        const int x = mx + 900 * m;
        Place(Caption(a, QString("MFX %1").arg(m + 1)), x, MixStripTop, 840, 240)->setAlignment(Qt::AlignCenter);
        auto* name = Place(Value(a, Indexed("iIFX", 5 + m)), x, 330, 840, 480);
        name->setWordWrap(true);
        connect(name, &ClickLabel::clicked, this, [this, m] { openFX(5 + m); });
        // Slots 5 and 6 of iIFX, following the inserts; the update code counts on that order.
        iIFX.push_back(name);
        Place(Caption(a, QString("Return %1").arg(m + 1)), x, 1140, 840, 240)->setAlignment(Qt::AlignCenter);
        QDial* d = Place(Knob(a, Indexed("iReturnKn", m)), x + 150, 1440, 540, 540);
        connect(d, &QDial::valueChanged, this, [this, m](int v) { ChangeMix(204 + m, m, v); });
        iReturnKn.push_back(d);
        iReturn.push_back(Place(Value(a, Indexed("iReturn", m)), x + 60, 1980, 720, 240));
        LineSend[At(m)] = {fx0 - 150 + 60 * m, low(MixDrop0), fx0 - 150 + 60 * m, low(MixIBus0) - 120, false};
        LineMFX[At(m)] = {x, 2400 + 300 * m, x + 840, 2400 + 300 * m, true};
    }
    Place(Caption(a, "Chain"), mx, 3000, 840, 240);
    iChainP = Place(Value(a, "iChainP"), mx + 900, 3000, 600, 240);
    connect(iChainP, &ClickLabel::clicked, this, [this] {
        // While ChainShown() is false the chain controls stay without effect, and the slider and
        // dial below make the same check.
        if (ChainShown()) chainDirectionClicked();
    });
    iChainSig = Place(Value(a, "iChainSig"), mx, 3600, 1700, 240);
    iChainSigSv = Place(HSlider(a, "iChainSigSv", 2), mx, 3870, 1700, 240);
    connect(iChainSigSv, &QSlider::valueChanged, this, [this](int v) {
        if (ChainShown()) ChangeMix(308, 0, v);
    });
    iChainLevKn = Place(Knob(a, "iChainLevKn"), mx + 600, 4200, 540, 540);
    connect(iChainLevKn, &QDial::valueChanged, this, [this](int v) {
        if (ChainShown()) ChangeMix(309, 0, v);
    });
    iChainLev = Place(Value(a, "iChainLev"), mx + 500, 4740, 720, 240);
    LineChai = {mx + 1500, 2550, mx + 1500, 2550, true};
    LineChain[0] = {mx + 1500, 2550, mx + 1500, 2400, true};
    LineChain[1] = {mx + 1620, 2550, mx + 1620, 2700, true};
    ShChainI[0] = {mx + 1500 - 45, 2400 - 45, true};
    ShChainI[1] = {mx + 1620 - 45, 2700 - 45, true};

    // Makes the LEDs as children of APIC, so they scroll with the drawing; they must exist before
    // they are placed.
    makeEffectLeds(a, green_, green_);
    for (int k = 0; k < 5; ++k) {
        const int x = fx0 + 900 * k;
        Place(ParS[At(k)], x + 120, 900, 240, 240);
        Place(ParChJ[At(k)], x + 480, 900, 240, 240);
    }
    Place(ParS[5], mx + 300, 900, 240, 240);
    Place(ParS[6], mx + 1200, 900, 240, 240);
    Place(ParCH, mx + 600, 3000, 240, 240);
    buildEQ();
    const QLabel* top = APIC->findChild<QLabel*>("LabTop");
    // The taller of the drawing and the EQ decides. The EQ frame is 2300 high, so the 2400 leaves
    // a little room under it.
    const int contentHeight = std::max(top ? top->geometry().bottom() : 0, Px(low(MixEQTop) + 2400));
    // The constructor derives the window's size from this one, and resizeEvent() the scroll range.
    // Strips of 900 make it 14400 + 8 * 120 = 15360 twips wide.
    APIC->setFixedSize(Px(MixContentWidth + TimbreCount * (strip - MixStrip)), contentHeight);
}

// Seven sliders in a row, numbered 0 to 2 for the gains, 3 to 5 for the frequencies and 6 for Q.
// SendEQPar() and showEQ() use the same numbers, so captions, maxima and branches have to keep
// this order.
void Cmb_Mix::buildEQ() {
    QWidget* a = APIC;
    const int top = MixEQTop - lift_;  // below the faders
    auto* frame = Place(new QLabel(" EQ", a), 150, top, 7 * 1100 + 300, 2300);
    frame->setObjectName("EQFrame");
    frame->setFrameShape(QFrame::Box);
    frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const char* captions[] = {"Low Gain", "Mid Gain", "Hi Gain", "Low Freq", "Mid Freq", "Hi Freq", "Mid Q"};
    const int maxima[] = {36, 36, 36, 49, 97, 195, 95};
    for (int n = 0; n < 7; ++n) {
        const int x = 300 + 1100 * n;
        Place(Caption(a, captions[n]), x, top + 240, 1050, 240)->setAlignment(Qt::AlignCenter);
        auto* s = new QSlider(Qt::Vertical, a);
        // The gains go from -36 to 36, the others start at 0.
        s->setRange(n < 3 ? -36 : 0, maxima[n]);
        Place(s, x + 360, top + 500, 360, 1400);
        auto* value = Panel(a, "");
        Place(value, x, top + 1950, 1050, 240);
        if (n < 3) {
            s->setObjectName(Indexed("KGain", n));
            value->setObjectName(Indexed("PGain", n));
            KGain.push_back(s);
            PGain.push_back(value);
        } else if (n < 6) {
            s->setObjectName(Indexed("KFrq", n - 3));
            value->setObjectName(Indexed("PFrq", n - 3));
            KFrq.push_back(s);
            PFrq.push_back(value);
        } else {
            s->setObjectName("KQ");
            value->setObjectName("PQ");
            KQ = s;
            PQ = value;
        }
        connect(s, &QSlider::valueChanged, this, [this, n](int v) {
            // While the program fills in values, a slider that moves must not send them back as
            // edits.
            if (!links_.Page.App || links_.Page.App->IsUpdating || !links_.Page.Transmit) return;
            links_.Page.Transmit->SendEQPar(n, v);
        });
    }
}

void Cmb_Mix::resizeEvent(QResizeEvent* event) {
    RoutingWindow::resizeEvent(event);
    const int barWidth = VScroll1->sizeHint().width();
    VScroll1->setGeometry(width() - barWidth, 0, barWidth, height());
    const int contentTwips = APIC->height() * TwipsPerPixel;
    const int visibleTwips = height() * TwipsPerPixel;
    // Rounds up, so the last step reaches the end. With 1500 twips out of sight the maximum is 9,
    // enough for 1620; rounding down to 8 would leave 60 hidden. If everything fits the result is
    // 0.
    VScroll1->setMaximum(std::max(0, (contentTwips - visibleTwips + 179) / 180));
    VScroll1->setPageStep(std::max(1, visibleTwips / 180));
    VScroll1->setValue(0);
    // Moved directly as well, because setValue(0) fires no signal when the bar already stands at
    // 0.
    APIC->move(0, 0);
}

void Cmb_Mix::wheelEvent(QWheelEvent* event) {
    // The wheel anywhere over the window scrolls the drawing.
    const int notches = event->angleDelta().y() / 120;
    // Qt reports 120 for one notch of a usual wheel, so a notch moves three steps, or 540 twips.
    // The bar itself keeps the value within its range.
    VScroll1->setValue(VScroll1->value() - 3 * notches);
    event->accept();
}

bool Cmb_Mix::event(QEvent* event) {
    // The mode may have changed while another window was active. Refreshing the EQ on activation
    // picks up the right record and enables or disables its sliders.
    if (event->type() == QEvent::WindowActivate) {
        if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 1;
        UpdateEQ();
    }
    return RoutingWindow::event(event);
}

void Cmb_Mix::showEvent(QShowEvent* event) {
    RoutingWindow::showEvent(event);
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 1;
    UpdateEQ();
}

void Cmb_Mix::closeEvent(QCloseEvent* event) {
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 0;
    RoutingWindow::closeEvent(event);
}

// Paints the bus drawing when APIC is to be painted. Returning false lets APIC handle the event as
// well.
bool Cmb_Mix::eventFilter(QObject* watched, QEvent* event) {
    if (watched == APIC && event->type() == QEvent::Paint) {
        QPainter p(APIC);
        paintDiagram(p);
        return false;
    }
    return RoutingWindow::eventFilter(watched, event);
}

// The sliders are enabled or disabled before the record is looked up, so that part is right even
// when there is nothing to show. In a mode that is neither combination nor program, or with a
// short record, the values stay as they were.
void Cmb_Mix::UpdateEQ() {
    AppState* app = links_.Page.App;
    if (!app) return;
    const int mode = app->CurrentMode;
    const bool edit = mode == ModeCombiEdit || mode == ModeProgramEdit;
    // The EQ sliders send nothing outside the edit modes: they are disabled there.
    for (QSlider* s : KGain) s->setEnabled(edit);
    for (QSlider* s : KFrq) s->setEnabled(edit);
    KQ->setEnabled(edit);
    const Bytes* eq = nullptr;
    if ((mode == ModeCombi || mode == ModeCombiEdit) && links_.Page.Cmb) eq = &links_.Page.Cmb->CmbRec.MasterEQ;
    if ((mode == ModeProgram || mode == ModeProgramEdit) && links_.ProgramEQ) eq = links_.ProgramEQ();
    if (!eq || eq->size() < 10) return;
    UpdatingScope filling(*app);
    for (int n = 0; n < 3; ++n) {
        // Gains are stored as signed bytes: 250 stands for 250 - 256 = -6. The slider gets the
        // signed number, while the text is made from the sign flag and the low seven bits, here 1
        // and 122.
        const int b = eq->at(static_cast<std::size_t>(n + 1));
        showEQ(n, b > 127 ? b - 256 : b, MasterEQText(n, b > 127 ? 1 : 0, b & 0x7F), true);
    }
    for (int n = 3; n < 7; ++n) {
        // These values are unsigned and can exceed 127, so the text function gets them in two
        // parts: 195 becomes 1 and 67. The slider takes the whole 195.
        const int b = eq->at(static_cast<std::size_t>(n + 1));
        showEQ(n, b, MasterEQText(n, b >> 7, b & 0x7F), true);
    }
}

// Turns the parameter number into its slider and panel; an unknown number changes nothing. The
// text is always written.
void Cmb_Mix::showEQ(int parameter, int value, const std::string& text, bool moveSlider) {
    QSlider* s = nullptr;
    QLabel* l = nullptr;
    if (parameter >= 0 && parameter < 3) {
        s = KGain[At(parameter)];
        l = PGain[At(parameter)];
    } else if (parameter >= 3 && parameter < 6) {
        s = KFrq[At(parameter - 3)];
        l = PFrq[At(parameter - 3)];
    } else if (parameter == 6) {
        s = KQ;
        l = PQ;
    } else {
        return;
    }
    l->setText(QString::fromStdString(text));
    // A slider the user is holding is not pulled from under the pointer.
    if (moveSlider && !s->isSliderDown()) s->setValue(value);
}

void Cmb_Mix::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    showEQ(parameter, value, text, moveSlider);
}

// Spreads over three labels what Cmb_Flow joins in one. The tool tip repeats the name because the
// cell may be too narrow for it.
void Cmb_Mix::ShowInst(int timbre, const TimbreProgramText& program) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    iInst[At(timbre)]->setText(Latin1(program.Name));
    iInst[At(timbre)]->setToolTip(Latin1(program.Name));
    PartBn[At(timbre)]->setText(Latin1(program.Bank + program.Number));
    PartCat[At(timbre)]->setText(Latin1(program.Category));
}

// Moves the matching control here, if the caller asks for it, and leaves the rest to showCommon().
void Cmb_Mix::ShowItem(RoutingItem item, int index, int value, const std::string& text, bool moveKnob) {
    auto knob = [&](std::vector<QDial*>& v) {
        // Leaves a dial alone while the user is turning it, and ignores an index for which there
        // is no dial.
        if (moveKnob && index >= 0 && index < static_cast<int>(v.size()) && !v[At(index)]->isSliderDown())
            v[At(index)]->setValue(value);
    };
    switch (item) {
        case RoutingItem::iLev:
            if (moveKnob && index >= 0 && index < TimbreCount && !iLevVs[At(index)]->isSliderDown())
                iLevVs[At(index)]->setValue(value);
            break;
        case RoutingItem::iPan: knob(iPanKn); break;
        case RoutingItem::iSend1: knob(iSend1Kn); break;
        case RoutingItem::iSend2: knob(iSend2Kn); break;
        case RoutingItem::iPanIFX1: knob(iPanIFX1Kn); break;
        case RoutingItem::iSendI1: knob(iSendI1Kn); break;
        case RoutingItem::iSendI2: knob(iSendI2Kn); break;
        case RoutingItem::iReturn: knob(iReturnKn); break;
        case RoutingItem::iChainLev:
            if (moveKnob && !iChainLevKn->isSliderDown()) iChainLevKn->setValue(value);
            break;
        case RoutingItem::PartCh:
            if (index >= 0 && index < TimbreCount) PartCh[At(index)]->setText(Latin1(text));
            // The channel label is fully handled here, so the shared part is skipped.
            return;
        default: break;
    }
    showCommon(item, index, value, text);
}

// Routes strip i to bus v. The buses lie flat below the strips, so just the end of the upright
// drop and the heights of its two markers change. With full faders, v = 4 takes the drop from 6800
// to LineiBUS[2] at 7580 and puts both markers at 7520.
void Cmb_Mix::SetBusLines(int i, int v) {
    if (i < 0 || i >= TimbreCount) return;
    FlowLine& drop = LineBUS[At(i)];
    FlowMarker& a = ShBus[At(i)];
    FlowMarker& b = ShBus[At(i + 8)];
    a.Left = b.Left = drop.X1 - 30;
    // No bus: the drop shrinks to nothing and the markers wait just below its start.
    if (v == 0 || v == 13) {
        drop.Y2 = drop.Y1;
        a.Top = b.Top = drop.Y1 + 60;
    } else if (v == 1) {
        drop.Y2 = LineLRBUS.Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v >= 2 && v <= 6) {
        drop.Y2 = LineiBUS[At(v - 2)].Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v >= 7 && v <= 10) {
        drop.Y2 = LineIND[At(v - 7)].Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v == 11) {
        // A pair of outputs: the drop crosses the first line and ends on the second, with one
        // marker on each.
        drop.Y2 = LineIND[1].Y1;
        a.Top = LineIND[0].Y1 - 60;
        b.Top = LineIND[1].Y1 - 60;
    } else if (v == 12) {
        drop.Y2 = LineIND[3].Y1;
        a.Top = LineIND[2].Y1 - 60;
        b.Top = LineIND[3].Y1 - 60;
    }
    // The diagram is painted on APIC, so that is the widget to redraw, not the window.
    APIC->update();
}

// Draws the output of insert k as an upright line from its row. Value 7 matches no case and leaves
// the line without length. With full faders, k = 1 and v = 5 lead from 7340 down to 8940, with
// markers at 8640 and 8880.
void Cmb_Mix::SetIFXLines(int k, int v) {
    if (k < 0 || k >= 5 || v < 0 || v > 7) return;
    FlowLine& line = LineIFXBUS[At(k)];
    int endY = LineiBUS[At(k)].Y1;
    if (v == 0) endY = LineLRBUS.Y1;
    if (v >= 1 && v <= 4) endY = LineIND[At(v - 1)].Y1;
    if (v == 5) endY = LineIND[1].Y1;
    if (v == 6) endY = LineIND[3].Y1;
    line.X2 = line.X1;
    line.Y2 = endY;
    int topA = endY - 60;
    if (v == 5) topA = LineIND[0].Y1 - 60;
    if (v == 6) topA = LineIND[2].Y1 - 60;
    ShBusI[At(k)] = {line.X1 - 45, topA, true};
    ShBusI[At(k + 5)] = {line.X1 - 45, endY - 60, true};
    APIC->update();
}

// Refills the mixer from the record, moving the controls along with the texts. Timbres of the
// wrong size and missing or short effect slots keep what they showed.
void Cmb_Mix::UpdateCmb_Mixer() {
    const CombiPageLinks& l = links_.Page;
    if (!l.App || !l.Cmb) return;
    // Each setValue below that changes a value also fires the handler connected in build(). The
    // scope lasts until the method returns and so spans them all.
    UpdatingScope filling(*l.App);
    CombiState& s = *l.Cmb;
    for (int t = 0; t < TimbreCount; ++t) {
        const Bytes& timbre = s.CmbRec.Timbre[At(t)];
        if (timbre.size() != TimbreSize) continue;
        SetBusLines(t, timbre.at(17));
        auto text = [&](int column) { return Latin1(TimbreGridText(*l.App, timbre, t, column)); };
        iInst[At(t)]->setText(text(3));
        iInst[At(t)]->setToolTip(text(3));
        PartBn[At(t)]->setText(text(1) + text(2));
        PartCat[At(t)]->setText(text(4));
        iLev[At(t)]->setText(text(6));
        iPan[At(t)]->setText(text(7));
        iBus[At(t)]->setText(text(16));
        iSend1[At(t)]->setText(QString::number(timbre.at(13)));
        iSend2[At(t)]->setText(QString::number(timbre.at(14)));
        iSend1Kn[At(t)]->setValue(timbre.at(13));
        iSend2Kn[At(t)]->setValue(timbre.at(14));
        iPanKn[At(t)]->setValue(timbre.at(12));
        // Read back from the label, so the label has to be filled first; a text that is no number
        // would give 0.
        iLevVs[At(t)]->setValue(iLev[At(t)]->text().toInt());
        iBushs[At(t)]->setValue(timbre.at(17));
        // The low five bits hold the channel: 35 gives 3 and shows Ch.4, while 16 to 31 show GBL.
        const int channel = timbre.at(3) % 32;
        PartCh[At(t)]->setText(channel > 15 ? QString("GBL") : QString("Ch.%1").arg(channel + 1));
    }
    for (int k = 0; k < 5; ++k) {
        const Bytes* fx = Slot(l, k);
        if (!fx || fx->size() < 24) continue;
        iIFX[At(k)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        iPanIFX1[At(k)]->setText(QString::fromStdString(PanText(fx->at(21))));
        iPanIFX1Kn[At(k)]->setValue(fx->at(21));
        iSendI1[At(k)]->setText(QString::number(fx->at(23)));
        iSendI1Kn[At(k)]->setValue(fx->at(23));
        iSendI2[At(k)]->setText(QString::number(fx->at(24)));
        iSendI2Kn[At(k)]->setValue(fx->at(24));
        iBusIFX[At(k)]->setText(QString::fromStdString(BusText(fx->at(22))));
        iBusIFXhs[At(k)]->setValue(fx->at(22));
        ParS[At(k)]->Show(s.CmbFXOn[At(k)] ? 1 : 0);
        SetIFXLines(k, fx->at(22));
    }
    for (int m = 0; m < 2; ++m) {
        if (const Bytes* fx = Slot(l, 5 + m)) iIFX[At(5 + m)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        ParS[At(5 + m)]->Show(s.CmbFXOn[At(5 + m)] ? 1 : 0);
    }
    const Bytes& common = s.CmbRec.MFXCommon;
    if (common.size() >= 4) {
        for (int r = 0; r < 2; ++r) {
            iReturn[At(r)]->setText(QString::number(common.at(At(r + 1))));
            iReturnKn[At(r)]->setValue(common.at(At(r + 1)));
        }
        const int on = common.bit(3, 3) ? 1 : 0;
        ParCHTag = on;
        ParCH->Show(on);
        iChainSig->setText(QString::fromStdString(ChainOutText(common.at(3) % 4)));
        iChainSigSv->setValue(common.at(3) % 4);
        iChainLev->setText(QString::number(common.at(4)));
        iChainLevKn->setValue(common.at(4));
        // On with value 1 first, as a known starting state, then the stored settings, which have
        // to come last to remain.
        SetChainOn(true);
        SetChainValue(1);
        SetChainOn(on != 0);
        SetChainValue(common.bit(3, 2) ? 1 : 0);
    }
    for (int k = 0; k < 5; ++k) {
        const Bytes* fx = Slot(l, k);
        if (!fx) continue;
        // The top bit of the byte is the chain switch, so 200 gives 1. This fill also writes the
        // CombiState, and Cmb_Flow reads its chain LEDs from there.
        s.FXChainOn[At(k)] = fx->at(18) / 128 % 2;
        ParChJ[At(k)]->Show(s.FXChainOn[At(k)]);
    }
    APIC->update();
}

}  // namespace velmoray
