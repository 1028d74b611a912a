#include "midi/rtmidi_common.h"

#include <RtMidi.h>

namespace velmoray {

std::vector<std::string> RtMidiPortNames(RtMidi* port) {
    std::vector<std::string> names;
    if (!port) return names;
    const unsigned count = port->getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(port->getPortName(i));
    return names;
}

}  // namespace velmoray
