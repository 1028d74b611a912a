/*
 * Stores whole banks into a bank set, as raw data or as a system-exclusive dump, and joins one
 * back again. Good banks come from MakeBank, so a slot cut at the wrong offset differs from the
 * slice expected there. The tables of refused input start from a set with KEEP in each slot, so a
 * stray write shows. The raw path is checked first and then serves as the measure for dumps: one
 * bank sent both ways must fill the same slots.
 */
#include <gtest/gtest.h>

#include "core/bank_store.h"
#include "core/records.h"
#include "core/bank_fixtures.h"

using namespace velmoray;
using velmoray::testing::BankDump;
using velmoray::testing::MakeBank;

namespace {

// A bank set whose banks all hold a recognisable marker record.
BankSet MarkedSet() {
    BankSet set;
    // KEEP is four bytes long, shorter than any bank record stored here, so no stored record can
    // be mistaken for it.
    for (auto& bank : set.PrgData) for (auto& slot : bank) slot = Bytes::fromText("KEEP");
    for (auto& bank : set.CmbData) for (auto& slot : bank) slot = Bytes::fromText("KEEP");
    return set;
}

bool Untouched(const std::vector<Bytes>& slots) {
    for (const Bytes& s : slots)
        if (s != Bytes::fromText("KEEP")) return false;
    return true;
}

}  // namespace

TEST(BankStore, EachSlotTakesItsRecord) {
    struct Case { int bank; std::size_t size; };
    // Bank 5 takes 876-byte records and banks 0, 4 and 6 take 812-byte ones, so the table covers
    // both sizes and the banks on either side of 5.
    for (Case c : {Case{0, 812}, {4, 812}, {5, 876}, {6, 812}}) {
        BankSet set = MarkedSet();
        const Bytes data = MakeBank(c.size);
        ASSERT_TRUE(StoreProgramBank(set, c.bank, data)) << c.bank;
        // Positions in Bytes count from 1, so record i starts at size * i + 1: with 812-byte
        // records, record 2 starts at 1625.
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(set.PrgData[c.bank][i], data.mid(c.size * i + 1, c.size)) << c.bank << "/" << i;
        EXPECT_EQ(ProgramName(set.PrgData[c.bank][127]), "REC 127         ");
        EXPECT_EQ(set.PrgData[c.bank][128], Bytes::fromText("KEEP")) << "slot 128 carries no data";
    }
    BankSet set = MarkedSet();
    const Bytes combis = MakeBank(1024);
    ASSERT_TRUE(StoreCombiBank(set, 2, combis));
    EXPECT_EQ(set.CmbData[2][77], combis.mid(1024 * 77 + 1, 1024));
    EXPECT_TRUE(Untouched(set.CmbData[1]));
}

// Records are never stored cut the wrong way: a bank of the other program kind,
// or data of any other length, is refused and the bank keeps what it had.
TEST(BankStore, DataThatDoesNotFitIsRefusedAndTheBankKept) {
    struct Case { const char* what; bool combi; int bank; std::size_t length; };
    // The fitting lengths are 128 * 812 = 103936, 128 * 876 = 112128 and 128 * 1024 = 131072.
    // Apart from the empty one, the rows are one byte off these or pair a fitting length with the
    // wrong bank.
    const Case cases[] = {
        {"PCM bank into bank F", false, 5, 103936},
        {"MOSS bank into bank A", false, 0, 112128},
        {"MOSS bank into the GM bank", false, 6, 112128},
        {"one byte short", false, 2, 103935},
        {"one byte long", false, 2, 103937},
        {"empty data", false, 3, 0},
        {"no such bank", false, 7, 103936},
        {"negative bank", false, -1, 103936},
        {"program bank as combinations", true, 0, 103936},
        {"combinations, one byte long", true, 1, 131073},
        {"combination bank F+1", true, 6, 131072},
    };
    for (const Case& c : cases) {
        BankSet set = MarkedSet();
        const Bytes data(c.length, 0x11);
        const BankStoreResult r = c.combi ? StoreCombiBank(set, c.bank, data) : StoreProgramBank(set, c.bank, data);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
        // Looks beyond the bank asked for, so an index such as 7 or -1 that ended up in some other
        // bank would be noticed.
        for (int b = 0; b < 21; ++b) {
            EXPECT_TRUE(Untouched(set.PrgData[b])) << c.what << " changed program bank " << b;
            EXPECT_TRUE(Untouched(set.CmbData[b])) << c.what << " changed combination bank " << b;
        }
    }
}

TEST(BankStore, DumpStoresTheSameRecordsAsTheRawBank) {
    const Bytes pcm = MakeBank(812), moss = MakeBank(876), combis = MakeBank(1024);
    const Bytes pcmDump = BankDump(pcm, 0x72, 3);
    // The encoding turns 7 bytes into 8, and the frame adds 8 header bytes and F7: 103936 / 7 =
    // 14848 groups, and 14848 * 8 + 9 = 118793.
    EXPECT_EQ(pcmDump.size(), 118793u);
    EXPECT_EQ(BankDump(moss, 0x72).size(), 128156u);
    EXPECT_EQ(BankDump(combis, 0x73).size(), 149806u);

    BankSet raw, dumped;
    ASSERT_TRUE(StoreProgramBank(raw, 1, pcm));
    ASSERT_TRUE(ReceiveProgramBank(dumped, 1, pcmDump));
    EXPECT_EQ(dumped.PrgData[1], raw.PrgData[1]);

    ASSERT_TRUE(ReceiveProgramBank(dumped, 5, BankDump(moss, 0x72)));
    EXPECT_EQ(dumped.PrgData[5][9], moss.mid(876 * 9 + 1, 876));

    ASSERT_TRUE(ReceiveCombiBank(dumped, 4, BankDump(combis, 0x73)));
    EXPECT_EQ(dumped.CmbData[4][127], combis.mid(1024 * 127 + 1, 1024));

    EXPECT_FALSE(ReceiveProgramBank(dumped, 5, pcmDump)) << "a PCM bank dump never lands in bank F";
}

TEST(BankStore, MalformedDumpsAreRefused) {
    const Bytes good = BankDump(MakeBank(812), 0x72);
    auto changed = [&](std::size_t pos, int value) {
        Bytes b = good;
        b.set(pos, value);
        return b;
    };
    struct Case { const char* what; Bytes message; };
    const Case cases[] = {
        {"no F0", changed(1, 0x00)},
        {"not Korg", changed(2, 0x41)},
        {"not a channel message byte", changed(3, 0x40)},
        {"another model", changed(4, 0x50)},
        {"combination function", changed(5, 0x73)},
        {"no F7", changed(good.size(), 0x00)},
        {"header only", Bytes::fromHex("F0 42 30 5D 72 00 01 00 F7")},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        BankSet set = MarkedSet();
        EXPECT_FALSE(ReceiveProgramBank(set, 0, c.message)) << c.what;
        EXPECT_TRUE(Untouched(set.PrgData[0])) << c.what;
    }
    BankSet set = MarkedSet();
    EXPECT_FALSE(ReceiveCombiBank(set, 0, BankDump(MakeBank(1024), 0x72))) << "program function on a combination bank";
}

TEST(BankStore, JoinIsTheInverseOfStore) {
    BankSet set;
    const Bytes data = MakeBank(876);
    ASSERT_TRUE(StoreProgramBank(set, 5, data));
    // If slot 128 were joined too, the result would be longer than the 128 records of data and the
    // comparison would fail.
    set.PrgData[5][128] = Bytes::fromText("slot 128 is never joined");
    EXPECT_EQ(JoinBankSlots(set.PrgData[5]), data);
}
