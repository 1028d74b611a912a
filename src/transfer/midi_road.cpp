#include "transfer/midi_road.h"

#include <algorithm>
#include <map>

#include "midi/jack_probe.h"
#include "midi/loopback_midi.h"
#include "midi/midi_system_watch.h"
#include "midi/port_watch.h"
#include "midi/rtmidi_in.h"
#include "midi/system_midi_out.h"

namespace velmoray {

MidiRoad::MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in,
                   std::unique_ptr<MidiInPort> kbd, std::unique_ptr<MidiOutPort> out)
    : Receive(app, Rx, status),
      Transmit(app, *out, Receive, status),
      Input(app, *out, Receive, status),
      BulkRx(Transmit),
      BulkTx(app, Transmit, Rx),
      in_(std::move(in)),
      kbd_(std::move(kbd)),
      out_(std::move(out)),
      app_(app),
      status_(status),
      watch_(std::make_unique<PortWatch>()) {
    Receive.Links.Transmit = &Transmit;
    Receive.Links.Receive = &BulkRx;
    Receive.Links.Pacing = &BulkTx;
    BulkTx.StatusLine = &status;
    // The MIDI system tells of every change: while no news has come since the
    // last look, every device that look found in use is still there.
    BulkTx.OutputSeenAt = [this] {
        if (system_ && system_->News() == newsLookedAt_ && !watch_->Missing())
            outputSeenAt_ = out_->Outgoing().Now();
        return outputSeenAt_;
    };
    refusals_ = out_->Outgoing().AddListener([this](const OutDone& done) {
        // A record of a bulk transmit is told by the run itself.
        if (done.Outcome == OutOutcome::Refused && !BulkTx.Tells(done.Id)) status_.SetStatB(NotSentText(done));
    });
}

std::unique_ptr<MidiRoad> MidiRoad::WithRtMidi(AppState& app, StatusSink& status) {
    // JACK is asked once, before RtMidi's JACK side is touched.
    const bool jack = JackServerRunning();
    auto road = std::make_unique<MidiRoad>(app, status, std::make_unique<RtMidiInPort>(InstrumentInTag, jack),
                                           std::make_unique<RtMidiInPort>(KeyboardInTag, jack),
                                           std::make_unique<SystemMidiOut>(jack));
    road->systemPorts_ = true;
    road->jackPorts_ = jack;
    return road;
}

std::unique_ptr<MidiRoad> MidiRoad::WithoutPorts(AppState& app, StatusSink& status) {
    auto out = std::make_unique<LoopbackMidi>();
    out->Close();
    return std::make_unique<MidiRoad>(app, status, std::make_unique<LoopbackMidiIn>(),
                                      std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(out));
}

MidiRoad::~MidiRoad() {
    // Nothing may arrive on a thread of its own while the road is taken apart.
    system_.reset();
    out_->Outgoing().RemoveListener(refusals_);
    out_->Outgoing().CancelAll();
    CloseMidiPorts(Ports());
    in_->Queue().SetWake({});
    kbd_->Queue().SetWake({});
}

void MidiRoad::SetWakeUps(std::function<void()> instrument, std::function<void()> keyboard) {
    in_->Queue().SetWake(std::move(instrument));
    kbd_->Queue().SetWake(std::move(keyboard));
}

void MidiRoad::SetErrorHandler(const std::function<void(const std::string&)>& showError) {
    in_->SetErrorHandler(showError);
    kbd_->SetErrorHandler(showError);
    out_->SetErrorHandler(showError);
}

void MidiRoad::WatchSystem(std::function<void()> changed) {
    system_.reset();
    if (systemPorts_ && changed) system_ = std::make_unique<MidiSystemWatch>(std::move(changed));
    seekJack();
}

void MidiRoad::seekJack() {
    if (system_) system_->SeekJack(!jackPorts_ && watch_->WaitsForJack());
}

bool MidiRoad::TakeUpJack() {
    const bool changed = followJack(true);
    seekJack();
    return changed;
}

void MidiRoad::learnOwnPorts(const std::function<void()>& open) {
    const bool watching = system_ && jackPorts_;
    std::vector<std::vector<std::string>> before;
    if (watching)
        for (const std::string& own : {in_->Tag(), kbd_->Tag(), std::string(OutPortName)})
            before.push_back(system_->JackPortsCalled(own));
    open();
    if (!watching) return;
    std::size_t i = 0;
    for (const std::string& own : {in_->Tag(), kbd_->Tag(), std::string(OutPortName)})
        system_->NoteOwnPort(own, before[i++]);
}

bool MidiRoad::followJack(bool ask) {
    if (!system_) return false;
    const bool up = system_->JackUp() || (ask && system_->LookForJack());
    if (up == jackPorts_) return false;
    jackPorts_ = up;
    system_->ForgetOwnPorts();  // the ports' JACK clients are new ones
    for (MidiInPort* in : {in_.get(), kbd_.get()}) in->UseJack(up);
    out_->UseJack(up);
    return true;
}

