/*
 * Checks the edits that work on a whole kit or one sound: rename, copy from a GM kit, copy and
 * paste through the clipboards, and the menu states that depend on them. User kits 0 to 63 may be
 * overwritten; kits 64 to 72 serve as a source but refuse copied or pasted data. A refused edit
 * must leave the kit's bytes as they were.
 */
#include <gtest/gtest.h>

#include "core/clipboards.h"
#include "global/drum_fakes.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/drum_kit_model.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

class DrumEditsTest : public ::testing::Test {
protected:
    // Only the name table is linked, since the tests use the model just for its texts and
    // captions. The GM kits get seeds 164 to 172, apart from the user kits' seeds, so a kit copied
    // from the wrong place shows.
    DrumEditsTest() : model(app, drums, {nullptr, nullptr, &names, nullptr, nullptr, nullptr}) {
        for (int k = 0; k <= app.WorkingSet.LastKit; ++k) app.WorkingSet.DrumKits[k] = RandomBytes(DrumKitSize, k);
        for (int k = 64; k <= 72; ++k) app.WorkingSet.DrumKits[k] = RandomBytes(DrumKitSize, 100 + k);
    }
    Bytes& kit(int k) { return app.WorkingSet.DrumKits[static_cast<std::size_t>(k)]; }

    AppState app;
    DrumState drums;
    SmallNameTable names;
    DrumKitModel model;
};

}  // namespace

TEST_F(DrumEditsTest, RenamePadsOrCutsToSixteenBytesAndLeavesTheSounds) {
    const Bytes sounds = kit(5).from(17);
    ASSERT_TRUE(RenameDrumKit(app.WorkingSet, 5, "Kick"));
    EXPECT_EQ(kit(5).text(1, 16), "Kick            ");
    // Cut after 16 of its 19 characters; position 17 is where the sounds begin.
    ASSERT_TRUE(RenameDrumKit(app.WorkingSet, 5, "A name of twenty ch"));
    EXPECT_EQ(kit(5).text(1, 16), "A name of twenty");
    EXPECT_EQ(kit(5).from(17), sounds);
    // Latin-1 bytes are stored as they are.
    ASSERT_TRUE(RenameDrumKit(app.WorkingSet, 5, "Caf\xE9"));
    EXPECT_EQ(kit(5).at(4), 0xE9);
    kit(6) = Bytes();
    EXPECT_FALSE(RenameDrumKit(app.WorkingSet, 6, "x"));
    EXPECT_TRUE(kit(6).empty());
}

TEST_F(DrumEditsTest, RomKitCopiesOnlyOverUserKitsFromKitsThatHoldData) {
    // The ROM index counts from kit 64: 0 is kit 64, 8 is kit 72 and 9 is past the end.
    ASSERT_TRUE(CopyRomKit(app.WorkingSet, 5, 0));
    EXPECT_EQ(kit(5), kit(64));
    const Bytes gm = kit(70);
    EXPECT_FALSE(CopyRomKit(app.WorkingSet, 70, 1));
    EXPECT_EQ(kit(70), gm);
    EXPECT_FALSE(CopyRomKit(app.WorkingSet, 5, 9));
    kit(72) = Bytes();  // the ROM kit file was missing
    const Bytes before = kit(7);
    EXPECT_FALSE(CopyRomKit(app.WorkingSet, 7, 8));
    EXPECT_EQ(kit(7), before);
}

TEST_F(DrumEditsTest, KitClipboardPastesOnlyAWholeKitIntoAUserKit) {
    EXPECT_FALSE(PasteDrumKitClip(app, 3));
    ASSERT_TRUE(CopyDrumKit(app, kit(9), 0));
    EXPECT_TRUE(PasteDrumKitClip(app, 3));
    EXPECT_EQ(kit(3), kit(9));
    const Bytes gm = kit(66);
    EXPECT_FALSE(PasteDrumKitClip(app, 66));
    EXPECT_EQ(kit(66), gm);
}

TEST_F(DrumEditsTest, CurrentItemIsTheKeysBlockAndItsTextPaddedToEighty) {
    app.CurDrumKit = 2;
    drums.CurDrumKey = 36;
    Bytes block = DrumSoundBlockOf(kit(2), 36);
    const Bytes item = CurrentDrumLibItem(app, drums, model);
    ASSERT_EQ(item.size(), DrumLibItemSize);
    EXPECT_EQ(item.mid(1, 32), block);
    // The text fills positions 33 to 112, right behind the 32-byte sound block.
    EXPECT_EQ(item.text(33, 80), FitText(model.DrumSoundText(block), 80));
    kit(2) = Bytes();
    EXPECT_TRUE(CurrentDrumLibItem(app, drums, model).empty());
}

TEST_F(DrumEditsTest, EditMenuFollowsTheKitAndTheClipboards) {
    app.CurDrumKit = 70;
    DrumEditMenuState gm = DrumEditMenuOf(app, drums, model);
    EXPECT_FALSE(gm.copyRom || gm.copyKit || gm.paste || gm.pasteKit);
    EXPECT_EQ(gm.copyKitCaption, "Copy <" + model.DrumKitName(70) + "> Drum &Kit");

    app.CurDrumKit = 5;
    DrumEditMenuState empty = DrumEditMenuOf(app, drums, model);
    EXPECT_TRUE(empty.copyRom && empty.copyKit);
    EXPECT_FALSE(empty.paste || empty.pasteKit);

    // Menu captions take & as the mark of the shortcut letter, so a literal one must be doubled:
    // R&B becomes R&&B.
    RenameDrumKit(app.WorkingSet, 5, "R&B");
    CopyDrumKit(app, kit(5), 0);
    CopyDrumSound(app, DrumLibItemOf(DrumSoundBlockOf(kit(5), 0), "x"));
    DrumEditMenuState full = DrumEditMenuOf(app, drums, model);
    EXPECT_TRUE(full.paste && full.pasteKit);
    // An ampersand in a name never becomes a shortcut letter.
    EXPECT_NE(full.copyKitCaption.find("R&&B"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this tests the prefix.
    EXPECT_EQ(full.pasteCaption.rfind("&Paste <", 0), 0u);

    DrumMidiMenuState midi = DrumMidiMenuOf(app, model);
    EXPECT_TRUE(midi.single);
    // The kit stores R&B padded to 16 bytes; the caption drops the padding.
    EXPECT_EQ(midi.transmitCaption, "&Transmit 005 R&&B Drum Kit");
    app.CurDrumKit = 64;
    EXPECT_FALSE(DrumMidiMenuOf(app, model).single);
}
