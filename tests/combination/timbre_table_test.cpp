#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combination/combi_record.h"
#include "combination/timbre_table.h"
#include "core/records.h"

namespace velmoray {
namespace {

// The bits a row owns, per byte of the timbre block.
std::vector<unsigned> ownedBits(const TimbreParField& f) {
    std::vector<unsigned> mask(TimbreSize + 1, 0);
    if (f.kind == TimbreFieldKind::Detune) {
        mask[static_cast<std::size_t>(f.byte)] = 0xFF;
        mask[static_cast<std::size_t>(f.byte) + 1] = 0xFF;
    } else {
        for (int b = f.lo; b <= f.hi; ++b) mask[static_cast<std::size_t>(f.byte)] |= 1u << b;
    }
    return mask;
}

TEST(TimbreTable, NumbersFromTheTable) {
    struct Case {
        int m;
        int number;
    };
    for (const Case& c : std::vector<Case>{{0, 4}, {1, 2}, {2, 1}, {9, 41}, {10, 42}, {11, 40},
                                           {16, 39}, {18, 9}, {38, 30}}) {
        EXPECT_EQ(TimbreParNumber(c.m), c.number) << c.m;
        EXPECT_EQ(TimbreParIndex(c.number), c.m) << c.number;
    }
    EXPECT_FALSE(TimbreParNumber(-1).has_value());
    EXPECT_FALSE(TimbreParNumber(39).has_value());
    // Fields with their own numbers outside the table: program, key and velocity zones.
    for (int number : {0, 31, 34, 35, 38, 44}) EXPECT_FALSE(TimbreParIndex(number).has_value()) << number;
}

TEST(TimbreTable, RowsNeverShareBitsAndLeaveTheCarriedBytesAlone) {
    std::vector<unsigned> used(TimbreSize + 1, 0);
    std::set<int> numbers;
    for (int m = 0; m < TimbreParCount; ++m) {
        const auto& f = TimbreParDef()[static_cast<std::size_t>(m)];
        EXPECT_TRUE(numbers.insert(f.number).second) << "number used twice: " << f.number;
        const auto mask = ownedBits(f);
        for (std::size_t b = 1; b <= TimbreSize; ++b) {
            EXPECT_EQ(used[b] & mask[b], 0u) << "row " << m << " overlaps at byte " << b;
            used[b] |= mask[b];
        }
    }
    EXPECT_EQ(used[15], 0u);
    EXPECT_EQ(used[28], 0u);
}

// Every row at its minimum, middle and maximum, on a block full of set bits and
// on a block full of clear ones: the value reads back, and no bit outside the
// row's field moves.
TEST(TimbreTable, EveryRowWritesOnlyItsOwnBits) {
    for (int m = 0; m < TimbreParCount; ++m) {
        const auto& f = TimbreParDef()[static_cast<std::size_t>(m)];
        const auto mask = ownedBits(f);
        for (std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0xA5}}) {
            for (int v : {f.min, f.min + (f.max - f.min) / 2, f.max}) {
                Bytes block(TimbreSize, fill);
                ASSERT_TRUE(SetTimbreValue(block, m, v)) << m << " " << v;
                EXPECT_EQ(TimbreValue(block, m), v) << m;
                for (std::size_t b = 1; b <= TimbreSize; ++b) {
                    EXPECT_EQ(block.at(b) & ~mask[b] & 0xFF, fill & ~mask[b] & 0xFF)
                        << "row " << m << " moved byte " << b;
                }
            }
        }
    }
}

TEST(TimbreTable, SignedFieldsAsTheInstrumentStoresThem) {
    struct Case {
        int m, value;
        std::size_t byte;
        std::vector<std::uint8_t> stored;
    };
    const std::vector<Case> cases = {
        {14, -1, 9, {0xFF, 0xFF}},
        {14, 1200, 9, {0x04, 0xB0}},
        {14, -1200, 9, {0xFB, 0x50}},
        {14, 0, 9, {0x00, 0x00}},
        {13, -24, 8, {232}},
        {13, 24, 8, {24}},
        {15, -25, 7, {231}},  // the program's own bend range
        {18, -1, 21, {255}},  // the program's own portamento time
        {18, 0, 21, {0}},
    };
    for (const Case& c : cases) {
        Bytes block(TimbreSize);
        ASSERT_TRUE(SetTimbreValue(block, c.m, c.value)) << c.m << " " << c.value;
        EXPECT_EQ(block.mid(c.byte, c.stored.size()), Bytes(c.stored)) << c.m << " " << c.value;
    }

    // Reading stored bytes back in their signed meaning.
    Bytes block(TimbreSize);
    block.set(7, 231);
    block.set(8, 25);  // above 24: reads as 25 - 256
    block.set(21, 255);
    block.setBe16(9, 0xFFFF);
    EXPECT_EQ(TimbreValue(block, 15), -25);
    EXPECT_EQ(TimbreValue(block, 13), -231);
    EXPECT_EQ(TimbreValue(block, 18), -1);
    EXPECT_EQ(TimbreValue(block, 14), -1);
}

TEST(TimbreTable, InitialTimbreReadsAsTheGridShowsIt) {
    const Bytes timbre = InitialCmb().mid(TimbrePos, TimbreSize);
    struct Case {
        int m, value;
    };
    const std::vector<Case> cases = {
        {0, 16},   // the global channel
        {1, 100},  {2, 64}, {11, 0}, {12, 0},  // bus DKit; kit IFX patch beside carried bits
        {13, 0},   {14, 0}, {15, -25}, {18, -1},  // bend range and portamento: the program's own
        {23, 1},   {30, 0}, {31, 0},   {38, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TimbreValue(timbre, c.m), c.value) << c.m;

    Bytes edited = timbre;
    ASSERT_TRUE(SetTimbreValue(edited, 12, 5));
    EXPECT_EQ(edited.at(16), 136 + 5);  // bits 3..7 of byte 16 are carried
    EXPECT_EQ(edited.at(15), timbre.at(15));
}

TEST(TimbreTable, BadWritesAreRefusedWhole) {
    struct Case {
        int m, value;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {14, 1201, 28}, {14, -1201, 28}, {0, 17, 28}, {0, -1, 28}, {13, 25, 28}, {15, -26, 28},
        {18, -2, 28},   {18, 128, 28},   {12, 6, 28}, {39, 0, 28}, {-1, 0, 28}, {1, 5, 27}, {1, 5, 0},
    };
    for (const Case& c : cases) {
        Bytes block(c.size, 0x5A);
        const Bytes before = block;
        EXPECT_FALSE(SetTimbreValue(block, c.m, c.value)) << c.m << " " << c.value << " size " << c.size;
        EXPECT_EQ(block, before);
    }
    EXPECT_FALSE(TimbreValue(Bytes(27), 1).has_value());
    EXPECT_FALSE(TimbreValue(Bytes(28), 39).has_value());
}

}  // namespace
}  // namespace velmoray
