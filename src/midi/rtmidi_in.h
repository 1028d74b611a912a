#pragma once
// A MIDI input through RtMidi on ALSA (asked for by name: left to choose,
// RtMidi may pick JACK, which brings the program down when no JACK server
// runs), and on JACK as well when a JACK server ran when the port was built.
// The ALSA devices come first; with JACK the names say which system each
// device belongs to ("ALSA: ..." and "JACK: ..."), as for the output. The
// editor's own ports are never listed; a device is opened by its whole name,
// looked up in the system's list at that moment.
// System-exclusive messages are let through whole (RtMidi joins the pieces a
// sender split them into), clock and active sensing are dropped, and the
// input buffer takes the largest dump the instrument sends (all user drum
// kits, 300,773 bytes). Each message is copied on RtMidi's thread into the
// port's queue; nothing else happens there. When neither system can be
// reached the port is still built, reports the failure through
// InterfaceReady() and never opens.

#include <memory>

#include "midi/midi_input.h"

class RtMidiIn;

namespace velmoray {

class RtMidiInPort : public MidiInPort {
public:
    // `withJack`: list and open JACK's ports too (only pass true when
    // JackServerRunning() said so; UseJack changes it later).
    RtMidiInPort(std::string tag, bool withJack = false, const std::string& clientName = "Velmoray");
    ~RtMidiInPort() override;

    bool InterfaceReady() const override { return in_ != nullptr || jack_ != nullptr; }
    int InterfaceErrorNumber() const override { return errorNumber_; }
    std::string InterfaceErrorText() const override { return errorText_; }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    bool OpenNamed(const std::string& name) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void UseJack(bool on) override;

private:
    static void OnMessage(double stamp, std::vector<unsigned char>* message, void* self);
    void OnRtMidiError(int type, const std::string& text);
    std::unique_ptr<RtMidiIn> make(int api, const std::string& clientName);

    std::unique_ptr<RtMidiIn> in_;    // ALSA
    std::unique_ptr<RtMidiIn> jack_;  // JACK, when a server runs
    std::string client_;
    RtMidiIn* opened_ = nullptr;
    bool open_ = false;
    bool quiet_ = false;
    bool openFailed_ = false;
    int errorNumber_ = 0;
    std::string errorText_;
};

}  // namespace velmoray
