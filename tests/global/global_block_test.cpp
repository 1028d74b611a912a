/*
 * Checks how bytes of the 850-byte global record are read, limited and located. Positions count
 * from 1, which leaves 0 free to mean that the arguments name no byte. The scales and category
 * names lie back to back, so an index that is too large must be refused and not run on into the
 * next region.
 */
#include <gtest/gtest.h>

#include "core/records.h"
#include "global/global_block.h"

using namespace velmoray;

TEST(GlobalBlock, SignedBytesReadNegativeFrom100) {
    struct Case {
        int byte, value;
    } cases[] = {{0, 0}, {12, 12}, {99, 99}, {100, -156}, {0xCE, -50}, {0xF4, -12}, {0xFB, -5}, {0xFF, -1}};
    // From 100 up, 256 is taken off: 0xCE is 206 and reads as -50. The way back is tried only for
    // values down to -99.
    for (const auto& c : cases) {
        EXPECT_EQ(SignedGlobalByte(c.byte), c.value) << c.byte;
        if (c.value >= -99) { EXPECT_EQ(GlobalByteOf(c.value), c.byte) << c.value; }
    }
}

TEST(GlobalBlock, MasterTuneIsLimitedToFiftyCentsEitherWay) {
    Bytes g = InitialGlobal();
    struct Case {
        int byte, cents;
    } cases[] = {{0xCE, -50}, {0x3C, 50}, {0x32, 50}, {0x00, 0}, {0x9C, -50}, {0xE2, -30}};
    // The byte is read as signed and then limited: 0x9C is 156 - 256 = -100 and gives -50, 0x3C is
    // 60 and gives 50.
    for (const auto& c : cases) {
        g.set(GlobalByte::MasterTune, c.byte);
        EXPECT_EQ(MasterTuneCents(g), c.cents) << c.byte;
    }
}

TEST(GlobalBlock, AssignmentMenusAndTheItemAStoredValueShows) {
    ASSERT_EQ(FootSwitchAssignNames().size(), 11u);
    ASSERT_EQ(PedalAssignNames().size(), 12u);
    EXPECT_EQ(FootSwitchAssignNames()[10], "CUE REPEAT CONTROL");
    EXPECT_EQ(PedalAssignNames()[10], "MFX SEND  1:CC#93");
    EXPECT_EQ(PedalAssignNames()[11], "MFX SEND 2:CC#91");
    // A stored value past the end of the menu shows the last item: 11 in a menu of 11 gives item
    // 10.
    EXPECT_EQ(AssignItemShown(11, FootSwitchAssignNames()), 10);
    EXPECT_EQ(AssignItemShown(255, PedalAssignNames()), 11);
    EXPECT_EQ(AssignItemShown(3, PedalAssignNames()), 3);
}

TEST(GlobalBlock, ScaleBytesStayInsideTheScales) {
    EXPECT_EQ(OctaveScaleByte(0, 0), 9u);
    // 9 + 12 * 2 + 4 = 37. The sixteenth scale ends at 200, just before the all-notes scale at
    // 201.
    EXPECT_EQ(OctaveScaleByte(2, 4), 37u);
    EXPECT_EQ(OctaveScaleByte(15, 11), 200u);
    EXPECT_EQ(OctaveScaleByte(16, 0), 0u);
    EXPECT_EQ(OctaveScaleByte(0, 12), 0u);
    EXPECT_EQ(AllNotesScaleByte(0), 201u);
    EXPECT_EQ(AllNotesScaleByte(127), 328u);
    EXPECT_EQ(AllNotesScaleByte(128), 0u);
    // Pages hold twelve sliders: 201 + 12 * 10 + 7 = 328, the last note.
    EXPECT_EQ(AllNotesPageByte(10, 7), 328u);
    // The last page's sliders 8..11 would reach into the first category name.
    for (int slider = 8; slider < 12; ++slider) EXPECT_EQ(AllNotesPageByte(10, slider), 0u) << slider;
    EXPECT_EQ(AllNotesPageByte(11, 0), 0u);
}

TEST(GlobalBlock, CategoryNamesAreSixteenBytesStoredAsGiven) {
    Bytes g = InitialGlobal();
    // The names start at 329 with 16 bytes each, so name 3 is at 329 + 3 * 16 = 377; the second
    // group starts at 585 and ends at 840.
    EXPECT_EQ(SetCategoryName(g, 0, 3, "Piano"), "Piano           ");
    EXPECT_EQ(g.text(377, 16), "Piano           ");
    EXPECT_EQ(g.text(361, 16), "Bell/Mallet     ") << "the name before is untouched";
    EXPECT_EQ(g.at(393), 'V') << "the next name is untouched";

    EXPECT_EQ(SetCategoryName(g, 1, 15, "A name of twenty ch"), "A name of twenty");
    EXPECT_EQ(g.text(585 + 16 * 15, 16), "A name of twenty");
    EXPECT_EQ(g.at(841), 0x7F) << "the bytes after the names are kept";

    const std::string latin1 = "Pi\xE4no\x01";
    SetCategoryName(g, 0, 0, latin1);
    EXPECT_EQ(g.at(331), 0xE4);
    EXPECT_EQ(g.at(334), 0x01);

    EXPECT_EQ(SetCategoryName(g, 2, 0, "x"), "");
    EXPECT_EQ(SetCategoryName(g, 0, 16, "x"), "");
    EXPECT_EQ(g.size(), 850u);
}
