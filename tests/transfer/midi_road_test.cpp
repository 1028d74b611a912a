#include <gtest/gtest.h>

#include <cstdlib>

#include "midi/fake_instrument.h"
#include "transfer/midi_road.h"
#include "transfer/receive_fakes.h"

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
