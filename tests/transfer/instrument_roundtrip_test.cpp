// The editor and the simulated instrument talking both ways: a request goes
// out, the reply comes back on the instrument input and lands where it belongs.

#include <gtest/gtest.h>

#include <functional>

#include "combination/combi_state.h"
#include "core/value_names.h"
#include "global/drum_kit_model.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "transfer/combi_editor_link.h"
#include "transfer/program_editor_link.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

struct Talk : InstrumentRig {
    RecordingProgram program{app};
    CombiState combiState;
    KarmaState karmaState;
    CombiStateEditor combi{CombiContext{app, combiState, karmaState}};
    RecordingKitStore kitStore;
    DrumState drumState;
    DrumKitModel drums{app, drumState, DrumLinks{nullptr, &kitStore}};
    std::vector<std::size_t> globalWrites;
    std::vector<Bytes> identities;

    Talk() {
        ReceiveLinks& l = receive.Links;
        l.Program = &program;
        l.Combi = &combi;
        l.Drums = &drums;
        l.Karma = &karmaState;
        l.OnDeviceIdentity = [this](const Bytes& m) { identities.push_back(m); };
        receive.WriteFile = [this](const std::filesystem::path&, const Bytes& b) {
            globalWrites.push_back(b.size());
            return WriteResult{true, ""};
        };
    }
};

}  // namespace

// Selecting a sound sends bank select and program change, then asks for the
// current program; the reply loads the program record byte for byte.
TEST(Instrument, SelectRequestReplyLoadsTheProgramExactly) {
    Talk t;
    t.tx.BankMap = BankMapKorg;
    t.tx.SendPrgSelect(t.app.GlobalChannel, 2, 17);
    t.tx.RequestDump(Request::CurrentProgram, 2, 17);
    t.Pump();

    EXPECT_EQ(t.karma.HeardShort(), (std::vector<Bytes>{Bytes{0xB0, 0, 0}, Bytes{0xB0, 32, 2}, Bytes{0xC0, 17}}));
    ASSERT_EQ(t.program.Unpacked.size(), 1u);
    EXPECT_EQ(t.program.Unpacked[0], t.karma.CurrentProgram);
    EXPECT_EQ(t.app.WorkingSet.CurProgram, t.karma.CurrentProgram);
    EXPECT_FALSE(t.app.IsUpdating);
}

