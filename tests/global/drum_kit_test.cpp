/*
 * Checks how one parameter of a drum kit is written and how kits and samples are named. A kit is
 * 16 name bytes followed by 32 bytes for each of 128 keys, with positions counted from 1.
 * PutDrumPar writes a parameter from the two 7-bit halves of a change; DrumSoundBlockOf cuts out a
 * key's block and DrumParValue reads the parameter back, so writing and reading are checked
 * against each other.
 */
#include <gtest/gtest.h>

#include <random>

#include "global/drum_fakes.h"
#include "global/drum_kit.h"
#include "global/drum_sample_naming.h"

using namespace velmoray;
using velmoray::testing::SmallNameTable;

namespace {

// A working set whose user kits hold data, as after start-up.
BankSet SetWithKits() {
    BankSet set;
    for (int k = 0; k <= set.LastKit; ++k) set.DrumKits[k] = Bytes(DrumKitSize, 0);
    return set;
}

Bytes RandomBytes(std::size_t n, std::mt19937& rng) {
    Bytes b(n);
    for (std::size_t i = 1; i <= n; ++i) b.set(i, static_cast<int>(rng() & 0xFF));
    return b;
}

// The two 7-bit halves of a 14-bit two's-complement value, as a change carries them.
std::pair<int, int> Split(int value) {
    // Masking to 14 bits turns a negative value into its two's complement: -1 becomes 0x3FFF and
    // splits into 127 and 127, -99 becomes 16285 and splits into 127 and 29.
    const int v = value & 0x3FFF;
    return {v >> 7, v & 0x7F};
}

}  // namespace

TEST(PutDrumPar, WritesTheDocumentedBytes) {
    struct Case { int key, parameter, msb, lsb; std::uint8_t before; std::size_t pos; std::vector<std::uint8_t> after; };
    // Positions are 16 + 32 * key + byte, so byte 3 of key 0 is position 19. The first case sends
    // 2 and 44, which is 2 * 128 + 44 = 300, or 0x012C stored high byte first.
    const Case cases[] = {
        {0, 1, 2, 44, 0x00, 19, {0x01, 0x2C}},   // sample 300 into bytes 3..4 of key 0
        {0, 12, 0, 5, 0x00, 31, {0x00, 0x05}},   // low sample number, bytes 15..16
        {0, 4, 0x7F, 0x7F, 0x00, 21, {0xFF}},    // -1 travels as 7F 7F
        {0, 4, 0, 99, 0x00, 21, {99}},
        {0, 28, 0, 1, 0x05, 46, {0x07}},         // Single Trigger is bit 1 of byte 30
        {0, 28, 0, 0, 0x07, 46, {0x05}},
        {3, 0, 0, 6, 0x00, 16 + 32 * 3 + 1, {6}},          // high bank of key 3
        {127, 31, 0, 127, 0x00, 16 + 32 * 127 + 31, {127}},  // velocity switch of the last key
    };
    for (const Case& c : cases) {
        BankSet set = SetWithKits();
        // The old byte matters for the flag cases: 0x05 with bit 1 set must become 0x07, so the
        // other bits have to survive.
        for (std::size_t i = 0; i < c.after.size(); ++i) set.DrumKits[9].set(c.pos + i, c.before);
        EXPECT_TRUE(PutDrumPar(set, 9, c.key, c.parameter, c.msb, c.lsb));
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(set.DrumKits[9].at(c.pos + i), c.after[i]) << "parameter " << c.parameter << " byte " << c.pos + i;
    }
}

TEST(PutDrumPar, SignedFieldsReadBackAsSent) {
    BankSet set = SetWithKits();
    for (int value : {-1, -64, -99, 0, 63, 99}) {
        auto [msb, lsb] = Split(value);
        PutDrumPar(set, 0, 10, 4, msb, lsb);
        EXPECT_EQ(DrumParValue(DrumSoundBlockOf(set.DrumKits[0], 10), 4), value);
    }
}

// Every parameter lands in its own place and reads back; nothing else in the kit moves.
TEST(PutDrumPar, EveryParameterHasItsOwnPlace) {
    std::mt19937 rng(9);
    const auto& table = DrumParTable();
    for (int round = 0; round < 50; ++round) {
        BankSet set = SetWithKits();
        // Random old content makes a write that spills into a neighbouring byte or bit show up,
        // where a zeroed kit could hide it.
        set.DrumKits[2] = RandomBytes(DrumKitSize, rng);
        const int key = static_cast<int>(rng() % DrumKeyCount);
        const Bytes before = set.DrumKits[2];

        int wanted[DrumParCount];
        for (int p = 0; p < DrumParCount; ++p) {
            // Each wanted value stays within what its field can hold, or the read-back would
            // differ: rng() % 199 - 99 covers -99 to 99.
            switch (table[p].field) {
                case DrumField::Plain: wanted[p] = static_cast<int>(rng() % 128); break;
                case DrumField::Flag: wanted[p] = static_cast<int>(rng() % 2); break;
                case DrumField::SampleNumber: wanted[p] = static_cast<int>(rng() % 4000); break;
                case DrumField::Signed: wanted[p] = static_cast<int>(rng() % 199) - 99; break;
            }
            auto [msb, lsb] = Split(wanted[p]);
            ASSERT_TRUE(PutDrumPar(set, 2, key, p, msb, lsb));
        }
        const Bytes block = DrumSoundBlockOf(set.DrumKits[2], key);
        for (int p = 0; p < DrumParCount; ++p) EXPECT_EQ(DrumParValue(block, p), wanted[p]) << "parameter " << p;

        const Bytes old = DrumSoundBlockOf(before, key);
        // No parameter owns bytes 12, 24 and 32 or the upper bits of bytes 2, 14 and 30, so they
        // must keep their old values.
        for (std::size_t b : {12u, 24u, 32u}) EXPECT_EQ(block.at(b), old.at(b)) << "byte " << b;
        EXPECT_EQ(block.bits(2, 7, 2), old.bits(2, 7, 2));
        EXPECT_EQ(block.bits(14, 7, 2), old.bits(14, 7, 2));
        EXPECT_EQ(block.bits(30, 7, 4), old.bits(30, 7, 4));
        Bytes rest = set.DrumKits[2];
        // Putting the old block back must give the whole kit as it was, which checks the name and
        // the other 127 keys at once.
        rest.put(DrumSoundPos(key), old);
        EXPECT_EQ(rest, before) << "only the key's block may change";
    }
}

