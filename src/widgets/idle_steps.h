#pragma once
// Work done beforehand while the editor is idle, one step at a time, so that
// a window the user opens next shows at once: the first step runs once the
// watched windows have painted and then not painted again for a while (what
// their show set going is on the screen by then), each next one as soon as
// the event loop has nothing else to do. Each step runs from the event loop
// itself (a zero-time timer, which the loop serves after the input and the
// events waiting), never running the loop inside a step. The user's key,
// click, wheel turn or menu anywhere in the editor, or a paint of a watched
// window, puts the next step back by another quiet moment; while a modal
// dialog, a menu or another popup is open no step runs, and the next waits for
// a quiet moment after it closed. A step should hold the thread a few
// milliseconds at most: a key that comes while one runs waits for its end. A
// step runs only while `May` says so; when it does not, the steps wait for the
// next paint of a watched window.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace velmoray {

class IdleSteps : public QObject {
public:
    IdleSteps(QWidget* watched, int delayMs, QObject* parent = nullptr);

    // A step may add further steps, which run after those already waiting.
    // Steps added after the last one ran wait for a paint of a watched window.
    void Add(std::function<void()> step);
    // Another window whose paints put the next step back.
    void Watch(QWidget* window);
    // When unset, steps may always run.
    std::function<bool()> May;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void next();
    bool watching(const QObject* object) const;
    // What waits notes the user's input (anywhere in the editor) and the watched windows' paints.
    void listen(bool on);

    std::vector<QPointer<QWidget>> watched_;
    int delayMs_;
    QTimer* timer_;
    bool listening_ = false;
    bool heldBack_ = false;  // a dialog or menu was open at the last look
    std::deque<std::function<void()>> steps_;
};

}  // namespace velmoray
