// The editor's MIDI road on real ports: JACK's MIDI ports, with a
// stand-in instrument made of real RtMidi ports on the other side. The suite's
// script starts a JACK server with the dummy driver; run alone, the test starts
// one of its own for as long as it runs; where none can start it says why and
// skips.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/bank_store.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/child_program.h"
#include "midi/fake_instrument.h"
#include "midi/jack_server.h"
#include "midi/jack_probe.h"
#include "midi/port_watch.h"
#include "midi/system_midi_in.h"
#include "midi/system_midi_out.h"
#include "moss/moss_state.h"
#include "transfer/midi_road.h"
#include "transfer/program_editor_link.h"

extern char** environ;

using namespace velmoray;
using velmoray::testing::FakeInstrument;
using velmoray::testing::FakeRecord;
using velmoray::testing::JackServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Pieces as a cable carries them, sent faster than a cable so the test stays
// short. A period of the dummy server started here carries 4 KB of MIDI every
// 10.7 ms, six times what this pace brings, so a late period loses nothing.
const OutPace kTestPace{256, 128000.0};

// The instrument's end of the cable: a JACK input that keeps every message
// whole as RtMidi joins it, and a JACK output.
struct KarmaEnd {
    std::string client = "fake-karma-" + std::to_string(getpid());
    // What JACK's thread writes into is declared first, so that it goes last:
    // the ports close (and their callbacks end) before it is freed.
    std::mutex mutex;
    std::vector<Bytes> heard;
    RtMidiIn in{RtMidi::UNIX_JACK, client + "-in", 100};
    RtMidiOut out{RtMidi::UNIX_JACK, client + "-out"};

    KarmaEnd() {
        in.ignoreTypes(false, true, true);
        in.setCallback(
            [](double, std::vector<unsigned char>* m, void* self) {
                auto* k = static_cast<KarmaEnd*>(self);
                std::lock_guard lock(k->mutex);
                k->heard.emplace_back(m->data(), m->size());
            },
            this);
        in.openVirtualPort("karma in");
        out.openVirtualPort("karma out");
    }
    std::vector<Bytes> Heard() {
        std::lock_guard lock(mutex);
        return heard;
    }
    void Forget() {
        std::lock_guard lock(mutex);
        heard.clear();
    }
    // Waits until `count` messages have arrived (or the time is up).
    std::vector<Bytes> WaitFor(std::size_t count, std::chrono::seconds limit = 10s) {
        for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(5ms))
            if (Heard().size() >= count) break;
        return Heard();
    }
    // Sends a message as an interface delivers it: in pieces, a little apart.
    void SendInPieces(const Bytes& message) {
        for (std::size_t at = 0; at < message.size(); at += 256) {
            out.sendMessage(message.data() + at, std::min<std::size_t>(256, message.size() - at));
            std::this_thread::sleep_for(8ms);
        }
    }
};

