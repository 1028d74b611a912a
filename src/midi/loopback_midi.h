#pragma once
// An in-process stand-in for the instrument side: an output port that keeps every
// byte it is given. It lets any part of the editor be exercised, byte for byte,
// without hardware.

#include <vector>

#include "midi/midi_port.h"

namespace velmoray {

// Takes every message whole and at once, unless a test sets a pace on its
// queue (Outgoing().SetPace / SetClock): then it records the pieces.
class LoopbackMidi : public MidiOutPort {
public:
    // Every write as it went on the wire, in order (whole messages when unpaced).
    std::vector<Bytes> Sent;
    // When each write happened (the queue's clock).
    std::vector<OutTime> SentAt;

    // Knobs for failure paths.
    bool Ready = true;        // the MIDI system can be reached
    bool RefuseOpen = false;  // Open() fails
    std::vector<std::string> RefuseNames;  // Open() of these devices fails
    // Writes the MIDI system refuses from now on (the reason), or reports full.
    std::string RefuseWrites;
    bool Full = false;
    // The output devices it lists.
    std::vector<std::string> Devices{"Loopback"};
    int OpenedDevice = -2;  // the device of the last Open that succeeded (-1 the default output)

    LoopbackMidi() = default;

    bool InterfaceReady() const override { return Ready; }
    int InterfaceErrorNumber() const override { return Ready ? 0 : 8; }
    std::string InterfaceErrorText() const override { return Ready ? "" : "loopback switched off"; }

    std::vector<std::string> PortNames() const override { return Devices; }
    bool Open(int device) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    // The system-exclusive messages (F0 ..) and the channel messages sent, apart.
    std::vector<Bytes> SysexSent() const;
    std::vector<Bytes> ShortSent() const;
    void Clear() { Sent.clear(); SentAt.clear(); }

    // Reports an error as the port would while in use.
    void RaiseError(const std::string& description) const { ReportError(description); }

protected:
    WireResult Write(const Bytes& bytes) override;

private:
    bool open_ = true;  // ready to use as built; Close() / Open() model the real port
};

}  // namespace velmoray
