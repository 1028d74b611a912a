#pragma once
// Work done beforehand while the editor is idle, one step at a time, so that
// a window the user opens next shows at once: the first step runs once the
// watched window has painted and then not painted again for a while (what its
// show set going is on the screen by then), each next one after what waited
// meanwhile. Before each step what waits in the window thread's queue runs
// (the user's keys, clicks and menus among it); when the user pressed or
// clicked there, or the watched window painted again, the next step waits
// for another quiet moment. A step should hold the thread a few milliseconds
// at most: a key that comes while one runs waits for its end. A step runs
// only while `may` says so.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

namespace velmoray {

// Notes the user's keys, clicks, wheel turns and menus anywhere in the editor
// from its making on, for work done while idle: before each step it runs what
// waits in the window thread's queue (so the user's input goes first) and
// tells whether the user acted since the step before (the next step then
// waits for another quiet moment). What calls it may be gone when it returns:
// a key in the queue may close a window; look first.
class UserFirst : public QObject {
public:
    explicit UserFirst(QObject* parent = nullptr);
    bool RunQueueAndTakeActed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool acted_ = false;
};

class IdleSteps : public QObject {
public:
    IdleSteps(QWidget* watched, int delayMs, QObject* parent = nullptr);

    // A step may add further steps, which run after those already waiting.
    void Add(std::function<void()> step);
    // When unset, steps may always run.
    std::function<bool()> May;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void next();

    QPointer<QWidget> watched_;
    QPointer<UserFirst> userFirst_;  // while steps wait
    int delayMs_;
    QTimer* timer_;
    std::deque<std::function<void()>> steps_;
};

}  // namespace velmoray
