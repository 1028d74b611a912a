/*
 * Open settles whether writes are accepted, Write records each accepted one with its time, and two
 * filters split that record by status byte.
 */
#include "midi/loopback_midi.h"

#include <algorithm>

namespace velmoray {

bool LoopbackMidi::Open(int device) {
    // With one device listed, -1 and 0 pass and 1 fails; a failed call also closes a port that was
    // open.
    open_ = !RefuseOpen && device >= -1 && device < static_cast<int>(PortNames().size());
    if (open_ && device >= 0 && std::ranges::find(RefuseNames, Devices[static_cast<std::size_t>(device)]) != RefuseNames.end())
        open_ = false;
    if (open_) OpenedDevice = device;
    return open_;
}

WireResult LoopbackMidi::Write(const Bytes& bytes) {
    if (!open_) return WireResult::Error("the port is closed");
    if (!RefuseWrites.empty()) return WireResult::Error(RefuseWrites);
    if (Full) return WireResult::Full("loopback full");
    // Refused writes leave no trace, so both lists grow together.
    Sent.push_back(bytes);
    SentAt.push_back(Outgoing().Now());
    return WireResult::Ok();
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
