// The PCG Manager's open file saved as a PCG file: its bytes with what was
// pasted into it, read back as the same banks; what the file's layout cannot
// hold is named and nothing is to be saved.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bankmanager/pcg_fixtures.h"
#include "bankmanager/pcg_image.h"
#include "bankmanager/pcg_save.h"
#include "core/app_state.h"
#include "core/model.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The padding stays in the result: a record named "Pasted B007" reads back as 16 characters, which
// is why the expected names below end in spaces.
std::string Name(const PcgItem& item) { return item.text(1, 16); }

PcgImage Opened(const Bytes& file) {
    PcgImage image;
    EXPECT_TRUE(OpenPcgData(image, file, BankSet{}, {}));
    return image;
}

}  // namespace

TEST(PcgSave, PastedItemsAreSavedWhereTheFileKeepsThem) {
    const Bytes file = KarmaPcg();
    PcgImage image = Opened(file);
    PcgPastedSlots pasted;
    image.PrgItems[1][7] = NamedRecord(PcmProgramSize, "Pasted B007", 1);
    // The flag covers a bank, not an item: index 1 stands for all of program bank B, whose item 7
    // was replaced.
    pasted.Programs[1] = true;
    image.PrgItems[5][0] = NamedRecord(MossProgramSize, "Pasted F000", 2);
    pasted.Programs[5] = true;
    image.CmbItems[0][127] = NamedRecord(CombiSize, "Pasted cA127", 3);
    pasted.Combis[0] = true;
    // No flag goes with a kit; the save has to pick it up from the image alone. Slot 39 is the
    // last of the 40 kits the file holds.
    image.Kits[39] = NamedRecord(DrumKitSize, "Pasted Kit 039", 4);

    const PcgFileToSave saved = PcgSaveBytes(image, pasted);
    EXPECT_TRUE(saved.Left.empty());
    // Equal size fits items written over the old ones in place; an ASSERT, because these bytes are
    // opened as a file next.
    ASSERT_EQ(saved.Data.size(), file.size());
    const PcgImage back = Opened(saved.Data);
    EXPECT_EQ(Name(back.PrgItems[1][7]), "Pasted B007     ");
    EXPECT_EQ(Name(back.PrgItems[5][0]), "Pasted F000     ");
    EXPECT_EQ(Name(back.CmbItems[0][127]), "Pasted cA127    ");
    EXPECT_EQ(Name(back.Kits[39]), "Pasted Kit 039  ");
    // Everything else is the file as it was.
    PcgImage expected = Opened(file);
    // The original is opened again and given the same items, so the loop below also catches a save
    // that spilled into a neighbouring program or combination.
    expected.PrgItems[1][7] = image.PrgItems[1][7];
    expected.PrgItems[5][0] = image.PrgItems[5][0];
    expected.CmbItems[0][127] = image.CmbItems[0][127];
    expected.Kits[39] = image.Kits[39];
    for (std::size_t s = 0; s < PcgSlotCount; ++s)
        for (int n = 0; n < PcgItemsCut; ++n) {
            EXPECT_EQ(back.PrgItems[s][static_cast<std::size_t>(n)], expected.PrgItems[s][static_cast<std::size_t>(n)]);
            EXPECT_EQ(back.CmbItems[s][static_cast<std::size_t>(n)], expected.CmbItems[s][static_cast<std::size_t>(n)]);
        }
    EXPECT_EQ(back.GlobalData, expected.GlobalData);
}

TEST(PcgSave, WhatTheFileCannotHoldIsNamedAndNothingIsToBeSaved) {
    struct Case {
        const char* what;
        Bytes file;
        std::function<void(PcgImage&, PcgPastedSlots&)> paste;
        const char* left;  // how the line naming it starts
    };
    // The bank's programs are 540 bytes long, too short for the PcmProgramSize record pasted
    // below.
    const Bytes triton = PcgFile(0x50, {PcgChunk("PBK1", 128, 540, 0, PcgItems(540, "Tri", 1))});
    // The chunk holds items 0 to 99 of bank B, so the item 120 pasted below has no place in it.
    const Bytes shortBank = PcgFile(0x5D, {PcgChunk("PBK1", 100, 812, 1, PcgItems(812, "B", 1, 100))});
    const Case cases[] = {
        {"a program pasted into a Triton bank", triton,
         [](PcgImage& image, PcgPastedSlots& pasted) {
             image.PrgItems[0][3] = NamedRecord(PcmProgramSize, "Pasted", 1);
             pasted.Programs[0] = true;
         },
         "Program Bank A: "},
        {"a program pasted past the 100 a bank holds", shortBank,
         [](PcgImage& image, PcgPastedSlots& pasted) {
             image.PrgItems[1][120] = NamedRecord(PcmProgramSize, "Pasted", 1);
             pasted.Programs[1] = true;
         },
         "Program Bank B: this PCG file holds only 100"},
        {"a kit pasted past the 40 the file holds", KarmaPcg(),
         [](PcgImage& image, PcgPastedSlots&) { image.Kits[45] = NamedRecord(DrumKitSize, "Pasted", 1); },
         "Drum Kits: this PCG file holds only 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcgImage image = Opened(c.file);
        // Opened as it is, the file saves whole.
        EXPECT_TRUE(PcgSaveBytes(image, {}).Left.empty());
        // Must come before the paste, which changes the image: byte for byte equality is the
        // baseline that puts the later refusal down to the pasted item.
        EXPECT_EQ(PcgSaveBytes(image, {}).Data, c.file);
        PcgPastedSlots pasted;
        c.paste(image, pasted);
        const PcgFileToSave saved = PcgSaveBytes(image, pasted);
        ASSERT_EQ(saved.Left.size(), 1u);
        // rfind from position 0 can match only at the start, so a result of 0 means the line
        // begins with c.left.
        EXPECT_EQ(saved.Left[0].rfind(c.left, 0), 0u) << saved.Left[0];
        EXPECT_NE(PcgLeftMessage(saved.Left).find(saved.Left[0]), std::string::npos);
    }
}
