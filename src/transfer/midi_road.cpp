#include "transfer/midi_road.h"

#include <algorithm>
#include <map>

#include "midi/jack_client.h"
#include "midi/loopback_midi.h"
#include "midi/midi_system_watch.h"
#include "midi/port_watch.h"
#include "midi/server_sockets.h"
#include "midi/system_midi_in.h"
#include "midi/system_midi_out.h"
#include "midi/sysex_messages.h"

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
    // What the instrument sends is stamped on the output's clock as the input takes it.
    in_->Queue().SetClock([out = out_.get()] { return out->Outgoing().Now(); });
    Receive.Links.Receive = &BulkRx;
    Receive.Links.Pacing = &BulkTx;
    BulkTx.StatusLine = &status;
    BulkRx.StatusLine = &status;
    // A request of the Receive window's chain that ends unanswered stops it.
    Transmit.DumpRequestEnded = [this](const std::string& what, QuestionLedger::Ending why,
                                       const QuestionLedger::Answer& answer) { BulkRx.RequestEnded(what, why, answer); };
    // The instrument's replies come while its input is open on it.
    BulkTx.RepliesCanCome = [this] { return in_->IsOpen(); };
    // A question handed while they cannot come ends at once, holding no other.
    app.Questions.RepliesCanCome = [this] { return in_->IsOpen(); };
    // The MIDI system tells of every change: while no news has come since the
    // last look, every device that look found in use is still there.
    BulkTx.OutputSeenAt = [this] {
        if (system_ && system_->News() == newsLookedAt_ && !watch_->Missing())
            outputSeenAt_ = out_->Outgoing().Now();
        return outputSeenAt_;
    };
    refusals_ = out_->Outgoing().AddListener([this](const OutDone& done) {
        // A record of a bulk transmit is told by the run itself.
        if (done.Outcome == OutOutcome::Refused && !BulkTx.Tells(done.Id)) status_.KeepStatB(NotSentText(done));
        noteStart(done);
    });
}

namespace {

using Clock = std::chrono::steady_clock;

// A client that could not open though a server's socket is there (the server
// is still starting, or it was killed and left its socket behind) is tried
// again after these pauses, then only when a socket appears again.
constexpr int kJackTries = 6;
std::chrono::milliseconds JackTryPause(int tries) { return std::chrono::milliseconds(250 << std::min(tries, 5)); }
// JACK's news of one moment (a program that quits: its connections go, then its
// ports) has come in whole once nothing more came for this long.
constexpr std::chrono::milliseconds kSettleTime{1000};
// A port refused on a device that is there (its program still starting, a busy
// server) is tried again soon, then every two seconds.
std::chrono::milliseconds PortTryPause(int tries) {
    return std::min(std::chrono::milliseconds(250 << std::min(tries, 3)), std::chrono::milliseconds(2000));
}
// How far the start sequence's bytes came is looked at about once a JACK cycle
// (1024 frames at 48 kHz), for a while; a sequence that went nowhere, or that
// the instrument did not answer, is sent a few times at most. The instrument
// answers within tens of milliseconds; a busy MIDI system takes longer.
constexpr std::chrono::milliseconds kStartLookPause{25};
constexpr std::chrono::seconds kStartFollowed{10};
constexpr int kStartTries = 4;

}  // namespace

std::unique_ptr<MidiRoad> MidiRoad::WithRtMidi(AppState& app, StatusSink& status) {
    auto jack = std::make_shared<JackClient>();
    std::vector<SocketPlace> sockets = ServerSocketPlaces(SocketEnvironment::OfThisProcess());
    // At the start the client is tried only where a server's socket is: else
    // there is nothing to answer (the watch tells when one appears).
    if (AnySocketAt(sockets)) jack->Open();
    auto road = std::make_unique<MidiRoad>(app, status, std::make_unique<SystemMidiIn>(InstrumentInTag, jack),
                                           std::make_unique<SystemMidiIn>(KeyboardInTag, jack, JackPort::KeyboardIn),
                                           std::make_unique<SystemMidiOut>(jack));
    road->systemPorts_ = true;
    road->jackPorts_ = jack->IsOpen();
    road->jack_ = jack;
    road->system_ = std::make_unique<MidiSystemWatch>(jack, std::move(sockets));
    road->socketNewsSeen_ = road->system_->SocketNews();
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
    app_.Questions.RepliesCanCome = {};
    out_->Outgoing().RemoveListener(refusals_);
    out_->Outgoing().CancelAll();
    CloseMidiPorts(Ports());
    in_->Queue().SetWake({});
    in_->Queue().SetClock({});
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
    if (system_) system_->SetChanged(std::move(changed));
}

