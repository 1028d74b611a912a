#pragma once
// The instrument output on the computer's MIDI system: the ALSA sequencer
// (through alsa-lib, see alsa_seq_out.h), and JACK's MIDI ports as well while
// the editor's own JACK client is open (see jack_client.h). The ALSA devices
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
#include "midi/jack_client.h"
#include "midi/midi_port.h"

namespace velmoray {

class SystemMidiOut : public MidiOutPort {
public:
    // `jack`: the editor's JACK client (none: ALSA alone).
    explicit SystemMidiOut(std::shared_ptr<JackClient> jack = nullptr, const std::string& clientName = "Velmoray");
    ~SystemMidiOut() override;

    bool InterfaceReady() const override { return alsa_.Ready() || jackListed_; }
    int InterfaceErrorNumber() const override { return alsa_.ErrorNumber(); }
    std::string InterfaceErrorText() const override { return alsa_.ErrorText(); }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    bool OpenNamed(const std::string& name) override;
    void Close() override;
    void Release() override;
    bool IsOpen() const override { return side_ != Side::None; }
    std::string DefaultDevice() const override { return side_ == Side::None ? std::string() : defaultDevice_; }
    void UseJack(bool on) override;
    void SetInstrument(const std::string& device) override;
    std::optional<OutArrival> Arrival() const override;
    void ConfirmArrival() override;
    void WaitHandedOn(std::chrono::milliseconds limit) override;

protected:
    WireResult Write(const Bytes& bytes) override;

private:
    enum class Side { None, Alsa, Jack };
    bool openJack(const std::string& name);

    std::string client_;
    AlsaSeqOut alsa_;
    std::shared_ptr<JackClient> jack_;
    bool jackListed_ = false;  // JACK's devices are offered (its client is open)
    Side side_ = Side::None;
    std::string defaultDevice_;
    std::uint64_t jackBase_ = 0;  // the queue's count of bytes written when the JACK side opened, less its own
    bool jackAccount_ = false;    // the last port opened was JACK's, on a device: its account counts
};

inline constexpr const char* OutPortName = "Velmoray out";

}  // namespace velmoray