// Every request the editor makes is answered, and the answer lands in its place.
TEST(Instrument, EachRequestIsAnsweredIntoItsPlace) {
    struct Case {
        const char* what;
        int code, a, b;
        std::function<void(Talk&)> check;
    };
    const std::vector<Case> cases = {
        {"current combination", Request::CurrentCombi, 0, 0,
         [](Talk& t) {
             EXPECT_EQ(GetCombiData(t.combiState.CmbRec), t.karma.CurrentCombi);
             EXPECT_EQ(t.app.WorkingSet.CurCombi, t.karma.CurrentCombi);
         }},
        {"program slot", Request::ProgramSlot, 4, 99,
         [](Talk& t) { EXPECT_EQ(t.app.WorkingSet.PrgData[4][99], t.karma.Programs[4][99]); }},
        {"MOSS program slot", Request::ProgramSlot, 5, 0,
         [](Talk& t) { EXPECT_EQ(t.app.WorkingSet.PrgData[5][0], t.karma.Programs[5][0]); }},
        {"combination slot", Request::CombiSlot, 1, 127,
         [](Talk& t) { EXPECT_EQ(t.app.WorkingSet.CmbData[1][127], t.karma.Combis[1][127]); }},
        {"global data", Request::GlobalData, 0, 0,
         [](Talk& t) {
             EXPECT_EQ(t.app.WorkingSet.GlobalData, t.karma.Global);
             EXPECT_EQ(t.globalWrites, std::vector<std::size_t>{GlobalSize});
         }},
        {"one drum kit", Request::DrumKit, 0, 12,
         [](Talk& t) {
             EXPECT_EQ(t.app.WorkingSet.DrumKits[12], t.karma.Kits[12]);
             EXPECT_EQ(t.kitStore.Saved, std::vector<int>{12});
         }},
        {"all drum kits", Request::AllDrumKits, 0, 0,
         [](Talk& t) {
             for (int k = 0; k <= LastUserKit; ++k) EXPECT_EQ(t.app.WorkingSet.DrumKits[k], t.karma.Kits[k]) << k;
             EXPECT_EQ(t.kitStore.WholeFiles, std::vector<std::size_t>{DrumKitBankSize});
         }},
        {"one GE", Request::GE, 0, 1400,
         [](Talk& t) { EXPECT_EQ(t.app.WorkingSet.GEData[1400], t.karma.GE(1400)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Talk t;
        ASSERT_TRUE(t.tx.RequestDump(c.code, c.a, c.b));
        EXPECT_EQ(t.Pump(), 1);
        c.check(t);
        EXPECT_FALSE(t.app.IsUpdating);
    }
}

TEST(Instrument, IdentityAndModeRequestsAreAnswered) {
    Talk t;
    int modeData = 0;
    t.receive.Links.ModeDataArrived = [&] { ++modeData; };
    t.tx.SendSysex(BuildDeviceInquiry());
    t.tx.SendSysex(BuildModeRequest(t.tx.Header()));
    t.Pump();
    EXPECT_EQ(t.identities, std::vector<Bytes>{t.karma.IdentityReply()});
    EXPECT_EQ(modeData, 1);
}

// A write is taken and acknowledged with "data load completed": the write's
// question hears it.
TEST(Instrument, WritesAreAcknowledged) {
    Talk t;
    const Bytes program = t.karma.Programs[0][1];
    int answered = 0;
    t.tx.SendProgramToSlot(program, 2, 3, false,
                           [&](QuestionLedger::Id, QuestionLedger::Ending why, const QuestionLedger::Answer& a) {
                               answered += why == QuestionLedger::Ending::Answered && !a.Refused;
                           });
    t.Pump();
    EXPECT_EQ(t.karma.Programs[2][3], program);
    EXPECT_EQ(t.karma.Acknowledged, 1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(t.status.StatA, "F0,42,30,5D,23,F7");
}

// Changes the instrument reports arrive in the combination record.
TEST(Instrument, ReportedCombinationChangesReachTheRecord) {
    Talk t;
    t.tx.RequestDump(Request::CurrentCombi, 0, 0);
    t.Pump();
    const Bytes before = t.combiState.CmbRec.Common;
    t.karma.InjectParChange(ModeCombiEdit, 0, 3, 9);  // common page: random intensity
    t.Pump();
    Bytes expected = before;
    expected.set(4, 9);
    EXPECT_EQ(t.combiState.CmbRec.Common, expected);
    EXPECT_TRUE(t.karma.HeardSysex().size() == 1);  // only the request went out
}

// A reply that never comes leaves the editor as it was.
TEST(Instrument, ASilentInstrumentChangesNothing) {
    Talk t;
    t.karma.Answers = false;
    t.tx.RequestDump(Request::CurrentProgram, 0, 0);
    EXPECT_EQ(t.Pump(), 0);
    EXPECT_TRUE(t.program.Unpacked.empty());
}

// ---- with the program editor itself -------------------------------------------------------------

namespace {

struct WithProgramEditor : InstrumentRig {
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    ProgramStateEditor editor{ProgramContext{app, prg, karmaState, moss}};
    WithProgramEditor() {
        receive.Links.Program = &editor;
        receive.Links.Karma = &karmaState;
    }
    Bytes Packed() { return editor.GetProgramData(); }
};

}  // namespace

TEST(Instrument, TheReceivedProgramIsTheProgramRecordByteForByte) {
    for (int bank : {0, MossBankIndex}) {
        SCOPED_TRACE(bank);
        WithProgramEditor t;
        t.karma.CurrentProgram = t.karma.Programs[bank][7];
        t.tx.SendPrgSelect(0, bank, 7);
        t.tx.RequestDump(Request::CurrentProgram, bank, 7);
        t.Pump();
        EXPECT_EQ(t.Packed(), t.karma.CurrentProgram);
        EXPECT_EQ(t.prg.Held, bank == MossBankIndex ? HeldProgram::Moss : HeldProgram::Pcm);
        EXPECT_FALSE(t.app.IsUpdating);
    }
}

TEST(Instrument, ReportedProgramChangesReachTheRecordAndTheEditorsOwnEditsToo) {
    WithProgramEditor t;
    t.tx.RequestDump(Request::CurrentProgram, 0, 0);
    t.Pump();
    // Master EQ (page 39), low gain: byte 1 of the EQ block takes the low part.
    t.karma.InjectParChange(ModeProgramEdit, PrgEQPage, 0, 30);
    t.Pump();
    EXPECT_EQ(t.prg.PrgRec.EQ.at(1), 30);

    // The editor's own edit is sent and applied through the same road.
    t.tx.SendPrgPar(ModeProgramEdit, PrgEQPage, 0, 12);
    EXPECT_EQ(t.prg.PrgRec.EQ.at(1), 12);
    EXPECT_EQ(t.karma.HeardSysex().back(), BuildParChange(t.tx.Header(), ModeProgramEdit, PrgEQPage, 0, 12));
    EXPECT_FALSE(t.app.IsUpdating);
}

// KARMA changes of a combination: switch/common page 9 (also a parameter above
// 127, carried in two bytes) and the module pages 10..13 reach the right block.
TEST(Instrument, ReportedCombinationKarmaChangesReachTheirBlocks) {
    struct Case {
        int page, parameter, value;
    };
    for (const Case c : {Case{9, 0, 1}, Case{9, 150, 3}, Case{10, 3, 5}, Case{13, 4, 7}}) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.parameter));
        Talk t;
        t.tx.RequestDump(Request::CurrentCombi, 0, 0);
        t.Pump();
        CombiRecord expected = t.combiState.CmbRec;
        KarmaState karmaCopy = t.karmaState;
        ASSERT_TRUE(ApplyCmbKarmaPar(karmaCopy, KarmaBlocksRef{expected.KarmaSwitch, expected.KarmaCommon,
                                                                 expected.KarmaModule},
                                     c.page, c.parameter, 0, c.value));
        ASSERT_FALSE(expected == t.combiState.CmbRec);  // the change is visible
        t.karma.InjectParChange(ModeCombiEdit, c.page, c.parameter, c.value);
        t.Pump();
        EXPECT_TRUE(t.combiState.CmbRec == expected);
    }
}

// Timbre, effect and EQ changes reported by the instrument: queued when they
// arrive, then written into the combination record and shown on the views at
// the timer's next tick.
TEST(Instrument, ReportedTimbreEffectAndEQChangesReachTheRecordAndTheViewsAtTheNextTick) {
    struct Page : CombiEditorListener {
        std::vector<std::string> cells;
        void ShowGridCell(int row, int column, const std::string& text) override {
            cells.push_back(std::to_string(row) + "/" + std::to_string(column) + " " + text);
        }
        void ShowParV(int index, const std::string& text) override { cells.push_back("ParV" + std::to_string(index) + " " + text); }
    };
    Talk t;
    Page page;
    t.combiState.Panel = &page;
    t.tx.RequestDump(Request::CurrentCombi, 0, 0);
    t.Pump();
    page.cells.clear();

    t.karma.InjectParChange(ModeCombiEdit, 3, 2, 90);    // timbre 3 level
    t.karma.InjectParChange(ModeCombiEdit, 14, 4, 15);   // insert 5 type
    t.karma.InjectParChange(ModeCombiEdit, 23, 3, 10);   // EQ low frequency
    EXPECT_EQ(t.input.OnInstrumentInput(t.in), 3);
    EXPECT_NE(t.combiState.CmbRec.Timbre[2].at(6), 90);  // queued, not yet applied
    EXPECT_TRUE(page.cells.empty());

    EXPECT_EQ(t.receive.DrainParChangeQueue(), 3);
    EXPECT_EQ(t.combiState.CmbRec.Timbre[2].at(6), 90);
    EXPECT_EQ(t.combiState.CmbRec.MFX[4].at(17), 15);
    EXPECT_EQ(t.combiState.CmbRec.MasterEQ.at(4), 10);
    EXPECT_EQ(page.cells, (std::vector<std::string>{"3/6 90", "ParV36 " + MFXTypeNames()[15]}));
    EXPECT_EQ(GetCombiData(t.combiState.CmbRec).size(), CombiSize);
    EXPECT_FALSE(t.app.IsUpdating);
    EXPECT_TRUE(t.karma.HeardSysex().size() == 1);  // only the request went out
}
