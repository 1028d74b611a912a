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

void PortWatch::Watch(MidiPorts ports, const PortChoice& choice, const PortsOpened& opened,
                      const PortChoice& wanted) {
    Forget();
    // A port that opened is watched under its device's name; one chosen by a
    // name that is not listed now waits for that name to come, and the default
    // output, without a MIDI system, for the system.
    const auto watch = [&opened](Watched& w, bool open, const std::vector<std::string>& list, const std::string& name,
                                 int index, const std::string& chosen) {
        const std::string device = DeviceOf(list, name, index);
        if (device.empty()) return;
        if (open)
            w = Watched{device, true, {}};
        else if (device == DefaultOutputName ? !opened.Interface : !name.empty() && !Listed(list, name))
            w = Watched{device, false, {}};
        else
            return;
        if (!chosen.empty() && chosen != device) w.Wanted = chosen;
    };
    watch(in_, opened.In, ports.In.PortNames(), choice.MidiInName, choice.MidiInPort, wanted.MidiInName);
    if (choice.KbdActivate)
        watch(kbd_, opened.Kbd, ports.Kbd.PortNames(), choice.KbdInName, choice.KbdInPort, wanted.KbdInName);
    // The output's list entry k is device k - 1; entry 0 is the default output.
    const bool byDefault = choice.MidiOutName.empty() && choice.MidiOutPort == 0;
    watch(out_, opened.Out, ports.Out.PortNames(), byDefault ? DefaultOutputName : choice.MidiOutName,
          choice.MidiOutPort - 1, wanted.MidiOutName);
}

void PortWatch::Forget() { in_ = kbd_ = out_ = Watched{}; }

bool PortWatch::Missing() const {
    const auto gone = [](const Watched& w) { return !w.Name.empty() && !w.Present; };
    return gone(in_) || gone(kbd_) || gone(out_);
}

PortLook PortWatch::Look(MidiPorts ports, const PortConnectedFn& connected, const PortConnectFn& connect) {
    PortLook look;
    // Whether the device is listed (and connected) now; a change is told under
    // the port's Tag. The default output is there whenever the MIDI system is.
    const auto check = [&look, &connected, &connect](Watched& w, const std::vector<std::string>& names, bool ready,
                                           const std::string& tag, const std::string& ownPort, const auto& close,
                                           const auto& reopen) {
        if (w.Name.empty()) return;
        const bool byDefault = w.Name == DefaultOutputName;
        const std::string told = tag + " (" + w.Name + ")";
        const bool listed = byDefault ? ready : Listed(names, w.Name);
        if (w.Present && !listed) {
            close();
            w.Present = false;
            look.Gone.push_back(told);
        } else if (w.Present && !byDefault && connected && !connected(w.Name, ownPort)) {
            // Gone and back between two looks: the connection went with it.
            w.Present = (connect && connect(w.Name, ownPort)) || reopen(w.Name);
            (w.Present ? look.Back : look.Gone).push_back(told);
        } else if (!w.Present && listed && reopen(w.Name)) {
            w.Present = true;
            look.Back.push_back(told);
        }
        if (!w.Wanted.empty() && Listed(names, w.Wanted)) {
            if (reopen(w.Wanted)) {
                w = Watched{w.Wanted, true, {}};
                look.Chosen.push_back(tag + " (" + w.Name + ")");
            } else if (w.Present && !reopen(w.Name)) {  // the stand-in again
                w.Present = false;
                look.Gone.push_back(told);
            }
        }
    };
    // Whether the instrument's own ports (not the extra keyboard's) came back since `before`.
    const auto comeBack = [&look](std::size_t before) {
        if (look.Back.size() + look.Chosen.size() > before) look.InstrumentBack = true;
    };
    for (auto [port, w] : {std::pair{&ports.In, &in_}, std::pair{&ports.Kbd, &kbd_}}) {
        if (w->Name.empty()) continue;
        MidiInPort& in = *port;
        const std::size_t before = look.Back.size() + look.Chosen.size();
        check(*w, in.PortNames(), in.InterfaceReady(), in.Tag(), in.Tag(), [&in] { in.Close(); },
              [&in](const std::string& name) {
                  // An input paused for a file dialog stays paused.
                  const bool delivering = in.Delivering();
                  const bool opened = in.OpenNamed(name);
                  if (!delivering) in.StopDelivery();
                  return opened;
              });
        if (port == &ports.In) comeBack(before);
    }
    if (!out_.Name.empty()) {
        MidiOutPort& out = ports.Out;
        const std::size_t before = look.Back.size() + look.Chosen.size();
        check(out_, out.PortNames(), out.InterfaceReady(), out.Tag(), OutPortName, [&out] { out.Close(); },
              [&out](const std::string& name) { return name == DefaultOutputName ? out.Open(-1) : out.OpenNamed(name); });
        comeBack(before);
    }
    return look;
}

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
    if (!look.Chosen.empty()) {
        if (!text.empty()) text += "; ";
        text += (look.Chosen.size() == 1 ? "MIDI port connected to the chosen device: "
                                         : "MIDI ports connected to the chosen devices: ") +
                Joined(look.Chosen);
    }
    return text;
}

}  // namespace velmoray
