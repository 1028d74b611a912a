#pragma once
// One envelope graph of the MOSS panel (EGEV): its five lines (EGlin) and five
// point markers (PPF) are kept in drawing units (see moss/moss_eg.h) and painted
// scaled to the area's size; the drawing scale says how many units the area
// spans (410 x 203 for the EGs, 410 x 103 for the amp EG). The graph only
// paints and reports gestures; the panel decides what a drag changes.

#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>

#include "moss/moss_eg.h"
#include "widgets/drag_marker.h"

namespace velmoray {

class MossEGView : public QWidget {
    Q_OBJECT
public:
    MossEGView(int graph, QWidget* parent = nullptr);

    // Lines and marker corners in drawing units, as last drawn.
    MossEGShape Shape;
    std::array<DragMarker*, 5> Markers{};  // the point markers (PPF)
    double ScaleWidth = 410;
    double ScaleHeight = 203;

    void Draw(const MossEGShape& shape);
    void SetScale(double width, double height);

    // A pixel of the area in drawing units, and back.
    QPointF ToUnits(QPointF pixel) const;
    QPointF ToPixel(QPointF units) const;

    // The pointer came over marker `point` (MossDragPoint).
    std::function<void(int point)> Touched;
    // A marker is dragged: the pointer is at `units` over this graph.
    std::function<void(int graph, QPointF units)> DragOver;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeMarkers();
    int graph_;
};

}  // namespace velmoray
