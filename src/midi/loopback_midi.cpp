#include "midi/loopback_midi.h"

namespace velmoray {

bool LoopbackMidi::Open(int device) {
    open_ = !RefuseOpen && device >= -1 && device < static_cast<int>(PortNames().size());
    return open_;
}

void LoopbackMidi::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (!open_) return;
    Bytes wire = ShortMessageBytes(status, data1, data2);
    if (!wire.empty()) Sent.push_back(std::move(wire));
}

void LoopbackMidi::SendSysex(const Bytes& message) {
    if (open_ && !message.empty()) Sent.push_back(message);
}

std::vector<Bytes> LoopbackMidi::SysexSent() const {
    std::vector<Bytes> out;
    for (const Bytes& m : Sent)
        if (m.at(1) == 0xF0) out.push_back(m);
    return out;
}

std::vector<Bytes> LoopbackMidi::ShortSent() const {
    std::vector<Bytes> out;
    for (const Bytes& m : Sent)
        if (m.at(1) != 0xF0) out.push_back(m);
    return out;
}

}  // namespace velmoray