bool MidiRoad::TakeUpJack() { return followJack(true) != JackChange::None; }

MidiRoad::JackChange MidiRoad::followJack(bool ask) {
    if (!jack_) return JackChange::None;
    const bool was = jackPorts_;
    const bool ended = jack_->Ended();
    if (ended) {
        // JACK ended the client: its ports went with it. It is opened again at
        // once (a client dropped by a server that runs on is back at once).
        jackEnd_ = jack_->EndReason();
        jack_->Close();
    }
    const std::uint64_t socketNews = system_ ? system_->SocketNews() : 0;
    if (socketNews != socketNewsSeen_) jackTries_ = 0;  // a socket appeared: tried afresh
    const bool due = jackTryAt_ && Clock::now() >= *jackTryAt_;
    bool tried = false;
    if (!jack_->IsOpen() && (ask || ended || socketNews != socketNewsSeen_ || due)) {
        tried = true;
        socketNewsSeen_ = socketNews;
        jackTryAt_.reset();
        if (jack_->Open())
            jackTries_ = 0;
        else if (jackTries_ < kJackTries && system_ && system_->ServerSocketThere())
            jackTryAt_ = Clock::now() + JackTryPause(jackTries_++);
    }
    const bool up = jack_->IsOpen();
    jackPorts_ = up;
    if (up == was && !ended) {
        // A server that answered as it was going (killed while the client was
        // opened again) was told as refusing it: a later try that finds no
        // server tells that it went away.
        if (!up && tried && toldRefused_ && !jack_->ServerAnswered()) {
            toldRefused_ = false;
            return JackChange::Went;
        }
        return JackChange::None;
    }
    toldRefused_ = !up && jack_->ServerAnswered();
    jackFresh_ = up;
    // The ports offer JACK's devices exactly while the client is open; a port
    // open on it was closed with it.
    for (MidiInPort* in : {in_.get(), kbd_.get()}) in->UseJack(false);
    out_->UseJack(false);
    if (up) {
        for (MidiInPort* in : {in_.get(), kbd_.get()}) in->UseJack(true);
        out_->UseJack(true);
    }
    if (ended) return up ? JackChange::Renewed : JackChange::Went;
    return up ? JackChange::Came : JackChange::Went;
}

std::string MidiRoad::jackText(JackChange change) const {
    const std::string why = jackEnd_.empty() ? std::string() : " (" + jackEnd_ + ")";
    switch (change) {
        case JackChange::Came:
            return "A JACK server is there";
        case JackChange::Renewed:
            return "JACK dropped the editor's client" + why + ": it was opened again";
        case JackChange::Went:
            // Opened again at once: a server that answered refused the client, one that did not is gone.
            if (jack_->ServerAnswered())
                return "JACK dropped the editor's client" + why + " and refuses it now: working off-line";
            return "The MIDI system went away (the JACK server stopped): working off-line";
        case JackChange::None:
            break;
    }
    return {};
}

void MidiRoad::planTries() {
    if (!system_) return;
    if (jackTryAt_) system_->LookAgainIn(std::chrono::ceil<std::chrono::milliseconds>(*jackTryAt_ - Clock::now()));
    if (!watch_->Refused()) {
        portTries_ = 0;
        portTryAt_.reset();
        return;
    }
    // A look for other news keeps the try planned; the try itself plans the next.
    const Clock::time_point now = Clock::now();
    if (!portTryAt_ || now >= *portTryAt_) portTryAt_ = now + PortTryPause(portTries_++);
    system_->LookAgainIn(std::chrono::ceil<std::chrono::milliseconds>(*portTryAt_ - now));
}

