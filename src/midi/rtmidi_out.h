#pragma once
// The instrument output through RtMidi on ALSA. ALSA is asked for by name: left
// to choose, RtMidi may pick JACK, which brings the program down when no JACK
// server runs. When no ALSA sequencer can be reached the port is still built,
// reports the failure through InterfaceReady() and never opens.

#include <memory>

#include "midi/midi_port.h"

class RtMidiOut;

namespace velmoray {

class RtMidiOutPort : public MidiOutPort {
public:
    explicit RtMidiOutPort(const std::string& clientName = "Velmoray");
    ~RtMidiOutPort() override;

    bool InterfaceReady() const override { return out_ != nullptr; }
    int InterfaceErrorNumber() const override { return errorNumber_; }
    std::string InterfaceErrorText() const override { return errorText_; }

    std::vector<std::string> PortNames() const override;
    bool Open(int device) override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    void SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    void SendSysex(const Bytes& message) override;

private:
    void OnRtMidiError(int type, const std::string& text);

    std::unique_ptr<RtMidiOut> out_;
    bool open_ = false;
    bool quiet_ = false;
    bool openFailed_ = false;
    int errorNumber_ = 0;
    std::string errorText_;
};

}  // namespace velmoray
