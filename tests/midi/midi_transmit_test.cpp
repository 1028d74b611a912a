#include <gtest/gtest.h>

#include "core/model.h"
#include "transmit_fixture.h"

using namespace velmoray;
using velmoray::testing::PatternRecord;
using velmoray::testing::TransmitRig;

namespace {

class Transmit : public ::testing::Test, protected TransmitRig {};

}  // namespace

TEST_F(Transmit, ParameterChangeIsSentAppliedAndShown) {
    state.CurrentMode = ModeProgramEdit;
    ASSERT_TRUE(tx.SendPrgPar(ModeProgramEdit, 2, 7, -1));
    const Bytes expected = Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 07 7F 7F F7");
    ASSERT_EQ(port.Sent.size(), 1u);
    EXPECT_EQ(port.Sent[0], expected);
    ASSERT_EQ(road.ParChanges.size(), 1u);
    EXPECT_EQ(road.ParChanges[0], Bytes::fromHex("03 00 02 00 07 7F 7F"));
    EXPECT_TRUE(road.Received.empty());  // a change is applied, not echoed
    EXPECT_EQ(status.StatA, "F0,42,30,5D,41,3,0,2,0,7,7F,7F,F7");
}

TEST_F(Transmit, MossProgramKarmaPagesMoveOnlyInProgramEdit) {
    struct Case { bool moss; int mode; int page; int sentPage; };
    const Case cases[] = {
        {true, ModeProgramEdit, 28, 75}, {true, ModeProgramEdit, 29, 76}, {true, ModeProgramEdit, 27, 27},
        {false, ModeProgramEdit, 28, 28}, {true, ModeCombiEdit, 28, 28},
    };
    for (const Case& c : cases) {
        port.Clear();
        road.Clear();
        state.IsMossProgram = c.moss;
        ASSERT_TRUE(tx.SendPrgPar(c.mode, c.page, 1, 64));
        ASSERT_EQ(port.Sent.size(), 1u);
        EXPECT_EQ(port.Sent[0].at(8), c.sentPage) << c.page;
        ASSERT_EQ(road.ParChanges.size(), 1u);
        EXPECT_EQ(road.ParChanges[0].at(3), c.sentPage) << "applied locally as sent";
    }
    // The combination side never moves a page.
    port.Clear();
    tx.SendCmbPar(ModeCombiEdit, 28, 1, 64);
    EXPECT_EQ(port.Sent.at(0).at(8), 28);
}

TEST_F(Transmit, EffectEditsFollowModeAndProgramKind) {
    state.CurrentMode = ModeProgramEdit;
    state.IsMossProgram = true;
    ASSERT_TRUE(tx.SendMFXType(5, 42));
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 30 5D 41 03 00 4E 00 00 00 2A F7"));  // page 78, par 0

    port.Clear();
    state.IsMossProgram = false;
    tx.SendEQPar(3, -12);  // through the program side, page 39
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 30 5D 41 03 00 27 00 03 7F 74 F7"));

    port.Clear();
    state.CurrentMode = ModeCombiEdit;
    tx.SendIFXRouting(1, IFXKind::ControlChannel, 16);
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 30 5D 41 01 00 0E 00 24 00 10 F7"));  // page 14, par 36

    // Outside the two edit modes nothing is sent, applied or shown.
    for (int mode : {ModeCombi, ModeProgram, ModeSequencer, ModeGlobal}) {
        state.CurrentMode = mode;
        port.Clear();
        road.Clear();
        status.StatA = "unchanged";
        EXPECT_FALSE(tx.SendEQPar(0, 1));
        EXPECT_FALSE(tx.SendMFXCommonPar(0, 1));
        EXPECT_FALSE(tx.SendMFXSlotPar(5, 1, 1));
        EXPECT_FALSE(tx.SendMFXPar(0, 0, 1));
        EXPECT_FALSE(tx.SendMFXType(0, 1));
        EXPECT_FALSE(tx.SendIFXRouting(0, IFXKind::Pan, 1));
        EXPECT_TRUE(port.Sent.empty()) << mode;
        EXPECT_TRUE(road.ParChanges.empty()) << mode;
        EXPECT_EQ(status.StatA, "unchanged") << mode;
    }
    // An effect type the catalogue does not have is not sent.
    state.CurrentMode = ModeProgramEdit;
    EXPECT_FALSE(tx.SendMFXType(0, LastFXType + 1));
    EXPECT_TRUE(port.Sent.empty());
}

