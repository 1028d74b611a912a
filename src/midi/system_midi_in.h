#pragma once
// A MIDI input on the computer's MIDI system: the ALSA sequencer through
// RtMidi (asked for by name: left to choose, RtMidi may pick JACK), and JACK's
// ports through the editor's own JACK client (jack_client.h) while it is open.
// The ALSA devices come first; with JACK the names say which system each
// device belongs to ("ALSA: ..." and "JACK: ..."), as for the output. The
// editor's own ports are never listed; a device is opened by its whole name,
// looked up in the system's list at that moment.
//
// System-exclusive messages are let through whole (a message its sender split
// into pieces is joined), clock, time code and active sensing are dropped, and
// the largest dump the instrument sends (all user drum kits, 300,773 bytes)
// is taken. Each message is copied on a thread of the MIDI side (RtMidi's, or
// the watch's for JACK) into the port's queue; nothing else happens there.
// When neither system can be reached the port is still built, reports the
// failure through InterfaceReady() and never opens.

#include <memory>

#include "midi/jack_client.h"
#include "midi/midi_input.h"

class RtMidiIn;

namespace velmoray {

class SystemMidiIn : public MidiInPort, private JackInputSink {
public:
    // `jack`: the editor's JACK client (none: ALSA alone), on which this input is `port`.
    SystemMidiIn(std::string tag, std::shared_ptr<JackClient> jack = nullptr, JackPort port = JackPort::InstrumentIn,
                 const std::string& clientName = "Velmoray");
    ~SystemMidiIn() override;

    bool InterfaceReady() const override { return alsa_ != nullptr || jackListed_; }
    int InterfaceErrorNumber() const override { return errorNumber_; }
    std::string InterfaceErrorText() const override { return errorText_; }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    bool OpenNamed(const std::string& name) override;
    void Close() override;
    void Release() override;
    bool IsOpen() const override { return side_ != Side::None; }
    void UseJack(bool on) override;

private:
    enum class Side { None, Alsa, Jack };
    static void OnMessage(double stamp, std::vector<unsigned char>* message, void* self);
    void OnRtMidiError(int type, const std::string& text);
    bool openAlsa(const std::string& device);
    // The JACK client's thread of the watch.
    void Arrived(Bytes message) override { Deliver(std::move(message)); }
    void Dropped(std::uint64_t messages, std::uint64_t bytes) override;

    std::unique_ptr<RtMidiIn> alsa_;
    std::shared_ptr<JackClient> jack_;
    JackPort jackPort_;
    bool jackListed_ = false;  // JACK's devices are offered (its client is open)
    std::string client_;
    Side side_ = Side::None;
    bool quiet_ = false;
    bool openFailed_ = false;
    int errorNumber_ = 0;
    std::string errorText_;
};

}  // namespace velmoray
