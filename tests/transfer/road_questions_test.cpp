#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "midi/fake_instrument.h"
#include "transfer/midi_road.h"

using namespace velmoray;
using namespace velmoray::testing;

// An editor that sends the whole sound at each edit, to a silent instrument:
// while the instrument's input is open, a dump waits for the answer to the
// one before (or for its wait to end); while it is not, no answer can come
// and nothing waits for one.
TEST(RoadQuestions, WhileTheInstrumentsInputIsClosedNoDumpWaitsForAnAnswer) {
    struct Row {
        const char* name;
        bool inputOpen;
        std::size_t heard;
    };
    const Row rows[] = {{"input open: the second waits", true, 1}, {"input closed: each goes at once", false, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppState app;
        RecordingStatus status;
        auto in = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
        LoopbackMidiIn* cable = in.get();
        auto fake = std::make_unique<FakeInstrument>(*cable);
        FakeInstrument* karma = fake.get();
        karma->ReplyTo = [](int) { return FakeInstrument::RecordReply::None; };  // takes, never answers
        MidiRoad road(app, status, std::move(in), std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(fake));
        if (!row.inputOpen) cable->Close();
        for (int seed = 1; seed <= 3; ++seed)
            ASSERT_TRUE(road.Transmit.SendProgramDump(FakeRecord(PcmProgramSize, "EDIT", seed)));
        std::size_t dumps = 0;
        for (const Bytes& m : karma->HeardSysex())
            if (m.at(5) == 0x40) ++dumps;
        EXPECT_EQ(dumps, row.heard);
        // The one that goes last is the latest sound.
        if (row.inputOpen) {
            app.Questions.Expire(road.Out().Outgoing().Now() + Waits::Reply + std::chrono::seconds(1));
            ASSERT_EQ(karma->HeardSysex().size(), 2u);
            EXPECT_EQ(karma->CurrentProgram, FakeRecord(PcmProgramSize, "EDIT", 3));
        }
    }
}

// The Receive window's chain asks for one record at a time, each a question
// of the ledger: a request the output refuses stops the run at once, one the
// instrument does not answer stops it when its wait ends, and closing the
// window mid-run stops it; each is told in the window and on the status line,
// and a reply that comes after asks for nothing more.
TEST(RoadQuestions, AReceiveChainStopsOnALostRequestOrAClosedWindowAndSaysSo) {
    const std::string noInstrument = "no instrument is connected to the MIDI output";
    struct Row {
        const char* name;
        std::function<void(FakeInstrument&)> instrument;
        bool closeWindow;
        bool stopsAtOnce;
        std::vector<std::string> says;  // parts of the status line's text
    };
    const Row rows[] = {
        {"refused at the output", [&](FakeInstrument& k) { k.Refusing = noInstrument; }, false, true,
         {"Receive stopped", "program C000", "(" + noInstrument + ")"}},
        {"the instrument silent", [](FakeInstrument& k) { k.Answers = false; }, false, false,
         {"Receive stopped", "did not answer", "program C000"}},
        {"the window closed", [](FakeInstrument&) {}, true, true,
         {"Receive stopped", "window was closed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppState app;
        RecordingStatus status;
        auto in = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
        auto fake = std::make_unique<FakeInstrument>(*in);
        FakeInstrument* karma = fake.get();
        MidiRoad road(app, status, std::move(in), std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(fake));
        const auto run = [&] {
            const EditBuffers::Arrivals answers(app.Edit, SoundSource::Instrument);
            while (road.OnInstrumentInput() > 0) {
            }
        };
        row.instrument(*karma);
        road.BulkRx.Prepare(28, 2);
        road.BulkRx.Start_Receive(28);
        // The window is closed while the first answer is on its way.
        if (row.closeWindow) road.BulkRx.Unload();
        else run();
        EXPECT_EQ(road.BulkRx.BulkReceiveOn(), !row.stopsAtOnce);
        app.Questions.Expire(road.Out().Outgoing().Now() + Waits::Reply + std::chrono::seconds(1));
        EXPECT_FALSE(road.BulkRx.BulkReceiveOn());
        // The window tells why the run stopped, the status line too (or
        // names the request the output did not send); a window closed
        // leaves it to the status line.
        const std::string told = row.closeWindow ? status.StatB : road.BulkRx.Status();
        for (const std::string& part : row.says) EXPECT_NE(told.find(part), std::string::npos) << told;
        if (!row.closeWindow) {
            EXPECT_NE(status.StatB.find("program C000"), std::string::npos) << status.StatB;
        }
        // A reply that still comes is taken alone.
        karma->Refusing.clear();
        karma->Answers = true;
        karma->Send(BuildProgramToSlot(karma->Header(), karma->Programs[2][5], 2, 5));
        const std::size_t heard = karma->HeardSysex().size();
        run();
        EXPECT_EQ(karma->HeardSysex().size(), heard);
        EXPECT_FALSE(road.BulkRx.BulkReceiveOn());
    }
}