TEST_F(Transmit, DrumKitChangeIsSentAppliedAndShown) {
    ASSERT_TRUE(tx.SendDrumParChange(2, 36, 130, 5));
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 30 5D 53 02 24 01 02 00 05 F7"));
    ASSERT_EQ(road.DrumChanges.size(), 1u);
    EXPECT_EQ(road.DrumChanges[0], Bytes::fromHex("02 24 01 02 00 05"));
    EXPECT_EQ(status.StatA, "F0,42,30,5D,53,2,24,1,2,0,5,F7");
}

TEST_F(Transmit, EditBufferDumpsComeBackThroughTheReceiveRoad) {
    const Bytes moss = PatternRecord(MossProgramSize);
    ASSERT_TRUE(tx.SendProgramDump(moss));
    ASSERT_TRUE(tx.SendCombiDump(PatternRecord(CombiSize)));
    ASSERT_TRUE(tx.SendGlobalDump(PatternRecord(GlobalSize)));
    ASSERT_EQ(port.Sent.size(), 3u);
    EXPECT_EQ(road.Received, port.Sent);  // exactly what was sent, in order
    EXPECT_EQ(port.Sent[0].size(), 1009u);
    EXPECT_FALSE(tx.SendProgramDump(PatternRecord(100)));
    EXPECT_EQ(port.Sent.size(), 3u);
    EXPECT_EQ(road.Received.size(), 3u);
}

// The instrument answers each dump and slot write with its data-load reply;
// while one is unanswered the next waits, and a dump to the same buffer asked
// meanwhile takes the place of the one waiting: the latest whole sound goes.
TEST_F(Transmit, AnEditBufferDumpWaitsForTheAnswerBeforeAndOnlyTheLatestGoes) {
    state.Questions.RepliesCanCome = {};  // an instrument that answers
    std::vector<std::string> ends;
    const auto told = [&ends](const char* name) {
        return [&ends, name](QuestionLedger::Id, QuestionLedger::Ending why, const QuestionLedger::Answer&) {
            ends.push_back(std::string(name) + (why == QuestionLedger::Ending::Replaced ? " replaced" : " ended"));
        };
    };
    const Bytes first = PatternRecord(PcmProgramSize, 1), second = PatternRecord(PcmProgramSize, 2);
    ASSERT_TRUE(tx.SendProgramToSlot(first, 0, 5, false, told("write")));
    ASSERT_TRUE(tx.SendProgramDump(first, told("dump 1")));
    ASSERT_TRUE(tx.SendCombiDump(PatternRecord(CombiSize), told("combination")));  // a buffer of its own
    ASSERT_TRUE(tx.SendProgramDump(second, told("dump 2")));
    EXPECT_EQ(port.Sent.size(), 1u) << "the write is not answered yet";
    EXPECT_EQ(ends, std::vector<std::string>{"dump 1 replaced"});
    // The echo shows each as asked.
    EXPECT_EQ(road.Received.size(), 3u);
    const auto answer = [this] { return state.Questions.Take(AnswerKind::LoadReply, port.Outgoing().Now()); };
    ASSERT_TRUE(answer());
    ASSERT_EQ(port.Sent.size(), 2u);
    EXPECT_EQ(port.Sent[1], BuildCombiDump(tx.Header(), PatternRecord(CombiSize)));
    ASSERT_TRUE(answer());
    ASSERT_EQ(port.Sent.size(), 3u);
    EXPECT_EQ(port.Sent[2], BuildProgramDump(tx.Header(), second));
    ASSERT_TRUE(answer());
    EXPECT_FALSE(answer()) << "a fourth reply is the instrument's own";
    EXPECT_EQ(ends, (std::vector<std::string>{"dump 1 replaced", "write ended", "combination ended", "dump 2 ended"}));
}

