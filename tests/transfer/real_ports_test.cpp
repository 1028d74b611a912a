// The editor's MIDI road on real ports: the editor's own JACK client in this
// process, and the stand-in instrument on the other side as a program of its
// own (stand_in_instrument, run with --whole: it tells every message it took
// whole, byte for byte, and how long it took from its first byte to its last).
// The suite's script starts a JACK server with the dummy driver; run alone,
// the test starts one of its own for as long as it runs; where none can start
// it says why and skips.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/bank_store.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "midi/jack_programs.h"
#include "midi/jack_server.h"
#include "midi/port_watch.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "transfer/midi_road.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using velmoray::testing::FakeInstrument;
using velmoray::testing::FakeRecord;
using velmoray::testing::Instrument;
using velmoray::testing::JackServer;
using velmoray::testing::WaitUntil;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Pieces as a cable carries them, sent faster than a cable so that the large
// messages take seconds, not minutes. A period of the dummy server started
// here carries 4 KB of MIDI every 21 ms, more than this pace brings, so a late
// period loses nothing.
const OutPace kTestPace{256, 128000.0};

// How long a message of `size` bytes takes at `pace` from its first byte to
// its last: its first piece leaves at once, every later one when the wire is free.
std::chrono::milliseconds PacedTime(std::size_t size, OutPace pace) {
    const double seconds = static_cast<double>(size - std::min(size, pace.PieceSize)) / pace.BytesPerSecond;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::string Hex(const Bytes& bytes) {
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

std::vector<Taken> TakenFrom(Instrument& karma, std::size_t from) {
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

// Waits until the instrument took `count` messages from line `from` on (or the time is up).
std::vector<Taken> WaitForTaken(Instrument& karma, std::size_t from, std::size_t count,
                                std::chrono::seconds limit = 20s) {
    WaitUntil([&] { return karma.LinesFrom(from, "sysex ").size() >= count; }, limit);
    return TakenFrom(karma, from);
}

// The stand-in instrument under `client`, started: JACK1 may refuse a port
// just after another server went ("cannot deliver port registration
// request"), and the program is started again then, as a user does.
std::unique_ptr<Instrument> StartInstrument(const std::string& client) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto karma = std::make_unique<Instrument>(client, std::vector<std::string>{"--whole"});
        if (karma->WaitReady()) return karma;
        std::this_thread::sleep_for(200ms);
    }
    return nullptr;
}

// The window's timer: ticks the output queue until it is idle.
void DrainOutput(MidiRoad& road, std::chrono::seconds limit = 60s) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        const std::optional<OutTime> next = road.Out().Outgoing().Tick();
        if (!next) return;
        std::this_thread::sleep_for(std::clamp<OutTime>(*next, 200us, 5ms));
    }
    FAIL() << "the output queue did not empty in time";
}

// The editor's road on the MIDI system, connected both ways to the stand-in
// instrument's ports, with the real program editor behind the dispatcher.
struct RealRoad : ::testing::Test {
    JackServer server;
    const std::string client = "karma-" + std::to_string(getpid());
    std::unique_ptr<Instrument> karma;
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road;
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    std::unique_ptr<ProgramStateEditor> editor;
    std::size_t from = 0;  // the instrument's first line after the connections were found live

    void SetUp() override {
        if (!server.Why().empty()) GTEST_SKIP() << server.Why();
        karma = StartInstrument(client);
        ASSERT_TRUE(karma) << "the stand-in instrument did not start five times";
        road = MidiRoad::WithRtMidi(app, status);
        editor = std::make_unique<ProgramStateEditor>(ProgramContext{app, prg, karmaState, moss});
        road->Receive.Links.Program = editor.get();
        road->Receive.Links.Karma = &karmaState;

        PortChoice choice{0, 0, 0, false, "JACK: " + client + ":out", "JACK: " + client + ":in", {}};
        std::vector<std::string> shown;
        const PortsOpened opened = road->Open(choice, [&](const std::string& t) { shown.push_back(t); });
        ASSERT_TRUE(opened.In && opened.Out) << (shown.empty() ? "" : shown.front());
        EXPECT_FALSE(app.OffLineEditing);
        ASSERT_TRUE(BytesBothWays()) << "the connections to and from the instrument never carried a message";
    }

