#pragma once
// Runs a save a moment after the user or the instrument may have changed
// something. Every key or mouse button let go, wheel turn or drop anywhere in
// the program, every call queued to the window thread through Qt, and every
// call of Poke (what the MIDI input and the MIDI system bring to the window
// thread; not the save's own reports) arms one single-shot timer, so a routine
// that changes what is kept needs no call of its own:
// the save runs once things have been quiet for `quiet`, and at the latest
// `latest` after the first poke that armed it, so steady work is saved too.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velmoray {

class ChangeWatch : public QObject {
public:
    ChangeWatch(std::chrono::milliseconds quiet, std::chrono::milliseconds latest, std::function<void()> save);
    ~ChangeWatch() override;
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    void Poke();
    // No save runs any more (the editor is closing).
    void Stop();
    bool Armed() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::chrono::milliseconds quiet_, latest_;
    std::function<void()> save_;
    QTimer timer_;
    QElapsedTimer armed_;  // since the first poke of this round
    bool stopped_ = false;
};

}  // namespace velmoray