// An edit of the sound held that waits behind an unanswered write never
// reaches the instrument's edit buffer once another slot was chosen there.
TEST_F(Transmit, AChosenSlotDropsTheEditOfTheSoundBeforeThatWaitsToGo) {
    state.Questions.RepliesCanCome = {};  // an instrument that answers
    struct Row {
        const char* name;
        bool program;   // the edit waiting is a program's (else a combination's)
        bool select;    // then a program (else a combination) is chosen
        int channel;    // on this channel
        bool dropped;
    };
    const Row rows[] = {
        {"a program chosen drops a program edit", true, true, 0, true},
        {"a combination chosen drops a combination edit", false, false, 0, true},
        {"a program chosen keeps a combination edit", false, true, 0, false},
        {"a selection on another channel than the instrument's keeps it", true, true, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = port.Sent.size();
        std::vector<QuestionLedger::Ending> ends;
        ASSERT_TRUE(tx.SendProgramToSlot(PatternRecord(PcmProgramSize, 1), 0, 5, false));
        const auto told = [&ends](QuestionLedger::Id, QuestionLedger::Ending why, const QuestionLedger::Answer&) {
            ends.push_back(why);
        };
        const bool asked = row.program ? tx.SendProgramDump(PatternRecord(PcmProgramSize, 2), told)
                                       : tx.SendCombiDump(PatternRecord(CombiSize), told);
        ASSERT_TRUE(asked);
        if (row.select) tx.SendPrgSelect(row.channel, 1, 7);
        else tx.SendCmbSelect(row.channel, 1, 7);
        const std::size_t dumps = row.dropped ? 0 : 1;
        EXPECT_EQ(ends, row.dropped ? std::vector{QuestionLedger::Ending::GivenUp} : std::vector<QuestionLedger::Ending>{});
        // The write's answer: only a dump still wanted goes.
        const std::size_t selection = port.Sent.size() - before - 1;
        ASSERT_TRUE(state.Questions.Take(AnswerKind::LoadReply, port.Outgoing().Now()));
        EXPECT_EQ(port.Sent.size() - before, 1 + selection + dumps);
        if (dumps) {
            ASSERT_TRUE(state.Questions.Take(AnswerKind::LoadReply, port.Outgoing().Now()));
        }
        EXPECT_FALSE(state.Questions.Out(AnswerKind::LoadReply));
    }
}

TEST_F(Transmit, SlotWritesEchoOnlyWhenAsked) {
    const Bytes pcm = PatternRecord(PcmProgramSize);
    tx.SendProgramToSlot(pcm, 0, 5, false);
    EXPECT_EQ(port.Sent.size(), 1u);
    EXPECT_TRUE(road.Received.empty());
    tx.SendProgramToSlot(pcm, 1, 5, true);
    tx.SendCombiToSlot(PatternRecord(CombiSize), 1, 5, true);
    tx.SendGEDump(PatternRecord(GEDefSize), FirstUserGE, true);
    ASSERT_EQ(port.Sent.size(), 4u);
    EXPECT_EQ(road.Received, std::vector<Bytes>(port.Sent.begin() + 1, port.Sent.end()));
    EXPECT_EQ(port.Sent[1].size(), 937u);
    EXPECT_EQ(port.Sent[2].size(), 1180u);
}

TEST_F(Transmit, ProgramSlotWriteToTheGMBankDoesNothing) {
    tx.BulkTransmitOn = true;
    EXPECT_FALSE(tx.SendProgramToSlot(PatternRecord(PcmProgramSize), GMBankIndex, 0, true));
    tx.BulkTransmitOn = false;
    EXPECT_FALSE(tx.SendProgramToSlot(PatternRecord(PcmProgramSize), GMBankIndex, 0, true));
    EXPECT_TRUE(port.Sent.empty());
    EXPECT_TRUE(road.Received.empty());
    EXPECT_TRUE(tx.ParkedMessage.empty());
}

TEST_F(Transmit, BulkTransmitParksInsteadOfSending) {
    tx.BulkTransmitOn = true;
    const Bytes cmb = PatternRecord(CombiSize);
    ASSERT_TRUE(tx.SendCombiToSlot(cmb, 3, 7, false));
    EXPECT_TRUE(port.Sent.empty());
    EXPECT_EQ(tx.ParkedMessage, BuildCombiToSlot(tx.Header(), cmb, 3, 7));
    ASSERT_TRUE(tx.SendDrumKitDump(PatternRecord(DrumKitSize), 4, true));
    EXPECT_TRUE(port.Sent.empty());
    EXPECT_EQ(tx.ParkedMessage.size(), 4709u);
    EXPECT_EQ(road.Received, std::vector<Bytes>{tx.ParkedMessage});  // the echo still happens
    // Edit-buffer dumps and parameter changes are never parked.
    tx.SendPrgPar(ModeProgramEdit, 2, 0, 0);
    EXPECT_EQ(port.Sent.size(), 1u);
}

TEST_F(Transmit, DrumKitWithoutEchoIsWrittenToTheWorkingStore) {
    std::vector<int> saved;
    tx.Hooks.SaveDrumKitStore = [&](int kit) { saved.push_back(kit); };
    tx.SendDrumKitDump(PatternRecord(DrumKitSize), 12, false);
    tx.SendDrumKitDump(PatternRecord(DrumKitSize), 13, true);
    tx.SendDrumKitDump(PatternRecord(DrumKitSize), 64, false);  // not a user kit: nothing at all
    EXPECT_EQ(saved, std::vector<int>{12});
    EXPECT_EQ(port.Sent.size(), 2u);
    EXPECT_EQ(road.Received.size(), 1u);
}

// SENDdump keeps the sound in the working slot it came from (not the one the
// header names, when the two differ), and nowhere before a sound of a slot
// came; the instrument takes it into its edit buffer only.
TEST_F(Transmit, CurrentProgramIsKeptInItsSlotAndSent) {
    const Bytes edited = PatternRecord(PcmProgramSize, 5);
    tx.Hooks.GetProgramData = [&] { return edited; };
    state.CurPrgBank = 2;
    state.CurPrgNo = 17;
    ASSERT_TRUE(tx.SendCurrentProgram());
    for (const auto& bank : state.WorkingSet.PrgData)
        for (const Bytes& slot : bank) EXPECT_TRUE(slot.empty());
    state.Edit.Loaded(EditKind::Program, SlotRef{2, 17}, SoundSource::Instrument, {});
    state.CurPrgBank = 3;
    ASSERT_TRUE(tx.SendCurrentProgram());
    EXPECT_EQ(state.WorkingSet.PrgData[2][17], edited);
    EXPECT_TRUE(state.WorkingSet.PrgData[3][17].empty());
    // The instrument's slot keeps its sound: for it the edit is not written.
    EXPECT_TRUE(state.Edit.Unwritten(EditKind::Program, edited));
    ASSERT_EQ(port.Sent.size(), 2u);
    EXPECT_EQ(port.Sent[1], BuildProgramDump(tx.Header(), edited));
    EXPECT_EQ(road.Received, port.Sent);

    // The GM bank is read-only and bank F keeps MOSS programs only: the edit is
    // still sent to the edit buffer, the bank stays as it was.
    for (int bank : {GMBankIndex, PrgBankCount - 1}) {
        state.Edit.Loaded(EditKind::Program, SlotRef{bank, 17}, SoundSource::Instrument, {});
        ASSERT_TRUE(tx.SendCurrentProgram());
        EXPECT_TRUE(state.WorkingSet.PrgData[bank][17].empty()) << bank;
    }
    EXPECT_EQ(port.Sent.size(), 4u);

    const Bytes combi = PatternRecord(CombiSize, 9);
    tx.Hooks.GetCombiData = [&] { return combi; };
    state.Edit.Loaded(EditKind::Combi, SlotRef{4, 127}, SoundSource::WorkingBank, {});
    ASSERT_TRUE(tx.SendCurrentCombi());
    EXPECT_EQ(state.WorkingSet.CmbData[4][127], combi);
    EXPECT_EQ(port.Sent.back().size(), 1178u);
}

TEST_F(Transmit, RequestsShowTheirMessageModeChangeDoesNot) {
    ASSERT_TRUE(tx.RequestDump(28, 2, 5));
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 30 5D 1C 22 05 00 F7"));
    EXPECT_EQ(status.StatA, "F0,42,30,5D,1C,22,5,0,F7");
    ASSERT_TRUE(tx.SendModeChange(ModeProgramEdit));
    EXPECT_EQ(port.Sent.at(1), Bytes::fromHex("F0 42 30 5D 4E 03 F7"));
    EXPECT_EQ(status.StatA, "F0,42,30,5D,1C,22,5,0,F7");
    EXPECT_EQ(status.Writes, 1);
}

// The status line shows what went: a request for the current sound shows its
// bytes, and the editor's own dump comes back as a message that went, only when
// the port took it; refused, the editor still takes its own dump, and nothing
// of its bytes is shown.
TEST(TransmitEcho, OnlyWhatThePortTookIsShown) {
    const struct {
        const char* what;
        bool (*send)(MIDI_Transmit&);
        const char* hex;  // how its bytes begin on the status line
    } cases[] = {
        {"a request", [](MIDI_Transmit& tx) { return tx.RequestDump(Request::CurrentProgram, 0, 0); },
         "F0,42,30,5D,10,"},
        {"a program dump", [](MIDI_Transmit& tx) { return tx.SendProgramDump(PatternRecord(PcmProgramSize)); },
         nullptr},
        {"a slot write", [](MIDI_Transmit& tx) { return tx.SendProgramToSlot(PatternRecord(PcmProgramSize), 0, 3, true); },
         nullptr},
    };
    for (const auto& c : cases) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (refused ? ", refused" : ", taken"));
            TransmitRig t;
            t.status.SetStatA("before");
            if (refused) t.port.RefuseWrites = "device unplugged";
            ASSERT_TRUE(c.send(t.tx));
            EXPECT_EQ(t.port.Sent.size(), refused ? 0u : 1u);
            if (c.hex) {
                if (refused)
                    EXPECT_EQ(t.status.StatA, "before");
                else
                    EXPECT_EQ(t.status.StatA.rfind(c.hex, 0), 0u) << t.status.StatA;
            } else {
                ASSERT_EQ(t.road.Received.size(), 1u) << "the editor takes its own dump";
                EXPECT_EQ(t.road.Unsent.size(), refused ? 1u : 0u);
            }
        }
    }
}

