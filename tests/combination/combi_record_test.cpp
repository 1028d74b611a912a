/*
 * Checks that a packed combination of 1024 bytes is split into the blocks of a CombiRecord and
 * joined again without loss. UnpackCombi() takes the whole combination, StoreCombiBlock() one
 * block, and GetCombiData() builds the packed form from the record. Both ways in check the length,
 * and a refused input changes neither the record nor the panel. The tests use an Editor without
 * views or attach a RecordingPanel to see which blocks are reported and in what order. Category
 * and name are read from the bytes of the record.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "combination/combi_common.h"
#include "combination/combi_load.h"
#include "combination/combi_record.h"
#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "karma/karma_state.h"

namespace velmoray {
namespace {

// A packed combination whose every byte tells where it came from, so that a
// block taken from or put back at the wrong place shows at once. Bytes 799..800
// are the two zero bytes after the common block.
Bytes numberedCombi() {
    Bytes c(CombiSize);
    // Byte 1 is 10 and byte 2 is 17. As 7 and 251 share no factor, a value comes back only after
    // 251 bytes, more than the longest block of 142, so a block shifted by less than that cannot
    // compare equal.
    for (std::size_t n = 1; n <= CombiSize; ++n) c.set(n, static_cast<int>((n * 7 + 3) % 251));
    // The record has no field for these two bytes and packing writes them as zero, so other values
    // would not survive the round trip.
    c.set(799, 0);
    c.set(800, 0);
    return c;
}

struct RecordingPanel : CombiEditorListener, CombiFlowView {
    std::vector<std::pair<CombiBlock, int>> stored;
    int flowRedraws = 0;
    void CombiBlockStored(CombiBlock block, int index) override { stored.emplace_back(block, index); }
    void UpdateCMBFlow() override { ++flowRedraws; }
};

// The combination editor without views.
struct Editor {
    AppState app;
    CombiState state;
    KarmaState karma;
    CombiContext ctx() { return CombiContext{app, state, karma}; }
};

TEST(CombiRecord, UnpackThenPackGivesTheSameBytes) {
    const Bytes packed = numberedCombi();
    Editor e;
    CombiState& state = e.state;
    ASSERT_TRUE(UnpackCombi(e.ctx(), packed));
    EXPECT_EQ(GetCombiData(state.CmbRec), packed);

    // The blocks sit in their named fields.
    const CombiRecord& r = state.CmbRec;
    // Positions count from 1 and follow on without gaps up to the common block: 17 + 4 * 24 = 113,
    // 373 + 3 * 104 = 685, 789 + 10 = 799. After the two zero bytes the last timbre starts at 801
    // + 7 * 28 = 997 and ends at 1024.
    EXPECT_EQ(r.Name, packed.mid(1, 16));
    EXPECT_EQ(r.MFX[0], packed.mid(17, 24));
    EXPECT_EQ(r.MFX[4], packed.mid(113, 24));
    EXPECT_EQ(r.MFX[5], packed.mid(137, 20));
    EXPECT_EQ(r.MFX[6], packed.mid(157, 20));
    EXPECT_EQ(r.MFXCommon, packed.mid(177, 4));
    EXPECT_EQ(r.MasterEQ, packed.mid(181, 12));
    EXPECT_EQ(r.KarmaSwitch, packed.mid(193, 38));
    EXPECT_EQ(r.KarmaCommon, packed.mid(231, 142));
    EXPECT_EQ(r.KarmaModule[0], packed.mid(373, 104));
    EXPECT_EQ(r.KarmaModule[3], packed.mid(685, 104));
    EXPECT_EQ(r.Common, packed.mid(789, 10));
    EXPECT_EQ(r.Timbre[0], packed.mid(801, 28));
    EXPECT_EQ(r.Timbre[7], packed.mid(997, 28));
}

TEST(CombiRecord, InitialCombinationSurvivesUnpackAndPack) {
    const Bytes initial = InitialCmb();
    ASSERT_EQ(initial.size(), CombiSize);
    Editor e;
    CombiState& state = e.state;
    ASSERT_TRUE(UnpackCombi(e.ctx(), initial));
    EXPECT_EQ(GetCombiData(state.CmbRec), initial);
    EXPECT_EQ(CombiName(state.CmbRec), "KARMA COMBI INIT");
    EXPECT_EQ(CombiCategory(state.CmbRec), 0);
    EXPECT_EQ(CmbRealtimeControls(state.CmbRec.Common), 1);  // bit 7 of common byte 7 is set
}

TEST(CombiRecord, PanelIsHandedEveryBlockInOrder) {
    RecordingPanel panel;
    Editor e;
    CombiState& state = e.state;
    state.Panel = &panel;
    state.Flow = &panel;
    ASSERT_TRUE(UnpackCombi(e.ctx(), numberedCombi()));

    using B = CombiBlock;
    // The master effects have block kinds of their own with index 0, although they share the MFX
    // array with the insert effects; MasterFX2 is stored in MFX[6].
    const std::vector<std::pair<B, int>> expected = {
        {B::Name, 0},        {B::InsertFX, 0},    {B::InsertFX, 1},    {B::InsertFX, 2},
        {B::InsertFX, 3},    {B::InsertFX, 4},    {B::MasterFX1, 0},   {B::MasterFX2, 0},
        {B::MasterFXO, 0},   {B::MasterEQ, 0},    {B::KarmaSwitch, 0}, {B::KarmaCommon, 0},
        {B::KarmaModule, 0}, {B::KarmaModule, 1}, {B::KarmaModule, 2}, {B::KarmaModule, 3},
        {B::Common, 0},      {B::Channel, 0},     {B::Channel, 1},     {B::Channel, 2},
        {B::Channel, 3},     {B::Channel, 4},     {B::Channel, 5},     {B::Channel, 6},
        {B::Channel, 7},
    };
    EXPECT_EQ(panel.stored, expected);
    EXPECT_EQ(panel.flowRedraws, 0);  // the signal-flow window is closed

    state.CmbWinOpen[CmbWinFlow] = 1;
    ASSERT_TRUE(UnpackCombi(e.ctx(), numberedCombi()));
    // One redraw for the whole load, not one per block.
    EXPECT_EQ(panel.flowRedraws, 1);
}

TEST(CombiRecord, WrongSizedCombinationIsRefusedAndNothingChanges) {
    RecordingPanel panel;
    Editor e;
    CombiState& state = e.state;
    ASSERT_TRUE(UnpackCombi(e.ctx(), numberedCombi()));
    const CombiRecord before = state.CmbRec;
    // Attached only after the good load, so any report noted here would come from a refused one.
    state.Panel = &panel;

    for (std::size_t size : {std::size_t{0}, std::size_t{1023}, std::size_t{1025}, std::size_t{812}}) {
        EXPECT_FALSE(UnpackCombi(e.ctx(), Bytes(size, 0x11))) << size;
    }
    EXPECT_EQ(state.CmbRec, before);
    EXPECT_TRUE(panel.stored.empty());
}

TEST(CombiRecord, RecordNeverFilledPacksShort) {
    CombiRecord empty;
    // The two bytes are the zeros between the common block and the timbres, the one part that does
    // not come from the record.
    EXPECT_EQ(GetCombiData(empty), (Bytes{0, 0}));

    // One missing block is enough to make the result unusable for callers.
    Editor e;
    CombiState& state = e.state;
    ASSERT_TRUE(UnpackCombi(e.ctx(), numberedCombi()));
    state.CmbRec.KarmaModule[2].clear();
    // A missing block is left out and not filled with zeros: 1024 - 104 = 920 bytes.
    EXPECT_EQ(GetCombiData(state.CmbRec).size(), CombiSize - CmbKarmaModuleSize);
}

TEST(CombiRecord, SingleBlockStoreChecksLengthAndIndex) {
    RecordingPanel panel;
    Editor e;
    CombiState& state = e.state;
    state.Panel = &panel;

    EXPECT_TRUE(StoreCombiBlock(e.ctx(), CombiBlock::Channel, 7, Bytes(28, 5)));
    EXPECT_EQ(state.CmbRec.Timbre[7], Bytes(28, 5));
    EXPECT_TRUE(StoreCombiBlock(e.ctx(), CombiBlock::MasterFX2, 0, Bytes(20, 6)));
    EXPECT_EQ(state.CmbRec.MFX[6], Bytes(20, 6));

    struct Bad {
        CombiBlock block;
        int index;
        std::size_t size;
    };
    // Each row breaks one rule: an index below 0 or past the last block of its kind, or a length
    // that is not exactly the block's. Common with 12 bytes is what the block would be with the
    // two zero bytes still attached.
    const std::vector<Bad> refused = {
        {CombiBlock::Channel, 8, 28},      {CombiBlock::Channel, -1, 28},
        {CombiBlock::InsertFX, 5, 24},     {CombiBlock::KarmaModule, 4, 104},
        {CombiBlock::Name, 1, 16},         {CombiBlock::Common, 0, 12},
        {CombiBlock::InsertFX, 0, 20},     {CombiBlock::Channel, 0, 0},
    };
    const CombiRecord before = state.CmbRec;
    for (const Bad& b : refused) {
        EXPECT_FALSE(StoreCombiBlock(e.ctx(), b.block, b.index, Bytes(b.size, 9)))
            << static_cast<int>(b.block) << "/" << b.index;
    }
    EXPECT_EQ(state.CmbRec, before);
    EXPECT_EQ(panel.stored.size(), 2u);
}

TEST(CombiRecord, CategoryIsTheLowBitsOfCommonByteOne) {
    CombiRecord r;
    EXPECT_FALSE(SetCombiCategory(r, 3));  // no common block yet
    EXPECT_TRUE(r.Common.empty());

    // 0xF3 has category 3 in its low four bits; 12 gives 0xF0 + 0x0C = 0xFC. 16 needs a fifth bit
    // and is refused, not cut.
    r.Common = Bytes{0xF3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CombiCategory(r), 3);
    EXPECT_TRUE(SetCombiCategory(r, 12));
    EXPECT_EQ(r.Common.at(1), 0xFC);
    EXPECT_FALSE(SetCombiCategory(r, 16));
    EXPECT_FALSE(SetCombiCategory(r, -1));
    EXPECT_EQ(r.Common.at(1), 0xFC);
}

TEST(CombiRecord, NameKeepsItsBytes) {
    CombiRecord r;
    r.Name = Bytes::fromText("Caf\xE9 Strings    ");  // Latin-1 é stays one byte
    EXPECT_EQ(CombiName(r), "Caf\xE9 Strings    ");
    // In UTF-8 the é would take two bytes and the name 17.
    EXPECT_EQ(CombiName(r).size(), 16u);
}

}  // namespace
}  // namespace velmoray
