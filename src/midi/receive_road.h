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
    // The 7-byte body of a parameter change: mode, 00, page, parameter div 128,
    // parameter mod 128, MSB, LSB.
    virtual void ApplyParChange(const Bytes& body) = 0;
    // The 6-byte body of a drum-kit parameter change: kit, key, parameter div 128,
    // parameter mod 128, MSB, LSB.
    virtual void ApplyDrumParChange(const Bytes& body) = 0;
};

// The main window's two status labels.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void SetStatA(const std::string& text) = 0;  // messages sent and shown
    virtual void SetStatB(const std::string& text) = 0;  // sizes received, hints
};

}  // namespace velmoray
