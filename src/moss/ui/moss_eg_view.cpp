/*
 * Paints one envelope graph and keeps its five draggable markers on the curve. Shape, held in
 * drawing units, is the source for both: Draw, SetScale and a resize place the markers anew from
 * it, and painting converts its lines through ToPixel. A drag runs the other way, from pixels
 * through ToUnits to DragOver, and leaves Shape alone until the owner calls Draw with new values.
 */
#include "moss/ui/moss_eg_view.h"

#include <QPainter>
#include <cmath>

namespace velmoray {

namespace {

constexpr int MarkerSize = 7;
const QColor BackColour(0x26, 0x46, 0x3D);
const QColor LineColour(0x00, 0xFF, 0x00);
const QColor GridColour(0x34, 0x5c, 0x50);
const QColor MarkerColour(0xf0, 0xf0, 0xe0);

// A marker's corner lies 4 units left of and above the point it marks.
constexpr double MarkerOffset = 4;

}  // namespace

// --- The graph -----------------------------------------------------------------------------

MossEGView::MossEGView(int graph, QWidget* parent) : QWidget(parent), graph_(graph) {
    setObjectName(QString("EGEV_%1").arg(graph));
    // Qt no longer clears the background with this set, so paintEvent must fill the whole area
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int k = 0; k < 5; ++k) {
        auto* marker = new DragMarker(this, k, MarkerSize, MarkerColour, Qt::CrossCursor);
        marker->Touched = [this](int point) {
            if (Touched) Touched(point);
        };
        marker->Dragged = [this](int, QPointF pixel) {
            if (DragOver) DragOver(graph_, ToUnits(pixel));
        };
        marker->setObjectName(QString("PPF%1_%2").arg(graph + 1).arg(k));
        Markers[static_cast<std::size_t>(k)] = marker;
    }
    // Must follow the loop, since Draw moves the markers through their pointers.
    Draw(MossEGDrawing({}));
}

QPointF MossEGView::ToUnits(QPointF pixel) const {
    // A graph without area would divide by zero, so it reports the origin.
    if (width() <= 0 || height() <= 0) return {};
    return {pixel.x() * ScaleWidth / width(), pixel.y() * ScaleHeight / height()};
}

QPointF MossEGView::ToPixel(QPointF units) const {
    return {units.x() * width() / ScaleWidth, units.y() * height() / ScaleHeight};
}

void MossEGView::SetScale(double width, double height) {
    ScaleWidth = width;
    ScaleHeight = height;
    placeMarkers();
    update();
}

void MossEGView::Draw(const MossEGShape& shape) {
    Shape = shape;
    placeMarkers();
    update();
}

void MossEGView::placeMarkers() {
    for (std::size_t k = 0; k < Markers.size(); ++k) {
        const MossEGSpot corner = Shape.Markers[k];
        // The offset is added before scaling: at 820 x 406 pixels for 410 x 203 units, corner (96,
        // 95) marks (100, 99), centre pixel (200, 198), and the marker goes to (197, 195).
        const QPointF centre = ToPixel(QPointF(corner.x + MarkerOffset, corner.y + MarkerOffset));
        Markers[k]->move(static_cast<int>(std::lround(centre.x())) - MarkerSize / 2,
                         static_cast<int>(std::lround(centre.y())) - MarkerSize / 2);
    }
}

void MossEGView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMarkers();
}

void MossEGView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BackColour);
    p.setPen(QPen(GridColour, 1));
    // The level of 0 (and, for the EGs, the halves) and every 100 time steps.
    for (double y = 0; y <= ScaleHeight; y += 49.5) {
        // A height of 203 gives lines at 0, 49.5, 99, 148.5 and 198; 103 gives the first three.
        const int py = static_cast<int>(std::lround(ToPixel({0, y}).y()));
        p.drawLine(0, py, width(), py);
    }
    for (double x = 100; x < ScaleWidth; x += 100) {
        const int px = static_cast<int>(std::lround(ToPixel({x, 0}).x()));
        p.drawLine(px, 0, px, height());
    }
    // Switched on after the grid, which keeps its one-pixel lines sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(LineColour, 1.5));
    for (const MossEGLine& line : Shape.Lines)
        p.drawLine(ToPixel(QPointF(line.from.x, line.from.y)), ToPixel(QPointF(line.to.x, line.to.y)));
}

}  // namespace velmoray
