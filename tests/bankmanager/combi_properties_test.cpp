#include <gtest/gtest.h>

#include "bankmanager/combi_properties.h"
#include "core/records.h"
#include "core/value_names.h"

namespace velmoray {
namespace {

Bytes PaddedName(Bytes record, const std::string& name) {
    record.put(1, Bytes::fromText((name + std::string(16, ' ')).substr(0, 16)));
    return record;
}

TEST(CombiProperty, TimbresEffectsAndCategory) {
    BuildValueTables();
    AppState app;
    app.CmbCategoryNames[5] = "Five";
    app.WorkingSet.PrgData[GMBankIndex][0] = PaddedName(InitialPcmPrg(), "Working GM 0");
    BankSet set;
    set.AllDataFile = "/tmp/set.all";
    set.PrgData[2][5] = PaddedName(InitialPcmPrg(), "C five");
    set.PrgData[GMBankIndex][0] = PaddedName(InitialPcmPrg(), "Other GM 0");
    Bytes c = PaddedName(InitialCmb(), "My Combi");
    c.set(801, 5);  // timbre 1: C005
    c.set(802, 2);
    c.set(801 + 56, 0);  // timbre 3: GM program 0
    c.set(802 + 56, GMBankIndex);
    c.set(801 + 84, 3);  // timbre 4: an expansion bank
    c.set(802 + 84, 8);
    c.set(801 + 112, 9);  // timbre 5: an empty slot
    c.set(802 + 112, 1);
    c.set(789, 0x25);     // category 5 (low four bits)
    c.set(17 + 16, 130);  // insert 1: type 2 (mod 128), on
    c.set(17 + 17, 0x40);
    c.set(157 + 17, 0x00);  // master 2 off
    set.CmbData[1][3] = c;

    const auto texts = CombiProperty(app, set, 1, 3);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts->Timbre[0], "C:005 C five          ");
    EXPECT_EQ(*texts->Timbre[2], "GM:001 Working GM 0    ");  // GM names from the editor's own set
    EXPECT_EQ(*texts->Timbre[3], "x-B:003 ");  // bank 8: the second expansion bank
    EXPECT_EQ(*texts->Timbre[4], "B:009 ");
    EXPECT_EQ(texts->Caption, "My Combi           /tmp/set.all");
    EXPECT_EQ(texts->FXType[0], MFXTypeNames()[2]);
    EXPECT_TRUE(texts->FXOn[0]);
    EXPECT_FALSE(texts->FXOn[6]);
    EXPECT_EQ(texts->Category, "Five");

    set.CurCombi = c;
    EXPECT_TRUE(CombiProperty(app, set, -1, 0));
    // A record shorter than its category byte shows nothing; a short one shows what it reaches.
    set.CmbData[1][4] = c.mid(1, 700);
    EXPECT_FALSE(CombiProperty(app, set, 1, 4));
    EXPECT_FALSE(CombiProperty(app, set, 9, 0));
    set.CmbData[1][5] = c.mid(1, 828);
    const auto shortTexts = CombiProperty(app, set, 1, 5);
    ASSERT_TRUE(shortTexts);
    EXPECT_TRUE(shortTexts->Timbre[0]);
    EXPECT_FALSE(shortTexts->Timbre[1]);
}

}  // namespace
}  // namespace velmoray
