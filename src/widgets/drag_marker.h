#pragma once
// A small square handle on a drawing (an envelope's point): it tells when the
// pointer comes over it or presses it, and, while it is dragged with the left
// button, where the pointer is in the drawing's own pixels. The drawing decides
// what a drag changes.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <functional>

namespace velmoray {

class DragMarker : public QWidget {
public:
    DragMarker(QWidget* drawing, int index, int size, QColor colour, Qt::CursorShape cursor);
    int Index() const { return index_; }

    std::function<void(int index)> Touched;
    std::function<void(int index, QPointF pixel)> Dragged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void touch() {
        if (Touched) Touched(index_);
    }

    QWidget* drawing_;
    int index_;
    QColor colour_;
};

}  // namespace velmoray