TEST_F(Transmit, HeaderFollowsTheGlobalChannel) {
    ASSERT_TRUE(tx.SetHeaderChannel(15));
    tx.RequestDump(14, 0, 0);
    EXPECT_EQ(port.Sent.at(0), Bytes::fromHex("F0 42 3F 5D 0E 00 F7"));
    EXPECT_FALSE(tx.SetHeaderChannel(16));
    EXPECT_FALSE(tx.SetHeaderChannel(-1));
    EXPECT_EQ(state.GlobalChannel, 15);
}

TEST_F(Transmit, ProgramSelectOnTheWire) {
    ASSERT_TRUE(tx.SendPrgSelect(0, GMBankIndex, 130));
    // A program change is two bytes on the wire: a third byte would be taken as
    // a second program change by running status.
    EXPECT_EQ(port.Sent, (std::vector<Bytes>{Bytes{0xB0, 0, 121}, Bytes{0xB0, 32, 0}, Bytes{0xC0, 2}}));
    port.Clear();
    EXPECT_FALSE(tx.SendPrgSelect(0, 0, -1));
    EXPECT_FALSE(tx.SendCmbSelect(0, 0, -1));
    EXPECT_TRUE(port.Sent.empty());
    tx.BankMap = BankMapKorg;
    tx.SendCmbSelect(4, 1, 3);
    EXPECT_EQ(port.Sent, (std::vector<Bytes>{Bytes{0xB4, 0, 0}, Bytes{0xB4, 32, 1}, Bytes{0xC4, 3}}));
}