TEST(PutDrumPar, ChangesNothingOutsideTheKitOrTheParameters) {
    std::mt19937 rng(3);
    BankSet set = SetWithKits();
    set.DrumKits[1] = RandomBytes(DrumKitSize, rng);
    set.DrumKits[5] = Bytes(100, 0x11);  // a short record holds no kit
    const BankSet before = set;
    struct Case { int kit, key, parameter; };
    for (Case c : {Case{1, 0, 32}, {1, 0, 100}, {1, 0, 127}, {1, 0, -1}, {1, 128, 0}, {1, -1, 0},
                   {5, 0, 0}, {64, 0, 0} /* GM kit without data */, {513, 0, 0}, {-1, 0, 0}}) {
        EXPECT_FALSE(PutDrumPar(set, c.kit, c.key, c.parameter, 0, 1)) << c.kit << "/" << c.key << "/" << c.parameter;
    }
    EXPECT_EQ(set.DrumKits, before.DrumKits);
}

TEST(DrumKitName, UserAndGMKits) {
    BankSet set = SetWithKits();
    set.DrumKits[5].put(1, Bytes::fromText("Rock Kit  2     "));
    set.DrumKits[12].put(1, Bytes::fromText("Jazz"));
    set.DrumKits[7] = Bytes();
    struct Case { int kit; std::string name; };
    // A name put over zeros is not padded, so "Jazz" is shown with the 12 zero bytes left of its
    // 16. The count constructor is needed because a plain literal would end at the first zero.
    const std::string zeros(12, '\0');
    for (const Case& c : {Case{5, "005 Rock Kit  2     "}, {12, "012 Jazz" + zeros}, {7, "007 "},
                          {64, "64 (GM) STANDARD"}, {65, "65 (GM) ROOM"}, {68, "68 (GM) ANALOG"},
                          {72, "72 (GM) SFX"}, {73, "073 "}, {100, "100 "}}) {
        EXPECT_EQ(DrumKitName(set, c.kit), c.name) << c.kit;
    }
}

TEST(DrumSoundText, NamesBothSamplesWithTheirBanks) {
    SmallNameTable names;
    struct Case { std::vector<std::uint8_t> high, low; std::string text; };
    // high: bank, number hi, number lo; low the same.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, " ROM:000 BD-Dry 1 |  ROM:001 BD-Dry 2"},
        {{0, 0x01, 0x9D}, {1, 0, 7}, " ROM:413 |  RAM:007 My Clap"},     // 413 has no ROM name
        {{9, 0, 2}, {12, 0x0F, 0x9F}, " EXB:002 Vox-Wah Gtr 3 |  EXB:3999"},
        {{1, 0, 0}, {0, 0x01, 0x9C}, " RAM:0 |  ROM:412 Last ROM"},
    };
    for (const Case& c : cases) {
        // The high layer's bank and number go to bytes 1, 3 and 4, the low layer's to 13, 15 and
        // 16; number bytes 0x01 and 0x9D make 413.
        Bytes block(DrumSoundBlockSize, 0);
        block.set(1, c.high[0]);
        block.set(3, c.high[1]);
        block.set(4, c.high[2]);
        block.set(13, c.low[0]);
        block.set(15, c.low[1]);
        block.set(16, c.low[2]);
        EXPECT_EQ(DrumSoundText(block, names), c.text);
    }
}

TEST(DrumSoundText, ReadsTheEditorsNameTables) {
    SampleNames tables;
    // The folder does not exist, so no user sample names are read and RAM sample 5 shows its
    // number alone.
    BuildSampleNames(tables, std::filesystem::path("/nonexistent-velmoray-folder"));
    BuildEXBSampleNames(tables);
    SampleTableNaming names(tables);
    struct Case { int bank, number; std::string text; };
    // Bank 0 reads as ROM, 1 as RAM and the others tried, even 200, as EXB. A number without an
    // entry is shown without leading zeros.
    for (const Case& c : {Case{0, 0, " ROM:000 BD-Dry 1"}, {0, 413, " ROM:413"}, {0, 65535, " ROM:65535"},
                          {9, 2, " EXB:002 Vox-Wah Gtr 3"}, {9, 4, " EXB:4"}, {12, 0, " EXB:0"},
                          {1, 5, " RAM:005"}, {200, 1, " EXB:1"}}) {
        EXPECT_EQ(DrumSampleText(c.bank, c.number, names), c.text) << c.bank << "/" << c.number;
    }
}
