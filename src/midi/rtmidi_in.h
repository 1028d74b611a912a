#pragma once
// A MIDI input through RtMidi on ALSA (asked for by name, as for the output).
// System-exclusive messages are let through whole, clock and active sensing
// are dropped, and the input buffer takes the largest dump the instrument
// sends (all user drum kits, 300,773 bytes). Each message is copied on
// RtMidi's thread into the port's queue; nothing else happens there. When no
// ALSA sequencer can be reached the port is still built, reports the failure
// through InterfaceReady() and never opens.

#include <memory>

#include "midi/midi_input.h"

class RtMidiIn;

namespace velmoray {

class RtMidiInPort : public MidiInPort {
public:
    RtMidiInPort(std::string tag, const std::string& clientName = "Velmoray");
    ~RtMidiInPort() override;

    bool InterfaceReady() const override { return in_ != nullptr; }
    int InterfaceErrorNumber() const override { return errorNumber_; }
    std::string InterfaceErrorText() const override { return errorText_; }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    void Close() override;
    bool IsOpen() const override { return open_; }

private:
    static void OnMessage(double stamp, std::vector<unsigned char>* message, void* self);
    void OnRtMidiError(int type, const std::string& text);

    std::unique_ptr<RtMidiIn> in_;
    bool open_ = false;
    bool quiet_ = false;
    bool openFailed_ = false;
    int errorNumber_ = 0;
    std::string errorText_;
};

}  // namespace velmoray