TEST_F(Transmit, ShortMessagesAreHeldToSevenBitData) {
    struct Case { int status, d1, d2; Bytes wire; };
    const Case cases[] = {
        {0x90, 60, 100, Bytes{0x90, 60, 100}},
        {0x90, 200, 300, Bytes{0x90, 127, 127}},  // outside values are held to 0..127
        {0xB3, 7, -5, Bytes{0xB3, 7, 0}},
        {0xE0, 0, 64, Bytes{0xE0, 0, 64}},
        {0xD1, 90, 0, Bytes{0xD1, 90}},  // channel pressure: one data byte
        {0xC0, 5, 99, Bytes{0xC0, 5}},
    };
    for (const Case& c : cases) {
        port.Clear();
        ASSERT_TRUE(tx.SendShortMsg(c.status, c.d1, c.d2));
        EXPECT_EQ(port.Sent, std::vector<Bytes>{c.wire}) << c.status;
    }
    port.Clear();
    EXPECT_FALSE(tx.SendShortMsg(0x90, -1, 100));  // a negative note sends nothing
    EXPECT_FALSE(tx.SendShortMsg(0x40, 1, 1));      // not a channel message
    EXPECT_FALSE(tx.SendShortMsg(0xF8, 1, 1));
    EXPECT_FALSE(tx.SendShortMsg(0x190, 1, 1));
    EXPECT_TRUE(port.Sent.empty());
}

