/*
 * Checks the snapshot list: takes and pastes go in at the front and push the oldest entries off
 * the back, with a limit that differs between the two. Entries are raw program blocks that the
 * tests tell apart by the name written into them. A view set on the list hears about takes once
 * the list is marked visible.
 */
#include "program/snapshots.h"

#include <gtest/gtest.h>

#include "core/records.h"

using namespace velmoray;

namespace {

// The 0x11 filler shows whether a write strays past the sixteen name characters at positions 1 to
// 16.
Bytes Named(const std::string& name, std::size_t size = 812) {
    Bytes b(size, 0x11);
    b.put(1, Bytes::fromText(SnapshotName(name)));
    return b;
}

struct GridLog : SnapshotView {
    std::vector<std::pair<std::string, int>> taken;
    void SnapshotTaken(const std::string& name, int dropped) override { taken.emplace_back(name, dropped); }
};

}  // namespace

TEST(Snapshots, TakesStopAt127NewestFirst) {
    SnapshotList list;
    for (int i = 0; i < 130; ++i) list.TakeSnapshot(Named("S" + std::to_string(i)));
    ASSERT_EQ(list.Count(), 127);
    EXPECT_EQ(ProgramName(list.Items.front()), SnapshotName("S129"));
    EXPECT_EQ(ProgramName(list.Items.back()), SnapshotName("S3")) << "the three oldest are gone";
    // An empty block is refused and pushes nothing out.
    EXPECT_FALSE(list.TakeSnapshot(Bytes{}));
    EXPECT_EQ(list.Count(), 127);
}

TEST(Snapshots, APasteReaches128AndNothingGoesBeyond) {
    SnapshotList list;
    for (int i = 0; i < 127; ++i) list.TakeSnapshot(Named("S" + std::to_string(i)));
    EXPECT_TRUE(list.Paste(Named("P1")));
    EXPECT_EQ(list.Count(), 128);
    // At 128 a take adds one and drops one, leaving T, P1 and S126 down to S1.
    list.TakeSnapshot(Named("T"));
    EXPECT_EQ(list.Count(), 128);
    EXPECT_EQ(ProgramName(list.Items[0]), SnapshotName("T"));
    EXPECT_EQ(ProgramName(list.Items[1]), SnapshotName("P1"));
    list.Paste(Named("P2"));
    EXPECT_EQ(list.Count(), 128);
    EXPECT_EQ(ProgramName(list.Items.back()), SnapshotName("S2")) << "each went beyond by one";
}

TEST(Snapshots, TheGridIsToldOnceItWasShown) {
    SnapshotList list;
    GridLog grid;
    list.View = &grid;
    list.TakeSnapshot(Named("Hidden"));
    EXPECT_TRUE(grid.taken.empty());
    list.SnapVisible = true;
    // One entry is already there, so 126 of these fill the list to 127 and the last one drops
    // Hidden.
    for (int i = 0; i < 127; ++i) list.TakeSnapshot(Named("S"));
    ASSERT_EQ(grid.taken.size(), 127u);
    EXPECT_EQ(grid.taken.back(), (std::pair<std::string, int>{SnapshotName("S"), 1})) << "the 128th drops one";
    EXPECT_EQ(grid.taken.front().second, 0);
    list.Paste(Named("P"));
    list.TakeSnapshot(Named("Last"));
    EXPECT_EQ(grid.taken.back(), (std::pair<std::string, int>{SnapshotName("Last"), 1}));
}

TEST(Snapshots, RenameWritesSixteenCharactersInPlace) {
    SnapshotList list;
    list.TakeSnapshot(Named("Old", 876));
    EXPECT_TRUE(list.Rename(0, "Lead"));
    EXPECT_EQ(list.Items[0].text(1, 16), "Lead            ");
    EXPECT_EQ(list.Items[0].size(), 876u);
    EXPECT_EQ(list.Items[0].at(17), 0x11);
    EXPECT_EQ(list.Count(), 1);

    // Newest first gives N2, N1, N0, Lead, so the renamed entry sits at 3 and index 4 is just past
    // the end.
    for (int i = 0; i < 3; ++i) list.TakeSnapshot(Named("N" + std::to_string(i)));
    EXPECT_TRUE(list.Rename(3, "Twenty characters!!!"));
    EXPECT_EQ(list.Items[3].text(1, 16), "Twenty character");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(ProgramName(list.Items[2]), SnapshotName("N0")) << "the renamed one stays last";
    EXPECT_FALSE(list.Rename(4, "X"));
    EXPECT_FALSE(list.Rename(-1, "X"));
}