    // JACK makes a new connection live at a later cycle; on a loaded machine a
    // message sent before then is lost. A device inquiry repeated until the
    // instrument's identity reply arrives shows both connections carry data;
    // the replies still on their way are let in and dropped afterwards.
    bool BytesBothWays() {
        for (const auto until = Clock::now() + 20s; Clock::now() < until;) {
            road->Out().SendSysex(BuildDeviceInquiry());
            DrainOutput(*road);
            if (WaitUntil([this] { return road->In().Queue().Size() > 0; }, 200ms)) {
                std::this_thread::sleep_for(300ms);
                road->In().Queue().Clear();
                from = karma->LineCount();
                return true;
            }
        }
        return false;
    }

    void TearDown() override {
        road.reset();
        karma.reset();
    }
};

}  // namespace

// A program dump goes out at the pace of a MIDI cable, and a program bank and
// the all-kits dump, paced too, each arrive as one whole message, byte for byte.
TEST_F(RealRoad, LargeMessagesArriveWholeAndPacedOnARealPort) {
    const Bytes program = BuildProgramDump(app.SysExHeader(), FakeRecord(PcmProgramSize, "AT CABLE PACE", 3));
    ASSERT_EQ(program.size(), 935u);
    EXPECT_TRUE(road->Transmit.SendSysex(program));
    DrainOutput(*road);
    std::vector<Taken> taken = WaitForTaken(*karma, from, 1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken[0].Message == program);
    // A late period of the server's brings what waited at once: half the
    // time is enough to tell pieces from a message handed over in one go.
    EXPECT_GE(taken[0].Took, PacedTime(program.size(), OutPace::Wire()) / 2)
        << "a cable takes " << PacedTime(program.size(), OutPace::Wire()).count() << " ms";

    LoopbackMidiIn unused;
    FakeInstrument source(unused);
    Bytes bank = app.SysExHeader() + Bytes{ProgramBankDumpFunction, 0x00, 0x01, 0x00};
    bank += EnCodeKorgData(JoinBankSlots(std::vector<Bytes>(source.Programs[0].begin(), source.Programs[0].end())));
    bank.append(0xF7);
    ASSERT_EQ(bank.size(), PrgBankDumpSize);
    const Bytes kits = source.AllKitsDump();
    ASSERT_EQ(kits.size(), DrumKitBankDumpSize);

    from = karma->LineCount();
    road->Out().Outgoing().SetPace(kTestPace);
    EXPECT_TRUE(road->Transmit.SendSysex(bank));
    EXPECT_TRUE(road->Transmit.SendSysex(kits));
    DrainOutput(*road);
    taken = WaitForTaken(*karma, from, 2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].Message.size(), bank.size());
    EXPECT_TRUE(taken[0].Message == bank);
    EXPECT_EQ(taken[1].Message.size(), kits.size());
    EXPECT_TRUE(taken[1].Message == kits);
    EXPECT_GE(taken[0].Took, PacedTime(bank.size(), kTestPace) / 2);
    EXPECT_GE(taken[1].Took, PacedTime(kits.size(), kTestPace) / 2);
    EXPECT_TRUE(karma->LinesFrom(from, "lost").empty()) << karma->LinesFrom(from, "lost").front();
    // Nothing went wrong; where the machine has no ALSA sequencer the line only says so.
    EXPECT_TRUE(status.StatB.empty() || status.StatB == NoAlsaWithJackText) << status.StatB;
}

// A program dump from the instrument, delivered in pieces, reaches the
// dispatcher whole and loads into the program editor.
TEST_F(RealRoad, AProgramDumpFromTheInstrumentLoadsTheProgram) {
    const Bytes program = FakeRecord(PcmProgramSize, "OVER JACK", 7);
    const Bytes dump = BuildProgramDump(app.SysExHeader(), program);
    ASSERT_EQ(dump.size(), 935u);
    karma->Say("pieces 256 8 " + Hex(dump));
    WaitUntil([this] { return road->In().Queue().Size() > 0; }, 10s);
    EXPECT_EQ(road->OnInstrumentInput(), 1);
    EXPECT_EQ(editor->GetProgramData(), program);
    EXPECT_EQ(status.StatB, " SYSEX SIZE: 935");
}

// A burst of parameter changes arrives complete and in order.
TEST_F(RealRoad, ABurstOfParameterChangesArrivesInOrder) {
    app.CurrentMode = ModeProgramEdit;
    std::vector<Bytes> sent;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(road->Transmit.SendPrgPar(ModeProgramEdit, 2, i % 64, i));
        sent.push_back(BuildParChange(app.SysExHeader(), ModeProgramEdit, 2, i % 64, i));
    }
    DrainOutput(*road);
    std::vector<Bytes> heard;
    for (const Taken& t : WaitForTaken(*karma, from, sent.size())) heard.push_back(t.Message);
    EXPECT_EQ(heard, sent);
}

