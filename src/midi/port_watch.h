#pragma once
// Keeps an eye on the devices the ports are connected to while the editor runs.
// A device that is unplugged, or a program whose ports the editor is connected
// to that quits, takes the connection with it, and nothing tells the port. So
// the device lists are looked at now and then (Look, on the window thread): a
// device in use that is no longer listed is told as gone and its port closed
// (what is sent meanwhile is refused, not lost without a word); once the same
// whole name is listed again, the port is opened on it again and that is told
// too. The ports that opened are watched, each under the whole name of its
// device, and so is a port chosen by a name that is not listed when the ports
// open: it is connected once that name comes. The system's default output
// follows whatever comes first and is not watched.

#include <string>
#include <vector>

#include "midi/midi_input_events.h"

namespace velmoray {

// What one look found: "<Tag> (<device>)" for each port whose device went
// away, and for each that was connected again.
struct PortLook {
    std::vector<std::string> Gone, Back;
    bool Changed() const { return !Gone.empty() || !Back.empty(); }
};

class PortWatch {
public:
    // After opening from `choice`: remembers the device of each port that opened
    // (by the name it was chosen under, or as listed at its index), and the
    // name of each port chosen by a name that is not listed now.
    void Watch(MidiPorts ports, const PortChoice& choice, const PortsOpened& opened);
    // The ports were released: nothing is watched any more.
    void Forget();
    // One look at the device lists.
    PortLook Look(MidiPorts ports);
    // Whether a watched device is gone now.
    bool Missing() const;

private:
    struct Watched {
        std::string Name;  // empty: not watched
        bool Present = true;
    };
    Watched in_, kbd_, out_;
};

// The status line's text for a look that changed something ("" when none did).
std::string PortLookText(const PortLook& look);

}  // namespace velmoray
