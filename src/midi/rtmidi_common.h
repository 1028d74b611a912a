#pragma once
// What the RtMidi input and output ports share.

#include <string>
#include <vector>

class RtMidi;

namespace velmoray {

// The devices an RtMidi port can open, in its own order; none without a port.
std::vector<std::string> RtMidiPortNames(RtMidi* port);

}  // namespace velmoray
