// The bank windows' slot and bank operations on the working set, against the
// simulated instrument.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/bank_store.h"
#include "core/clipboards.h"
#include "core/records.h"
#include "midi/fake_instrument.h"
#include "transfer/bank_operations.h"
#include "transfer/clipboard_links.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

struct Banks : InstrumentRig {
    RecordingProgram program{app};
    Banks() {
        receive.Links.Program = &program;
        tx.Hooks.GetProgramData = [this] { return program.GetProgramData(); };
        LinkClipboards(app, tx, receive, rx);
        for (int b = 0; b < PrgBankCount; ++b)
            for (int s = 0; s < SlotsPerBank; ++s) {
                app.WorkingSet.PrgData[b][s] = karma.Programs[b][s];
                app.WorkingSet.CmbData[b][s] = karma.Combis[b][s];
            }
        for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.PrgData[GMBankIndex][s] = FakeRecord(812, "GM " + std::to_string(s), s);
    }
    // The function bytes of the system-exclusive messages the instrument heard.
    std::vector<int> Functions() const {
        std::vector<int> f;
        for (const Bytes& m : karma.HeardSysex()) f.push_back(m.at(5));
        return f;
    }
};

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("velmoray-bankops-" + std::to_string(::getpid()) +
                                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const Bytes& bytes) const {
        const fs::path p = path / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
};

// A name as the paste captions show it: blanks trimmed.
std::string Trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

Bytes Joined(int count, std::size_t size, const std::string& prefix) {
    Bytes all;
    for (int i = 0; i < count; ++i) all += FakeRecord(size, prefix + std::to_string(i), 40 + i);
    return all;
}

}  // namespace

