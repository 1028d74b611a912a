#pragma once
// Clicks and mouse events sent to real widgets, as a user's arrive.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace velmoray::testing {

// A left click in the middle of a widget.
inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// A real mouse event sent to a widget, at a point in its coordinates.
inline void SendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace velmoray::testing
