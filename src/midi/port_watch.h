#pragma once
// Keeps an eye on the devices the ports are connected to while the editor runs.
// A device that is unplugged, or a program whose ports the editor is connected
// to that quits, takes the connection with it, and nothing tells the port. So
// whenever the MIDI system tells of a change (midi_system_watch.h), the device
// lists are looked at (Look, on the window thread): a device in use that is no
// longer listed is told as gone and its port closed (what is sent meanwhile is
// refused, not lost without a word); once the same whole name is listed again,
// the port is opened on it again and that is told too. A device that is listed
// but no longer connected to the editor's port (its program left and came back
// between two looks, or was killed and started again) is connected again as
// well. The ports that opened are watched, each under the whole name of its
// device, and so is a port chosen by a name that is not listed when the ports
// open (also when the MIDI system itself could not be reached): it is connected
// once that name comes. A port that fell back to another device for the run
// because its chosen one was missing moves to the chosen one as soon as it
// comes. The system's default output follows whatever comes first; it is only
// watched for the MIDI system itself (gone with it, opened again when it is back).

#include <functional>
#include <string>
#include <vector>

#include "midi/midi_input_events.h"

namespace velmoray {

// What one look found: "<Tag> (<device>)" for each port whose device went
// away, for each that was connected again, and for each that moved to the
// device chosen for it.
struct PortLook {
    std::vector<std::string> Gone, Back, Chosen;
    // The instrument's input or output was connected again or moved to its
    // chosen device (or the editor went on line again with the MIDI system):
    // the instrument may be on any slot now.
    bool InstrumentBack = false;
    bool Changed() const { return !Gone.empty() || !Back.empty() || !Chosen.empty() || InstrumentBack; }
};

// Whether the editor's port named `ownPort` is connected to `device` (a name
// as the port lists it) now; true where the MIDI system cannot tell.
using PortConnectedFn = std::function<bool(const std::string& device, const std::string& ownPort)>;
// Connects them again without closing the port; false when it cannot.
using PortConnectFn = PortConnectedFn;

class PortWatch {
public:
    // After opening from `choice`: remembers the device of each port that opened
    // (by the name it was chosen under, or as listed at its index), and the
    // name of each port chosen by a name that is not listed now. `wanted` is
    // what the user chose: where its name differs from the choice of this run
    // (a fallback), the port moves to it once it is listed.
    void Watch(MidiPorts ports, const PortChoice& choice, const PortsOpened& opened, const PortChoice& wanted = {});
    // The ports were released: nothing is watched any more.
    void Forget();
    // One look at the device lists; `connected`, when given, tells whether a
    // listed device is still connected to the port, and `connect` makes a lost
    // connection again (else the port is opened again on the device).
    PortLook Look(MidiPorts ports, const PortConnectedFn& connected = {}, const PortConnectFn& connect = {});
    // Whether a watched device is gone now.
    bool Missing() const;
    // The devices the instrument's ports are watched under ("": none).
    const std::string& InDevice() const { return in_.Name; }
    const std::string& OutDevice() const { return out_.Name; }

private:
    struct Watched {
        std::string Name;  // empty: not watched
        bool Present = true;
        std::string Wanted;  // the device chosen for it, while another stands in
    };
    Watched in_, kbd_, out_;
};

// The status line's text for a look that changed something ("" when none did).
std::string PortLookText(const PortLook& look);

}  // namespace velmoray