// The popup's enable rules and captions by slot.
TEST(BankOperations, ThePopupFollowsTheSlotAndTheClipboardOfItsBank) {
    Banks t;
    t.app.WorkingSet.PrgData[0][3] = Bytes{};  // an empty slot of bank A
    struct Case {
        const char* what;
        BankKind kind;
        int bank, slot;
        bool prgClip, mossClip, cmbClip;
        bool copy, paste, insert;
        std::string pasteCaption;
    };
    const std::string prgItem = Trimmed(ProgramName(t.karma.Programs[1][9]));
    const Case cases[] = {
        {"empty A slot, empty clipboard", BankKind::Program, 0, 3, false, false, false, false, false, false, "&Paste:"},
        {"empty A slot, program clipboard", BankKind::Program, 0, 3, true, false, false, false, true, false, "&Paste: "},
        {"A slot, only the MOSS clipboard", BankKind::Program, 0, 5, false, true, false, true, false, true, "&Paste:"},
        {"F slot, MOSS clipboard", BankKind::Program, MossBankIndex, 5, false, true, false, true, true, true, "&Paste: "},
        {"GM slot, program clipboard", BankKind::Program, GMBankIndex, 0, true, false, false, true, false, false, "&Paste: "},
        {"combination, its clipboard", BankKind::Combi, 2, 7, true, true, true, true, true, true, "&Paste: "},
        {"combination, no clipboard", BankKind::Combi, 2, 7, true, true, false, true, false, true, "&Paste:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.app.Clips = Clipboards{};
        LinkClipboards(t.app, t.tx, t.receive, t.rx);
        if (c.prgClip) {
            ASSERT_TRUE(CopyProgram(t.app, t.karma.Programs[1][9], 0));
        }
        if (c.mossClip) {
            ASSERT_TRUE(CopyProgram(t.app, t.karma.Programs[5][9], 0));
        }
        if (c.cmbClip) {
            ASSERT_TRUE(CopyCombi(t.app, t.karma.Combis[1][9], 0));
        }
        const SlotPopupState s = SlotPopupFor(t.app, c.kind, c.bank, c.slot);
        EXPECT_EQ(s.Copy, c.copy);
        EXPECT_EQ(s.Save, c.copy);
        EXPECT_EQ(s.Load, c.copy);
        EXPECT_EQ(s.Paste, c.paste);
        EXPECT_EQ(s.Insert, c.insert);
        EXPECT_TRUE(s.Property);
        EXPECT_EQ(s.PasteCaption.substr(0, c.pasteCaption.size()), c.pasteCaption);
        if (c.copy) {
            Bytes* record = SlotRecord(t.app, c.kind, c.bank, c.slot);
            const std::string name = c.kind == BankKind::Program ? ProgramName(*record) : CombiName(*record);
            EXPECT_EQ(s.CopyCaption, "&Copy: " + name);
            EXPECT_EQ(s.SaveCaption, "&Save: " + name);
        } else {
            EXPECT_EQ(s.CopyCaption, "");
        }
    }
    t.app.Clips = Clipboards{};
    ASSERT_TRUE(CopyProgram(t.app, t.karma.Programs[1][9], 0));
    EXPECT_EQ(SlotPopupFor(t.app, BankKind::Program, 0, 3).PasteCaption, "&Paste: " + prgItem);
}

// The popup's items write through the slot road: the list and the working set
// follow, the GM bank is never written.
TEST(BankOperations, PopupItemsWriteSlotsOfTheirOwnKind) {
    Banks t;
    t.app.CurPrgBank = 0;
    // Insert Initial on bank F while bank A is current: the 876-byte initial MOSS program as a 72h slot write.
    ASSERT_TRUE(InsertInitial(t.app, t.tx, BankKind::Program, MossBankIndex, 4));
    t.Pump();  // its answer: a write goes once the one before it was answered
    ASSERT_EQ(t.karma.HeardSysex().size(), 1u);
    const Bytes write = t.karma.HeardSysex().back();
    EXPECT_EQ(write.at(5), 0x72);
    EXPECT_EQ(write.size(), RxLength::MossSlotDump);
    EXPECT_EQ(write.at(7), 0x25);
    EXPECT_EQ(write.at(8), 4);
    EXPECT_EQ(t.app.WorkingSet.PrgData[MossBankIndex][4], InitialMossPrg());
    EXPECT_EQ(t.karma.Programs[MossBankIndex][4], InitialMossPrg());

    // Copy A010 and paste it into B020.
    ASSERT_TRUE(CopySlot(t.app, BankKind::Program, 0, 10));
    ASSERT_TRUE(PasteSlot(t.app, t.tx, BankKind::Program, 1, 20));
    t.Pump();
    EXPECT_EQ(t.app.WorkingSet.PrgData[1][20], t.karma.Programs[0][10]);
    EXPECT_EQ(t.karma.Programs[1][20], t.karma.Programs[0][10]);
    // The program clipboard does not paste into bank F, and nothing pastes into GM.
    EXPECT_FALSE(PasteSlot(t.app, t.tx, BankKind::Program, MossBankIndex, 1));
    const Bytes gm = t.app.WorkingSet.PrgData[GMBankIndex][2];
    EXPECT_FALSE(PasteSlot(t.app, t.tx, BankKind::Program, GMBankIndex, 2));
    EXPECT_FALSE(InsertInitial(t.app, t.tx, BankKind::Program, GMBankIndex, 2));
    EXPECT_EQ(t.app.WorkingSet.PrgData[GMBankIndex][2], gm);
    // A loaded program reaches the slot only when it fits the bank, never on GM.
    const std::size_t heard = t.karma.HeardSysex().size();
    const Bytes loaded = FakeRecord(812, "LOADED", 3);
    EXPECT_FALSE(WriteLoadedRecord(t.app, t.tx, BankKind::Program, GMBankIndex, 2, loaded));
    EXPECT_FALSE(WriteLoadedRecord(t.app, t.tx, BankKind::Program, MossBankIndex, 2, loaded));
    EXPECT_EQ(t.karma.HeardSysex().size(), heard);
    EXPECT_TRUE(WriteLoadedRecord(t.app, t.tx, BankKind::Program, 2, 2, loaded));
    t.Pump();
    EXPECT_EQ(t.app.WorkingSet.PrgData[2][2], loaded);

    // A combination's Insert Initial goes to the edit buffer only (49h, no 73h).
    ASSERT_TRUE(InsertInitial(t.app, t.tx, BankKind::Combi, 3, 3));
    EXPECT_EQ(t.Functions().back(), 0x49);
    EXPECT_EQ(t.app.WorkingSet.CmbData[3][3], InitialCmb());
    EXPECT_NE(t.karma.Combis[3][3], InitialCmb());
}

// The Edit menu works on the current sound: paste goes to the edit buffer only,
// and the working bank keeps it in the slot the sound came from, wherever the
// header's bank was moved since.
TEST(BankOperations, EditMenuPastesAndInitialisesTheCurrentSound) {
    Banks t;
    t.app.CurPrgBank = 1;
    t.app.CurPrgNo = 7;
    const auto cameFrom = [&t](EditKind kind, int bank, int slot) {
        t.app.Edit.Loaded(kind, SlotRef{bank, slot}, SoundSource::Instrument, {});
    };
    cameFrom(EditKind::Program, 1, 7);
    EXPECT_FALSE(CurrentClipHasData(t.app, BankKind::Program));
    EXPECT_EQ(EditPasteCaption(t.app, BankKind::Program), "&Paste");
    EXPECT_FALSE(PasteCurrent(t.app, BankKind::Program));
    ASSERT_TRUE(CopyProgram(t.app, t.karma.Programs[0][1], 0));
    EXPECT_EQ(EditPasteCaption(t.app, BankKind::Program), "&Paste " + Trimmed(ProgramName(t.karma.Programs[0][1])));
    t.karma.Heard.clear();
    t.app.CurPrgBank = 2;  // the bank chooser of the edit view
    const Bytes c007 = t.app.WorkingSet.PrgData[2][7];
    ASSERT_TRUE(PasteCurrent(t.app, BankKind::Program));
    t.Pump();
    EXPECT_EQ(t.Functions(), std::vector<int>{0x40});
    EXPECT_EQ(t.app.WorkingSet.PrgData[1][7], t.karma.Programs[0][1]);
    EXPECT_EQ(t.app.WorkingSet.PrgData[2][7], c007);
    EXPECT_NE(t.karma.Programs[1][7], t.karma.Programs[0][1]);

    // Bank F pastes from the MOSS clipboard only.
    t.app.CurPrgBank = MossBankIndex;
    EXPECT_FALSE(CurrentClipHasData(t.app, BankKind::Program));
    EXPECT_FALSE(PasteCurrent(t.app, BankKind::Program));

    // Initialize: the initial record of the current bank's kind, stored and sent to the edit buffer.
    for (int bank : {1, MossBankIndex}) {
        SCOPED_TRACE(bank);
        t.app.CurPrgBank = bank;
        cameFrom(EditKind::Program, bank, 7);
        t.karma.Heard.clear();
        ASSERT_TRUE(InitializeCurrent(t.app, t.tx, BankKind::Program));
        t.Pump();
        EXPECT_EQ(t.Functions(), std::vector<int>{0x40});
        EXPECT_EQ(t.app.WorkingSet.PrgData[bank][7], bank == MossBankIndex ? InitialMossPrg() : InitialPcmPrg());
    }
    t.app.CurCmbBank = 2;
    t.app.CurCmbNo = 9;
    cameFrom(EditKind::Combi, 2, 9);
    t.karma.Heard.clear();
    ASSERT_TRUE(InitializeCurrent(t.app, t.tx, BankKind::Combi));
    t.Pump();
    EXPECT_EQ(t.Functions(), std::vector<int>{0x49});
    EXPECT_EQ(t.app.WorkingSet.CmbData[2][9], InitialCmb());

    // Initialize a bank: 128 initial records, nothing sent.
    t.karma.Heard.clear();
    InitializeBank(t.app, BankKind::Program, 1);
    InitializeBank(t.app, BankKind::Program, MossBankIndex);
    for (int s : {0, 64, 127}) {
        EXPECT_EQ(t.app.WorkingSet.PrgData[1][s], InitialPcmPrg());
        EXPECT_EQ(t.app.WorkingSet.PrgData[MossBankIndex][s], InitialMossPrg());
    }
    EXPECT_TRUE(t.karma.Heard.empty());
}

TEST(BankOperations, RenameFitsSixteenCharacters) {
    Banks t;
    t.app.WorkingSet.CurProgram = t.karma.Programs[0][0];
    const Bytes before = t.app.WorkingSet.CurProgram;
    const struct {
        std::string typed, name;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"Pad", "Pad             "},
        {"", "                "},
        {"Exactly Sixteen!", "Exactly Sixteen!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenameCurrent(t.app, BankKind::Program, c.typed), c.name);
        EXPECT_EQ(ProgramName(t.app.WorkingSet.CurProgram), c.name);
        EXPECT_EQ(t.app.WorkingSet.CurProgram.from(17), before.from(17));
    }
    RenameCurrent(t.app, BankKind::Combi, "Split");
    EXPECT_EQ(CombiName(t.app.WorkingSet.CurCombi), "Split           ");
    EXPECT_EQ(t.app.WorkingSet.PrgData[0][0], t.karma.Programs[0][0]);
    EXPECT_TRUE(t.karma.Heard.empty());
}

// Which drags show the exchange text and which drops exchange.
TEST(BankOperations, ExchangeTextAndDropRules) {
    EXPECT_EQ(ExchangeText(BankKind::Program, 0, 3, 1, 3), " Exchange: A003 <-> B003");
    EXPECT_EQ(ExchangeText(BankKind::Program, 0, 3, MossBankIndex, 3), "");
    EXPECT_EQ(ExchangeText(BankKind::Program, MossBankIndex, 3, 0, 3), " Exchange: F003 <-> A003");
    EXPECT_EQ(ExchangeText(BankKind::Program, 0, 3, GMBankIndex, 3), "");
    EXPECT_EQ(ExchangeText(BankKind::Program, GMBankIndex, 0, 0, 0), " Exchange: g001 <-> A000");
    EXPECT_EQ(ExchangeText(BankKind::Combi, 0, 3, 5, 3), " Exchange: A003 <-> F003");

    const struct {
        BankKind kind;
        bool dragOn, option;
        int dragBank, dragSlot, dropBank, dropSlot;
        bool exchanges;
    } drops[] = {
        {BankKind::Program, true, true, 0, 3, 1, 3, true},
        {BankKind::Program, true, true, 0, 3, 0, 9, true},
        {BankKind::Program, true, false, 0, 3, 1, 3, false},   // the option is off
        {BankKind::Program, false, true, 0, 3, 1, 3, false},   // not a drag of this window
        {BankKind::Program, true, true, 0, 3, 0, 3, false},    // the same slot
        {BankKind::Program, true, true, 0, 3, GMBankIndex, 3, false},
        {BankKind::Program, true, true, GMBankIndex, 3, 0, 3, false},
        {BankKind::Combi, true, false, 0, 3, 5, 3, true},      // combinations need no option
        {BankKind::Combi, false, false, 0, 3, 5, 3, false},
    };
    for (const auto& d : drops)
        EXPECT_EQ(DropExchanges(d.kind, d.dragOn, d.option, d.dragBank, d.dragSlot, d.dropBank, d.dropSlot), d.exchanges)
            << d.dragBank << d.dragSlot << "->" << d.dropBank << d.dropSlot;
}

TEST(BankOperations, AnOffLineExchangeSwapsBothSlotsAtOnceAndSendsNothing) {
    Banks t;
    t.app.OffLineEditing = true;
    const Bytes a = t.app.WorkingSet.PrgData[0][3], b = t.app.WorkingSet.PrgData[1][3];
    EXPECT_EQ(ExchangeSlots(t.app, t.rx, t.tx, BankKind::Program, 0, 3, 1, 3), ExchangeOutcome::Done);
    EXPECT_EQ(t.app.WorkingSet.PrgData[0][3], b);
    EXPECT_EQ(t.app.WorkingSet.PrgData[1][3], a);
    EXPECT_TRUE(t.karma.Heard.empty());
    EXPECT_FALSE(t.rx.ExchangeProgramPark.Pending);
    // A MOSS and a PCM program never change places.
    EXPECT_EQ(ExchangeSlots(t.app, t.rx, t.tx, BankKind::Program, MossBankIndex, 3, 0, 3), ExchangeOutcome::Nothing);
    EXPECT_EQ(t.app.WorkingSet.PrgData[0][3], b);
}

// On-line the second slot is written only after the instrument confirmed the
// first: by its data-load-completed reply, which comes after the first write's
// last byte went out. A data-load error is the instrument refusing the first
// write: the second is not sent and the user is told that neither slot changed
// on the instrument; one refusing the second write leaves the exchange told
// undone, the instrument holding one sound in both slots. The editor's banks
// keep the exchange.
TEST(BankOperations, AnOnLineExchangeWritesTheSecondSlotAfterTheReply) {
    struct Case {
        const char* what;
        bool refused;        // the instrument answers the first write with 24h
        bool earlyReply;     // a reply comes while the first write is still going out
        bool secondRefused;  // it answers the second write with 24h
    };
    const Case cases[] = {
        {"confirmed", false, false, false},
        {"refused", true, false, false},
        {"a reply before the write went out whole", false, true, false},
        {"the second write refused", false, false, true},
    };
    for (const Case& c : cases)
        for (BankKind kind : {BankKind::Program, BankKind::Combi}) {
            SCOPED_TRACE(std::string(c.what) + (kind == BankKind::Program ? ", programs" : ", combinations"));
            // The output paced as a cable, on a clock the test moves (and reads as it closes).
            OutTime now{0};
            Banks t;
            int finished = 0;
            std::vector<std::string> told;
            const ExchangeHooks hooks{[&] { ++finished; }, [&](const std::string& text) { told.push_back(text); }};
            OutQueue& q = t.karma.Outgoing();
            q.SetPace(OutPace::Wire());
            q.SetClock([&now] { return now; });
            t.karma.ReplyTo = [&c](int n) {
                return (n == 1 ? c.refused : c.secondRefused) ? FakeInstrument::RecordReply::Refused
                                                               : FakeInstrument::RecordReply::Completed;
            };
            Bytes& a = *SlotRecord(t.app, kind, 0, 3);
            Bytes& b = *SlotRecord(t.app, kind, 1, 3);
            const Bytes wasA = a, wasB = b;
            const int fn = kind == BankKind::Program ? 0x72 : 0x73;
            EXPECT_EQ(ExchangeSlots(t.app, t.rx, t.tx, kind, 0, 3, 1, 3, hooks), ExchangeOutcome::Waiting);
            if (c.earlyReply) {
                t.karma.Send(t.karma.Header() + Bytes{0x23, 0xF7});
                t.Pump();
                EXPECT_TRUE(t.rx.ExchangeProgramPark.Pending || t.rx.ExchangeCombiPark.Pending);
            }
            while (const std::optional<OutTime> d = q.Tick()) now += *d;
            EXPECT_EQ(t.Functions(), std::vector<int>{fn});
            EXPECT_EQ(t.karma.HeardSysex()[0].at(7), 0x20);
            EXPECT_EQ(finished, 0);
            t.Pump();  // the reply to the first write
            while (const std::optional<OutTime> d = q.Tick()) now += *d;
            // Done only once the second write's own reply came.
            EXPECT_EQ(finished, c.refused ? 1 : 0);
            t.Pump();
            EXPECT_EQ(finished, 1);
            EXPECT_EQ(DropParkedExchange(t.app, t.rx, kind), "");
            EXPECT_EQ(a, wasB);
            EXPECT_EQ(b, wasA);
            if (c.refused) {
                EXPECT_EQ(t.Functions(), std::vector<int>{fn});
                ASSERT_EQ(told.size(), 1u);
                EXPECT_NE(told.at(0).find("refused the exchange: neither A003 nor B003"), std::string::npos) << told[0];
                continue;
            }
            EXPECT_EQ(t.Functions(), (std::vector<int>{fn, fn}));
            EXPECT_EQ(t.karma.HeardSysex()[1].at(7), 0x21);
            if (c.secondRefused) {
                ASSERT_EQ(told.size(), 1u) << "told done";
                EXPECT_NE(told[0].find("refused B003: A003 was written"), std::string::npos) << told[0];
                continue;
            }
            EXPECT_TRUE(told.empty());
        }
}

// With the instrument silent the user gives the exchange up: the parked write
// is dropped, both slots named, its first write's question closed, and no
// later reply writes it.
TEST(BankOperations, AnUnconfirmedExchangeIsDroppedAndNamed) {
    Banks t;
    t.karma.Answers = false;
    const Bytes a = t.app.WorkingSet.PrgData[0][3], b = t.app.WorkingSet.PrgData[1][3];
    ASSERT_EQ(ExchangeSlots(t.app, t.rx, t.tx, BankKind::Program, 0, 3, 1, 3), ExchangeOutcome::Waiting);
    t.Pump();
    EXPECT_TRUE(t.app.Questions.Out(AnswerKind::LoadReply));
    const std::string told = DropParkedExchange(t.app, t.rx, BankKind::Program);
    EXPECT_NE(told.find("neither A003 nor B003"), std::string::npos) << told;
    EXPECT_FALSE(t.app.Questions.Out(AnswerKind::LoadReply));
    EXPECT_EQ(DropParkedExchange(t.app, t.rx, BankKind::Program), "");
    // A later, unrelated confirmation writes nothing more.
    t.karma.Answers = true;
    t.karma.Heard.clear();
    t.karma.Send(t.karma.Header() + Bytes{0x23, 0xF7});
    t.Pump();
    EXPECT_TRUE(t.karma.Heard.empty());
    // The editor's banks keep the exchange.
    EXPECT_EQ(t.app.WorkingSet.PrgData[0][3], b);
    EXPECT_EQ(t.app.WorkingSet.PrgData[1][3], a);
}

// The exchange's first write lost on its way (the instrument never answers
// it), then another write the instrument answers (the edit buffer sent back):
// that reply is the other write's, never the exchange's. The second slot is
// never written, and the exchange is told unconfirmed once its wait ended.
TEST(BankOperations, AReplyToAnotherWriteNeverConfirmsTheExchange) {
    for (BankKind kind : {BankKind::Program, BankKind::Combi}) {
        SCOPED_TRACE(kind == BankKind::Program ? "programs" : "combinations");
        OutTime now{0};
        Banks t;
        OutQueue& q = t.karma.Outgoing();
        q.SetPace(OutPace::Wire());
        q.SetClock([&now] { return now; });
        const auto drain = [&] {
            for (int i = 0; i < 4; ++i) {
                while (const std::optional<OutTime> d = q.Tick()) now += *d;
                t.Pump();
            }
        };
        t.karma.ReplyTo = [](int n) {
            return n == 1 ? FakeInstrument::RecordReply::None : FakeInstrument::RecordReply::Completed;
        };
        int finished = 0;
        std::vector<std::string> told;
        const ExchangeHooks hooks{[&] { ++finished; }, [&](const std::string& text) { told.push_back(text); }};
        ASSERT_EQ(ExchangeSlots(t.app, t.rx, t.tx, kind, 0, 3, 1, 3, hooks), ExchangeOutcome::Waiting);
        drain();
        if (kind == BankKind::Program) t.tx.SendProgramDump(t.app.WorkingSet.PrgData[2][5]);
        else t.tx.SendCombiDump(t.app.WorkingSet.CmbData[2][5]);
        drain();
        now += std::chrono::seconds(3);
        t.app.Questions.Expire(now);
        drain();
        now += std::chrono::seconds(3);
        t.app.Questions.Expire(now);
        drain();
        const int slotWrite = kind == BankKind::Program ? 0x72 : 0x73;
        const int dump = kind == BankKind::Program ? 0x40 : 0x49;
        // The first write and the dump; never the second slot.
        EXPECT_EQ(t.Functions(), (std::vector<int>{slotWrite, dump}));
        EXPECT_EQ(t.karma.Acknowledged, 2);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("did not confirm the exchange: neither A003 nor B003"), std::string::npos) << told[0];
        EXPECT_EQ(finished, 1);
    }
}

