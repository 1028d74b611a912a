/*
 * Pins down how a bank set answers for its parts: CheckSetPart returns 0 for a part that passes
 * and -1 with one message for one that does not, and the Join functions lay the records of a part
 * end to end in one block. Records come from Rec, whose fill byte changes with the slot, so a
 * neighbouring slot taken by mistake shows as a mismatch. Positions in a joined block count from
 * 1, so record n of size s starts at s * n + 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bankmanager/bank_set_parts.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"

using namespace velmoray;

namespace {

// Record i of a bank: `size` bytes, every byte (bank * 7 + i) mod 256.
Bytes Rec(std::size_t size, int bank, int i) { return Bytes(size, static_cast<std::uint8_t>((bank * 7 + i) & 0xFF)); }

}  // namespace

TEST(CheckSetPart, MessagesOfAbsentParts) {
    BankSet empty;
    struct Case {
        int kind, index;
        const char* message;  // empty: the part passes
    };
    // Index 6 depends on the kind: for kind 6 it is the GM bank, for kind 8 it is already EXP-A,
    // which for programs is index 7. The texts are compared exactly, down to the two spaces before
    // "Loaded" for combination banks.
    const Case cases[] = {
        {6, 0, "There is no Program Bank A Loaded!"},
        {6, 5, "There is no Program Bank F Loaded!"},
        {6, 6, "Cannot send to GM Bank"},
        {6, 7, "There is no Program Bank EXP-A Loaded!"},
        {8, 2, "There is no Combination Bank C  Loaded!"},
        {8, 6, "There is no Combination Bank EXP-A  Loaded!"},
        {18, 0, "There is no -Globals- Data in current ZOZ!"},
        {28, 0, "There is no Drumkit Data in current ZOZ!"},
        {100, 0, "SYX format is not supported right now in VOV Iraruda!"},
        {30, 0, ""},
        {22, 0, ""},
        {41, 0, ""},
        {6, 8, "There is no Program Bank EXP-B Loaded!"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        const int r = CheckSetPart(empty, c.kind, c.index, [&](const std::string& t) { shown.push_back(t); });
        if (*c.message) {
            EXPECT_EQ(r, -1) << c.kind << "/" << c.index;
            ASSERT_EQ(shown.size(), 1u) << c.kind << "/" << c.index;
            EXPECT_EQ(shown[0], c.message);
        } else {
            EXPECT_EQ(r, 0) << c.kind;
            EXPECT_TRUE(shown.empty()) << c.kind;
        }
    }
}

TEST(CheckSetPart, PresentPartsPassAndSysexNeverDoes) {
    BankSet set;
    MarkWorkingSetPresent(set);
    // Without a message sink the result alone has to tell whether the part passes.
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(CheckSetPart(set, 6, b, nullptr), 0) << b;
        EXPECT_EQ(CheckSetPart(set, 8, b, nullptr), 0) << b;
    }
    EXPECT_EQ(CheckSetPart(set, 6, 6, nullptr), -1) << "the GM bank is never present";
    EXPECT_EQ(CheckSetPart(set, 18, 0, nullptr), 0);
    EXPECT_EQ(CheckSetPart(set, 28, 0, nullptr), 0);
    EXPECT_EQ(CheckSetPart(set, 100, 0, nullptr), -1);
}

TEST(JoinParts, BanksKitsGEsAndGlobal) {
    BankSet set;
    for (int i = 0; i < 128; ++i) {
        set.PrgData[0][i] = Rec(PcmProgramSize, 0, i);
        set.PrgData[5][i] = Rec(MossProgramSize, 5, i);
        set.CmbData[3][i] = Rec(CombiSize, 3, i);
    }
    set.PrgData[0][128] = Bytes(5, 1);  // beyond slot 127: never joined
    const Bytes a = JoinProgramBank(set, 0);
    ASSERT_EQ(a.size(), PrgBankSize);
    // Program 77 starts at 812 * 77 + 1 = 62525.
    EXPECT_EQ(a.mid(812 * 77 + 1, 812), Rec(PcmProgramSize, 0, 77));
    EXPECT_EQ(JoinProgramBank(set, 5).size(), MossBankSize);
    EXPECT_EQ(JoinCombiBank(set, 3).size(), CmbBankSize);
    EXPECT_EQ(JoinCombiBank(set, 3).mid(1024 * 127 + 1, 1024), Rec(CombiSize, 3, 127));
    // A bank number without a joinable bank, even a negative one, gives an empty block.
    EXPECT_TRUE(JoinProgramBank(set, 7).empty());
    EXPECT_TRUE(JoinCombiBank(set, 6).empty());
    EXPECT_TRUE(JoinCombiBank(set, -1).empty());

    set.PrgData[0][3].clear();
    EXPECT_EQ(JoinProgramBank(set, 0).size(), PrgBankSize - 812) << "an empty slot adds nothing";

    for (int k = 0; k <= 63; ++k) set.DrumKits[k] = Rec(DrumKitSize, 9, k);
    // Unlike an empty program slot, an empty kit keeps its place, so kit 63 still starts at 4112 *
    // 63 + 1 = 259057.
    set.DrumKits[10].clear();
    const Bytes kits = JoinDrumKits(set);
    ASSERT_EQ(kits.size(), DrumKitBankSize);
    EXPECT_EQ(kits.mid(4112 * 10 + 1, 4112), InitialDrumKit()) << "a kit without data joins as the initial kit";
    EXPECT_EQ(kits.mid(4112 * 63 + 1, 4112), Rec(DrumKitSize, 9, 63));

    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) set.GEData[ge] = Rec(GEDefSize, 1, ge);
    // A marked GE just below the user range: if the join began one too early, the first record
    // would be all 0xEE.
    set.GEData[FirstUserGE - 1] = Bytes(GEDefSize, 0xEE);
    const Bytes ges = JoinUserGEs(set);
    ASSERT_EQ(ges.size(), UserGEBankSize);
    EXPECT_EQ(ges.mid(1, GEDefSize), Rec(GEDefSize, 1, FirstUserGE));
    EXPECT_EQ(ges.mid(GEDefSize * 319 + 1, GEDefSize), Rec(GEDefSize, 1, LastUserGE));

    set.GlobalData = Bytes(850, 0x42);
    EXPECT_EQ(GetSetGlobal(set), set.GlobalData);
}
