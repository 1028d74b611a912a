/*
 * Draws an envelope as five joined segments with draggable markers, and a velocity range as two
 * draggable bars. Values come in through Draw and SetVelLines; gestures go out through the
 * DragOver and Send callbacks. Neither view stores a dragged value itself, so the drawing follows
 * only when the receiver hands the new values back. Draw does not move the markers: PlaceMarkers
 * has to follow it. In the velocity view the mouse reaches a transparent widget on top, whose
 * events are filtered into a press, move and release sequence.
 */
#include "program/ui/prog_edit_views.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velmoray {

namespace {

constexpr int Margin = 6;       // pixels around the drawing, so the markers at its edges show
constexpr int ViewWidth = 510;  // time units across
constexpr int MarkerSize = 9;
const QColor GridColour(0x4B, 0x4B, 0x4B);
const QColor ZeroColour(0x80, 0x80, 0x00);
const QColor BackColour(0x16, 0x18, 0x1c);
const QColor LineColour(0x60, 0xd0, 0xff);
const QColor MarkerColour(0xff, 0xc0, 0x30);

constexpr int BarHeight = 3;
constexpr int VelocityHeight = 132;  // 128 steps and the bar below the lowest one

}  // namespace

// --- EnvelopeView -------------------------------------------------------------------------

EnvelopeView::EnvelopeView(bool filter, QWidget* parent) : QWidget(parent), filter_(filter) {
    // The margin counts on both sides, so the filter view is 522 by 212 pixels and the amp view
    // 522 by 112.
    setFixedSize(ViewWidth + 2 * Margin, (filter ? 200 : 100) + 2 * Margin);
    for (int k = 0; k < 5; ++k) {
        auto* marker = new DragMarker(this, k, MarkerSize, MarkerColour, Qt::PointingHandCursor);
        marker->setObjectName(QString(filter ? "PPF_%1" : "PPP_%1").arg(k));
        // A touch records the marker, and the drag below reports DRind instead of its own index.
        marker->Touched = [this](int index) { DRind = index; };
        marker->Dragged = [this](int, QPointF pixel) {
            if (DragOver) DragOver(DRind, ToView(QPointF(pixel.toPoint())));
        };
        Markers[static_cast<std::size_t>(k)] = marker;
    }
    // Starts with all levels at 0 (held as -99) and all times at 0; the markers stay unplaced
    // until PlaceMarkers runs.
    Draw({-99, 0, -99, 0, -99, 0, -99, 0, -99});
}

QPointF EnvelopeView::ToView(QPointF pixel) const { return pixel - QPointF(Margin, Margin); }
QPointF EnvelopeView::ToPixel(QPointF point) const { return point + QPointF(Margin, Margin); }

// Each time is a length added to the previous point's x, and levels are negated because y grows
// downwards. With P starting -99, 20, 0, 30, -39 the envelope begins at (0, 99), rises to (20, 0)
// and falls to (50, 39).
void EnvelopeView::Draw(const std::array<int, 9>& P) {
    const QPointF s0(0, -P[0]);
    const QPointF e0(P[1], -P[2]);
    const QPointF e1(e0.x() + P[3], -P[4]);
    const QPointF e2(e1.x() + P[5], -P[6]);
    // The sustain has no time of its own and is drawn as a level stretch of 100 units.
    const QPointF e3(e2.x() + 100, e2.y());
    // The amp view ignores P[8] and ends at its floor, y 100; only the filter view has a release
    // level.
    const QPointF e4(e3.x() + P[7], filter_ ? -P[8] : 100);
    Lines = {QLineF(s0, e0), QLineF(e0, e1), QLineF(e1, e2), QLineF(e2, e3), QLineF(e3, e4)};
    update();
}

// Taking off 4 centres a 9 pixel marker on its point. Marker 3 sits at the end of the sustain
// stretch, so Lines[2] has no marker of its own at its end. Marker 0 is centred only vertically.
QPointF EnvelopeView::MarkerCorner(int index) const {
    switch (index) {
        case 0: return {-1, Lines[0].p1().y() - 4};
        case 1: return Lines[0].p2() - QPointF(4, 4);
        case 2: return Lines[1].p2() - QPointF(4, 4);
        case 3: return Lines[3].p2() - QPointF(4, 4);
        case 4: return Lines[4].p2() - QPointF(4, 4);
        default: return {};
    }
}

// Reads the corners from Lines, so it shows the envelope of the last Draw.
void EnvelopeView::PlaceMarkers() {
    for (int k = 0; k < 5; ++k) {
        const QPointF at = ToPixel(MarkerCorner(k));
        Markers[static_cast<std::size_t>(k)]->move(static_cast<int>(std::lround(at.x())),
                                                   static_cast<int>(std::lround(at.y())));
    }
}

void EnvelopeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BackColour);
    // From here on the painter works in view coordinates, so Lines can be drawn as stored.
    p.translate(Margin, Margin);
    p.setPen(QPen(GridColour, 1));
    const int last = filter_ ? 175 : 80;
    const int step = filter_ ? 25 : 20;
    for (int y = step; y <= last; y += step) p.drawLine(0, y, ViewWidth, y);
    const int bottom = filter_ ? 200 : 100;
    for (int x = 25; x <= 500; x += 25) p.drawLine(x, 0, x, bottom);
    if (filter_) {
        p.setPen(QPen(ZeroColour, 1));
        p.drawLine(0, 100, 700, 100);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(LineColour, 2));
    for (const QLineF& line : Lines) p.drawLine(line);
}