PortsOpened MidiRoad::Open(PortChoice& choice, const ShowMessageFn& showMessage) {
    StopOutgoing();
    followJack(true);
    // Without a MIDI system (or without ALSA's) the status line says so in plain
    // words, once, instead of a box with the system's own error.
    const bool system = in_->InterfaceReady() && kbd_->InterfaceReady() && out_->InterfaceReady();
    PortsOpened opened;
    learnOwnPorts([&] { opened = OpenMidiPorts(app_, Ports(), choice, system ? showMessage : ShowMessageFn()); });
    const bool alsa = in_->InterfaceErrorNumber() == 0 && out_->InterfaceErrorNumber() == 0;
    const std::string told = !system ? NoMidiSystemText : !alsa ? NoAlsaWithJackText : std::string();
    if (!told.empty() && told != systemTold_) status_.SetStatB(told);
    systemTold_ = told;
    Input.ForgetBankSelect();
    offLineForSystem_ = !opened.Interface;
    watch_->Watch(Ports(), choice, opened, Wanted);
    seekJack();
    return opened;
}

void MidiRoad::Close() {
    StopOutgoing();
    CloseMidiPorts(Ports());
    watch_->Forget();
    seekJack();
}

PortLook MidiRoad::LookAtPorts() {
    if (system_) newsLookedAt_ = system_->News();  // news from now on asks for another look
    const bool wasJack = jackPorts_;
    // The watch looks for a server itself while one is waited for.
    const bool jackChanged = followJack(false);
    // Only JACK tells who is connected to whom.
    const auto onJack = [this](const std::string& device) { return system_ && device.starts_with("JACK: "); };
    const std::vector<std::string> registered = system_ ? system_->TakeRegistered() : std::vector<std::string>{};
    const auto renamed = system_ ? system_->TakeRenamed() : std::vector<std::pair<std::string, std::string>>{};
    PortSystem asks;
    asks.Connected = [this, onJack](const std::string& device, const std::string& ownPort) {
        return !onJack(device) || system_->JackConnected(device.substr(6), ownPort);
    };
    asks.Connect = [this, onJack](const std::string& device, const std::string& ownPort) {
        return onJack(device) && system_->JackConnect(device.substr(6), ownPort);
    };
    asks.Returned = [onJack, &registered](const std::string& device) {
        return !onJack(device) || std::find(registered.begin(), registered.end(), device.substr(6)) != registered.end();
    };
    // Renamed once or more since the last look: the name it has now, as JACK
    // told it, or as the editor's port still connected to it shows (JACK1 tells
    // nobody else of a rename).
    std::map<std::string, std::string> followed;
    asks.RenamedTo = [this, onJack, &renamed, &followed](const std::string& device, const std::string& ownPort) {
        if (!onJack(device)) return std::string();
        std::string name = device.substr(6);
        for (const auto& [from, to] : renamed)
            if (from == name) name = to;
        if (name == device.substr(6)) name = system_->JackRenamed(name, ownPort);
        if (name.empty() || "JACK: " + name == device) return std::string();
        return followed[device] = "JACK: " + name;
    };
    PortLook look;
    learnOwnPorts([&] { look = watch_->Look(Ports(), asks); });
    if (!watch_->Missing()) outputSeenAt_ = out_->Outgoing().Now();
    // Without the output the editor works off-line, as after a start without a
    // MIDI system; it goes on line again once the output is back.
    if (jackChanged && wasJack && !out_->IsOpen() && !app_.OffLineEditing) {
        app_.OffLineEditing = true;
        offLineForSystem_ = true;
    } else if (offLineForSystem_ && out_->IsOpen()) {
        app_.OffLineEditing = false;
        offLineForSystem_ = false;
        look.InstrumentBack = true;
    }
    if (look.InstrumentBack) Input.ForgetBankSelect();
    std::string text = PortLookText(look);
    if (jackChanged) {
        const std::string system = wasJack ? "The MIDI system went away (the JACK server stopped): working off-line"
                                           : "A JACK server is there";
        text = text.empty() ? system : system + "; " + text;
    }
    if (!text.empty()) status_.SetStatB(text);
    // A device renamed is the run's under its new name; the saved choice stays as the user made it.
    for (std::string* name : {&Choice.MidiInName, &Choice.MidiOutName, &Choice.KbdInName})
        if (const auto now = followed.find(*name); now != followed.end()) *name = now->second;
    if (!look.Chosen.empty()) {
        // The run's ports are the chosen ones now.
        if (!watch_->InDevice().empty()) Choice.MidiInName = watch_->InDevice();
        if (!watch_->OutDevice().empty()) Choice.MidiOutName = watch_->OutDevice();
    }
    if (!Choice.KbdActivate && kbd_->IsOpen()) {
        // The chosen keyboard, missing at the start, came: it is used from now on.
        Choice.KbdActivate = true;
        Choice.KbdInName = watch_->KbdDevice();
    }
    seekJack();
    return look;
}

bool MidiRoad::PortsMissing() const { return watch_->Missing(); }

bool MidiRoad::PortsReady() const { return in_->IsOpen() && out_->IsOpen() && !watch_->Missing(false); }

bool MidiRoad::SeekingJack() const { return system_ && system_->SeekingJack(); }

bool MidiRoad::StopOutgoing() {
    const std::vector<OutDone> given = out_->Outgoing().CancelAll();
    if (given.empty()) return false;
    if (!BulkTx.Tells(given.front().Id)) status_.SetStatA(NotCompletedText(given.front()));
    return true;
}

}  // namespace velmoray
