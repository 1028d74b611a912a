#pragma once
// RPQ: the small borderless popup that asks the instrument for the current
// drum kit ("RDRM": "Requesting Drum kit...") or sends it ("SDRM": "Sending "
// and the kit's name). The kit's arrival (the instrument's reply, or the local
// echo of the kit sent) closes it through the drum-kit model; "x" hides it.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

namespace velmoray {

struct AppState;
class MidiRoad;

struct RPQLinks {
    AppState* State = nullptr;  // CurDrumKit and the working set's kits
    MidiRoad* Midi = nullptr;
    std::function<void(const std::string& text)> ShowMessage;
};

class RPQ : public QFrame {
    Q_OBJECT
public:
    explicit RPQ(RPQLinks links, QWidget* parent = nullptr);

    QLabel* Label = nullptr;
    QPushButton* CloseP = nullptr;  // "x"
    QTimer* SendTimer = nullptr;    // 10 ms, once

    // Keeps the mode, shows the popup over its owner and starts the timer;
    // `pass` is not read.
    void SendDatas(const std::string& mode, int pass = 0);
    const std::string& Mode() const { return mode_; }
    // The timer's event (also callable directly).
    void SendTimer_Timer();

private:
    RPQLinks links_;
    std::string mode_;
};

}  // namespace velmoray