// --- VelocityView -----------------------------------------------------------------------------

VelocityView::VelocityView(QWidget* parent) : QWidget(parent) {
    setFixedSize(34, VelocityHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BackColour);
    setPalette(pal);
    auto shape = [this](const char* name, const QColor& colour) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setAutoFillBackground(true);
        QPalette fp = f->palette();
        fp.setColor(QPalette::Window, colour);
        f->setPalette(fp);
        return f;
    };
    TMV = shape("TMV", QColor(0x30, 0x60, 0x90));
    VimB = shape("VimB", QColor(0xf0, 0xf0, 0xf0));
    VimT = shape("VimT", QColor(0xff, 0xc0, 0x30));
    VLine = shape("VLine", QColor(0xff, 0x50, 0x50));
    VLine->hide();
    VeloScale = new QWidget(this);
    VeloScale->setObjectName("VeloScale_0");
    VeloScale->setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over the bars.
    VeloScale->setMouseTracking(true);
    VeloScale->installEventFilter(this);
    VelZones[0] = {1, 127};
    // At the fixed height of 132 this is (132 - 4) / 128, exactly one pixel per velocity step. The
    // 4 pixels kept back leave room for the lowest bar: value 1 lies at y 126 and its bar ends
    // inside the view.
    VelScale = (height() - 4) / 128.0;
    placeBars();
}

void VelocityView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    VelScale = (height() - 4) / 128.0;
    placeBars();
}

// Turns zone 0 into pixels. At scale 1 the bounds 20 and 100 put the bars at y 107 and 27, with a
// zone 80 pixels high between them.
void VelocityView::placeBars() {
    const int w = width();
    const auto top = [this](int value) { return static_cast<int>(std::lround(VelScale * (127 - value))); };
    const int t = top(VelZones[0][1]);
    const int b = top(VelZones[0][0]);
    VimT->setGeometry(0, t, w, BarHeight);
    VimB->setGeometry(0, b, w, BarHeight);
    TMV->setGeometry(4, t, w - 8, std::max(0, b - t));
    VeloScale->setGeometry(0, 0, w, height());
    // Must stay on top of the bars, or they would take the mouse events that eventFilter waits
    // for.
    VeloScale->raise();
}

void VelocityView::SetVelLines(int BorT, int zone, int value) {
    if (BorT < 0 || BorT > 1) return;
    // Zones from 8 up fold back by 7, so 8 becomes 1 and 14 becomes 7; 15 gives 8 and is refused
    // below.
    const int z = zone < 8 ? zone : zone - 7;
    if (z < 0 || z >= static_cast<int>(VelZones.size())) return;
    auto& bounds = VelZones[static_cast<std::size_t>(z)];
    bounds[static_cast<std::size_t>(BorT)] = value;
    // It is the top that gives way: with bounds 20 and 100, a bottom of 110 lifts the top to 110,
    // and a top of 10 becomes 20.
    if (bounds[1] < bounds[0]) bounds[1] = bounds[0];
    placeBars();
}

bool VelocityView::overBar(const QFrame* bar, double y) const {
    return y >= bar->y() && y <= bar->y() + bar->height();
}

void VelocityView::VeloMouseDown(QPointF at) {
    VelDragMode = -1;
    // The top bar is tested first, so it is the one taken where both overlap. A press beside the
    // bars leaves the mode at -1 and starts no drag.
    if (overBar(VimT, at.y())) VelDragMode = 1;
    else if (overBar(VimB, at.y())) VelDragMode = 0;
    else return;
    VelDragZone = 0;
    VLine->setGeometry(0, static_cast<int>(at.y()), width(), 1);
    VLine->show();
    VeloScale->raise();
    VeloScale->setCursor(Qt::SizeVerCursor);
}

void VelocityView::VeloMouseMove(QPointF at, Qt::MouseButtons buttons) {
    if ((buttons & Qt::LeftButton) && VelDragMode >= 0 && at.x() + VeloScale->x() >= 0 && VelScale > 0) {
        // The reverse of placeBars: at scale 1, y 27 gives 100. The clamp keeps the value in
        // 1..127 even when the pointer leaves the view.
        const double raw = std::clamp(127.0 - at.y() / VelScale, 1.0, 127.0);
        const int v = static_cast<int>(std::lround(raw));
        VLine->move(0, std::clamp(static_cast<int>(at.y()), 0, height() - 1));
        const auto& bounds = VelZones[static_cast<std::size_t>(VelDragZone)];
        // A value past the other bar is dropped, not clamped; the guide line has already followed
        // the pointer by then.
        if (VelDragMode == 1 && v < bounds[0]) return;  // the top bar below the bottom one
        if (VelDragMode == 0 && v > bounds[1]) return;  // the bottom bar above the top one
        if (Send) Send(VelDragMode == 1 ? 13 : 12, v);
    }
    const bool over = overBar(VimT, at.y()) || overBar(VimB, at.y());
    VeloScale->setCursor(over ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void VelocityView::VeloMouseUp() {
    VLine->hide();
    VelDragMode = -1;
}

bool VelocityView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != VeloScale) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) VeloMouseDown(e->position());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            VeloMouseMove(e->position(), e->buttons());
            return true;
        }
        case QEvent::MouseButtonRelease:
            VeloMouseUp();
            return true;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray
