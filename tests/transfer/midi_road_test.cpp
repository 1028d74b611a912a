#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "midi/fake_instrument.h"
#include "midi/port_watch.h"
#include "midi/sysex_messages.h"
#include "transfer/midi_road.h"
#include "transfer/receive_fakes.h"
#include "transfer/road_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

// The road as the shell drives it: wake-ups post the input events, the timers
// tick, a file dialog pauses the input.
TEST(MidiRoad, TheShellsEntryPointsDriveTheWholeRoad) {
    AppState app;
    RecordingStatus status;
    auto in = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
    auto kbd = std::make_unique<LoopbackMidiIn>(KeyboardInTag);
    LoopbackMidiIn* cable = in.get();
    LoopbackMidiIn* keys = kbd.get();
    auto fake = std::make_unique<FakeInstrument>(*cable);
    FakeInstrument* karma = fake.get();
    cable->Devices = keys->Devices = {"Karma", "Keyboard"};

    MidiRoad road(app, status, std::move(in), std::move(kbd), std::move(fake));
    RecordingProgram program(app);
    RecordingTimers timers;
    road.Receive.Links.Program = &program;
    road.Receive.Links.Timers = &timers;
    int instrumentWakes = 0, keyboardWakes = 0;
    road.SetWakeUps([&] { ++instrumentWakes; }, [&] { ++keyboardWakes; });
    std::vector<std::string> errors;
    road.SetErrorHandler([&](const std::string& t) { errors.push_back(t); });

    PortChoice choice{0, 1, 1, true, {}, {}, {}};
    const PortsOpened opened = road.Open(choice, {});
    EXPECT_TRUE(opened.In && opened.Kbd && opened.Out);
    EXPECT_FALSE(app.OffLineEditing);

    road.Transmit.RequestDump(Request::CurrentProgram, 0, 0);
    EXPECT_EQ(instrumentWakes, 1);
    EXPECT_EQ(road.OnInstrumentInput(), 1);
    EXPECT_EQ(program.Unpacked, std::vector<Bytes>{karma->CurrentProgram});

    karma->InjectParChange(ModeProgramEdit, 2, 7, -1);
    road.OnInstrumentInput();
    EXPECT_EQ(timers.ParTmr, 1);
    EXPECT_EQ(road.ParTmrTick(), 1);
    EXPECT_EQ(program.Updates, std::vector<Bytes>{Bytes::fromHex("03 00 02 00 07 7F 7F")});

    keys->Inject(Bytes{0x93, 64, 90});
    EXPECT_EQ(keyboardWakes, 1);
    road.OnKeyboardInput();
    EXPECT_EQ(karma->HeardShort(), std::vector<Bytes>{Bytes({0x90, 64, 90})});

    {
        auto pause = road.PauseInput();
        karma->InjectParChange(ModeProgramEdit, 2, 7, 1);
        EXPECT_EQ(road.OnInstrumentInput(), 0);
    }
    karma->InjectParChange(ModeProgramEdit, 2, 7, 2);
    EXPECT_EQ(road.OnInstrumentInput(), 2);
    EXPECT_EQ(road.ParTmrTick(), 2);

    cable->RaiseError("cable pulled");
    EXPECT_EQ(errors, std::vector<std::string>{"MIDI IN Sysex\ncable pulled"});

    road.Close();
    EXPECT_FALSE(road.In().IsOpen() || road.Kbd().IsOpen() || road.Out().IsOpen());
}

namespace {
// An input whose ALSA side failed while JACK's ports are there.
class JackOnlyIn : public LoopbackMidiIn {
public:
    using LoopbackMidiIn::LoopbackMidiIn;
    int InterfaceErrorNumber() const override { return 8; }
    std::string InterfaceErrorText() const override { return "MidiInAlsa::initialize: error creating ALSA sequencer"; }
};
}  // namespace

// Opening the ports without ALSA's sequencer: one plain line on the status line,
// told once however often the ports are opened, and never a message box.
TEST(MidiRoad, WithoutAlsaTheStatusLineSaysWhatTheEditorDoesInstead) {
    struct Case {
        const char* name;
        bool ready, alsa;
        std::string told;  // the status line, "" for nothing
        bool offLine;
    };
    const Case cases[] = {
        {"no MIDI system", false, false, NoMidiSystemText, true},
        {"JACK without ALSA", true, false, NoAlsaWithJackText, false},
        {"ALSA there", true, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        RecordingStatus status;
        std::unique_ptr<LoopbackMidiIn> in = c.alsa ? std::make_unique<LoopbackMidiIn>(InstrumentInTag)
                                                    : std::make_unique<JackOnlyIn>(InstrumentInTag);
        auto fake = std::make_unique<FakeInstrument>(*in);
        in->Ready = c.ready;
        in->Devices = {"Karma"};
        MidiRoad road(app, status, std::move(in), std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(fake));
        std::vector<std::string> shown;
        for (int time = 1; time <= 2; ++time) {
            PortChoice choice{0, 1, 1, false, {}, {}, {}};
            road.Open(choice, [&](const std::string& t) { shown.push_back(t); });
            EXPECT_EQ(status.StatB, c.told);
            EXPECT_EQ(status.Writes, c.told.empty() ? 0 : 1) << "time " << time;
            EXPECT_EQ(app.OffLineEditing, c.offLine);
        }
        EXPECT_TRUE(shown.empty()) << shown.front();
    }
}

TEST(MidiRoad, OnRtMidiWithoutAlsaItStaysOffLine) {
    AppState app;
    RecordingStatus status;
    // Whatever JACK server runs here (the suite may start one), this road asks
    // for one that does not: without ALSA it then has no MIDI system at all.
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string saved = server ? server : "";
    setenv("JACK_DEFAULT_SERVER", "velmoray-no-such-server", 1);
    auto road = MidiRoad::WithRtMidi(app, status);
    if (server) setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
    else unsetenv("JACK_DEFAULT_SERVER");
    if (road->In().InterfaceReady()) GTEST_SKIP() << "an ALSA sequencer is present here";
    EXPECT_FALSE(road->Out().InterfaceReady());
    std::vector<std::string> shown;
    PortChoice choice;
    road->Open(choice, [&](const std::string& t) { shown.push_back(t); });
    EXPECT_TRUE(app.OffLineEditing);
    // No box with the system's own error: the status line says it in plain words.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(status.StatB, NoMidiSystemText);
    // Off-line editing goes on: an edit's own echo still reaches the dispatcher.
    RecordingProgram program(app);
    road->Receive.Links.Program = &program;
    road->Transmit.SendProgramDump(FakeRecord(PcmProgramSize, "OFF LINE", 1));
    EXPECT_EQ(program.Unpacked.size(), 1u);
}

namespace {

// The road on the fake instrument, its output and input chosen by name, each
// of which can be unplugged and plugged back. The start sequence it is given
// plays a program change, and is counted.
struct ReturningInstrument : RoadRig {
    int starts = 0;
    static inline const Bytes kStart{0xC0, 0x05};

    ReturningInstrument() {
        cable->Devices = {"Karma out"};
        karma->Devices = {"Karma in"};
        road->StartSequence = [this] {
            ++starts;
            road->Out().SendShort(kStart.at(1), kStart.at(2), 0);
            return false;  // nothing the instrument answers
        };
        PortChoice choice{0, 1, 0, false, "Karma out", "Karma in", {}};
        road->Open(choice, {});
    }
    // The instrument's output (the editor's input) and input as listed now.
    void Listed(bool output, bool input) {
        cable->Devices = output ? std::vector<std::string>{"Karma out"} : std::vector<std::string>{};
        karma->Devices = input ? std::vector<std::string>{"Karma in"} : std::vector<std::string>{};
    }
    long Heard() const { return std::count(karma->Heard.begin(), karma->Heard.end(), kStart); }
};

}  // namespace

// The instrument whose ports went is sent the start sequence once every port
// of it that went is back: they come back in one look or one after the other,
// in either order; a port that went alone is waited for alone; the next return
// sends it again.
TEST(MidiRoad, TheStartSequenceGoesOnceEveryInstrumentPortThatWentIsBack) {
    struct Case {
        const char* name;
        // The instrument's output and input listed at each look, and the start
        // sequences sent so far after it.
        std::vector<std::tuple<bool, bool, int>> looks;
    };
    const Case cases[] = {
        {"both go, back in one look", {{false, false, 0}, {true, true, 1}}},
        {"both go, the editor's input back first", {{false, false, 0}, {true, false, 0}, {true, true, 1}}},
        {"both go, the editor's output back first", {{false, false, 0}, {false, true, 0}, {true, true, 1}}},
        {"the editor's output goes alone", {{true, false, 0}, {true, true, 1}}},
        {"the editor's input goes alone", {{false, true, 0}, {true, true, 1}}},
        {"back, one goes again, back", {{false, false, 0}, {true, true, 1}, {true, false, 1}, {true, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturningInstrument r;
        int look = 0;
        for (const auto& [output, input, starts] : c.looks) {
            SCOPED_TRACE("look " + std::to_string(++look));
            r.Listed(output, input);
            r.road->LookAtPorts();
            EXPECT_EQ(r.starts, starts);
        }
        const int sent = r.starts;
        for (int i = 0; i < 3; ++i) r.road->LookAtPorts();
        EXPECT_EQ(r.starts, sent) << "looks after the return send nothing more";
        EXPECT_EQ(r.Heard(), sent);
    }
}

// On a MIDI system that hands data on later (as JACK does), a start sequence
// whose bytes went nowhere (the connection back a moment ago and not carrying
// data yet) is sent again until the instrument has it, a few times at most;
// one that arrived, or that no cycle has handed on yet, is not.
TEST(MidiRoad, AStartSequenceThatWentNowhereIsSentAgain) {
    struct Case {
        const char* name;
        int lostCycles;  // the first cycles after the return that lose what they hand on
        bool stalled;
        int starts;  // start sequences sent
        long heard;  // and taken by the instrument
    };
    const Case cases[] = {
        {"handed to the instrument", 0, false, 1, 1},
        {"went nowhere once", 1, false, 2, 1},
        {"went nowhere twice", 2, false, 3, 1},
        {"goes nowhere every time", 99, false, 4, 0},
        {"no cycle runs", 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturningInstrument r;
        r.karma->BufferRoom = 4096;
        r.Listed(false, false);
        r.road->LookAtPorts();
        r.Listed(true, true);
        r.karma->Stalled = c.stalled;
        r.road->LookAtPorts();
        ASSERT_EQ(r.starts, 1);
        for (int cycle = 0; cycle < 10; ++cycle) {
            r.karma->Disconnected = cycle < c.lostCycles;
            r.karma->Cycle();
            r.road->LookAtPorts();
        }
        EXPECT_EQ(r.starts, c.starts);
        EXPECT_EQ(r.Heard(), c.heard);
    }
}

// Where the instrument can answer, the start sequence asks it for its current
// sound (or sends it the sound being edited, which it acknowledges): the
// instrument has the sequence once the answer to that question came. Without
// an answer within the reply wait the whole sequence goes again, four times in
// all, and then the status line says the instrument does not answer; a
// refusal of the sound sent is told too. An answer read before the sequence's
// question went out (it waited behind an older request) is not its answer.
TEST(MidiRoad, TheStartSequenceIsReceivedWhenTheInstrumentAnswersIt) {
    using Reply = FakeInstrument::RecordReply;
    struct Case {
        const char* name;
        bool sendsSound;   // the sound being edited goes instead of the request
        int unanswered;    // the sequences the instrument does not answer, from the first
        bool refuses;      // it refuses the sound sent
        bool answerBefore; // a current program read after the sequence was asked, before it went
        int starts;        // sequences sent
        const char* told;  // the status line's word on it (empty: none)
    };
    const Case cases[] = {
        {"the request answered", false, 0, false, false, 1, ""},
        {"the sound sent acknowledged", true, 0, false, false, 1, ""},
        {"answered the second time", false, 1, false, false, 2, ""},
        {"an answer before the sequence does not count", false, 1, false, true, 2, ""},
        {"never answered", false, 99, false, false, 4, StartNotAnsweredText},
        {"never acknowledged", true, 99, false, false, 4, StartNotAnsweredText},
        {"the sound sent refused", true, 0, true, false, 1, StartRefusedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutTime now{0};  // outlives the rig: its queue still reads the clock as it closes
        ReturningInstrument r;
        r.road->Out().Outgoing().SetClock([&now] { return now; });
        r.karma->ReplyTo = [&c](int) { return c.refuses ? Reply::Refused : Reply::Completed; };
        r.road->StartSequence = [&] {
            ++r.starts;
            r.karma->Answers = r.starts > c.unanswered;
            if (c.sendsSound)
                r.road->Transmit.SendProgramDump(FakeRecord(PcmProgramSize, "EDITED", 3),
                                                 [](QuestionLedger::Id, QuestionLedger::Ending,
                                                    const QuestionLedger::Answer&) {});
            else
                r.road->Transmit.RequestDump(Request::CurrentProgram, 0, 0);
            return true;
        };
        if (c.answerBefore) {
            // A request the instrument left unanswered is still out when it goes.
            r.karma->Answers = false;
            r.road->Transmit.RequestDump(Request::CurrentProgram, 0, 0);
        }
        r.Listed(false, false);
        r.road->LookAtPorts();
        r.Listed(true, true);
        r.road->LookAtPorts();
        ASSERT_EQ(r.starts, 1);
        if (c.answerBefore) r.karma->Send(BuildProgramDump(r.karma->Header(), r.karma->CurrentProgram));
        r.status.StatBs.clear();
        for (int look = 0; look < 40; ++look) {
            r.road->OnInstrumentInput();
            r.road->LookAtPorts();
            now += std::chrono::milliseconds(500);
        }
        EXPECT_EQ(r.starts, c.starts);
        std::vector<std::string> told;
        for (const std::string& t : r.status.StatBs)
            if (t == StartNotAnsweredText || t == StartRefusedText) told.push_back(t);
        EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    }
}

// A sound for the instrument's edit buffer while the instrument plays a slot
// whose own sound has not come stays in the editor: the status line says so
// after the echo of the dump has shown its size, where the user reads it.
TEST(MidiRoad, ASoundKeptFromAnotherSlotsEditBufferIsToldNotSent) {
    RoadRig rig;
    Bytes sound(PcmProgramSize);
    for (std::size_t i = 1; i <= sound.size(); ++i) sound.set(i, static_cast<int>(i % 100));
    rig.state.Edit.Loaded(EditKind::Program, {0, 1}, SoundSource::Instrument, sound);
    rig.state.Edit.Selected(EditKind::Program, {0, 2});
    ASSERT_TRUE(rig.road->Transmit.SendProgramDump(sound));
    EXPECT_EQ(rig.status.StatB, NotSentToAnotherSlotText({0, 1}, {0, 2}));
    EXPECT_TRUE(rig.karma->HeardSysex().empty()) << "nothing reaches the instrument";
}