// No instrument is connected to the output (JACK refuses the bytes): the
// exchange ends at once, told with both slots and why; the same output
// refusing the second write after the first was taken says which the
// instrument holds. Nothing is told written.
TEST(BankOperations, AnExchangeTheOutputDoesNotSendIsToldNotWritten) {
    const std::string why = "no instrument is connected to the MIDI output";
    struct Case {
        const char* what;
        int refusedFrom;  // the output refuses from this write on (counted from 1)
        std::vector<const char*> told;
    };
    const Case cases[] = {
        {"no instrument from the start", 1, {"The exchange was not sent", "neither A003 nor B003"}},
        {"the instrument gone after the first write", 2, {"B003 was not sent", "A003 was written", "one sound in both"}},
    };
    for (const Case& c : cases)
        for (BankKind kind : {BankKind::Program, BankKind::Combi}) {
            SCOPED_TRACE(std::string(c.what) + (kind == BankKind::Program ? ", programs" : ", combinations"));
            Banks t;
            if (c.refusedFrom == 1) t.karma.Refusing = why;
            t.karma.ReplyTo = [&](int n) {
                if (n + 1 >= c.refusedFrom) t.karma.Refusing = why;
                return FakeInstrument::RecordReply::Completed;
            };
            int finished = 0;
            std::vector<std::string> told;
            const ExchangeHooks hooks{[&] { ++finished; }, [&](const std::string& text) { told.push_back(text); }};
            const ExchangeOutcome outcome = ExchangeSlots(t.app, t.rx, t.tx, kind, 0, 3, 1, 3, hooks);
            t.Pump();
            EXPECT_EQ(outcome == ExchangeOutcome::Waiting, c.refusedFrom > 1);
            EXPECT_EQ(t.karma.Acknowledged, c.refusedFrom - 1);
            EXPECT_EQ(finished, 1);
            ASSERT_EQ(told.size(), 1u);
            for (const char* part : c.told) EXPECT_NE(told[0].find(part), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("(" + why + ")"), std::string::npos) << told[0];
            EXPECT_FALSE(t.rx.ExchangeProgramPark.Pending || t.rx.ExchangeCombiPark.Pending);
        }
}

