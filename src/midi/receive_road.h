#pragma once
// What the senders hand their work on to: the receive road (the dispatcher and
// the change appliers) and the main window's two status labels. The shell wires
// the real ones; tests record the calls.

#include <string>

#include "core/bytes.h"

namespace velmoray {

class ReceiveRoad {
public:
    virtual ~ReceiveRoad() = default;
    // One whole system-exclusive message, F0 to F7, as if it had just arrived
    // (the local echo of a dump the editor sent).
    virtual void ReceiveSysex(const Bytes& message) = 0;
    // The same for a message of the editor's own that did not go (the port
    // refused it, or it was held back): the editor takes it, and the status
    // line shows nothing of its bytes, as it shows only what went.
    virtual void ReceiveUnsent(const Bytes& message) { ReceiveSysex(message); }
    // The 7-byte body of a parameter change: mode, 00, page, parameter div 128,
    // parameter mod 128, MSB, LSB.
    virtual void ApplyParChange(const Bytes& body) = 0;
    // The 6-byte body of a drum-kit parameter change: kit, key, parameter div 128,
    // parameter mod 128, MSB, LSB.
    virtual void ApplyDrumParChange(const Bytes& body) = 0;
};

// The main window's two status labels.
enum class StatusField { A, B };

// How long a text stays on its label.
enum class StatusHold {
    // Shown until the next text of its label.
    Passing,
    // The echo of bytes sent or received (a message in hexadecimal, a received
    // size, a note played): never replaces a text that stays.
    Echo,
    // Says that something was not done, or that the editor waits: it stays
    // until a text that is not an echo replaces it (the user's next action,
    // news of the ports, the thing done) or its teller ends it (EndStatus).
    Stays,
};

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void SetStatA(const std::string& text) = 0;  // messages sent and shown
    virtual void SetStatB(const std::string& text) = 0;  // sizes received, hints
    // A text with how long it stays. A sink that keeps no texts shows it as
    // any other (the main window and the test recorders keep them:
    // midi/status_lines.h).
    virtual void TellStatus(StatusField label, StatusHold hold, const std::string& text) {
        (void)hold;
        if (label == StatusField::A)
            SetStatA(text);
        else
            SetStatB(text);
    }
    // The wait or refusal a text that stays told of is over: it goes, where it
    // is still shown, and the label shows its latest echo.
    virtual void EndStatus(const std::string& text) { (void)text; }

    void KeepStatA(const std::string& text) { TellStatus(StatusField::A, StatusHold::Stays, text); }
    void KeepStatB(const std::string& text) { TellStatus(StatusField::B, StatusHold::Stays, text); }
    void EchoStatA(const std::string& text) { TellStatus(StatusField::A, StatusHold::Echo, text); }
    void EchoStatB(const std::string& text) { TellStatus(StatusField::B, StatusHold::Echo, text); }
};

}  // namespace velmoray
