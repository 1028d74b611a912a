#pragma once
// The editor's MIDI road on real JACK ports, in the test's process, with the
// stand-in instrument (stand_in_instrument, run with --whole: it tells every
// message it took whole, byte for byte) and other JACK programs as processes
// of their own: the pieces the real-port tests and the transmit rounds share,
// and a bank transmit cut by the instrument killed at a chosen point.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/records.h"
#include "midi/child_program.h"
#include "midi/fake_instrument.h"
#include "midi/jack_client.h"
#include "midi/jack_programs.h"
#include "midi/jack_server.h"
#include "midi/port_watch.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "transfer/midi_road.h"

namespace velmoray::testing {

using RoadClock = std::chrono::steady_clock;

// Pieces as a cable carries them, sent faster than a cable so that the large
// messages take seconds, not minutes. A period of the dummy server started
// here carries 4 KB of MIDI every 21 ms, more than this pace brings, so a late
// period loses nothing.
inline const OutPace kTestPace{256, 128000.0};

inline std::string Hex(const Bytes& bytes) {
    std::string s;
    char b[4];
    for (std::size_t i = 1; i <= bytes.size(); ++i) {
        std::snprintf(b, sizeof b, i == 1 ? "%02X" : " %02X", bytes.at(i));
        s += b;
    }
    return s;
}

// A system-exclusive message the instrument took whole, as it told it
// ("sysex <length> <function> in <ms> ms: <bytes>").
struct Taken {
    Bytes Message;
    std::chrono::milliseconds Took{0};  // from its first byte to its last, by the server's clock
};

inline std::vector<Taken> TakenFrom(Instrument& karma, std::size_t from) {
    std::vector<Taken> all;
    for (const std::string& line : karma.LinesFrom(from, "sysex ")) {
        const std::size_t in = line.find(" in "), colon = line.find(": ");
        if (in == std::string::npos || colon == std::string::npos) continue;
        Taken t;
        t.Took = std::chrono::milliseconds(std::atoll(line.c_str() + in + 4));
        std::istringstream words(line.substr(colon + 2));
        for (std::string b; words >> b;) t.Message.append(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
        all.push_back(std::move(t));
    }
    return all;
}

// The stand-in instrument under `client`, started: JACK1 may refuse a port
// just after another server went ("cannot deliver port registration
// request"), and the program is started again then, as a user does.
inline std::unique_ptr<Instrument> StartInstrument(const std::string& client,
                                                   const std::vector<std::string>& options = {"--whole"}) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto karma = std::make_unique<Instrument>(client, options);
        if (karma->WaitReady()) return karma;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return nullptr;
}

// The window's timer: ticks the output queue until it is idle; false when it
// did not empty within `limit`.
inline bool TickUntilIdle(MidiRoad& road, std::chrono::seconds limit = std::chrono::seconds(60)) {
    for (const auto until = RoadClock::now() + limit; RoadClock::now() < until;) {
        const std::optional<OutTime> next = road.Out().Outgoing().Tick();
        if (!next) return true;
        std::this_thread::sleep_for(std::clamp<OutTime>(*next, std::chrono::microseconds(200), std::chrono::milliseconds(5)));
    }
    return false;
}

// The Transmit window as a test drives it: its timer is a due time.
struct TimedTransmitView : TransmitView {
    std::string status;
    std::optional<RoadClock::time_point> due;
    bool stopped = false, closed = false;
    void ShowStatus(const std::string& text) override { status = text; }
    void ShowProgressRange(int, int) override {}
    void ShowProgress(int) override {}
    void StartTimer(int ms) override { due = RoadClock::now() + std::chrono::milliseconds(ms); }
    void StopTimer() override { due.reset(); }
    void RunStopped() override { stopped = true; }
    void CloseTransmitWindow() override { closed = true; }
};

// Hooks `view` to the road's transmit for as long as it lives, also when a
// failed assertion ends a test early (the view goes before the road).
struct ViewHooked {
    MidiRoad& road;
    ViewHooked(MidiRoad& r, TimedTransmitView& view) : road(r) { road.BulkTx.View = &view; }
    ~ViewHooked() { road.BulkTx.View = nullptr; }
};

// One turn of the window thread's loop while a transmit runs: the output
// sends what is due, what the instrument sent is read, and the run's timer
// fires when it is up.
inline void TransmitStep(MidiRoad& road, TimedTransmitView& view) {
    if (const std::optional<OutTime> next = road.Out().Outgoing().Tick())
        std::this_thread::sleep_for(std::clamp<OutTime>(*next, std::chrono::microseconds(200), std::chrono::milliseconds(2)));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    road.OnInstrumentInput();
    if (view.due && RoadClock::now() >= *view.due) {
        view.due.reset();
        road.BulkTx.TimerTick();
    }
}

// The 1-based slot a "Not sent: <kind> <bank><slot>" status names (0 when it names none).
inline int NamedSlot(const std::string& status, const std::string& prefix) {
    return status.rfind(prefix, 0) == 0 ? std::atoi(status.c_str() + prefix.size()) : 0;
}

// Program bank A, every record the editor's own: what the transmits send.
// Only the first `records` slots hold a record (the transmit passes the
// others by, as it does slots without valid data).
inline void FillProgramBankA(AppState& app, int records = SlotsPerBank) {
    for (int s = 0; s < SlotsPerBank; ++s)
        app.WorkingSet.PrgData[0][s] = s < records ? FakeRecord(PcmProgramSize, "MINE", s) : Bytes{};
}

// What the instrument logged of a program bank A transmit from line `from`
// on: the records it took whole, in order from A1, how many of its replies
// to them surely reached the editor, how many of those were refusals, and
// the records it took cut.
struct TransmitLog {
    int Whole = 0, Answered = 0, Refused = 0, Cut = 0;
};
inline TransmitLog LoggedTransmit(Instrument& karma, std::size_t from) {
    TransmitLog log;
    for (const Taken& t : TakenFrom(karma, from)) {
        const Bytes& m = t.Message;
        if (m.size() == RxLength::PcmSlotDump && m.at(5) == 0x72 && m.at(7) == 0x20 && m.at(8) == log.Whole)
            ++log.Whole;
    }
    log.Answered = static_cast<int>(karma.LinesFrom(from, "answered 2").size());
    log.Refused = static_cast<int>(karma.LinesFrom(from, "answered 24").size());
    log.Cut = static_cast<int>(karma.LinesFrom(from, "cut ").size());
    return log;
}

// Whether the record named is the one it must be: the first the instrument
// did not take whole, or the one before it: where the instrument's reply to
// that one could not come (it was killed before its reply surely left), or
// where no reply can come at all (nothing connected to the editor's input, or
// an instrument that does not answer). Never a later one. Empty when so;
// otherwise what is wrong.
inline std::string NamedRightly(int named, const TransmitLog& log, bool replies) {
    const int first = log.Whole + 1;
    const std::string seen = "named A" + std::to_string(named) + ", the instrument took " + std::to_string(log.Whole) +
                             " whole and its replies to " + std::to_string(log.Answered) + " surely left";
    if (named == first) return {};
    if (named == log.Whole && log.Whole >= 1 && (!replies || log.Answered < log.Whole)) return {};
    return seen;
}

// A program bank A transmit on a server of its own of `Kind`, to the stand-in
// instrument set to `Modes` (its commands: "answer refuse 3", "cut drop 7"...),
// cut by the instrument's program ended by `Signal` (kill -9, or SIGTERM: it
// takes nothing more, tells what it took and leaves) after it took
// `KillAfter` records whole and `KillDelay` more (never with KillAfter 0).
// With `Again`, once the first run stopped the user presses Start again that
// much later: what is told is the second run's.
struct CutTransmit {
    ServerKind Kind = ServerKind::JackDefaults;
    bool Replies = true;   // the editor's input is connected to the instrument's output
    bool Answers = true;   // the instrument answers what it takes (else it is silent)
    bool Monitor = false;  // a silent program is connected to the editor's output too
    bool Sync = false;     // "Sync to Karma"
    int Signal = SIGKILL;
    int KillAfter = 6;
    std::chrono::milliseconds KillDelay{0};
    bool CablePace = false;  // at a MIDI cable's pace (else kTestPace)
    std::vector<std::string> Modes;
    std::optional<std::chrono::milliseconds> Again;
    int Records = SlotsPerBank;  // the slots of bank A that hold a record, from A1
};

struct CutResult {
    std::string Problem;  // what kept the round from running to its end; empty when it did
    TransmitLog Log;
    int Named = 0, Sent = 0;
    bool Closed = false;  // the run ended as all sent (the window closed)
    std::string Status, StatA;
    double KilledAfter = 0;  // seconds from Start to the signal
    // From the moment the instrument was seen taking its last record whole
    // (or from Start) to the run's stop, in seconds.
    double StoppedAfterLastTaken = 0;
    std::string FirstStatus;  // with Again: what the first run told
    // The instrument's data-load replies (23h, 24h) the editor took whole, and
    // its system-exclusive messages that came to the editor as no one whole
    // message (cut, or several glued into one).
    int RepliesTaken = 0, OddTaken = 0;
    // What the instrument told from the run's start on, each line cut short.
    std::vector<std::string> InstrumentLines;
};

inline CutResult RunCutTransmit(const CutTransmit& cut) {
    using namespace std::chrono_literals;
    CutResult result;
    JackServer server("velmoray-cut", JackServer::FirstFreeName{}, cut.Kind);
    if (!server.Why().empty()) {
        result.Problem = server.Why();
        return result;
    }
    const std::string client = "karma-cut-" + std::to_string(getpid()), monitorClient = "monitor-" + client;
    std::vector<std::string> options{"--whole"};
    if (!cut.Answers) options.push_back("--silent");
    std::unique_ptr<Instrument> karma = StartInstrument(client, options);
    std::unique_ptr<Instrument> monitor = cut.Monitor ? StartInstrument(monitorClient, {"--silent"}) : nullptr;
    if (!karma || (cut.Monitor && !monitor)) {
        result.Problem = "the stand-in instrument or the monitor did not start";
        return result;
    }
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road = MidiRoad::WithRtMidi(app, status);
    std::atomic<int> told{0};
    road->WatchSystem([&told] { ++told; });
    // What the instrument sent, as the editor took it (the road's own use of it goes on).
    const auto roadsOwn = road->Input.SysexFromInstrument;
    road->Input.SysexFromInstrument = [&result, roadsOwn](const Bytes& message) {
        bool whole = message.size() >= 2 && message.at(message.size()) == 0xF7;
        for (std::size_t i = 2; i < message.size(); ++i) whole = whole && message.at(i) < 0x80;
        if (!whole) ++result.OddTaken;
        else if (message.size() == RxLength::DataLoadCompleted &&
                 (message.at(5) == RxFn::DataLoadCompleted || message.at(5) == RxFn::DataLoadError))
            ++result.RepliesTaken;
        if (roadsOwn) roadsOwn(message);
    };
    // Without replies only the output is open, as the instrument's input was never chosen.
    PortChoice choice{0, 0, 0, false, "JACK: " + client + ":out", "JACK: " + client + ":in", {}};
    const auto openBoth = [&] {
        const PortsOpened both = road->Open(choice, {});
        return both.In && both.Out;
    };
    const bool opened = cut.Replies ? openBoth() : road->Out().OpenNamed("JACK: " + client + ":in");
    if (!opened) {
        result.Problem = "the editor's ports did not open on the instrument's";
        return result;
    }
    if (cut.Monitor &&
        !RunTool({JACK_PATCHBAY, "connect", road->Jack()->PortName(JackPort::Out), monitorClient + ":in"})) {
        result.Problem = "the monitor could not be connected to the editor's output";
        return result;
    }
    // A new connection carries data from a later cycle on: a short message
    // until one arrives, then what is on its way is let in and dropped.
    const Bytes hello = app.SysExHeader() + Bytes{0x12, 0xF7};
    const bool through = WaitUntil(
        [&] {
            road->Out().SendSysex(hello);
            TickUntilIdle(*road);
            return WaitUntil([&] { return !karma->LinesFrom(0, "sysex ").empty(); }, 50ms);
        },
        20s);
    if (!through) {
        result.Problem = "the connection to the instrument never carried a message";
        return result;
    }
    std::this_thread::sleep_for(300ms);
    road->OnInstrumentInput();
    // Each command in force before the run starts: the stand-in tells when it took it.
    for (const std::string& mode : cut.Modes)
        if (!karma->Command(mode)) {
            result.Problem = "the stand-in instrument did not take \"" + mode + "\" within 10 s " +
                             (karma->Errors().empty() ? "(it said nothing)" : "(it said: " + karma->Errors() + ")");
            return result;
        }
    std::size_t from = karma->LineCount();

    FillProgramBankA(app, cut.Records);
    road->Out().Outgoing().SetPace(cut.CablePace ? OutPace::Wire() : kTestPace);
    TimedTransmitView view;
    const ViewHooked hooked(*road, view);
    road->BulkTx.Prepare(TransmitJobs::ProgramBank, 0);
    road->OnInstrumentInput();
    result.RepliesTaken = result.OddTaken = 0;
    auto start = RoadClock::now();
    road->BulkTx.Start(cut.Sync);
    int looked = 0;
    std::optional<RoadClock::time_point> killAt;
    RoadClock::time_point lastTakenAt = start;
    std::size_t taken = 0;
    // The window thread while a run lasts; false when it did not end in time.
    const auto runUntilEnd = [&](RoadClock::time_point until) {
        while (RoadClock::now() < until && !view.stopped && !view.closed) {
            TransmitStep(*road, view);
            // Whenever the MIDI system tells of a change, a look at the ports.
            if (const int now = told.load(); now != looked) {
                looked = now;
                road->LookAtPorts();
            }
            if (const std::size_t n = karma->LinesFrom(from, "sysex ").size(); n != taken) {
                taken = n;
                lastTakenAt = RoadClock::now();
            }
            if (cut.KillAfter > 0 && !killAt && static_cast<int>(taken) >= cut.KillAfter)
                killAt = RoadClock::now() + cut.KillDelay;
            if (killAt && result.KilledAfter == 0 && RoadClock::now() >= *killAt) {
                karma->Signal(cut.Signal);
                result.KilledAfter = std::chrono::duration<double>(RoadClock::now() - start).count();
            }
        }
        return view.stopped || view.closed;
    };
    runUntilEnd(start + 120s);
    if (cut.Again && view.stopped) {
        // The user reads the first run's note and presses Start again.
        result.FirstStatus = view.status;
        for (const auto until = RoadClock::now() + *cut.Again; RoadClock::now() < until;) TransmitStep(*road, view);
        view.stopped = false;
        from = karma->LineCount();
        taken = 0;
        road->BulkTx.Prepare(TransmitJobs::ProgramBank, 0);
        start = lastTakenAt = RoadClock::now();
        road->BulkTx.Start(cut.Sync);
        runUntilEnd(start + 120s);
    }
    const auto stoppedAt = RoadClock::now();
    if (result.KilledAfter > 0) {
        if (!WaitUntil([&] { return !karma->Running() && karma->OutputRead(); }, 10s)) {
            result.Problem = "the instrument did not end";
            return result;
        }
    } else {
        // What it answered last is told two cycles after it left: a moment for that.
        std::this_thread::sleep_for(200ms);
    }
    if (!view.stopped && !view.closed) {
        result.Problem = "the run did not stop: " + view.status;
        return result;
    }
    result.Log = LoggedTransmit(*karma, from);
    for (const std::string& line : karma->LinesFrom(from)) result.InstrumentLines.push_back(line.substr(0, 72));
    result.Closed = view.closed;
    result.Named = view.closed ? 0 : NamedSlot(view.status, "Not sent: Program INT-A");
    result.Sent = road->BulkTx.Sent();
    result.Status = view.status;
    result.StatA = status.StatA;
    result.StoppedAfterLastTaken = std::chrono::duration<double>(stoppedAt - lastTakenAt).count();
    return result;
}

}  // namespace velmoray::testing