// A program dump and a parameter change the instrument sends while a file
// dialog holds the input wait whole; when it closes they reach the editor in
// the order they were sent.
TEST_F(RealRoad, WhatArrivesWhileTheInputIsHeldComesInOrderAfterwards) {
    app.CurrentMode = ModeProgramEdit;
    const Bytes program = FakeRecord(PcmProgramSize, "WHILE HELD", 11);
    const Bytes dump = BuildProgramDump(app.SysExHeader(), program);
    const Bytes change = BuildParChange(app.SysExHeader(), ModeProgramEdit, 39, 5, 195);
    {
        const MidiInputPause held = road->PauseInput();
        karma->Say("pieces 256 8 " + Hex(dump));
        karma->Say("send " + Hex(change));
        WaitUntil([this] { return road->In().Queue().Size() >= 2; }, 10s);
        EXPECT_EQ(road->OnInstrumentInput(), 0);
        EXPECT_EQ(road->In().Queue().Size(), 2u);
    }
    EXPECT_EQ(road->OnInstrumentInput(), 2);
    // The parameter change waits for its timer whatever came first; the status
    // line shows the last message handled: the change, not the dump.
    EXPECT_EQ(status.StatB, " SYSEX SIZE: " + std::to_string(change.size())) << "the dump was handled last";
    EXPECT_EQ(road->ParTmrTick(), 1);
    const Bytes shown = editor->GetProgramData();
    EXPECT_EQ(ProgramName(shown), ProgramName(program));
    EXPECT_NE(shown, program) << "the parameter change came after the dump";
}

namespace {

// The Transmit window as the test drives it: its timer is a due time.
struct TimedTransmitView : TransmitView {
    std::string status;
    std::optional<Clock::time_point> due;
    bool stopped = false;
    void ShowStatus(const std::string& text) override { status = text; }
    void ShowProgressRange(int, int) override {}
    void ShowProgress(int) override {}
    void StartTimer(int ms) override { due = Clock::now() + std::chrono::milliseconds(ms); }
    void StopTimer() override { due.reset(); }
    void RunStopped() override { stopped = true; }
    void CloseTransmitWindow() override {}
};

// Hooks `view` to the road's transmit for as long as it lives, also when a
// failed assertion ends the test early (the view goes before the road).
struct ViewHooked {
    MidiRoad& road;
    ViewHooked(MidiRoad& r, TimedTransmitView& view) : road(r) { road.BulkTx.View = &view; }
    ~ViewHooked() { road.BulkTx.View = nullptr; }
};

// One turn of the transmit's loop as the window's event loop runs it: the
// output sends what is due, the run's timer fires when it is up.
void TransmitStep(MidiRoad& road, TimedTransmitView& view) {
    if (const std::optional<OutTime> next = road.Out().Outgoing().Tick())
        std::this_thread::sleep_for(std::clamp<OutTime>(*next, 200us, 2ms));
    else
        std::this_thread::sleep_for(2ms);
    if (view.due && Clock::now() >= *view.due) {
        view.due.reset();
        road.BulkTx.TimerTick();
    }
}

// The 1-based slot a "Not sent: <kind> <bank><slot>" status names (0 when it names none).
int NamedSlot(const std::string& status, const std::string& prefix) {
    return status.rfind(prefix, 0) == 0 ? std::atoi(status.c_str() + prefix.size()) : 0;
}

}  // namespace

