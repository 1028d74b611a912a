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
// well; a port closed under the watch (the editor's JACK client was made
// again) is opened again. The ports that opened are watched, each under the
// whole name of its device, and so is a port that could not be opened (also
// when the MIDI system itself could not be reached, or its device is not
// listed yet): it is opened once it can be. A port that fell back to another
// device for the run because its chosen one was missing moves to the chosen
// one as soon as it comes. The system's default output is watched under the
// device it went to, as a chosen one is; when it went to none (a port of its
// own), only for the MIDI system itself (gone with it, opened again when it is
// back). A device renamed by its program (as bridges do) is followed under its
// new name for the run, its connection kept; the choice the user saved stays
// as it was.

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
    // Each port whose connection was removed in another program (a patchbay):
    // left so, until its device comes back or the connection is made again.
    std::vector<std::string> Cut;
    // "<Tag> (<old name> -> <new name>)" for each port whose device was
    // renamed by its program: followed under the new name, connection kept.
    std::vector<std::string> Renamed{};
    // The instrument's input or output was connected again or moved to its
    // chosen device (or the editor went on line again with the MIDI system):
    // the instrument may be on any slot now.
    bool InstrumentBack = false;
    // A connection looks removed elsewhere, but the news of the moment is not
    // settled yet (see PortSight::Settled): the owner looks again a moment later.
    bool Unsettled = false;
    bool Changed() const {
        return !Gone.empty() || !Back.empty() || !Chosen.empty() || !Cut.empty() || !Renamed.empty() || InstrumentBack;
    }
};

// One port as the watch keeps it.
struct WatchedPort {
    std::string Device;   // watched under this device's whole name ("": not watched)
    bool Present = true;  // open on it, as far as the last look knows
    std::string Wanted;   // the device the user chose, while Device stands in for it
    bool Cut = false;     // open, but its connection was removed elsewhere on purpose
    bool Refused = false; // not open, though its device was listed: tried again later
};

// What one look sees of a watched port's devices.
struct PortSight {
    bool Listed = false;        // Device is listed (the default output: a MIDI system is there)
    bool Connected = true;      // Device is still connected to the port (only JACK can tell otherwise)
    bool Returned = true;       // Device came back since the last look (only JACK can tell otherwise)
    bool WantedListed = false;  // the chosen device the port waits for is listed, and runs
    std::string RenamedTo{};    // Device's new name, when its program renamed it (the rest is seen of that name)
    bool Open = true;           // the port is still open (false: closed under the watch, its client made again)
    // The news of the moment is settled: nothing was told for a while. A
    // program that quits is told in several pieces (its connections go, then,
    // a moment later, its ports): until the last has come, its leaving looks
    // like a connection removed while both ports are still there.
    bool Settled = true;
    // Device can carry data now (only JACK can tell otherwise: JACK2 lists a
    // program's ports a moment before the program runs, and a connection made
    // then may be accepted while what goes through it is lost).
    bool Runs = true;
};

// What the watch can do to a port.
struct PortMoves {
    std::function<void()> Close;
    // Connects the port and the device again without closing the port.
    std::function<bool(const std::string& device)> Connect;
    // Opens the port on the device listed under that name (closing it first).
    std::function<bool(const std::string& device)> Open;
};

// What a look did to one port, as the status line tells it.
// Unsettled: nothing told yet, the port is judged at a later look.
enum class PortNews { None, Gone, Back, Chosen, Cut, Renamed, Unsettled };

// The rule for one port at one look, all in one place:
//   - its device renamed by its program: watched under the new name from now
//     on (the connection stays), told renamed unless a rule below tells more;
//   - open and its device no longer listed: closed, told gone (what is sent
//     meanwhile is refused, not lost without a word);
//   - closed under the watch while its device is listed (the editor's client
//     was made again): opened again and told back, else told gone;
//   - open, listed, but no longer connected: when its device came back since
//     the last look (its program left and returned between two looks), it is
//     connected again, else opened again, else told gone; when its device
//     stayed, the connection was removed in another program on purpose: told
//     once and left so, until the device comes back or the connection is made
//     again (then told back). That is judged only once the news of the moment
//     is settled (Settled): until then nothing is told;
//   - gone and listed again: opened again and told back once its device runs
//     (tried again at every look while it cannot be opened);
//   - standing in for a chosen device that is listed now and runs: moved to it
//     and told; when the chosen one cannot be opened it stays on its stand-in (or
//     is told gone when that cannot be opened again either).
PortNews StepPort(WatchedPort& port, const PortSight& seen, const PortMoves& moves);

// Whether the editor's port named `ownPort` is connected to `device` (a name
// as the port lists it) now; true where the MIDI system cannot tell.
using PortConnectedFn = std::function<bool(const std::string& device, const std::string& ownPort)>;
// Connects them again without closing the port; false when it cannot.
using PortConnectFn = PortConnectedFn;
// Whether `device` was registered (came, or came back) since the last look;
// true where the MIDI system cannot tell.
using PortReturnedFn = std::function<bool(const std::string& device)>;
// The name `device` has now when its program renamed it since the last look,
// as the editor's port `ownPort` still connected to it tells ("" when it did
// not, or where the MIDI system cannot tell).
using PortRenamedFn = std::function<std::string(const std::string& device, const std::string& ownPort)>;

// What only the MIDI system (JACK) can tell of the devices; each may be left out.
struct PortSystem {
    // Whether a listed device is still connected to the editor's own port.
    PortConnectedFn Connected{};
    // Makes a lost connection again (else the port is opened again on the device).
    PortConnectFn Connect{};
    PortReturnedFn Returned{};
    // Whether a listed device can carry data now (see PortSight::Runs).
    PortReturnedFn Runs{};
    PortRenamedFn RenamedTo{};
    // Whether the news of the moment is settled (see PortSight::Settled).
    std::function<bool()> Settled{};
};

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
    // One look at the device lists, and at what the MIDI system tells of them.
    PortLook Look(MidiPorts ports, const PortSystem& system = {});
    // Whether a watched device is gone now, or its connection removed
    // elsewhere (of the instrument's two ports only, without `keyboardToo`).
    bool Missing(bool keyboardToo = true) const;
    // Whether the instrument's input or output is away: watched, and not open
    // on its device (gone, or never opened).
    bool InstrumentAway() const;
    // Whether a port could not be opened though its device is listed: the
    // owner looks again a while later, as nothing may tell when it can.
    bool Refused() const;
    // The devices the instrument's ports are watched under ("": none).
    const std::string& InDevice() const { return in_.Device; }
    const std::string& OutDevice() const { return out_.Device; }
    const std::string& KbdDevice() const { return kbd_.Device; }

private:
    WatchedPort in_, kbd_, out_;
};

// The status line's text for a look that changed something ("" when none did).
std::string PortLookText(const PortLook& look);

}  // namespace velmoray