PortsOpened MidiRoad::Open(PortChoice& choice, const ShowMessageFn& showMessage) {
    StopOutgoing();
    returnDue_ = false;  // the ports open anew: the opener sends the start sequence
    followJack(true);
    // Without a MIDI system (or without ALSA's) the status line says so in plain
    // words, once, instead of a box with the system's own error.
    const bool system = in_->InterfaceReady() && kbd_->InterfaceReady() && out_->InterfaceReady();
    // The device the user chose for the output: only it reaches the
    // instrument, also while the output stands in for it.
    std::string chosen = Wanted.MidiOutName.empty() ? choice.MidiOutName : Wanted.MidiOutName;
    if (chosen.empty() && choice.MidiOutPort > 0) {
        const std::vector<std::string> listed = out_->PortNames();
        if (static_cast<std::size_t>(choice.MidiOutPort) <= listed.size())
            chosen = listed[static_cast<std::size_t>(choice.MidiOutPort) - 1];
    }
    out_->SetInstrument(chosen);
    const PortsOpened opened = OpenMidiPorts(app_, Ports(), choice, system ? showMessage : ShowMessageFn());
    const bool alsa = in_->InterfaceErrorNumber() == 0 && out_->InterfaceErrorNumber() == 0;
    const std::string told = !system ? NoMidiSystemText : !alsa ? NoAlsaWithJackText : std::string();
    if (!told.empty() && told != systemTold_) {
        // Off-line for want of a MIDI system, the editor waits for one: that stays.
        if (!system)
            status_.KeepStatB(told);
        else
            status_.SetStatB(told);
    }
    systemTold_ = told;
    Input.ForgetBankSelect();
    offLineForSystem_ = !opened.Interface;
    watch_->Watch(Ports(), choice, opened, Wanted);
    portTries_ = 0;
    portTryAt_.reset();
    planTries();
    return opened;
}

void MidiRoad::Close() {
    StopOutgoing();
    returnDue_ = false;
    start_.reset();
    CloseMidiPorts(Ports());
    // Released: on JACK the ports themselves go.
    in_->Release();
    kbd_->Release();
    out_->Release();
    watch_->Forget();
}