// The instrument's program quits during a bank transmit while the editor looks
// at its ports only now and then. What the port took meanwhile went nowhere:
// the record named as not sent is no later than the first one the instrument
// did not get whole.
TEST_F(RealRoad, AClientThatLeavesDuringATransmitIsNamedFromTheFirstRecordItMissed) {
    for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.PrgData[0][s] = FakeRecord(PcmProgramSize, "MINE", s);
    road->Out().Outgoing().SetPace(kTestPace);
    TimedTransmitView view;
    const ViewHooked hooked(*road, view);
    road->BulkTx.Prepare(TransmitJobs::ProgramBank, 0);
    road->BulkTx.Start(false);
    bool asked = false;
    auto lookedAt = Clock::now();
    road->LookAtPorts();
    for (const auto until = Clock::now() + 30s; Clock::now() < until && !view.stopped;) {
        TransmitStep(*road, view);
        // A look every second, slower than the records follow each other.
        if (Clock::now() - lookedAt >= 1s) {
            road->LookAtPorts();
            lookedAt = Clock::now();
            // It quits just after a look found it: it takes nothing more,
            // tells what it took whole, and leaves the server.
            if (!asked && karma->LinesFrom(from, "sysex ").size() >= 2) {
                karma->Signal(SIGTERM);
                asked = true;
            }
        }
    }
    ASSERT_TRUE(asked);
    ASSERT_TRUE(WaitUntil([this] { return !karma->Running() && karma->OutputRead(); }, 10s))
        << "the instrument did not quit";
    EXPECT_EQ(karma->Status(), 0) << karma->Errors();
    const std::size_t heard = TakenFrom(*karma, from).size();
    ASSERT_TRUE(view.stopped) << view.status;
    ASSERT_GT(heard, 0u);
    const int named = NamedSlot(view.status, "Not sent: Program INT-A");
    EXPECT_GE(named, 1) << view.status;
    EXPECT_LE(named, static_cast<int>(heard) + 1) << view.status << ", heard " << heard;
}

class RealRoadKilled : public ::testing::TestWithParam<velmoray::testing::ServerKind> {};

// The instrument's program is killed during a combination bank transmit, at the
// pace of a cable, on a server that waits for a slow client and on one with
// JACK1's defaults: the run stops, and the Transmit window and the status line
// name the same record, never one later than the first the instrument did not
// get whole.
TEST_P(RealRoadKilled, AnInstrumentKilledDuringABankTransmitIsNamedFromTheFirstRecordItMissed) {
    // A server of its own: a killed client holds up every client of its server
    // for the server's timeout, and the other real-port tests run beside this one.
    JackServer server("velmoray-killed", JackServer::FirstFreeName{}, GetParam());
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string client = "karma-killed-" + std::to_string(getpid());
    std::unique_ptr<Instrument> karma = StartInstrument(client);
    ASSERT_TRUE(karma) << "the stand-in instrument did not start";
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road = MidiRoad::WithRtMidi(app, status);
    ASSERT_TRUE(road->Out().OpenNamed("JACK: " + client + ":in"));
    // A new connection carries data from a later cycle on: a short message
    // until one arrives.
    const Bytes hello = app.SysExHeader() + Bytes{0x12, 0xF7};
    const bool connected = WaitUntil(
        [&] {
            road->Out().SendSysex(hello);
            DrainOutput(*road);
            return WaitUntil([&] { return !karma->LinesFrom(0, "sysex ").empty(); }, 50ms);
        },
        20s);
    ASSERT_TRUE(connected) << "the connection to the instrument never carried a message";
    std::this_thread::sleep_for(200ms);
    const std::size_t from = karma->LineCount();

    for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.CmbData[2][s] = FakeRecord(CombiSize, "MINE", s);
    TimedTransmitView view;
    const ViewHooked hooked(*road, view);
    road->BulkTx.Prepare(TransmitJobs::CombiBank, 2);
    road->BulkTx.Start(false);
    bool killed = false;
    for (const auto until = Clock::now() + 60s; Clock::now() < until && !view.stopped;) {
        TransmitStep(*road, view);
        if (!killed && karma->LinesFrom(from, "sysex ").size() >= 6) {
            karma->End(SIGKILL);
            killed = true;
        }
    }
    ASSERT_TRUE(killed);
    ASSERT_TRUE(view.stopped) << view.status;
    ASSERT_TRUE(WaitUntil([&] { return karma->OutputRead(); }, 10s));
    // The records the instrument took whole, in order from C1.
    int whole = 0;
    for (const Taken& t : TakenFrom(*karma, from)) {
        const Bytes& m = t.Message;
        if (m.size() == RxLength::CombiSlotDump && m.at(7) == 34 && m.at(8) == whole) ++whole;
    }
    const int named = NamedSlot(view.status, "Not sent: Combination INT-C");
    EXPECT_GE(named, 1) << view.status;
    EXPECT_LE(named, whole + 1) << view.status << ", the instrument took " << whole << " whole";
    EXPECT_EQ(status.StatA, view.status);
    EXPECT_EQ(road->BulkTx.Sent(), named - 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, RealRoadKilled,
                         ::testing::Values(velmoray::testing::ServerKind::Patient,
                                           velmoray::testing::ServerKind::JackDefaults),
                         [](const auto& info) { return std::string(velmoray::testing::KindName(info.param)); });