TEST_F(Transmit, RawSysexMustBeClean) {
    EXPECT_TRUE(tx.SendSysex(BuildDeviceInquiry()));
    EXPECT_FALSE(tx.SendSysex(Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 87 00 00 F7")));
    EXPECT_FALSE(tx.SendSysex(Bytes::fromHex("F0 42 30 5D")));
    EXPECT_EQ(port.Sent, std::vector<Bytes>{BuildDeviceInquiry()});
}

TEST_F(Transmit, ArgumentsWithoutAMessageChangeNothing) {
    EXPECT_FALSE(tx.SendPrgPar(ModeProgramEdit, 2, 7, 20000));
    EXPECT_FALSE(tx.SendCmbPar(ModeCombiEdit, 200, 7, 0));
    EXPECT_FALSE(tx.SendParChange(ModeCombiEdit, 2, 7, 128, 0));
    EXPECT_FALSE(tx.SendDrumParChange(0, 128, 0, 0));
    EXPECT_FALSE(tx.RequestDump(99, 0, 0));
    EXPECT_FALSE(tx.SendModeChange(6));
    EXPECT_FALSE(tx.SendGlobalDump(Bytes()));
    EXPECT_TRUE(port.Sent.empty());
    EXPECT_TRUE(road.ParChanges.empty());
    EXPECT_TRUE(road.DrumChanges.empty());
    EXPECT_TRUE(road.Received.empty());
    EXPECT_EQ(status.Writes, 0);
}
