/*
 * Exercises copying, pasting, initializing and comparing single blocks of a program record, each
 * named by its start position. The fixture unpacks a patterned PCM program and supplies a sender
 * that keeps the dump, unpacks it again and re-shows block 477. A test therefore checks both the
 * record after the round trip and the list of dumps. Refused operations must return false and
 * leave that list empty.
 */
#include "program/block_edit.h"

#include <gtest/gtest.h>

#include "core/records.h"
#include "program_fixture.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The program editor with a sender that records each dump and echoes it as the
// instrument does: the program comes back, and the Common window (block 477)
// shows its block whole again.
class BlockEditTest : public ProgramTest {
protected:
    BlockEditTest() {
        Unpack(PatternProgram(PcmProgramSize));
        // Compare needs a shown version to go back to. Only block 477 gets one here, so a test
        // that compares another block has to show it first.
        prg.ShowBlockWhole(477, prg.PrgRec.Common);
        send = [this](const Bytes& program) {
            dumps.push_back(program);
            Unpack(program);
            prg.ShowBlockWhole(477, prg.PrgRec.Common);
            return true;
        };
    }
    Bytes Block(int start) const { return GetPrgBlock(prg.PrgRec, static_cast<std::size_t>(start)); }

    ProgramDumpSender send;
    std::vector<Bytes> dumps;
};

}  // namespace

TEST_F(BlockEditTest, CopyFillsTheBlocksItCanBePastedOnAndPasteSendsOneDump) {
    // 651 and 805 are the same kind of block for the two oscillators, 154 apart, so one copy
    // serves both. Block 477 has no counterpart and stays without clipboard data.
    const Bytes out1 = Block(651);
    EXPECT_FALSE(BlockClipHasData(prg, 805));
    EXPECT_TRUE(BlockCopy(prg, 651));
    EXPECT_TRUE(BlockClipHasData(prg, 651));
    EXPECT_TRUE(BlockClipHasData(prg, 805));
    EXPECT_FALSE(BlockClipHasData(prg, 477));
    EXPECT_TRUE(dumps.empty()) << "Copy sends nothing";

    EXPECT_TRUE(BlockPaste(ctx(), 805, send));
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Block(805), out1);
    EXPECT_EQ(dumps[0].size(), PcmProgramSize);
    EXPECT_EQ(dumps[0].mid(805, out1.size()), out1);
    EXPECT_EQ(app.WorkingSet.CurProgram, dumps[0]);
    EXPECT_FALSE(BlockPaste(ctx(), 477, send)) << "nothing copied for the common block";
    EXPECT_EQ(dumps.size(), 1u);
}

TEST_F(BlockEditTest, InitializeStoresTheInitialProgramsBytesOfTheBlock) {
    EXPECT_TRUE(BlockInitialize(ctx(), 489, send));
    ASSERT_EQ(dumps.size(), 1u);
    // The block runs from 489 for 14 bytes, so the next one starts at 503. The two checks below
    // cover what lies on either side of it.
    EXPECT_EQ(Block(489), InitialPcmPrg().mid(489, 14));
    EXPECT_EQ(Pack().mid(1, 488), PatternProgram(PcmProgramSize).mid(1, 488)) << "the rest stays";
    EXPECT_EQ(Pack().from(503), PatternProgram(PcmProgramSize).from(503));
}

TEST_F(BlockEditTest, CompareSwitchesBetweenTheShownAndTheEditedVersion) {
    const Bytes shown = Block(477);
    Bytes edited = shown;
    edited.set(5, edited.at(5) ^ 0x7F);
    SetPrgBlock(prg.PrgRec, 477, edited);

    // The record starts out holding the edited version, so the first compare brings back the shown
    // one and each further call swaps again.
    const Bytes expected[] = {shown, edited, shown, edited};
    for (const Bytes& version : expected) {
        EXPECT_TRUE(BlockCompare(ctx(), 477, send));
        EXPECT_EQ(Block(477), version);
        EXPECT_EQ(dumps.back().mid(477, 12), version);
        EXPECT_EQ(prg.CompareSlots[477].Text[0], shown) << "the shown version survives the echo";
    }
    EXPECT_EQ(dumps.size(), 4u);

    // An edit made while comparing becomes the edited version.
    Bytes newer = shown;
    newer.set(2, newer.at(2) ^ 0x01);
    SetPrgBlock(prg.PrgRec, 477, newer);
    BlockCompare(ctx(), 477, send);
    EXPECT_EQ(Block(477), shown);
    BlockCompare(ctx(), 477, send);
    EXPECT_EQ(Block(477), newer);
}

TEST_F(BlockEditTest, CompareOnAnUneditedBlockLeavesItAsItIs) {
    const Bytes shown = Block(489);
    prg.ShowBlockWhole(489, shown);
    for (int i = 0; i < 3; ++i) {
        BlockCompare(ctx(), 489, send);
        EXPECT_EQ(Block(489), shown);
    }
}

TEST_F(BlockEditTest, ABlockTheRecordDoesNotHoldIsLeftAloneAndNothingIsSent) {
    // Filling the clipboard for 17 makes sure the paste is refused because of the start itself.
    // 478 lies inside block 477 and is refused too, as only exact starts count.
    prg.PrgBlockClipboard[17] = Bytes{1, 2, 3};
    for (int start : {17, 0, 478, 1000, -5, 5000}) {
        EXPECT_FALSE(BlockCopy(prg, start)) << start;
        EXPECT_FALSE(BlockPaste(ctx(), start, send)) << start;
        EXPECT_FALSE(BlockInitialize(ctx(), start, send)) << start;
        EXPECT_FALSE(BlockCompare(ctx(), start, send)) << start;
    }
    // A MOSS program holds no PCM blocks.
    BlockCopy(prg, 651);
    // The copy above was made while the PCM program was still loaded, so the paste at 805 cannot
    // be refused merely for want of clipboard data.
    Unpack(PatternProgram(MossProgramSize));
    dumps.clear();
    EXPECT_FALSE(BlockPaste(ctx(), 805, send));
    EXPECT_FALSE(BlockInitialize(ctx(), 489, send));
    EXPECT_FALSE(BlockCompare(ctx(), 477, send));
    EXPECT_TRUE(dumps.empty());
    // A clipboard block of another length is never pasted.
    Unpack(PatternProgram(PcmProgramSize));
    prg.PrgBlockClipboard[651] = Bytes{1, 2};
    EXPECT_FALSE(BlockPaste(ctx(), 651, send));
    EXPECT_TRUE(dumps.empty());
}
