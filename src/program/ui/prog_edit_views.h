#pragma once
// The drawings of the oscillator detail panel: the amp and filter envelope
// views with their draggable point markers, and the velocity split display
// with its two draggable bars. They only paint and report gestures; the panel
// decides what a gesture sends.

#include <QLineF>
#include <QWidget>
#include <array>
#include <functional>

#include "widgets/drag_marker.h"

class QFrame;

namespace velmoray {

// An envelope view (envA: amp, EnvB: filter). Its coordinates: x is time (one
// unit per step), y is 99 - level, so level 99 is at y 0, level 0 at y 99 and
// level -99 at y 198. The amp view spans y 0..100, the filter view y 0..200,
// both x 0..510.
class EnvelopeView : public QWidget {
    Q_OBJECT
public:
    EnvelopeView(bool filter, QWidget* parent = nullptr);

    // The five segments (Alin / Flin), in view coordinates.
    std::array<QLineF, 5> Lines{};
    std::array<DragMarker*, 5> Markers{};  // PPP (amp) / PPF (filter)
    // The marker under the pointer (DRind).
    int DRind = 0;

    // Redraws the envelope from its point values: levels held as level - 99,
    // times as they are; the filter's 9 values include the release level.
    void Draw(const std::array<int, 9>& points);
    // Places the five markers at the ends of their segments (Lab_Cor...).
    void PlaceMarkers();
    // The view coordinates of a marker's top-left corner.
    QPointF MarkerCorner(int index) const;

    // A pixel of the view in view coordinates, and back.
    QPointF ToView(QPointF pixel) const;
    QPointF ToPixel(QPointF point) const;

    // A marker dragged to (x, y) in view coordinates.
    std::function<void(int marker, QPointF point)> DragOver;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool filter_;
};

// The velocity split display (PanelV) with the bottom and top bars (VimB,
// VimT), the zone between them (TMV), the guide line shown while a bar is
// dragged (VLine) and the transparent image that takes the mouse (VeloScale).
class VelocityView : public QWidget {
    Q_OBJECT
public:
    explicit VelocityView(QWidget* parent = nullptr);

    QFrame* VimB = nullptr;
    QFrame* VimT = nullptr;
    QFrame* TMV = nullptr;
    QFrame* VLine = nullptr;
    QWidget* VeloScale = nullptr;

    // Velocity zone bounds by zone and bound (0 bottom, 1 top); zone 0 is used.
    std::array<std::array<int, 2>, 8> VelZones{};
    double VelScale = 1.0;
    int VelDragMode = -1;  // -1 none, 0 bottom bar, 1 top bar
    int VelDragZone = 0;

    // Sets the bottom (BorT 0) or top (1) bound of a zone and moves the bars.
    void SetVelLines(int BorT, int zone, int value);

    // The mouse on VeloScale, in its coordinates.
    void VeloMouseDown(QPointF at);
    void VeloMouseMove(QPointF at, Qt::MouseButtons buttons);
    void VeloMouseUp();

    // A dragged bar's value: parameter 13 (top) or 12 (bottom).
    std::function<void(int parameter, int value)> Send;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBars();
    bool overBar(const QFrame* bar, double y) const;
};

}  // namespace velmoray
