/*
 * Checks the record and bank functions that work on a BankSet by feeding them numbered byte ramps
 * and comparing exact bytes. Single records go in and out through Put and Get calls, which test
 * length, slot and presence flags. Whole parts are moved between a working set and the numbered
 * sets by copy, take and store calls, which do raise those flags. Bytes positions count from 1, so
 * mid(1, 40) is the first forty bytes. The tests share no state, since each builds its own sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bankmanager/bank_mgr_sets.h"
#include "bankmanager/bank_set_parts.h"
#include "bankmanager/pcg_fixtures.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The five bytes 7F 7F 00 00 0C four times over, the closing 20 bytes expected at positions 831 to
// 850 of a completed global block.
Bytes Tail20() { return Bytes::fromHex("7F 7F 00 00 0C 7F 7F 00 00 0C 7F 7F 00 00 0C 7F 7F 00 00 0C"); }

}  // namespace

TEST(FitData, GlobalBlocksBecome850Bytes) {
    EXPECT_EQ(FitGlobalData(Ramp(850)), Ramp(850));
    EXPECT_EQ(FitGlobalData(Ramp(830)), Ramp(830) + Tail20());
    EXPECT_EQ(FitGlobalData(Ramp(900)), Ramp(850));
    // 840 bytes lack ten, and these come from the start of the tail, not its end: 840 + 10 = 850.
    EXPECT_EQ(FitGlobalData(Ramp(840)), Ramp(840) + Tail20().mid(1, 10));
    // Shorter still: the initial block's bytes up to 830, then the 20 bytes.
    const Bytes fitted = FitGlobalData(Ramp(100));
    ASSERT_EQ(fitted.size(), 850u);
    EXPECT_EQ(fitted.mid(1, 100), Ramp(100));
    // Three sources meet here: 100 bytes given, 730 from the initial block at the same positions,
    // 20 of tail, together 850.
    EXPECT_EQ(fitted.mid(101, 730), InitialGlobal().mid(101, 730));
    EXPECT_EQ(fitted.mid(831, 20), Tail20());
}

TEST(FitData, CombinationsOfOtherLengths) {
    BankSet set;
    set.CmbData[0][0] = Ramp(928, 1);
    set.CmbData[0][1] = Ramp(1120, 1);
    set.CmbData[0][2] = Ramp(1024, 3);
    // 928 bytes lack 96, which go in after byte 40 as four 24-byte blocks at 41, 65, 89 and 113.
    // The rest of the record follows at 137: 40 + 96 + 888 = 1024.
    const Bytes c928 = GetSetCombi(set, 0, 0);
    ASSERT_EQ(c928.size(), 1024u);
    EXPECT_EQ(c928.mid(1, 40), Ramp(40, 1));
    for (std::size_t pos = 41; pos <= 113; pos += 24) EXPECT_EQ(c928.mid(pos, 24), InitialIFX()) << pos;
    EXPECT_EQ(c928.from(137), Ramp(928, 1).from(41));
    const Bytes c1120 = GetSetCombi(set, 0, 1);
    // The opposite case: 1120 bytes have 96 too many, and bytes 41 to 136 are dropped, leaving 40
    // + 984 = 1024.
    EXPECT_EQ(c1120, Ramp(1120, 1).mid(1, 40) + Ramp(1120, 1).from(137));
    EXPECT_EQ(GetSetCombi(set, 0, 2), Ramp(1024, 3));
    EXPECT_TRUE(GetSetCombi(set, 0, 3).empty()) << "an empty slot stays empty";
    // Lengths the two rules do not bring to 1024 are cut or completed.
    EXPECT_EQ(FitCombiData(Ramp(1000)).size(), 1024u);
    EXPECT_EQ(FitCombiData(Ramp(100)).size(), 1024u);
    EXPECT_EQ(FitCombiData(Ramp(1200)).size(), 1024u);

    // A put fits the record before storing it, so the slot holds the 1024-byte form and not the
    // 928 bytes given.
    EXPECT_TRUE(PutSetCombi(set, 3, 7, Ramp(928, 1)));
    EXPECT_EQ(set.CmbData[3][7], c928);
    EXPECT_FALSE(PutSetCombi(set, 3, 8, Bytes{}));
    EXPECT_FALSE(set.CmbBankPresent[3]) << "single puts raise no flag";
}

TEST(SetRecords, ProgramsOnlyAtTheLengthTheirBankHolds) {
    BankSet set;
    const Bytes pcm = Ramp(812, 1), moss = Ramp(876, 2);
    struct Case {
        int bank;
        Bytes record;
        bool stored;
    };
    // Bank 5 takes 876-byte records and the other banks tried take 812. A record valid for one
    // kind is refused by the other, as are a length one short, empty data and a negative bank.
    const Case cases[] = {
        {0, pcm, true}, {4, pcm, true}, {6, pcm, true}, {5, moss, true},
        {0, moss, false}, {5, pcm, false}, {0, Ramp(811), false}, {5, Bytes{}, false}, {-1, pcm, false},
    };
    for (const Case& c : cases) {
        BankSet s;
        EXPECT_EQ(PutSetProgram(s, c.bank, 9, c.record), c.stored) << c.bank << "/" << c.record.size();
        if (c.stored) {
            EXPECT_EQ(GetSetProgram(s, c.bank, 9), c.record);
        }
        // Bank -1 has no flag of its own, so flag 0 is looked at instead of indexing before the
        // array.
        EXPECT_FALSE(s.PrgBankPresent[c.bank < 0 ? 0 : c.bank]);
    }
    EXPECT_FALSE(PutSetProgram(set, 0, 128, pcm)) << "slot 128 is past the bank";
    // What a bank holds the wrong way round is never given out.
    set.PrgData[5][0] = pcm;
    // Slots are filled directly here, past the length check of PutSetProgram, to show that
    // GetSetProgram checks the length again on the way out.
    set.PrgData[5][1] = moss;
    set.PrgData[0][0] = moss;
    EXPECT_TRUE(GetSetProgram(set, 5, 0).empty());
    EXPECT_EQ(GetSetProgram(set, 5, 1), moss);
    EXPECT_TRUE(GetSetProgram(set, 0, 0).empty());
}

TEST(SetRecords, KitsAndGEsOnlyWhileTheSetHoldsThem) {
    BankSet set;
    const Bytes kit = Ramp(DrumKitSize, 4), ge = Ramp(GEDefSize, 65);
    // With the presence flags down, a put is refused even at the right length, and records written
    // straight into the arrays are not given out either.
    EXPECT_FALSE(PutSetDrumKit(set, 3, kit));
    EXPECT_FALSE(PutSetUserGE(set, 3, ge));
    set.DrumKits[3] = kit;
    set.GEData[FirstUserGE + 3] = ge;
    EXPECT_TRUE(GetSetDrumKit(set, 3).empty());
    EXPECT_TRUE(GetSetUserGE(set, 3).empty());

    set.KitsPresent = set.UserGEPresent = true;
    EXPECT_EQ(GetSetDrumKit(set, 3), kit);
    EXPECT_EQ(GetSetUserGE(set, 3), ge);
    // Kit slots run from 0 to 512, so 512 is accepted and 513 refused.
    EXPECT_TRUE(PutSetDrumKit(set, 512, kit));
    EXPECT_FALSE(PutSetDrumKit(set, 4, Ramp(4111)));
    EXPECT_FALSE(PutSetDrumKit(set, 513, kit));
    // User GE numbers count from 0 and are offset by FirstUserGE: 319 lands on LastUserGE, and 320
    // is refused. The put also refreshes the name list from the record's first 32 characters.
    EXPECT_TRUE(PutSetUserGE(set, 319, ge));
    EXPECT_EQ(set.GEData[LastUserGE], ge);
    EXPECT_EQ(set.GENames[LastUserGE], ge.text(1, 32));
    EXPECT_FALSE(PutSetUserGE(set, 320, ge));
    EXPECT_FALSE(PutSetUserGE(set, 0, Ramp(2808)));

    GEClipboard clip;
    CopyGEToClipboard(clip, ge);
    EXPECT_TRUE(clip.HoldsData);
    EXPECT_EQ(clip.Record, ge);
    EXPECT_EQ(clip.Name, ge.text(1, 32));
    EXPECT_EQ(clip.Name.size(), 32u);
}

TEST(SetParts, CopiesTakeAllAndClearing) {
    BankSet working;
    // The ramp's second argument varies with the slot, so a copy that shifted or swapped records
    // would not compare equal.
    for (int s = 0; s < 128; ++s) {
        working.PrgData[2][s] = Ramp(812, s);
        working.CmbData[4][s] = Ramp(1024, s);
    }
    for (int k = 0; k < 64; ++k) working.DrumKits[k] = Ramp(DrumKitSize, k);
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) {
        working.GEData[ge] = Ramp(GEDefSize, ge);
        working.GENames[ge] = working.GEData[ge].text(1, 32);
    }
    working.GlobalData = Ramp(850);

    BankMgrSets sets;
    BankSet& one = sets[1];
    // Source and target banks differ on purpose: the flag must rise at the target index 0 and stay
    // down at the source index 2.
    CopySetProgramBank(working, one, 2, 0);
    CopySetCombiBank(working, one, 4, 5);
    // The last argument is the index of the last kit, not a count: 63 covers the 64 kits filled
    // above.
    CopySetDrumKits(working, one, 63);
    CopySetUserGEs(working, one);
    CopySetGlobal(working, one);
    EXPECT_EQ(JoinProgramBank(one, 0), JoinProgramBank(working, 2));
    EXPECT_TRUE(one.PrgBankPresent[0]);
    EXPECT_FALSE(one.PrgBankPresent[2]);
    EXPECT_EQ(JoinCombiBank(one, 5), JoinCombiBank(working, 4));
    EXPECT_TRUE(one.CmbBankPresent[5]);
    EXPECT_EQ(JoinDrumKits(one), JoinDrumKits(working));
    EXPECT_TRUE(one.KitsPresent);
    EXPECT_EQ(JoinUserGEs(one), JoinUserGEs(working));
    EXPECT_EQ(one.GENames[FirstUserGE + 7], working.GENames[FirstUserGE + 7]);
    EXPECT_TRUE(one.UserGEPresent);
    EXPECT_EQ(one.GlobalData, working.GlobalData);
    EXPECT_TRUE(one.GlobalPresent);

    BankSet& zero = sets[0];
    // The working set was filled directly and has no flag raised, so the flags seen below come
    // from the taking itself.
    TakeAllFromEditor(zero, working);
    EXPECT_EQ(zero.PrgData, working.PrgData);
    for (int b = 0; b < 6; ++b) {
        EXPECT_TRUE(zero.PrgBankPresent[b]) << b;
        EXPECT_TRUE(zero.CmbBankPresent[b]) << b;
    }
    EXPECT_FALSE(zero.PrgBankPresent[6]) << "the GM bank is not taken as present";
    EXPECT_FALSE(zero.CmbBankPresent[6]);
    EXPECT_TRUE(zero.UserGEPresent && zero.KitsPresent && zero.GlobalPresent);

    sets.Clear(0);
    sets.Clear(-1);  // the template itself is never changed
    EXPECT_TRUE(sets[0] == BankSet{});
    EXPECT_TRUE(sets[-1] == BankSet{});
    EXPECT_TRUE(sets[1].GlobalPresent) << "clearing one set leaves the others";
}

TEST(SetParts, WholePartStores) {
    BankSet set;
    // Two kits of data are stored with last index 2, so slot 2 finds no bytes left. Kit 1 begins
    // at byte 4113, right after the first 4112.
    StoreSetDrumKits(set, Ramp(DrumKitSize * 2), 2);
    EXPECT_EQ(set.DrumKits[1], Ramp(DrumKitSize * 2).mid(4113, 4112));
    EXPECT_TRUE(set.DrumKits[2].empty()) << "a piece beyond the data is empty";
    EXPECT_EQ(set.LastKit, 2);
    EXPECT_TRUE(set.KitsPresent);

    // Bank 5 refuses a bank of the ordinary program size. The result converts to false and carries
    // a message, and the flag stays down.
    const BankStoreResult refused = StoreSetProgramBank(set, 5, Bytes(PrgBankSize, 1));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_FALSE(set.PrgBankPresent[5]);
    const BankStoreResult empty = StoreSetProgramBank(set, 0, Bytes{});
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.message.empty()) << "empty data stores nothing and says nothing";
    EXPECT_TRUE(StoreSetCombiBank(set, 2, Bytes(CmbBankSize, 2)));
    EXPECT_TRUE(set.CmbBankPresent[2]);
}

TEST(SetParts, BankDataChecks) {
    std::vector<std::string> shown;
    const MessageSink sink = [&](const std::string& t) { shown.push_back(t); };
    for (std::size_t n : {PrgBankSize, MossBankSize})
        EXPECT_EQ(ConvertProgramBankData(Bytes(n, 7), sink), Bytes(n, 7));
    EXPECT_EQ(ConvertCombiBankData(Bytes(CmbBankSize, 7), sink), Bytes(CmbBankSize, 7));
    EXPECT_TRUE(shown.empty());
    // 56832 and 69120 divide by 128 without remainder, giving 444 and 540, so a check for 128
    // equal records would not be enough to refuse them.
    for (std::size_t n : {std::size_t{56832}, std::size_t{69120}, std::size_t{0}, PrgBankSize + 1}) {
        // Emptied for each size, so the comparison below proves exactly one message per refusal.
        shown.clear();
        EXPECT_TRUE(ConvertProgramBankData(Bytes(n, 7), sink).empty()) << n;
        EXPECT_EQ(shown, std::vector<std::string>{"Invalid Program bank data!"}) << n;
    }
    // A full program bank is among the refused sizes: data valid for one kind of bank is not valid
    // for the other.
    for (std::size_t n : {std::size_t{45056}, std::size_t{57344}, PrgBankSize}) {
        shown.clear();
        EXPECT_TRUE(ConvertCombiBankData(Bytes(n, 7), sink).empty()) << n;
        EXPECT_EQ(shown, std::vector<std::string>{"Invalid Combi bank data!"}) << n;
    }
}
