/*
 * Keeps the input, keyboard and output ports matched to the devices they were opened on, one look
 * at a time. Watch comes first, after the ports were opened, as it fills the three records that
 * the later calls read and change. Look gathers what the lists and the MIDI system tell of a
 * record's device into a PortSight, lets StepPort decide and act through PortMoves, and sorts the
 * news into a PortLook, which PortLookText turns into one status text. A record with an empty
 * Device is skipped, and that is how Forget ends the watch.
 */
#include "midi/port_watch.h"

#include <algorithm>

#include "midi/device_identity.h"
#include "midi/system_midi_out.h"

namespace velmoray {

namespace {

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The device a port that opened is connected to: the name it was chosen under,
// else the list's entry at its index.
std::string DeviceOf(const std::vector<std::string>& list, const std::string& name, int index) {
    // A name is taken as it is, listed or not, so that a missing device can be waited for. An
    // index off the list, such as -1, gives an empty name, and Watch then leaves the port
    // unwatched.
    if (!name.empty()) return name;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

// At most one branch of the chain runs, and its order counts: listed is asked before open, and
// open before connected. The move to the chosen device comes after the chain and can replace its
// news, but an unsettled look returns before it.
PortNews StepPort(WatchedPort& port, const PortSight& seen, const PortMoves& moves) {
    if (port.Device.empty()) return PortNews::None;
    PortNews news = PortNews::None;
    if (!seen.RenamedTo.empty() && seen.RenamedTo != port.Device) {
        // Renamed by its program: the same device, followed under its new name.
        port.Device = seen.RenamedTo;
        // Only a first answer: a port whose device was renamed and is not listed under the new
        // name either is told as gone.
        news = PortNews::Renamed;
    }
    if (port.Present && !seen.Listed) {
        moves.Close();
        port.Present = port.Cut = false;
        news = PortNews::Gone;
    } else if (port.Present && !seen.Open) {
        port.Cut = false;
        // The result becomes Present, so a port that fails to open here waits, like any gone one,
        // for the last branch of the chain at a later look.
        port.Present = moves.Open(port.Device);
        news = port.Present ? PortNews::Back : PortNews::Gone;
    } else if (port.Present && !seen.Connected && !seen.Returned) {
        // A leave still being told looks the same for a moment: judged once settled.
        if (!seen.Settled) return news == PortNews::None ? PortNews::Unsettled : news;
        // Removed in another program while the device stayed: left so.
        if (!port.Cut) news = PortNews::Cut;
        // Kept for the next look, so that a connection still missing then is not told a second
        // time.
        port.Cut = true;
    } else if (port.Present && !seen.Connected) {
        port.Cut = false;
        // Open runs only when Connect fails, so a connection that can be made again spares the
        // port a closing.
        port.Present = moves.Connect(port.Device) || moves.Open(port.Device);
        news = port.Present ? PortNews::Back : PortNews::Gone;
    } else if (port.Present && port.Cut) {  // connected again elsewhere
        port.Cut = false;
        news = PortNews::Back;
    } else if (!port.Present && seen.Listed && seen.Runs && moves.Open(port.Device)) {
        port.Present = true;
        news = PortNews::Back;
    }
    if (port.Wanted.empty() || !seen.WantedListed) return news;
    // Wanted survives a failed try, so a later look can try the chosen device again.
    if (moves.Open(port.Wanted)) {
        port = WatchedPort{port.Wanted, true, {}, false};
        return PortNews::Chosen;
    }
    if (port.Present && !moves.Open(port.Device)) {  // back on the stand-in
        port.Present = false;
        return PortNews::Gone;
    }
    return news;
}

void PortWatch::Watch(MidiPorts ports, const PortChoice& choice, const PortsOpened& opened,
                      const PortChoice& wanted) {
    // The helper below returns without writing when it finds no device, so a record of an earlier
    // watch would otherwise stay.
    Forget();
    // A port that opened is watched under its device's name; one chosen by a
    // name that is not listed now waits for that name to come, and the default
    // output, without a MIDI system, for the system.
    const auto watch = [&opened](WatchedPort& w, bool open, const std::vector<std::string>& list,
                                 const std::string& name, int index, const std::string& chosen) {
        const std::string device = DeviceOf(list, name, index);
        if (device.empty()) return;
        w = WatchedPort{device, open, {}, false};
        // One that could not be opened on a device that is there is tried again.
        if (!open) w.Refused = device == DefaultOutputName ? opened.Interface : Listed(list, device);
        // With "B" chosen and the run fallen back to "A", Device is "A" and Wanted is "B", until
        // StepPort moves the port.
        if (!chosen.empty() && chosen != device) w.Wanted = chosen;
    };
    watch(in_, opened.In, ports.In.PortNames(), choice.MidiInName, choice.MidiInPort, wanted.MidiInName);
    // A keyboard this run left out is still watched when the user wants one whose name is not
    // listed now and is not the instrument input's too.
    if (choice.KbdActivate)
        watch(kbd_, opened.Kbd, ports.Kbd.PortNames(), choice.KbdInName, choice.KbdInPort, wanted.KbdInName);
    else if (wanted.KbdActivate && !wanted.KbdInName.empty() && wanted.KbdInName != wanted.MidiInName &&
             !Listed(ports.Kbd.PortNames(), wanted.KbdInName))
        kbd_ = WatchedPort{wanted.KbdInName, false, {}, false};  // missing now: opened when it comes
    // The output's list entry k is device k - 1; entry 0 is the default output,
    // watched under the device it went to when it went to one.
    const bool byDefault = (choice.MidiOutName.empty() && choice.MidiOutPort == 0) || choice.MidiOutName == DefaultOutputName;
    // Asked only when the default output did open; an empty answer leaves the port watched under
    // DefaultOutputName.
    const std::string defaultDevice = byDefault && opened.Out ? ports.Out.DefaultDevice() : std::string();
    // The index counts only for an output chosen without a name: MidiOutPort 3 reads element 2 of
    // PortNames.
    watch(out_, opened.Out, ports.Out.PortNames(),
          !defaultDevice.empty() ? defaultDevice : byDefault ? std::string(DefaultOutputName) : choice.MidiOutName,
          choice.MidiOutPort - 1, wanted.MidiOutName);
    // The port is on the default output already, only under its device's name, so there is nothing
    // left to wait for.
    if (!defaultDevice.empty() && out_.Wanted == DefaultOutputName) out_.Wanted.clear();
}

void PortWatch::Forget() { in_ = kbd_ = out_ = WatchedPort{}; }

bool PortWatch::Missing(bool keyboardToo) const {
    // A cut connection counts as missing here, but not in InstrumentAway, as its port is still
    // open.
    const auto gone = [](const WatchedPort& w) { return !w.Device.empty() && (!w.Present || w.Cut); };
    return gone(in_) || (keyboardToo && gone(kbd_)) || gone(out_);
}

bool PortWatch::InstrumentAway() const {
    const auto away = [](const WatchedPort& w) { return !w.Device.empty() && !w.Present; };
    return away(in_) || away(out_);
}

bool PortWatch::Refused() const {
    const auto refused = [](const WatchedPort& w) { return !w.Device.empty() && w.Refused; };
    return refused(in_) || refused(kbd_) || refused(out_);
}

PortLook PortWatch::Look(MidiPorts ports, const PortSystem& system) {
    PortLook look;
    // What the look sees of the port's devices, the step, and the news under the port's Tag.
    const auto look1 = [&look, &system](WatchedPort& w, const std::vector<std::string>& names, bool ready, bool open,
                                        const std::string& tag, const std::string& ownPort, const PortMoves& moves) {
        if (w.Device.empty()) return;
        const bool byDefault = w.Device == DefaultOutputName;
        PortSight seen;
        seen.RenamedTo = byDefault || !system.RenamedTo ? std::string() : system.RenamedTo(w.Device, ownPort);
        const std::string& device = seen.RenamedTo.empty() ? w.Device : seen.RenamedTo;
        // The default output is not looked up by name: a ready MIDI system stands for its being
        // listed.
        seen.Listed = byDefault ? ready : Listed(names, device);
        // Asked only of a present port on a listed device; in the other cases true keeps StepPort
        // out of its connection rules.
        seen.Connected = byDefault || !w.Present || !seen.Listed || !system.Connected || system.Connected(device, ownPort);
        // Where nothing can tell, a lost connection counts as a returned device, so StepPort
        // connects it again instead of calling it cut.
        seen.Returned = !system.Returned || system.Returned(device);
        const auto runs = [&system](const std::string& name) { return !system.Runs || system.Runs(name); };
        seen.Runs = runs(device);
        seen.WantedListed = !w.Wanted.empty() && Listed(names, w.Wanted) && runs(w.Wanted);
        seen.Open = open;
        seen.Settled = !system.Settled || system.Settled();
        const std::string was = w.Device;
        // Built before the step, because device may refer to w.Device itself, which StepPort
        // overwrites when it moves the port to the chosen device.
        const std::string named = tag + " (" + device + ")";
        const PortNews news = StepPort(w, seen, moves);
        // A port waiting for an unlisted device is not refused: its coming will be news, while a
        // listed one that fails to open may give none.
        w.Refused = !w.Present && (w.Device == device ? seen.Listed : Listed(names, w.Device));
        switch (news) {
            case PortNews::Gone:
                look.Gone.push_back(named);
                break;
            case PortNews::Back:
                look.Back.push_back(named);
                break;
            case PortNews::Cut:
                look.Cut.push_back(named);
                break;
            case PortNews::Renamed:
                look.Renamed.push_back(tag + " (" + was + " -> " + device + ")");
                break;
            case PortNews::Unsettled:
                look.Unsettled = true;
                break;
            case PortNews::Chosen:
                look.Chosen.push_back(tag + " (" + w.Device + ")");
                break;
            case PortNews::None:
                break;
        }
    };
    const auto connectAs = [&system](const std::string& ownPort) {
        // Without a Connect function this is false, which makes StepPort open the port instead.
        return [&system, ownPort](const std::string& device) { return system.Connect && system.Connect(device, ownPort); };
    };
    // Whether the instrument's own ports (not the extra keyboard's) came back since `before`.
    const auto comeBack = [&look](std::size_t before) {
        // Both lists only grow during a look, so a larger sum means this port added to them. If
        // the keyboard has already added one entry, the output starts from 1 and needs 2.
        if (look.Back.size() + look.Chosen.size() > before) look.InstrumentBack = true;
    };
    for (auto [port, w] : {std::pair{&ports.In, &in_}, std::pair{&ports.Kbd, &kbd_}}) {
        if (w->Device.empty()) continue;
        MidiInPort& in = *port;
        const std::size_t before = look.Back.size() + look.Chosen.size();
        look1(*w, in.PortNames(), in.InterfaceReady(), in.IsOpen(), in.Tag(), in.Tag(),
              PortMoves{[&in] { in.Close(); }, connectAs(in.Tag()),
                        [&in](const std::string& name) { return in.OpenNamed(name); }});
        if (port == &ports.In) comeBack(before);
    }
    if (!out_.Device.empty()) {
        MidiOutPort& out = ports.Out;
        const std::size_t before = look.Back.size() + look.Chosen.size();
        look1(out_, out.PortNames(), out.InterfaceReady(), out.IsOpen(), out.Tag(), OutPortName,
              PortMoves{[&out] { out.Close(); }, connectAs(OutPortName), [&out](const std::string& name) {
                            // Open takes the device number, one less than the output's list entry,
                            // so the default output, entry 0, is -1.
                            return name == DefaultOutputName ? out.Open(-1) : out.OpenNamed(name);
                        }});
        comeBack(before);
    }
    return look;
}

// A look that is only Unsettled, or has only InstrumentBack set, gives an empty text.
std::string PortLookText(const PortLook& look) {
    std::string text;
    if (!look.Gone.empty()) {
        // What matters first: the status line cuts a long text at its end.
        text = (look.Gone.size() == 1 ? "MIDI port gone, connected again when back: "
                                      : "MIDI ports gone, connected again when back: ") +
               Joined(look.Gone);
    }
    if (!look.Back.empty()) {
        if (!text.empty()) text += "; ";
        text += (look.Back.size() == 1 ? "MIDI port connected again: " : "MIDI ports connected again: ") +
                Joined(look.Back);
    }
    if (!look.Cut.empty()) {
        if (!text.empty()) text += "; ";
        text += (look.Cut.size() == 1 ? "MIDI connection removed in another program: "
                                      : "MIDI connections removed in another program: ") +
                Joined(look.Cut);
    }
    if (!look.Renamed.empty()) {
        if (!text.empty()) text += "; ";
        text += (look.Renamed.size() == 1 ? "MIDI port renamed by its program, followed: "
                                          : "MIDI ports renamed by their programs, followed: ") +
                Joined(look.Renamed);
    }
    if (!look.Chosen.empty()) {
        if (!text.empty()) text += "; ";
        text += (look.Chosen.size() == 1 ? "MIDI port connected to the chosen device: "
                                         : "MIDI ports connected to the chosen devices: ") +
                Joined(look.Chosen);
    }
    return text;
}

}  // namespace velmoray
