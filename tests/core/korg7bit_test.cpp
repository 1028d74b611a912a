/*
 * Checks the packing that carries 8-bit data as 7-bit bytes, in which up to seven data bytes
 * travel behind one byte that collects their top bits. Fixed bytes and sizes pin the format, and
 * round trips with seeded random data hold the plain and the large functions to the same result.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/korg7bit.h"

using namespace velmoray;

TEST(Korg7Bit, PacksTheManualsExample) {
    const Bytes data = Bytes::fromHex("80 01 02 03 04 05 FF 09");
    // In the first group the top bit is set in the first and seventh byte, 80 and FF, so its
    // leading byte is bit 0 plus bit 6, 41 hex. The lone 09 still gets a leading byte, 00.
    const Bytes packed = EnCodeKorgData(data);
    EXPECT_EQ(packed, Bytes::fromHex("41 00 01 02 03 04 05 7F 00 09"));
    EXPECT_EQ(DeCodeKorgData(packed), data);
}

TEST(Korg7Bit, SizesOfEveryRecordKind) {
    struct Case { std::size_t data, packed; };
    // The packed size is n plus n / 7 rounded up: 1024 bytes make 147 groups, hence 1171.
    for (Case c : {Case{812, 928}, {876, 1002}, {1024, 1171}, {850, 972}, {4112, 4700}, {2809, 3211},
                   {103936, 118784}, {112128, 128147}, {131072, 149797}, {263168, 300764},
                   {0, 0}, {7, 8}, {8, 10}, {1, 2}, {6, 7}}) {
        EXPECT_EQ(PackedSize(c.data), c.packed) << c.data;
        EXPECT_EQ(EnCodeKorgData(Bytes(c.data, 0xAB)).size(), c.packed) << c.data;
        EXPECT_EQ(UnpackedSize(c.packed), c.data) << c.packed;
    }
}

TEST(Korg7Bit, RoundTripForEveryShortLength) {
    std::mt19937 rng(7);
    for (std::size_t n = 0; n <= 300; ++n) {
        Bytes data(n);
        // Positions in Bytes count from 1, so the loop runs to n inclusive.
        for (std::size_t i = 1; i <= n; ++i) data.set(i, static_cast<int>(rng() & 0xFF));
        const Bytes packed = EnCodeKorgData(data);
        for (auto b : packed) ASSERT_LT(b, 0x80);
        ASSERT_EQ(DeCodeKorgData(packed), data) << n;
        ASSERT_EQ(EnCodeKorgLargeData(data), packed);
    }
}

TEST(Korg7Bit, RoundTripOfAllUserKitsWorth) {
    std::mt19937 rng(11);
    Bytes data(263168);
    for (std::size_t i = 1; i <= data.size(); ++i) data.set(i, static_cast<int>(rng() & 0xFF));
    EXPECT_EQ(DeCodeKorgLargeData(EnCodeKorgLargeData(data)), data);
}

TEST(Korg7Bit, OddPackedInput) {
    // A lone trailing top-bits byte gives nothing: 8k + 1 packed bytes give 7k.
    EXPECT_EQ(DeCodeKorgData(Bytes(8 * 3 + 1, 0)).size(), 21u);
    const Bytes data = Bytes::fromHex("FF 80 01 7F 00 AA 55 10 20 30 C0 D0 E0 F0");
    EXPECT_EQ(DeCodeKorgLargeData(EnCodeKorgData(data) + Bytes{0x7F}), data);
    // Bytes of 128 and more (only a file can hold them) never make a value above 255.
    const Bytes out = DeCodeKorgData(Bytes(16, 0xFF));
    ASSERT_EQ(out.size(), 14u);
    for (auto b : out) EXPECT_EQ(b, 0xFF);
}
