/*
 * Drives the receive dispatcher with whole MIDI messages and checks what it stored, passed on,
 * queued or refused. Each test builds a Road, a rig whose program, combination, window, bank and
 * kit-store owners are recorders, so the effect of a message can be read back after the call.
 * Valid messages come from a shared fake instrument, and refusals are made by altering such a
 * message. Dumps act at once, while parameter changes wait in two queues until a test drains them.
 * The IsUpdating flag must be raised while data is handed on and lowered again when a call
 * returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/korg7bit.h"
#include "core/records.h"
#include "global/drum_kit.h"
#include "karma/ge_defs.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The whole receive road with every owner recorded.
struct Road : InstrumentRig {
    // The base class is built first, so app exists when program{app} binds to it.
    RecordingProgram program{app};
    RecordingCombi combi;
    RecordingReceiveWindow window;
    RecordingBanks banks;
    RecordingPacing pacing;
    RecordingKitStore kitStore;
    DrumState drumState;
    // Takes app, drumState and the address of kitStore, so it must stay declared after those two:
    // members are built in order of declaration, and on destruction drums has to go before what it
    // refers to.
    DrumKitModel drums{app, drumState, DrumLinks{nullptr, &kitStore}};
    KarmaState karmaState;
    std::vector<std::pair<std::string, std::size_t>> fileWrites;
    std::vector<Bytes> identities;
    std::vector<int> modes;
    int modeData = 0;

    // Links holds plain pointers to members and the lambdas capture this, so a Road must stay
    // where it was built: a copy would still report into the first one.
    Road() {
        ReceiveLinks& l = receive.Links;
        l.Program = &program;
        l.Combi = &combi;
        l.Receive = &window;
        l.Banks = &banks;
        l.Pacing = &pacing;
        l.Drums = &drums;
        l.Karma = &karmaState;
        l.OnDeviceIdentity = [this](const Bytes& m) { identities.push_back(m); };
        l.ChangeMode = [this](int mode) {
            EXPECT_TRUE(app.IsUpdating);  // so the mode is not sent back
            modes.push_back(mode);
        };
        l.ModeDataArrived = [this] { ++modeData; };
        // Stands in for the disk: it keeps the bare file name and the byte count and reports
        // success. Tests can thus check which file would be written, and one test swaps in a
        // writer that fails.
        receive.WriteFile = [this](const std::filesystem::path& p, const Bytes& b) {
            fileWrites.emplace_back(p.filename().string(), b.size());
            return WriteResult{true, ""};
        };
        // Gives every user kit and the global block a known old content of full size. Without it a
        // refused kit or global dump could not be told from one that overwrote an empty record,
        // and the size checks at the end of the damage test would fail.
        for (int k = 0; k <= LastUserKit; ++k) app.WorkingSet.DrumKits[k] = FakeRecord(DrumKitSize, "OLD KIT", k);
        app.WorkingSet.GlobalData = FakeRecord(GlobalSize, "OLD GLOBAL", 7);
    }
    // Asks app on each call instead of keeping a copy. The messages built with sample().Header()
    // carry the fake's own channel, which matches a Road until a test changes GlobalChannel.
    Bytes H() const { return app.SysExHeader(); }
};

// What a refused message must leave exactly as it was.
struct Snapshot {
    // These are copies, not references, so a snapshot taken before the call keeps the old content
    // while the Road goes on changing. For the two queues just the length is kept, which is enough
    // to see that nothing was added.
    Bytes curProgram, curCombi, global;
    std::vector<Bytes> kits, ges;
    std::vector<std::vector<Bytes>> prg, cmb;
    std::size_t parQueue, drumQueue;
    explicit Snapshot(const Road& r)
        : curProgram(r.app.WorkingSet.CurProgram), curCombi(r.app.WorkingSet.CurCombi),
          global(r.app.WorkingSet.GlobalData), kits(r.app.WorkingSet.DrumKits), ges(r.app.WorkingSet.GEData),
          prg(r.app.WorkingSet.PrgData), cmb(r.app.WorkingSet.CmbData), parQueue(r.rx.ParChangeQueue.size()),
          drumQueue(r.rx.DrumParChangeQueue.size()) {}
    // Compares each member in turn, so a field added to the struct is checked by the refusal tests
    // without further work.
    bool operator==(const Snapshot&) const = default;
};

// Positions count from 1, as in set(): position 1 is the F0, 3 the channel byte, and 935 the last
// byte of a 935-byte dump. The message is taken by value, so the caller's original stays intact
// for the next case.
Bytes withByte(Bytes m, std::size_t pos, int value) {
    m.set(pos, value);
    return m;
}

// Cutting a 979-byte global dump to 978 first shrinks it to 977 bytes, which drops the old F7,
// then appends a new one. The message still begins and ends properly, so the missing byte is what
// sets it apart. The length n must be at least 1.
Bytes resized(Bytes m, std::size_t n) {
    // Keeps the closing F7 at the new end.
    m.resize(n - 1, 0x00);
    return m.append(0xF7);
}

// Built on first use and shared by all tests, hence the const reference: a test that could change
// it would affect the ones after it. The cable is declared first because the instrument refers to
// it, and statics are destroyed in reverse order.
const FakeInstrument& sample() {
    static LoopbackMidiIn cable;
    static FakeInstrument karma(cable);
    return karma;
}

Bytes programDump() { return BuildProgramDump(sample().Header(), sample().CurrentProgram); }
Bytes slotDump(int bank, int slot) {
    return BuildProgramToSlot(sample().Header(), sample().Programs[bank][slot], bank, slot);
}

}  // namespace

// ---- checks on every message ----------------------------------------------------------------

TEST(ReceiveSysex, AProgramDumpLoadsOnlyAtItsLength) {
    Road r;
    const Bytes dump = programDump();
    ASSERT_EQ(dump.size(), 935u);
    // Receive returns the verdict. The tests that call ReceiveSysex instead check the effects
    // alone.
    EXPECT_EQ(r.receive.Receive(dump), Dispatch::Taken);
    ASSERT_EQ(r.program.Unpacked.size(), 1u);
    EXPECT_EQ(r.program.Unpacked[0], sample().CurrentProgram);
    EXPECT_EQ(r.app.WorkingSet.CurProgram, sample().CurrentProgram);
    // The flag is sampled inside the recorder's call and again after Receive returns. Both checks
    // are needed: a flag never raised and a flag left standing would each pass one of them.
    EXPECT_TRUE(r.program.FlagAtCall[0]);
    EXPECT_FALSE(r.app.IsUpdating);
    EXPECT_EQ(r.banks.CurrentProgram.back(), "FAKE CURRENT    ");
    EXPECT_EQ(r.status.StatB, " SYSEX SIZE: 935");

    // One byte more: only the two labels change.
    Road s;
    const Snapshot before(s);
    const Bytes longer = resized(dump, 936);
    EXPECT_EQ(s.receive.Receive(longer), Dispatch::Refused);
    EXPECT_TRUE(s.program.Unpacked.empty());
    // A second Road is used because the first already holds the loaded program, which would hide a
    // wrong second load.
    EXPECT_TRUE(Snapshot(s) == before);
    EXPECT_EQ(s.status.StatB, " SYSEX SIZE: 936");
    EXPECT_EQ(s.status.StatA, SysexHexText(longer));
    EXPECT_FALSE(s.app.IsUpdating);
}

TEST(ReceiveSysex, AMossProgramDumpLoadsItsWholeRecord) {
    Road r;
    // A MOSS program is longer than a PCM one, so its dump has 1009 bytes instead of 935. Both
    // lengths have to be accepted, and the record must arrive without being cut to the shorter
    // size.
    const Bytes moss = sample().Programs[MossBankIndex][3];
    const Bytes dump = BuildProgramDump(r.H(), moss);
    ASSERT_EQ(dump.size(), 1009u);
    r.receive.ReceiveSysex(dump);
    ASSERT_EQ(r.program.Unpacked.size(), 1u);
    EXPECT_EQ(r.program.Unpacked[0], moss);
}

// A foreign or malformed message changes nothing, whatever its function.
TEST(ReceiveSysex, MessagesThatFailACheckChangeNothing) {
    // Each original below is a complete, valid message, so every altered copy in the table differs
    // from something the dispatcher would take.
    const Bytes h = sample().Header();
    const Bytes global = BuildGlobalDump(h, sample().Global);
    const Bytes kit = BuildDrumKitDump(h, sample().Kits[5], 5);
    const Bytes allKits = sample().AllKitsDump();
    const Bytes ge = sample().GEDump(1200);
    const Bytes combi = BuildCombiDump(h, sample().CurrentCombi);
    const Bytes combiSlot = BuildCombiToSlot(h, sample().Combis[1][2], 1, 2);
    const Bytes par = BuildParChange(h, ModeProgramEdit, 2, 7, -1);
    const Bytes drumPar = BuildDrumParChange(h, 3, 36, 0, 5);

    struct Case {
        const char* what;
        Bytes message;
    };
    // Where one value is altered, the rest of the message stays valid, so the case reaches the
    // check it is named after. GE 5000 is split into two 7-bit bytes: 5000 / 128 = 39 and 5000 %
    // 128 = 8, and 39 * 128 + 8 gives 5000 again. Bank bytes are 20h plus the bank index, so 26h
    // asks for a seventh bank, while 02h and 12h have a valid low digit under the wrong high one.
    const std::vector<Case> cases = {
        {"another global channel", withByte(programDump(), 3, 0x31)},
        {"another maker", withByte(programDump(), 2, 0x41)},
        {"another model", withByte(programDump(), 4, 0x50)},
        {"no closing F7", withByte(programDump(), 935, 0x00)},
        {"a data byte of 80h", withByte(programDump(), 300, 0x80)},
        {"global dump a byte short", resized(global, 978)},
        {"global dump a byte long", resized(global, 980)},
        {"drum kit 100", withByte(kit, 7, 100)},
        {"drum kit 64 (a GM kit)", withByte(kit, 7, 64)},
        {"drum kit dump of another layout", withByte(kit, 6, 2)},
        {"one-kit dump a byte short", resized(kit, 4708)},
        {"all kits a byte short", resized(allKits, 300772)},
        {"GE 5000", withByte(withByte(ge, 7, 5000 / 128), 8, 5000 % 128)},
        {"GE dump a byte short", resized(ge, ge.size() - 1)},
        {"slot dump for bank byte 02h", withByte(slotDump(2, 5), 7, 0x02)},
        {"slot dump for bank byte 12h", withByte(slotDump(2, 5), 7, 0x12)},
        {"slot dump for bank G", withByte(slotDump(2, 5), 7, 0x26)},
        {"slot dump of 938 bytes", resized(slotDump(2, 5), 938)},
        {"combination slot for bank G", withByte(combiSlot, 7, 0x26)},
        {"combination slot a byte short", resized(combiSlot, 1179)},
        {"combination dump a byte short", resized(combi, 1177)},
        {"mode change of 8 bytes", h + Bytes{0x4E, 0x03, 0x00, 0xF7}},
        {"mode change to mode 5", h + Bytes{0x4E, 0x05, 0xF7}},
        {"parameter change a byte short", resized(par, 12)},
        {"drum parameter change for kit 64", withByte(drumPar, 6, 64)},
        {"drum parameter change a byte long", resized(drumPar, 13)},
        {"drum parameter 133", BuildDrumParChange(h, 3, 36, 133, 5)},
        {"data load completed of 7 bytes", h + Bytes{0x23, 0x00, 0xF7}},
        {"a KARMA identity reply cut short", Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x5D, 0x00, 0xF7}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Road for each case, so that an effect is charged to the message that caused it.
        Road r;
        const Snapshot before(r);
        EXPECT_EQ(r.receive.Receive(c.message), Dispatch::Refused);
        EXPECT_TRUE(Snapshot(r) == before);
        EXPECT_TRUE(r.program.Unpacked.empty() && r.combi.Unpacked.empty());
        EXPECT_TRUE(r.fileWrites.empty() && r.kitStore.Saved.empty() && r.kitStore.WholeFiles.empty());
        EXPECT_TRUE(r.identities.empty() && r.modes.empty());
        // No timer may be started either: a started timer would mean that a refused parameter
        // change had been queued.
        EXPECT_EQ(r.timers.ParTmr + r.timers.DmParTmr, 0);
        EXPECT_EQ(r.window.ClearedAll, 0);
        // The two status labels are the exception to "nothing changes": they show the size and
        // bytes of a refused message too, down to size 0 for the empty one.
        EXPECT_EQ(r.status.StatB, " SYSEX SIZE: " + std::to_string(c.message.size()));
        EXPECT_EQ(r.status.StatA, SysexHexText(c.message));
        EXPECT_FALSE(r.app.IsUpdating);
    }
}

TEST(ReceiveSysex, TheHeaderFollowsTheGlobalChannel) {
    Road r;
    // The low digit of byte 3 is the channel, so channel 9 turns the expected 30h into 39h. The
    // dump still carries 30h and is refused until that one byte is changed.
    r.app.GlobalChannel = 9;
    Bytes dump = programDump();
    EXPECT_EQ(r.receive.Receive(dump), Dispatch::Refused);
    dump.set(3, 0x39);
    EXPECT_EQ(r.receive.Receive(dump), Dispatch::Taken);
}

// ---- slot dumps -----------------------------------------------------------------------------

TEST(ReceiveSysex, ASlotDumpGoesToTheBankItsByte7Names) {
    Road r;
    // Takes the program of bank A, slot 0, and readdresses it: 22h means bank index 2, and byte 8
    // gives slot 5. Content and address now disagree, so finding "PRG A000" at [2][5] proves that
    // the address bytes decide.
    const Bytes dump = withByte(withByte(slotDump(0, 0), 7, 0x22), 8, 5);
    ASSERT_EQ(dump.size(), 937u);
    EXPECT_EQ(r.receive.Receive(dump), Dispatch::Taken);
    EXPECT_EQ(r.app.WorkingSet.PrgData[2][5], sample().Programs[0][0]);
    ASSERT_EQ(r.banks.ProgramRows.size(), 1u);
    EXPECT_EQ(r.banks.ProgramRows[0], std::make_tuple(2, 5, std::string("PRG A000        ")));
    EXPECT_TRUE(r.karma.Heard.empty());  // outside a bulk receive nothing is requested
    EXPECT_EQ(r.window.Unloaded, 0);

    // Bank F takes the MOSS programs, and combinations go to their own banks.
    EXPECT_EQ(r.receive.Receive(slotDump(5, 127)), Dispatch::Taken);
    EXPECT_EQ(r.app.WorkingSet.PrgData[5][127], sample().Programs[5][127]);
    EXPECT_EQ(r.receive.Receive(BuildCombiToSlot(r.H(), sample().Combis[3][9], 3, 9)), Dispatch::Taken);
    EXPECT_EQ(r.app.WorkingSet.CmbData[3][9], sample().Combis[3][9]);
    EXPECT_EQ(r.banks.CombiRows.back(), std::make_tuple(3, 9, std::string("CMB D009        ")));
}

TEST(ReceiveSysex, AProgramThatDoesNotFitItsBankIsRefusedWithAMessage) {
    struct Case {
        const char* what;
        Bytes message;
    };
    // A MOSS program addressed to bank A, and a PCM program to bank F.
    const std::vector<Case> cases = {
        {"MOSS into A", withByte(slotDump(5, 1), 7, 0x20)},
        {"PCM into F", withByte(slotDump(0, 1), 7, 0x25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road r;
        const Snapshot before(r);
        // The message is well formed and its address exists. What rules it out is that the
        // record's kind does not match the bank, which is why the user gets one message here,
        // unlike the cases refused for their form.
        EXPECT_EQ(r.receive.Receive(c.message), Dispatch::Refused);
        EXPECT_TRUE(Snapshot(r) == before);
        EXPECT_EQ(r.messages.size(), 1u);
    }
}

// ---- the bulk receive chain ---------------------------------------------------------------------

TEST(ReceiveSysex, TheBulkReceiveChainGoesOnFromEachLastSlot) {
    // Each row delivers one slot dump during a bulk receive and tells what the window must do
    // next. The dump is always for slot 127, the last of its bank, because that is where the chain
    // picks the next bank or ends.
    enum Kind { Prg, Cmb };
    struct Case {
        const char* what;
        Kind kind;
        int bank, slot;
        bool all, allBanks, mossBoard;
        std::vector<int> started;
        int recBank;
        bool closed;
    };
    // Two rows show the branch on the board. After program bank 4 in an all-data run, mossBoard
    // false skips bank 5 and starts the combinations (29, RecBank 0), while mossBoard true starts
    // bank 5 first (28, RecBank 5). RecBank -1 means the window's bank was not touched. When an
    // all-banks run ends, RecBank has still moved one past the last bank: 5 after program bank E,
    // 6 after combination bank F.
    const std::vector<Case> cases = {
        {"one program bank ends after slot 127", Prg, 1, 127, false, false, false, {}, -1, true},
        {"all program banks: A to B", Prg, 0, 127, false, true, false, {28}, 1, false},
        {"all program banks end after E", Prg, 4, 127, false, true, false, {}, 5, true},
        {"all program banks end after E with the board", Prg, 4, 127, false, true, true, {}, 5, true},
        {"all data: E to the combinations without the board", Prg, 4, 127, true, false, false, {29}, 0, false},
        {"all data: E to F with the board", Prg, 4, 127, true, false, true, {28}, 5, false},
        {"all data: F to the combinations", Prg, 5, 127, true, false, true, {29}, 0, false},
        {"one combination bank ends after slot 127", Cmb, 2, 127, false, false, false, {}, -1, true},
        {"all combination banks: C to D", Cmb, 2, 127, false, true, false, {29}, 3, false},
        {"all combination banks end after F", Cmb, 5, 127, false, true, false, {}, 6, true},
        {"all data: combinations to the user kits", Cmb, 5, 127, true, false, false, {269}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road r;
        r.window.Bulk = true;
        r.window.All = c.all;
        r.window.AllBanks = c.allBanks;
        r.rx.MossBoard = c.mossBoard;
        const Bytes dump = c.kind == Prg ? slotDump(c.bank, c.slot)
                                         : BuildCombiToSlot(r.H(), sample().Combis[c.bank][c.slot], c.bank, c.slot);
        EXPECT_EQ(r.receive.Receive(dump), Dispatch::Taken);
        EXPECT_EQ(r.window.Started, c.started);
        EXPECT_EQ(r.window.RecBank, c.recBank);
        // The window closes only in the rows where nothing more is started. Closing it earlier
        // would end the run halfway.
        EXPECT_EQ(r.window.Unloaded, c.closed ? 1 : 0);
        EXPECT_TRUE(r.karma.Heard.empty());  // the next bank is asked for by Start_Receive
    }
}

TEST(ReceiveSysex, ABulkReplyAsksForTheNextSlotAndShowsProgress) {
    Road r;
    r.window.Bulk = true;
    // Each slot is the instrument's answer to the request before it.
    const EditBuffers::Arrivals answers(r.app.Edit, SoundSource::Instrument);
    r.receive.ReceiveSysex(slotDump(1, 126));
    // Slot 126 of bank 1 has arrived, so the request names bank byte 21h and slot 7Fh, which is
    // 127. The status text counts from 1, hence "Pr: 127" for slot 126.
    EXPECT_EQ(r.karma.HeardSysex().at(0), Bytes::fromHex("F0 42 30 5D 1C 21 7F 00 F7"));
    EXPECT_EQ(r.window.Status, "Program - Bn: B Pr: 127 received...");
    EXPECT_EQ(r.window.Progress, 127);

    r.receive.ReceiveSysex(BuildCombiToSlot(r.H(), sample().Combis[4][0], 4, 0));
    // The same for combinations: slot 0 of bank 4 leads to a request for bank 24h, slot 01h, and
    // is shown as "Cm: 1".
    EXPECT_EQ(r.karma.HeardSysex().at(1), Bytes::fromHex("F0 42 30 5D 1D 24 01 00 F7"));
    EXPECT_EQ(r.window.Status, "Combi - Bn: E Cm: 1 received...");
}

// A whole bank through the fake: every reply asks for the next slot.
TEST(ReceiveSysex, ABankReceivedSlotBySlotFromTheInstrument) {
    Road r;
    r.window.Bulk = true;
    // The test asks for slot 0 alone. The other 127 requests must come from the dispatcher as each
    // reply arrives, which makes the 128 heard below; one more would mean that the chain ran on
    // past slot 127.
    r.tx.RequestDump(Request::ProgramSlot, 3, 0);
    r.Pump();
    for (int s = 0; s < SlotsPerBank; ++s) ASSERT_EQ(r.app.WorkingSet.PrgData[3][s], r.karma.Programs[3][s]) << s;
    EXPECT_EQ(r.karma.Heard.size(), 128u);
    EXPECT_EQ(r.window.Unloaded, 1);
}

// ---- parameter changes --------------------------------------------------------------------------

TEST(ParChangeQueue, ABurstIsAppliedInArrivalOrderOnOneTick) {
    Road r;
    r.karma.InjectParChange(ModeProgramEdit, 2, 7, -1);
    r.karma.InjectParChange(ModeCombi, 0, 1, 5);         // Combination mode: no record
    r.karma.InjectParChange(ModeCombiEdit, 0, 2, 3);
    r.karma.InjectParChange(ModeProgram, 4, 1, 9);       // Program mode: no record
    r.karma.InjectParChange(ModeProgramEdit, 28, 150, 300);
    r.input.OnInstrumentInput(r.in);

    // All five are queued, including the two from modes without a record. Those two are sorted out
    // when the queue is drained, not on arrival.
    EXPECT_EQ(r.rx.ParChangeQueue.size(), 5u);
    EXPECT_GE(r.timers.ParTmr, 1);
    EXPECT_TRUE(r.program.Updates.empty());  // nothing before the timer fires

    // A change arriving while the first one is applied waits behind the others.
    const Bytes late = BuildParChange(r.H(), ModeProgramEdit, 9, 9, 9);
    bool once = false;
    // Wraps the recording editor so that a message can be received in the middle of UpdateProgram,
    // the moment when a drain is walking its queue. It records first and calls during afterwards,
    // so the order in Updates stays the order of application.
    struct LateArrival : ProgramEditor {
        std::function<void()> during;
        RecordingProgram& inner;
        explicit LateArrival(RecordingProgram& p) : inner(p) {}
        void UnpackProgram(const Bytes& p) override { inner.UnpackProgram(p); }
        void UpdateProgram(const Bytes& b) override {
            inner.UpdateProgram(b);
            if (during) during();
        }
        Bytes GetProgramData() override { return inner.GetProgramData(); }
    } editor(r.program);
    editor.during = [&] {
        // The late change is itself a program change and comes back through UpdateProgram. Without
        // this guard every application would put another one in the queue.
        if (!once) r.receive.ReceiveSysex(late);
        once = true;
    };
    r.receive.Links.Program = &editor;

    // Five queued plus the late one make 6. The count covers changes taken from the queue, so the
    // two that reach no editor are included although just four updates are recorded.
    EXPECT_EQ(r.receive.DrainParChangeQueue(), 6);
    EXPECT_TRUE(r.rx.ParChangeQueue.empty());
    // Each record is the mode byte followed by three numbers of two 7-bit bytes, high part first.
    // 150 is 01 16 (1 * 128 + 22), 300 is 02 2C (2 * 128 + 44), and -1 becomes 7F 7F, as negative
    // values wrap at 14 bits.
    EXPECT_EQ(r.program.Updates, (std::vector<Bytes>{Bytes::fromHex("03 00 02 00 07 7F 7F"),
                                                     Bytes::fromHex("03 00 1C 01 16 02 2C"),
                                                     Bytes::fromHex("03 00 09 00 09 00 09")}));
    EXPECT_EQ(r.combi.Updates, std::vector<Bytes>{Bytes::fromHex("01 00 00 00 02 00 03")});
    for (bool raised : r.program.FlagAtCall) EXPECT_TRUE(raised);
    EXPECT_FALSE(r.app.IsUpdating);
    EXPECT_TRUE(r.karma.Heard.empty());  // nothing goes back to the instrument
    EXPECT_EQ(r.status.StatA, SysexHexText(late));
}

TEST(ParChangeQueue, DrumChangesReachTheKitOnTheDrumTimer) {
    Road r;
    r.karma.InjectDrumParChange(7, 36, 0, 5);
    r.karma.InjectDrumParChange(7, 38, 0, 6);
    r.input.OnInstrumentInput(r.in);
    EXPECT_EQ(r.rx.DrumParChangeQueue.size(), 2u);
    EXPECT_GE(r.timers.DmParTmr, 1);

    // The copy must be taken before the drain. It then gets the same two edits directly, so the
    // comparison covers the whole kit and also catches a byte changed elsewhere in it.
    BankSet expected = r.app.WorkingSet;
    PutDrumPar(expected, 7, 36, 0, 0, 5);
    PutDrumPar(expected, 7, 38, 0, 0, 6);
    EXPECT_EQ(r.receive.DrainDrumParChangeQueue(), 2);
    EXPECT_EQ(r.app.WorkingSet.DrumKits[7], expected.DrumKits[7]);
    EXPECT_FALSE(r.app.IsUpdating);
    EXPECT_TRUE(r.karma.Heard.empty());
}

// ---- other dumps --------------------------------------------------------------------------------

TEST(ReceiveSysex, AGlobalDumpReplacesTheBlockAndItsFile) {
    Road r;
    r.window.All = true;
    Bytes block = sample().Global;
    // Puts a known 16-character name into the first category field, so that the list in app can be
    // seen to follow the received block.
    block.put(GlobalPrgCategoryNamesPos, Bytes::fromText("Keyboard        "));
    r.receive.ReceiveSysex(BuildGlobalDump(r.H(), block));
    EXPECT_EQ(r.app.WorkingSet.GlobalData, block);
    EXPECT_EQ(r.app.PrgCategoryNames[0], "Keyboard        ");
    EXPECT_FALSE(r.window.All);  // a receive-all run ends with the kind it receives
    // The size is that of the decoded block, not of the longer 7-bit message it came in.
    EXPECT_EQ(r.fileWrites, (std::vector<std::pair<std::string, std::size_t>>{{"tkbglb.dat", GlobalSize}}));
    EXPECT_FALSE(r.app.IsUpdating);
    EXPECT_TRUE(r.messages.empty());

    // A file that cannot be written is told; the block stays received.
    r.receive.WriteFile = [](const std::filesystem::path&, const Bytes&) { return WriteResult{false, "disk full"}; };
    // Memory is updated even though the write fails, and the writer's own text is what the user is
    // shown.
    r.receive.ReceiveSysex(BuildGlobalDump(r.H(), sample().Global));
    EXPECT_EQ(r.app.WorkingSet.GlobalData, sample().Global);
    EXPECT_EQ(r.messages, std::vector<std::string>{"disk full"});
}

TEST(ReceiveSysex, DrumKitDumpsGoToTheUserKits) {
    Road r;
    r.receive.ReceiveSysex(BuildDrumKitDump(r.H(), sample().Kits[9], 9));
    EXPECT_EQ(r.app.WorkingSet.DrumKits[9], sample().Kits[9]);
    // A single kit is saved by its number, while the dump of all kits below is saved as one whole
    // file. The store must not receive 64 single saves for the latter, nor a whole file for the
    // former.
    EXPECT_EQ(r.kitStore.Saved, std::vector<int>{9});

    r.receive.ReceiveSysex(sample().AllKitsDump());
    for (int k = 0; k <= LastUserKit; ++k) EXPECT_EQ(r.app.WorkingSet.DrumKits[k], sample().Kits[k]) << k;
    EXPECT_EQ(r.kitStore.WholeFiles, std::vector<std::size_t>{DrumKitBankSize});
}

TEST(ReceiveSysex, AGEDumpStoresTheDefinitionAndItsName) {
    Road r;
    r.receive.ReceiveSysex(sample().GEDump(1300));
    EXPECT_EQ(r.app.WorkingSet.GEData[1300], sample().GE(1300));
    // The name is taken from the definition itself: 32 characters starting at position 1.
    EXPECT_EQ(r.app.WorkingSet.GENames[1300], sample().GE(1300).text(1, 32));
}

TEST(ReceiveSysex, ModeIdentityAndModeDataReachTheirHandlers) {
    Road r;
    r.receive.ReceiveSysex(r.H() + Bytes{0x4E, 0x03, 0xF7});
    EXPECT_EQ(r.modes, std::vector<int>{3});
    r.receive.ReceiveSysex(r.H() + Bytes{0x42, 0x02, 0xF7});
    EXPECT_EQ(r.modeData, 1);

    const Bytes karmaReply = sample().IdentityReply();
    // Another maker's identity reply is handed on as it came. It has 9 bytes, the same length as
    // the KARMA reply refused above as cut short, so the length demanded depends on the maker
    // byte.
    const Bytes otherMaker = Bytes::fromHex("F0 7E 00 06 02 41 10 00 F7");
    r.receive.ReceiveSysex(karmaReply);
    r.receive.ReceiveSysex(otherMaker);
    EXPECT_EQ(r.identities, (std::vector<Bytes>{karmaReply, otherMaker}));
    // A function the editor only shows.
    EXPECT_EQ(r.receive.Receive(r.H() + Bytes{0x6D, 0x01, 0xF7}), Dispatch::Shown);
}

// The instrument's two data-load replies, completed (23h) and error (24h: it
// refused what it was sent), answer the write that is open: it takes the
// reply, once, and its asker hears which; a reply no write takes (a second
// one) counts for nothing. Either of another length is refused and answers nothing.
TEST(ReceiveSysex, DataLoadRepliesAnswerTheOpenWriteOnce) {
    using Ending = QuestionLedger::Ending;
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "24h" : "23h");
        Road r;
        // Keeps the fake silent. Otherwise it could answer the write itself, and the question
        // would no longer be open when the test delivers its own reply.
        r.karma.Answers = false;
        std::vector<std::pair<Ending, bool>> heard;
        ASSERT_TRUE(r.tx.SendProgramToSlot(sample().Programs[2][40], 2, 40, false,
                                           [&](QuestionLedger::Id, Ending why, const QuestionLedger::Answer& a) {
                                               heard.emplace_back(why, a.Refused);
                                           }));
        const Bytes reply = r.H() + Bytes{static_cast<std::uint8_t>(refused ? 0x24 : 0x23), 0xF7};
        EXPECT_EQ(r.receive.Receive(reply), Dispatch::Taken);
        // The second reply is still Taken, since the message is valid. What must not happen is a
        // second call of the asker, so heard keeps a single entry.
        EXPECT_EQ(r.receive.Receive(reply), Dispatch::Taken);
        EXPECT_EQ(heard, (std::vector<std::pair<Ending, bool>>{{Ending::Answered, refused}}));
        EXPECT_FALSE(r.app.Questions.Out(AnswerKind::LoadReply));
        EXPECT_FALSE(r.app.IsUpdating);
        EXPECT_EQ(r.status.StatA, refused ? "F0,42,30,5D,24,F7" : "F0,42,30,5D,23,F7");
    }
    Road r;
    r.karma.Answers = false;
    bool heard = false;
    r.tx.SendProgramToSlot(sample().Programs[2][40], 2, 40, false,
                           [&](QuestionLedger::Id, Ending, const QuestionLedger::Answer&) { heard = true; });
    // Both replies are one byte too long and go against the same open write, which must still be
    // waiting after the two of them.
    for (const std::uint8_t fn : {0x23, 0x24})
        EXPECT_EQ(r.receive.Receive(r.H() + Bytes{fn, 0x00, 0xF7}), Dispatch::Refused);
    EXPECT_FALSE(heard);
    EXPECT_TRUE(r.app.Questions.Out(AnswerKind::LoadReply));
}

TEST(LoadCurrentProgram, PendingActionIsTakenByTheNextProgramOnly) {
    struct Seen {
        std::vector<Bytes> library, clipboard;
    };
    for (int action : {PendingMossLibrary, PendingMossClipboard}) {
        SCOPED_TRACE(action);
        Road r;
        Seen seen;
        r.receive.Links.MossLibraryPasteAdd = [&](const Bytes& p) { seen.library.push_back(p); };
        r.receive.Links.SetMossClipboard = [&](const Bytes& p) { seen.clipboard.push_back(p); };
        r.rx.PendingAction = action;

        // 813 bytes fit neither kind of program. Had the action been cleared here, the MOSS
        // program that follows would reach neither the library nor the clipboard.
        r.receive.LoadCurrentProgram(Bytes(813, 1));  // not a program: the action waits
        EXPECT_EQ(r.rx.PendingAction, action);
        const Bytes moss = sample().Programs[MossBankIndex][0];
        r.receive.ReceiveSysex(BuildProgramDump(r.H(), moss));
        r.receive.ReceiveSysex(BuildProgramDump(r.H(), moss));  // a second program does nothing more
        EXPECT_EQ(r.rx.PendingAction, PendingNothing);
        // Checks both receivers for each action: the chosen one gets the program once despite two
        // dumps, and the other gets nothing.
        EXPECT_EQ(seen.library, action == PendingMossLibrary ? std::vector<Bytes>{moss} : std::vector<Bytes>{});
        EXPECT_EQ(seen.clipboard, action == PendingMossClipboard ? std::vector<Bytes>{moss} : std::vector<Bytes>{});
    }
}

// A Write that waits for the instrument's program is carried out once, by the
// instrument's answer to its own request, with the program of the slot the
// Write started from: not by the editor's own dump, not by a second dump no
// question took, not after another slot was selected.
TEST(LoadCurrentProgram, AWaitingWriteTakesOnlyTheAnswerFromItsSlot) {
    struct Case {
        const char* name;
        std::function<void(Road&)> before;  // between the Write and the program
        bool answer;                        // the program comes as the instrument's answer
        bool written;
    };
    const Case cases[] = {
        {"the answer", [](Road&) {}, true, true},
        {"the editor's own dump", [](Road&) {}, false, false},
        {"the answer after another slot was chosen",
         [](Road& r) { r.app.Edit.Selected(EditKind::Program, SlotRef{2, 20}); }, true, false},
        {"the answer after the same slot was chosen again",
         [](Road& r) { r.app.Edit.Selected(EditKind::Program, SlotRef{0, 3}); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road r;
        std::vector<SlotRef> writes;
        std::vector<SlotRef> dropped;
        r.receive.Links.WriteToLocation = [&](int bank, int slot) { writes.push_back({bank, slot}); };
        r.app.Edit.WaitDropped = [&](const WaitingWrite& w) { dropped.push_back(w.To); };
        // Loaded and Selected put the editor on slot {0, 3}, and the Write is then aimed at {1,
        // 5}. Source and target differ, so the test can tell them apart: a later selection is
        // compared with the source, and the write must go to the target.
        r.app.Edit.Loaded(EditKind::Program, SlotRef{0, 3}, SoundSource::Instrument, sample().Programs[0][3]);
        r.app.Edit.Selected(EditKind::Program, SlotRef{0, 3});
        r.app.Edit.WaitToWrite(EditKind::Program, SlotRef{1, 5});
        r.tx.RequestDump(Request::CurrentProgram, 0, 3);  // as the Write dialog asks
        c.before(r);
        const Bytes dump = BuildProgramDump(r.H(), sample().Programs[0][3]);
        // The dump comes twice in every case. In the written cases the second one finds no waiting
        // Write, so writes must still hold one entry.
        for (int twice = 0; twice < 2; ++twice) {
            // While this object lives, arriving data counts as the instrument's answer. It is left
            // empty for the editor's own dump, and it ends with each pass of the loop so that it
            // never covers more than one message.
            std::optional<EditBuffers::Arrivals> answers;
            if (c.answer) answers.emplace(r.app.Edit, SoundSource::Instrument);
            r.receive.ReceiveSysex(dump);
        }
        const std::vector<SlotRef> wanted = c.written ? std::vector<SlotRef>{SlotRef{1, 5}} : std::vector<SlotRef>{};
        EXPECT_EQ(writes, wanted);
        EXPECT_FALSE(c.written && r.app.Edit.Waiting());
        // Just the case with another slot chosen reports a dropped Write, and once. The editor's
        // own dump neither carries out the Write nor drops it.
        EXPECT_EQ(dropped.size(), c.written || c.answer == false ? 0u : 1u);
    }
}

TEST(LoadCurrentCombi, OnlyAWholeCombinationIsLoaded) {
    Road r;
    // One byte short of a combination: nothing is unpacked, and CurCombi stays empty as it was in
    // the new Road.
    r.receive.LoadCurrentCombi(Bytes(1023, 0));
    EXPECT_TRUE(r.combi.Unpacked.empty());
    EXPECT_TRUE(r.app.WorkingSet.CurCombi.empty());
    r.receive.ReceiveSysex(BuildCombiDump(r.H(), sample().CurrentCombi));
    EXPECT_EQ(r.combi.Unpacked, std::vector<Bytes>{sample().CurrentCombi});
    EXPECT_EQ(r.app.WorkingSet.CurCombi, sample().CurrentCombi);
    EXPECT_EQ(r.banks.CurrentCombi, std::vector<std::string>{"FAKE COMBI      "});
}

// Off-line nothing is sent, but what the editor sends itself still comes back.
TEST(ReceiveSysex, AnEchoedProgramDumpLoadsAlsoOffLine) {
    Road r;
    r.app.OffLineEditing = true;
    r.tx.SendProgramDump(sample().Programs[0][3]);
    // Nothing reached the instrument, so the program recorded next can only have come back inside
    // the editor, through the same receive road.
    EXPECT_TRUE(r.karma.Heard.empty());
    EXPECT_EQ(r.program.Unpacked, std::vector<Bytes>{sample().Programs[0][3]});
}

// ---- whole banks in system-exclusive form ----------------------------------------------------------

TEST(ReceiveBank, AWholeBankIsStoredAndAReceiveAllRunGoesOn) {
    // Joins the slots first and encodes them as one stream. The 7-bit coding works in groups of
    // seven bytes, so encoding each slot by itself would give other bytes whenever a slot's length
    // is not a multiple of seven.
    const auto bankDump = [](std::uint8_t fn, const std::vector<Bytes>& slots) {
        Bytes joined;
        for (const Bytes& s : slots) joined += s;
        Bytes m = sample().Header() + Bytes{fn, 0x00, 0x01, 0x00};
        m += EnCodeKorgData(joined);
        return m.append(0xF7);
    };
    const auto programs = [](int bank) {
        return std::vector<Bytes>(sample().Programs[bank].begin(), sample().Programs[bank].end());
    };
    const auto combis = [](int bank) {
        return std::vector<Bytes>(sample().Combis[bank].begin(), sample().Combis[bank].end());
    };
    struct Case {
        const char* what;
        bool program;
        int bank;
        Bytes message;
        bool bulk, all;
        bool stored;
        std::vector<int> started;
        int recBank, unloaded;
    };
    // The bank is passed beside the message, and the run goes on as it does after the last slot of
    // a bank: program bank 1 leads to 28 with RecBank 2. The two single files differ in the
    // window: it closes once after a program bank and not at all after a combination bank.
    const std::vector<Case> cases = {
        {"a bank file", true, 2, bankDump(0x72, programs(2)), false, false, true, {}, -1, 1},
        {"all data: B to C", true, 1, bankDump(0x72, programs(1)), true, true, true, {28}, 2, 0},
        {"all data: F to the combinations", true, 5, bankDump(0x72, programs(5)), true, true, true, {29}, 0, 0},
        {"all data: the last combination bank to the kits", false, 5, bankDump(0x73, combis(5)), true, true, true,
         {269}, 0, 0},
        {"a combination bank file", false, 0, bankDump(0x73, combis(0)), false, false, true, {}, -1, 0},
        {"PCM programs into bank F", true, 5, bankDump(0x72, programs(0)), false, false, false, {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road r;
        r.window.Bulk = c.bulk;
        r.window.All = c.all;
        const Snapshot before(r);
        const bool stored = c.program ? r.receive.ReceiveProgramBank(c.bank, c.message)
                                      : r.receive.ReceiveCombiBank(c.bank, c.message);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(r.window.Started, c.started);
        EXPECT_EQ(r.window.RecBank, c.recBank);
        EXPECT_EQ(r.window.Unloaded, c.unloaded);
        if (!c.stored) {
            // A bank whose programs have the wrong kind is refused as a whole: no slot is stored,
            // nothing is started, and one message is shown.
            EXPECT_TRUE(Snapshot(r) == before);
            EXPECT_EQ(r.messages.size(), 1u);
            continue;
        }
        const auto& slots = c.program ? r.app.WorkingSet.PrgData[c.bank] : r.app.WorkingSet.CmbData[c.bank];
        const auto expected = c.program ? programs(c.bank) : combis(c.bank);
        for (int s = 0; s < SlotsPerBank; ++s) ASSERT_EQ(slots[s], expected[s]) << s;
        // One row per slot, so the list on screen is refreshed for the full bank.
        EXPECT_EQ((c.program ? r.banks.ProgramRows : r.banks.CombiRows).size(), 128u);
    }
}

// Damaged copies of every kind of message: cut, lengthened, bytes changed. The
// dispatcher never reads outside a message, always lowers the flag, and queues
// only whole parameter changes of this instrument.
TEST(ReceiveSysex, DamagedMessagesAreHandledSafely) {
    const Bytes h = sample().Header();
    const std::vector<Bytes> originals = {
        programDump(),
        slotDump(5, 3),
        BuildCombiDump(h, sample().CurrentCombi),
        BuildCombiToSlot(h, sample().Combis[2][2], 2, 2),
        BuildGlobalDump(h, sample().Global),
        BuildDrumKitDump(h, sample().Kits[1], 1),
        sample().GEDump(1500),
        BuildParChange(h, ModeProgramEdit, 2, 7, -1),
        BuildDrumParChange(h, 3, 36, 0, 5),
        h + Bytes{0x4E, 0x03, 0xF7},
        h + Bytes{0x23, 0xF7},
        sample().IdentityReply(),
    };
    // The fixed seed lets a failing round be repeated in the same build. The unsigned arithmetic
    // wraps by definition, and the lowest 8 bits are dropped because in this kind of generator
    // they repeat after short cycles.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // One Road serves all 600 rounds on purpose, so damage that slips into the state in one round
    // can still be found by later rounds or by the checks at the end.
    Road r;
    for (int round = 0; round < 600; ++round) {
        Bytes m = originals[next(static_cast<std::uint32_t>(originals.size()))];
        // Four equal chances: 0 cuts the message to anything from nothing to its full length, 1
        // adds one to eight bytes of one value, and 2 and 3 both change one to three bytes.
        // Positions run from 1 to the size, and an empty message has none to change.
        switch (next(4)) {
            case 0: m.resize(next(static_cast<std::uint32_t>(m.size()) + 1)); break;
            case 1: m.resize(m.size() + 1 + next(8), static_cast<std::uint8_t>(next(256))); break;
            default:
                for (int k = 0, n = 1 + static_cast<int>(next(3)); k < n && !m.empty(); ++k)
                    m.set(1 + next(static_cast<std::uint32_t>(m.size())), static_cast<int>(next(256)));
        }
        r.receive.ReceiveSysex(m);
        ASSERT_FALSE(r.app.IsUpdating);
        // Has to come before the drains, which empty the queues. As they are emptied in each
        // round, whatever is found here was queued by the message just sent.
        for (const Bytes& q : r.rx.ParChangeQueue) ASSERT_TRUE(q.size() == 13 && IsOwnSysex(r.app, q));
        for (const Bytes& q : r.rx.DrumParChangeQueue) ASSERT_TRUE(q.size() == 12 && q.at(6) <= LastUserKit);
        r.receive.DrainParChangeQueue();
        r.receive.DrainDrumParChangeQueue();
    }
    for (int b = 0; b < PrgBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            // Program slots start out empty, so 0 is allowed. Otherwise a slot must hold exactly
            // one program of the kind its bank takes, since a damaged address byte may send a dump
            // to another slot but must never leave a part of a record there.
            const std::size_t n = r.app.WorkingSet.PrgData[b][s].size();
            ASSERT_TRUE(n == 0 || n == (b == MossBankIndex ? MossProgramSize : PcmProgramSize)) << b << " " << s;
        }
    for (int k = 0; k <= LastUserKit; ++k) ASSERT_EQ(r.app.WorkingSet.DrumKits[k].size(), DrumKitSize);
    EXPECT_EQ(r.app.WorkingSet.GlobalData.size(), GlobalSize);
}
