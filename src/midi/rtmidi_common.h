#pragma once
// What the RtMidi input and output ports share.

#include <string>
#include <vector>

class RtMidi;

namespace velmoray {

// The devices an RtMidi port can open, in its own order, without the editor's
// own ports (see IsOwnPort); none without a port.
std::vector<std::string> RtMidiPortNames(RtMidi* port, const std::string& ownClient);
// RtMidi's number of the device it lists under `name` now; -1 when none is.
int RtMidiPortIndex(RtMidi* port, const std::string& name);
// Whether a device name as RtMidi gives it ("client:port ...") belongs to a
// client of the editor's own: one named `ownClient`, or, on JACK, which
// numbers clients of one name, `ownClient` followed by "-" and digits.
bool IsOwnPort(const std::string& deviceName, const std::string& ownClient);

}  // namespace velmoray