// Files dropped on a bank list, by size and bank.
TEST(BankOperations, DroppedFilesLoadBanksByTheirSize) {
    Banks t;
    TempDir dir;
    const Bytes prgBank = Joined(128, 812, "Drop ");
    const Bytes cmbBank = Joined(128, 1024, "Comb ");
    const fs::path raw = dir.Write("bank.kpb", prgBank);
    const fs::path syx = dir.Write("bank.syx", BuildBankDump(t.karma.Header(), ProgramBankDumpFunction, prgBank));
    const fs::path combis = dir.Write("combis.kcb", cmbBank);
    const fs::path combiSyx = dir.Write("combis.syx", BuildBankDump(t.karma.Header(), CombiBankDumpFunction, cmbBank));
    const fs::path all = dir.Write("all.kar", Bytes(5000, 1));
    ASSERT_EQ(fs::file_size(syx), PrgBankDumpSize);
    ASSERT_EQ(fs::file_size(combiSyx), CmbBankDumpSize);
    const struct {
        BankKind kind;
        int bank;
        fs::path file;
        FileDropOutcome outcome;
    } cases[] = {
        {BankKind::Program, 1, raw, FileDropOutcome::Loaded},
        {BankKind::Program, 2, syx, FileDropOutcome::Loaded},
        {BankKind::Program, MossBankIndex, raw, FileDropOutcome::Ignored},
        {BankKind::Program, MossBankIndex, all, FileDropOutcome::Ignored},
        {BankKind::Program, GMBankIndex, raw, FileDropOutcome::Ignored},
        {BankKind::Program, 0, all, FileDropOutcome::DataFile},
        {BankKind::Program, 0, combis, FileDropOutcome::DataFile},
        {BankKind::Combi, 5, combis, FileDropOutcome::Loaded},
        {BankKind::Combi, 4, combiSyx, FileDropOutcome::Loaded},
        {BankKind::Combi, 0, raw, FileDropOutcome::DataFile},
        {BankKind::Program, 0, dir.path / "missing.kpb", FileDropOutcome::Ignored},
    };
    const Bytes gm = t.app.WorkingSet.PrgData[GMBankIndex][0];
    const Bytes f = t.app.WorkingSet.PrgData[MossBankIndex][0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " on " + std::to_string(c.bank));
        std::string message;
        EXPECT_EQ(DropFileOnBank(t.app.WorkingSet, c.kind, c.bank, c.file, message), c.outcome);
    }
    EXPECT_EQ(t.app.WorkingSet.PrgData[1][0], prgBank.mid(1, 812));
    EXPECT_EQ(t.app.WorkingSet.PrgData[2][127], prgBank.mid(1 + 127 * 812, 812));
    EXPECT_EQ(t.app.WorkingSet.CmbData[5][1], cmbBank.mid(1 + 1024, 1024));
    EXPECT_EQ(t.app.WorkingSet.CmbData[4][0], cmbBank.mid(1, 1024));
    EXPECT_EQ(t.app.WorkingSet.PrgData[GMBankIndex][0], gm);
    EXPECT_EQ(t.app.WorkingSet.PrgData[MossBankIndex][0], f);
    EXPECT_TRUE(t.karma.Heard.empty());
}
