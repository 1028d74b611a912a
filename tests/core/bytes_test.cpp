/*
 * Pins down how Bytes treats positions, bit fields, text and hex at their edges.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"

using velmoray::Bytes;

TEST(Bytes, PositionsCountFromOneAndStayInside) {
    Bytes b{0x10, 0x20, 0x30};
    EXPECT_EQ(b.at(1), 0x10);
    EXPECT_EQ(b.at(3), 0x30);
    EXPECT_EQ(b.at(0), 0);
    EXPECT_EQ(b.at(4), 0);
    b.set(4, 0x55);  // past the end: nothing happens
    b.set(0, 0x55);
    EXPECT_EQ(b, (Bytes{0x10, 0x20, 0x30}));
}

TEST(Bytes, BitFieldsKeepTheirNeighbours) {
    Bytes b{0xFF};
    // Bits are given high to low and numbered from 0: clearing bits 5 to 2 takes 3Ch out of FFh
    // and leaves C3h.
    b.setBits(1, 5, 2, 0);
    EXPECT_EQ(b.at(1), 0xC3);
    b.setBits(1, 5, 2, 0x3F);  // wider than the field: masked, never spills
    EXPECT_EQ(b.at(1), 0xFF);
    EXPECT_EQ(b.bits(1, 7, 6), 3u);
    b.setBit(1, 7, false);
    EXPECT_EQ(b.at(1), 0x7F);
}

TEST(Bytes, MidPutAndText) {
    Bytes b = Bytes::fromText("KARMA PROGRAM   ");
    EXPECT_EQ(b.text(1, 5), "KARMA");
    // Only positions 15 and 16 exist, so ten bytes asked for give two.
    EXPECT_EQ(b.mid(15, 10).size(), 2u);
    EXPECT_TRUE(b.mid(17, 1).empty());
    b.put(15, Bytes::fromText("XYZ"));  // only what fits is written
    EXPECT_EQ(b.text(), "KARMA PROGRAM XY");
    EXPECT_EQ(b.size(), 16u);
}

TEST(Bytes, HexBothWays) {
    // Blanks and commas both separate the pairs, and lower-case digits are read too.
    Bytes b = Bytes::fromHex("F0 42,30 5d");
    EXPECT_EQ(b, (Bytes{0xF0, 0x42, 0x30, 0x5D}));
    EXPECT_EQ(b.hex(), "F0 42 30 5D");
    EXPECT_EQ(b.hex(2), "F0 42");
    b.setBe16(1, 0x04B0);
    EXPECT_EQ(b.be16(1), 0x04B0u);
}