PortLook MidiRoad::LookAtPorts() {
    if (system_) newsLookedAt_ = system_->News();  // news from now on asks for another look
    const bool wasJack = jackPorts_;
    const JackChange jack = followJack(false);
    // Only JACK tells who is connected to whom.
    const bool onJackNow = jack_ && jack_->IsOpen();
    const auto onJack = [onJackNow](const std::string& device) { return onJackNow && device.starts_with("JACK: "); };
    // A client that leaves takes its connections, then its ports: the news of
    // a leave comes in several pieces. One question to the server settles
    // what it was doing when the news came; news during the look settles the
    // next one.
    if (onJackNow && jack_->GraphNews() != graphSettled_) jack_->Sync();
    // The output's link to its device, as the news tell it now: bytes handed
    // after a disconnection never count as arrived.
    if (onJackNow) jack_->ConfirmOutput();
    const std::uint64_t settledAt = onJackNow ? jack_->GraphNews() : 0;
    if (settledAt != graphSettled_) graphNewsAt_ = Clock::now();
    const JackClient::Registered registered = onJackNow ? jack_->TakeRegistered() : JackClient::Registered{};
    const auto renamed = onJackNow ? jack_->TakeRenamed() : std::vector<std::pair<std::string, std::string>>{};
    const auto own = [this](const std::string& ownPort) {
        return ownPort == kbd_->Tag() ? JackPort::KeyboardIn : ownPort == in_->Tag() ? JackPort::InstrumentIn : JackPort::Out;
    };
    PortSystem asks;
    asks.Connected = [this, onJack, own](const std::string& device, const std::string& ownPort) {
        return !onJack(device) || jack_->ConnectedTo(own(ownPort), device.substr(6));
    };
    asks.Connect = [this, onJack, own](const std::string& device, const std::string& ownPort) {
        return onJack(device) && jack_->Connect(own(ownPort), device.substr(6));
    };
    const auto told = [&registered](const std::string& device) {
        return registered.Unknown ||
               std::find(registered.Names.begin(), registered.Names.end(), device.substr(6)) != registered.Names.end();
    };
    asks.Returned = [onJack, told](const std::string& device) { return !onJack(device) || told(device); };
    if (onJackNow) {
        std::set<std::string> running;
        for (const std::vector<std::string>& list : {in_->PortNames(), out_->PortNames()})
            for (const std::string& device : list)
                if (onJack(device) && (jackFresh_ || running_.count(device) > 0 || told(device))) running.insert(device);
        running_ = std::move(running);
        jackFresh_ = false;
    }
    asks.Runs = [this, onJack](const std::string& device) { return !onJack(device) || running_.count(device) > 0; };
    // Renamed once or more since the last look: the name it has now, as JACK
    // told it, or as the editor's port still connected to it shows (JACK1 tells
    // nobody else of a rename).
    std::map<std::string, std::string> followed;
    asks.RenamedTo = [this, onJack, own, &renamed, &followed](const std::string& device, const std::string& ownPort) {
        if (!onJack(device)) return std::string();
        std::string name = device.substr(6);
        for (const auto& [from, to] : renamed)
            if (from == name) name = to;
        if (name == device.substr(6)) name = jack_->RenamedTo(name, own(ownPort));
        if (name.empty() || "JACK: " + name == device) return std::string();
        return followed[device] = "JACK: " + name;
    };
    const Clock::time_point now = Clock::now();
    asks.Settled = [this, onJackNow, settledAt, now] {
        return !onJackNow || (jack_->GraphNews() == settledAt && now - graphNewsAt_ >= kSettleTime);
    };
    PortLook look = watch_->Look(Ports(), asks);
    graphSettled_ = settledAt;
    if (look.Unsettled && system_)
        system_->LookAgainIn(std::chrono::ceil<std::chrono::milliseconds>(graphNewsAt_ + kSettleTime - now) +
                             std::chrono::milliseconds(10));
    if (!watch_->Missing()) outputSeenAt_ = out_->Outgoing().Now();
    // Without the output the editor works off-line, as after a start without a
    // MIDI system; it goes on line again once the output is back.
    if (wasJack && !jackPorts_ && !out_->IsOpen() && !app_.OffLineEditing) {
        app_.OffLineEditing = true;
        offLineForSystem_ = true;
    } else if (offLineForSystem_ && out_->IsOpen()) {
        app_.OffLineEditing = false;
        offLineForSystem_ = false;
        look.InstrumentBack = true;
    }
    // The instrument is back once every port of it that went is back: its
    // output and its input often come back in different looks.
    returnDue_ = returnDue_ || look.InstrumentBack;
    look.InstrumentBack = returnDue_ && out_->IsOpen() && !watch_->InstrumentAway();
    if (look.InstrumentBack) {
        returnDue_ = false;
        Input.ForgetBankSelect();
    }
    std::string text = PortLookText(look);
    if (const std::string system = jackText(jack); !system.empty()) text = text.empty() ? system : system + "; " + text;
    // A port gone, or the MIDI system: the editor waits for it, and the news stays.
    if (!look.Gone.empty() || jack == JackChange::Went)
        status_.KeepStatB(text);
    else if (!text.empty())
        status_.SetStatB(text);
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
    planTries();
    // The instrument may be on any slot now.
    if (look.InstrumentBack) {
        returnText_ = text;
        sendStart(1);
    } else {
        followStart();
    }
    return look;
}

void MidiRoad::SendStartSequence() {
    returnText_.clear();
    sendStart(1);
}

void MidiRoad::sendStart(int tries) {
    start_.reset();
    if (!StartSequence) return;
    // The messages it queues are its own: the first is the next id, the last is
    // known once it is queued (the short ones go out, and are noticed, at once).
    start_ = StartSent{out_->Outgoing().LastId() + 1, 0, 0, OutTime{0}, std::nullopt, 0, false, false, tries,
                       Clock::now()};
    QuestionLedger& ledger = app_.Questions;
    const QuestionLedger::Id before = ledger.LastAsked();
    const bool asks = StartSequence();
    if (!start_) return;  // the sequence's question ended as it was asked
    start_->Last = out_->Outgoing().LastId();
    start_->Asks = asks;
    // Its answer is the answer to the last question it asked (the sound of
    // the slot, or the data-load reply to the sound sent), and nothing else.
    const QuestionLedger::Id asked = ledger.LastAsked();
    if (asks && asked != before && ledger.Pending(asked)) {
        start_->Question = asked;
        ledger.Follow(asked, [this](QuestionLedger::Id id, QuestionLedger::Ending why, const QuestionLedger::Answer& a) {
            startEnded(id, why, a);
        });
        if (tries == 1 && in_->IsOpen() && !returnText_.empty()) {
            waitingText_ = returnText_ + "; " + StartWaitingText;
            status_.KeepStatB(waitingText_);
        }
    }
    // Nothing to send (off line), and no question waiting to go.
    if (start_->Last < start_->First && !start_->Question) start_.reset();
    followStart();
}

