#pragma once
// The instrument output on the computer's MIDI system: the ALSA sequencer
// (through alsa-lib, see alsa_seq_out.h), and, when a JACK server ran when the
// port was built, JACK's MIDI ports as well (see jack_midi_out.h). The ALSA devices
// come first, so their numbers stay as they are whether JACK runs or not; with
// JACK the names say which system each device belongs to ("ALSA: ..." and
// "JACK: ..."). The editor's own ports are never listed, and a device is
// opened by its whole name, looked up in the system's list at that moment
// (JACK's list changes as clients come and go). Messages leave paced to a MIDI cable (OutPace::Wire) through
// the port's outgoing queue, whichever system carries them.
//
// When neither system can be reached the port is still built, reports the
// failure through InterfaceReady() and never opens.

#include <memory>

#include "midi/alsa_seq_out.h"
#include "midi/jack_midi_out.h"
#include "midi/midi_port.h"

namespace velmoray {

class SystemMidiOut : public MidiOutPort {
public:
    // `withJack`: list and open JACK's ports too (only pass true when
    // JackServerRunning() said so; UseJack changes it later).
    explicit SystemMidiOut(bool withJack, const std::string& clientName = "Velmoray");
    ~SystemMidiOut() override;

    bool InterfaceReady() const override { return alsa_.Ready() || jack_ != nullptr; }
    int InterfaceErrorNumber() const override { return alsa_.ErrorNumber(); }
    std::string InterfaceErrorText() const override { return alsa_.ErrorText(); }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    bool OpenNamed(const std::string& name) override;
    void Close() override;
    bool IsOpen() const override { return side_ != Side::None; }
    std::string DefaultDevice() const override { return side_ == Side::None ? std::string() : defaultDevice_; }
    void UseJack(bool on) override;
    std::optional<OutArrival> Arrival() const override;

protected:
    WireResult Write(const Bytes& bytes) override;

private:
    enum class Side { None, Alsa, Jack };
    bool openJack(const std::string& name);

    std::string client_;
    AlsaSeqOut alsa_;
    std::unique_ptr<JackMidiOut> jack_;
    Side side_ = Side::None;
    std::string defaultDevice_;
    std::uint64_t jackBase_ = 0;  // the queue's count of bytes written when the JACK side opened, less its own
};

inline constexpr const char* OutPortName = "Velmoray out";

}  // namespace velmoray
