/*
 * Lists and finds RtMidi's devices by name, keeping the editor's own ports out of the list, while
 * the index search still counts them because RtMidi's numbers do.
 */
#include "midi/rtmidi_common.h"

#include <RtMidi.h>

#include <algorithm>

namespace velmoray {

std::vector<std::string> RtMidiPortNames(RtMidi* port, const std::string& ownClient) {
    std::vector<std::string> names;
    if (!port) return names;
    const unsigned count = port->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        std::string name = port->getPortName(i);
        // Dropping entries shifts the positions: with an own port at number 0, the device at
        // number 1 becomes element 0 here, so RtMidiPortIndex must give the number to open.
        if (!name.empty() && !IsOwnPort(name, ownClient)) names.push_back(std::move(name));
    }
    return names;
}

int RtMidiPortIndex(RtMidi* port, const std::string& name) {
    if (!port || name.empty()) return -1;
    const unsigned count = port->getPortCount();
    for (unsigned i = 0; i < count; ++i)
        if (port->getPortName(i) == name) return static_cast<int>(i);
    return -1;
}

bool IsOwnPort(const std::string& deviceName, const std::string& ownClient) {
    const std::string client = deviceName.substr(0, deviceName.find(':'));
    if (ownClient.empty() || client.compare(0, ownClient.size(), ownClient) != 0) return false;
    if (client.size() == ownClient.size()) return true;
    // The client is longer than ownClient here, so the index is in range. For "Ed", "Ed-01" is
    // own, "Ed-" and "Editor" are not.
    if (client[ownClient.size()] != '-' || client.size() == ownClient.size() + 1) return false;
    return std::all_of(client.begin() + static_cast<std::ptrdiff_t>(ownClient.size()) + 1, client.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace velmoray