void MidiRoad::startEnded(QuestionLedger::Id id, QuestionLedger::Ending why, const QuestionLedger::Answer& answer) {
    if (!start_ || start_->Question != id) return;
    const int tries = start_->Tries;
    start_.reset();
    switch (why) {
        case QuestionLedger::Ending::Answered:
            if (answer.Refused) status_.KeepStatB(StartRefusedText);
            else if (!returnText_.empty()) status_.SetStatB(returnText_);
            else endWaiting();
            returnText_.clear();
            waitingText_.clear();
            return;
        case QuestionLedger::Ending::Overdue:
            // Not answered within the wait: the whole sequence again, a few
            // times in all, while the instrument is there; then it is told.
            if (tries < kStartTries && out_->IsOpen() && !watch_->InstrumentAway()) {
                sendStart(tries + 1);
            } else {
                returnText_.clear();
                waitingText_.clear();
                status_.KeepStatB(StartNotAnsweredText);
            }
            return;
        default:
            // Refused or given up by the output (the port closed: its return
            // sends it again), or given up for a later selection.
            returnText_.clear();
            endWaiting();
            return;
    }
}

void MidiRoad::endWaiting() {
    if (!waitingText_.empty()) status_.EndStatus(waitingText_);
    waitingText_.clear();
}

void MidiRoad::noteStart(const OutDone& done) {
    if (!start_ || done.Id < start_->First || (start_->Last != 0 && done.Id > start_->Last)) return;
    if (done.Outcome != OutOutcome::Sent) start_->Given = true;
    if (done.Id == start_->First) start_->From = done.WrittenTo - done.BytesSent;
    start_->DoneTo = done.Id;
    start_->DoneAt = done.DoneAt;
    start_->To = done.WrittenTo;
}

void MidiRoad::followStart() {
    if (!start_) return;
    const bool written = start_->Last != 0 && start_->DoneTo == start_->Last && start_->From;
    // Refused or given up: the port closed, and its return sends it again.
    if (start_->Given) {
        start_.reset();
        return;
    }
    if (start_->Question && in_->IsOpen()) {
        // Its question ends it (startEnded); a wait that ended is seen here
        // too, without the editor's timer.
        app_.Questions.Expire(out_->Outgoing().Now());
        if (start_ && system_) system_->LookAgainIn(kStartLookPause);
        return;
    }
    const std::optional<OutArrival> arrival = out_->Arrival();
    // An output that hands everything on at once, or followed long enough.
    if ((written && !arrival) || Clock::now() - start_->At > kStartFollowed) {
        start_.reset();
        return;
    }
    if (written && arrival->Lost(*start_->From, start_->To)) {
        // It went nowhere (a connection made a moment ago that did not carry
        // data yet): the whole sequence once more, while the instrument is there.
        const int tries = start_->Tries;
        start_.reset();
        if (tries < kStartTries && out_->IsOpen() && !watch_->InstrumentAway()) sendStart(tries + 1);
        return;
    }
    if (written && arrival->Arrived(*start_->From, start_->To)) {
        start_.reset();
        return;
    }
    if (system_) system_->LookAgainIn(kStartLookPause);
}

bool MidiRoad::PortsMissing() const { return watch_->Missing(); }

bool MidiRoad::PortsReady() const { return in_->IsOpen() && out_->IsOpen() && !watch_->Missing(false); }

bool MidiRoad::StopOutgoing() {
    const std::vector<OutDone> given = out_->Outgoing().CancelAll();
    if (given.empty()) return false;
    if (!BulkTx.Tells(given.front().Id)) status_.KeepStatA(NotCompletedText(given.front()));
    return true;
}

}  // namespace velmoray