// The whole name must match: tests running side by side on one server have
// clients whose names differ only in their process number, and one can be the
// start of another's.
int IndexOf(const std::vector<std::string>& names, const std::string& client, const std::string& port) {
    const auto at = std::find(names.begin(), names.end(), "JACK: " + client + ":" + port);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

// The editor's road on the MIDI system, connected both ways to the fake
// instrument's ports, with the real program editor behind the dispatcher.
struct RealRoad : ::testing::Test {
    JackServer server;
    std::unique_ptr<KarmaEnd> karma;
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road;
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    std::unique_ptr<ProgramStateEditor> editor;

    void SetUp() override {
        if (!server.Why().empty()) GTEST_SKIP() << server.Why();
        // Just after another server went, JACK1 may refuse a port ("cannot
        // deliver port registration request"): the instrument's end is made
        // again then, as a program started after a restart is.
        for (int attempt = 0; attempt < 5 && !karma; ++attempt) {
            try {
                karma = std::make_unique<KarmaEnd>();
            } catch (const RtMidiError&) {
                std::this_thread::sleep_for(200ms);
            }
        }
        ASSERT_TRUE(karma) << "JACK refused the instrument's ports five times";
        road = MidiRoad::WithRtMidi(app, status);
        road->Out().Outgoing().SetPace(kTestPace);
        editor = std::make_unique<ProgramStateEditor>(ProgramContext{app, prg, karmaState, moss});
        road->Receive.Links.Program = editor.get();
        road->Receive.Links.Karma = &karmaState;

        const int out = IndexOf(road->Out().PortNames(), karma->client + "-in", "karma in");
        const int in = IndexOf(road->In().PortNames(), karma->client + "-out", "karma out");
        ASSERT_GE(out, 0) << "the editor lists the instrument's input among JACK's";
        ASSERT_GE(in, 0) << "the editor lists the instrument's output among JACK's";
        PortChoice choice{in, out + 1, in, false, {}, {}, {}};  // output list entry 0 is the default output
        std::vector<std::string> shown;
        const PortsOpened opened = road->Open(choice, [&](const std::string& t) { shown.push_back(t); });
        ASSERT_TRUE(opened.In && opened.Out) << (shown.empty() ? "" : shown.front());
        EXPECT_FALSE(app.OffLineEditing);
        ASSERT_TRUE(InstrumentReachesTheEditor()) << "the connection from the instrument never carried a message";
        ASSERT_TRUE(EditorReachesTheInstrument()) << "the connection to the instrument never carried a message";
    }

    // JACK makes a new connection live at a later cycle; on a loaded machine a
    // message sent before then is lost. A note-off repeated until one arrives
    // shows the connection carries data; the queue is emptied afterwards.
    bool InstrumentReachesTheEditor() {
        const std::vector<unsigned char> noteOff{0x80, 0x00, 0x00};
        for (const auto until = Clock::now() + 20s; Clock::now() < until;) {
            karma->out.sendMessage(&noteOff);
            for (int i = 0; i < 20 && road->In().Queue().Size() == 0; ++i) std::this_thread::sleep_for(10ms);
            if (road->In().Queue().Size() > 0) {
                std::this_thread::sleep_for(200ms);  // a repeat still on its way
                road->In().Queue().Clear();
                return true;
            }
        }
        return false;
    }

    // The same for the other way: a note-off from the editor, repeated until the
    // instrument hears one; what it heard is forgotten afterwards.
    bool EditorReachesTheInstrument() {
        for (const auto until = Clock::now() + 20s; Clock::now() < until;) {
            road->Out().SendShort(0x80, 0x00, 0x00);
            DrainOutput();
            for (int i = 0; i < 20 && karma->Heard().empty(); ++i) std::this_thread::sleep_for(10ms);
            if (!karma->Heard().empty()) {
                std::this_thread::sleep_for(200ms);
                karma->Forget();
                return true;
            }
        }
        return false;
    }

    void TearDown() override {
        road.reset();
        karma.reset();
    }

    // The window's timer: ticks the output queue until it is idle.
    void DrainOutput(std::chrono::seconds limit = 30s) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            const std::optional<OutTime> next = road->Out().Outgoing().Tick();
            if (!next) return;
            std::this_thread::sleep_for(std::clamp<OutTime>(*next, 200us, 5ms));
        }
        FAIL() << "the output queue did not empty in time";
    }
};

}  // namespace

// A program bank and the all-kits dump each arrive as one whole message, byte for byte.
TEST_F(RealRoad, LargeMessagesArriveWholeOnARealPort) {
    LoopbackMidiIn unused;
    FakeInstrument source(unused);
    Bytes bank = app.SysExHeader() + Bytes{ProgramBankDumpFunction, 0x00, 0x01, 0x00};
    bank += EnCodeKorgData(JoinBankSlots(std::vector<Bytes>(source.Programs[0].begin(), source.Programs[0].end())));
    bank.append(0xF7);
    ASSERT_EQ(bank.size(), PrgBankDumpSize);
    const Bytes kits = source.AllKitsDump();
    ASSERT_EQ(kits.size(), DrumKitBankDumpSize);

    EXPECT_TRUE(road->Transmit.SendSysex(bank));
    EXPECT_TRUE(road->Transmit.SendSysex(kits));
    DrainOutput();
    const std::vector<Bytes> heard = karma->WaitFor(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].size(), bank.size());
    EXPECT_TRUE(heard[0] == bank);
    EXPECT_EQ(heard[1].size(), kits.size());
    EXPECT_TRUE(heard[1] == kits);
    // Nothing went wrong; where the machine has no ALSA sequencer the line only says so.
    EXPECT_TRUE(status.StatB.empty() || status.StatB == NoAlsaWithJackText) << status.StatB;
}

// A program dump from the instrument, delivered in pieces, reaches the
// dispatcher whole and loads into the program editor.
TEST_F(RealRoad, AProgramDumpFromTheInstrumentLoadsTheProgram) {
    const Bytes program = FakeRecord(PcmProgramSize, "OVER JACK", 7);
    const Bytes dump = BuildProgramDump(app.SysExHeader(), program);
    ASSERT_EQ(dump.size(), 935u);
    karma->SendInPieces(dump);
    for (const auto until = Clock::now() + 10s; Clock::now() < until && road->In().Queue().Size() == 0;)
        std::this_thread::sleep_for(5ms);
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
    DrainOutput();
    EXPECT_EQ(karma->WaitFor(100), sent);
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
        karma->SendInPieces(dump);
        karma->out.sendMessage(change.data(), change.size());
        for (const auto until = Clock::now() + 10s; Clock::now() < until && road->In().Queue().Size() < 2;)
            std::this_thread::sleep_for(5ms);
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

}  // namespace

