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

namespace velmoray {

class MossEGView;

// A point marker (PPF): pressing it and moving with the left button reports the
// pointer in the graph's drawing units.
class MossEGMarker : public QWidget {
    Q_OBJECT
public:
    MossEGMarker(MossEGView* view, int index);
    int Index() const { return index_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    MossEGView* view_;
    int index_;
};

class MossEGView : public QWidget {
    Q_OBJECT
public:
    MossEGView(int graph, QWidget* parent = nullptr);

    int Graph() const { return graph_; }  // 0..3

    // Lines and marker corners in drawing units, as last drawn.
    MossEGShape Shape;
    std::array<MossEGMarker*, 5> Markers{};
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
    friend class MossEGMarker;
    void placeMarkers();
    int graph_;
};

}  // namespace velmoray
