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
#include "transfer/real_road.h"

using namespace velmoray;
using namespace velmoray::testing;
using velmoray::testing::FakeInstrument;
using velmoray::testing::FakeRecord;
using velmoray::testing::Instrument;
using velmoray::testing::JackServer;
using velmoray::testing::WaitUntil;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// How long a message of `size` bytes takes at `pace` from its first byte to
// its last: its first piece leaves at once, every later one when the wire is free.
std::chrono::milliseconds PacedTime(std::size_t size, OutPace pace) {
    const double seconds = static_cast<double>(size - std::min(size, pace.PieceSize)) / pace.BytesPerSecond;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// Waits until the instrument took `count` messages from line `from` on (or the time is up).
std::vector<Taken> WaitForTaken(Instrument& karma, std::size_t from, std::size_t count,
                                std::chrono::seconds limit = 20s) {
    WaitUntil([&] { return karma.LinesFrom(from, "sysex ").size() >= count; }, limit);
    return TakenFrom(karma, from);
}

// The window's timer: ticks the output queue until it is idle.
void DrainOutput(MidiRoad& road) { EXPECT_TRUE(TickUntilIdle(road)) << "the output queue did not empty in time"; }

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