// The instrument's client leaves during a bank transmit while the editor looks
// at its ports only now and then. What the port took meanwhile went nowhere:
// the record named as not sent is no later than the first one the instrument
// did not get whole.
TEST_F(RealRoad, AClientThatLeavesDuringATransmitIsNamedFromTheFirstRecordItMissed) {
    for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.PrgData[0][s] = FakeRecord(PcmProgramSize, "MINE", s);
    TimedTransmitView view;
    road->BulkTx.View = &view;
    road->BulkTx.Prepare(TransmitJobs::ProgramBank, 0);
    road->BulkTx.Start(false);
    std::vector<Bytes> heard;
    auto lookedAt = Clock::now();
    road->LookAtPorts();
    for (const auto until = Clock::now() + 30s; Clock::now() < until && !view.stopped;) {
        TransmitStep(*road, view);
        // A look every second, slower than the records follow each other.
        if (Clock::now() - lookedAt >= 1s) {
            road->LookAtPorts();
            lookedAt = Clock::now();
            if (karma && karma->Heard().size() >= 2) {
                // Its input closed first, nothing more arrives: what it heard is
                // final when taken. Then it leaves, just after a look found it.
                karma->in.closePort();
                heard = karma->Heard();
                karma.reset();
            }
        }
    }
    ASSERT_TRUE(view.stopped) << view.status;
    ASSERT_FALSE(heard.empty());
    const std::string prefix = "Not sent: Program INT-A";
    ASSERT_EQ(view.status.rfind(prefix, 0), 0u) << view.status;
    const int named = std::atoi(view.status.c_str() + prefix.size());  // 1-based slot
    EXPECT_GE(named, 1);
    EXPECT_LE(named, static_cast<int>(heard.size()) + 1) << view.status << ", heard " << heard.size();
    road->BulkTx.View = nullptr;
}

namespace {

// The stand-in instrument in a process of its own (karma_in_process), which
// the test kills as a crash does. Its lines are read as they come.
class KarmaProcess : public velmoray::testing::ChildProgram {
public:
    explicit KarmaProcess(const std::string& client) : ChildProgram({VELMORAY_KARMA_IN_PROCESS, client}) {}
    bool WaitReady() { return WaitFor("ready"); }
    void Kill() { Stop(SIGKILL); }
    // The lines it printed, "ready" left out.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (std::string& l : ChildProgram::Lines())
            if (l != "ready") out.push_back(std::move(l));
        return out;
    }
};

}  // namespace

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
    KarmaProcess karma(client);
    ASSERT_TRUE(karma.WaitReady()) << "the stand-in instrument did not start";
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road = MidiRoad::WithRtMidi(app, status);
    ASSERT_TRUE(road->Out().OpenNamed("JACK: " + client + ":karma in"));
    // A new connection carries data from a later cycle on: a short message
    // until one arrives.
    const Bytes hello = app.SysExHeader() + Bytes{0x12, 0xF7};
    bool connected = false;
    for (const auto until = Clock::now() + 20s; Clock::now() < until && !connected;) {
        road->Out().SendSysex(hello);
        for (int i = 0; i < 50 && road->Out().Outgoing().Tick(); ++i) std::this_thread::sleep_for(2ms);
        std::this_thread::sleep_for(50ms);
        connected = !karma.Lines().empty();
    }
    ASSERT_TRUE(connected) << "the connection to the instrument never carried a message";
    std::this_thread::sleep_for(200ms);
    const std::size_t greetings = karma.Lines().size();

    for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.CmbData[2][s] = FakeRecord(CombiSize, "MINE", s);
    TimedTransmitView view;
    road->BulkTx.View = &view;
    road->BulkTx.Prepare(TransmitJobs::CombiBank, 2);
    road->BulkTx.Start(false);
    bool killed = false;
    for (const auto until = Clock::now() + 60s; Clock::now() < until && !view.stopped;) {
        TransmitStep(*road, view);
        if (!killed && karma.Lines().size() >= greetings + 6) {
            karma.Kill();
            killed = true;
        }
    }
    ASSERT_TRUE(killed);
    ASSERT_TRUE(view.stopped) << view.status;
    // The records the instrument took whole, in order from C1.
    int whole = 0;
    for (const std::string& line : karma.Lines()) {
        if (line != std::to_string(RxLength::CombiSlotDump) + " 34 " + std::to_string(whole)) continue;
        ++whole;
    }
    const std::string prefix = "Not sent: Combination INT-C";
    ASSERT_EQ(view.status.rfind(prefix, 0), 0u) << view.status;
    const int named = std::atoi(view.status.c_str() + prefix.size());  // 1-based slot
    EXPECT_GE(named, 1);
    EXPECT_LE(named, whole + 1) << view.status << ", the instrument took " << whole << " whole";
    EXPECT_EQ(status.StatA, view.status);
    EXPECT_EQ(road->BulkTx.Sent(), named - 1);
    road->BulkTx.View = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Servers, RealRoadKilled,
                         ::testing::Values(velmoray::testing::ServerKind::Patient,
                                           velmoray::testing::ServerKind::Jack1Defaults),
                         [](const auto& info) { return std::string(velmoray::testing::KindName(info.param)); });
