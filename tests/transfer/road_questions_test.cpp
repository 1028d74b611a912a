#include <gtest/gtest.h>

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
