/*
 * Paints a square handle and turns pointer events into callbacks: entering, pressing or moving
 * reports its index, and a left-button drag also the pointer's place in the drawing.
 */
#include "widgets/drag_marker.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmoray {

DragMarker::DragMarker(QWidget* drawing, int index, int size, QColor colour, Qt::CursorShape cursor)
    : QWidget(drawing), drawing_(drawing), index_(index), colour_(colour) {
    setFixedSize(size, size);
    setCursor(cursor);
}

void DragMarker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour_);
    // Half a pixel in, the one-pixel outline stays inside the widget: at size 7 it spans 0.5 to
    // 6.5.
    p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

void DragMarker::enterEvent(QEnterEvent* event) {
    touch();
    QWidget::enterEvent(event);
}

void DragMarker::mousePressEvent(QMouseEvent* event) {
    touch();
    event->accept();
}

void DragMarker::mouseMoveEvent(QMouseEvent* event) {
    touch();
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (Dragged) Dragged(index_, mapTo(drawing_, event->position()));
}

}  // namespace velmoray
