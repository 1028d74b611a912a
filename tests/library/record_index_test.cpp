#include "library/record_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <functional>
#include <string_view>

#include "library/category_library.h"
#include "library/library_fixtures.h"

namespace velmoray {
namespace {

using testing::JoinRecords;
using testing::LibRecord;
using testing::TempFolder;
using testing::WriteBytes;

// A record that differs from another in one byte, wherever it lies, has another hash: in its name, just past
// it, in the middle, at its end.
TEST(RecordIndexHash, EveryByteOfARecordCountsInItsHash) {
    for (const LibraryKind* kind : LibraryKinds()) {
        SCOPED_TRACE(kind->WindowName);
        const Bytes base = LibRecord(*kind, "Same Name", 2);
        ASSERT_EQ(RecordIndex::HashOf(base), RecordIndex::HashOf(Bytes(base)));
        for (const std::size_t pos : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{24},
                                      base.size() / 2, base.size() - 1, base.size()}) {
            Bytes other = base;
            other.set(pos, other.at(pos) ^ 0x01);
            EXPECT_NE(RecordIndex::HashOf(base), RecordIndex::HashOf(other)) << "byte " << pos;
        }
    }
}

// The key is drawn anew by each run of the editor: the same record hashes differently in two processes, so
// a file cannot be made to collide in the next run from what was seen in the last.
TEST(RecordIndexHash, EachRunHasItsOwnKey) {
    const auto hashInNewProcess = [] {
        std::string out;
        const std::string command = std::string("\"") + VELMORAY_RECORD_HASH_PROBE + "\"";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64];
            while (fgets(line, sizeof line, pipe)) out += line;
            EXPECT_EQ(pclose(pipe), 0);
        }
        return out;
    };
    const std::string first = hashInNewProcess();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, hashInNewProcess());
}

TEST(RecordIndexHash, SipHashGivesThePublishedAnswers) {
    std::array<std::uint8_t, 16> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
    std::uint8_t message[64];
    for (std::size_t i = 0; i < sizeof message; ++i) message[i] = static_cast<std::uint8_t>(i);
    // Key 00..0F over the messages 00 01 ... of length 0, 7, 8 and 15.
    EXPECT_EQ(SipHash24(key, message, 0), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(SipHash24(key, message, 7), 0xab0200f58b01d137ULL);
    EXPECT_EQ(SipHash24(key, message, 8), 0x93f5f5799a932462ULL);
    EXPECT_EQ(SipHash24(key, message, 15), 0xa129ca6149be45e5ULL);
}

// The standard library's own string hash (libstdc++: a 64-bit multiply-and-mix
// chain over 8-byte blocks, h = (h ^ f(block)) * m, with an invertible f and a
// fixed seed) lets anyone undo one block with the next: records that differ only
// in blocks k and k + 1, the second chosen from the first, share one hash. This
// builds `count` such records from `base` (blocks 2 and 3: bytes 17..32, after
// the name).
constexpr std::uint64_t Mul = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t Seed = 0xc70f6907ULL;

std::uint64_t InverseOf(std::uint64_t a) {
    std::uint64_t x = a;  // right in 3 bits for an odd number; each step doubles them
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

std::uint64_t ShiftMix(std::uint64_t v) { return v ^ (v >> 47); }  // its own inverse
std::uint64_t Mix(std::uint64_t block) { return ShiftMix(block * Mul) * Mul; }
std::uint64_t Unmix(std::uint64_t mixed) {
    const std::uint64_t inv = InverseOf(Mul);
    return ShiftMix(mixed * inv) * inv;
}

std::uint64_t BlockAt(const Bytes& r, std::size_t k) {
    std::uint64_t v;
    std::memcpy(&v, r.data() + 8 * k, 8);
    return v;
}
void PutBlock(Bytes& r, std::size_t k, std::uint64_t v) { std::memcpy(r.data() + 8 * k, &v, 8); }

std::vector<Bytes> OneHashFlood(const Bytes& base, std::size_t count) {
    constexpr std::size_t k = 2;
    std::uint64_t before = Seed ^ (base.size() * Mul);
    for (std::size_t i = 0; i < k; ++i) before = (before ^ Mix(BlockAt(base, i))) * Mul;
    const std::uint64_t after = (((before ^ Mix(BlockAt(base, k))) * Mul) ^ Mix(BlockAt(base, k + 1))) * Mul;
    std::vector<Bytes> out;
    for (std::size_t j = 0; j < count; ++j) {
        Bytes r = base;
        PutBlock(r, k, BlockAt(base, k) ^ (j * 0x9E3779B97F4A7C15ULL));
        const std::uint64_t mid = (before ^ Mix(BlockAt(r, k))) * Mul;
        PutBlock(r, k + 1, Unmix((after * InverseOf(Mul)) ^ mid));
        out.push_back(std::move(r));
    }
    return out;
}

std::size_t StdHash(const Bytes& r) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
}

// Every record appended is found again, however far the index has grown since,
// and after it was told the list changed; a record not in the list is not.
TEST(RecordIndex, FindsEveryRecordAppendedAsItGrows) {
    RecordIndex index;
    std::vector<Bytes> list;
    const auto holds = [&](const Bytes& r) { return index.Holds(list, r, RecordIndex::HashOf(r)); };
    for (int i = 0; i < 3000; ++i) {
        const Bytes r = LibRecord(ProgramLibraryKind, "Sound " + std::to_string(i), 0, i);
        ASSERT_FALSE(holds(r)) << i;
        list.push_back(r);
        index.Appended(list, RecordIndex::HashOf(r));
    }
    const auto all = [&] {
        return std::all_of(list.begin(), list.end(), holds) && !holds(LibRecord(ProgramLibraryKind, "Other", 0, 1));
    };
    EXPECT_TRUE(all());
    std::reverse(list.begin(), list.end());
    index.Stale();
    EXPECT_TRUE(all());
    list.resize(10);
    index.Stale();
    EXPECT_TRUE(all());
    EXPECT_FALSE(holds(LibRecord(ProgramLibraryKind, "Sound 0", 0, 0)));
    index.Clear();
    list.clear();
    EXPECT_FALSE(holds(LibRecord(ProgramLibraryKind, "Sound 2999", 0, 2999)));
}

// A library file of records that all share the standard hash loads within a few
// times the time of one of ordinary records of the same count, in each library
// (an index that falls for the flood takes some twenty times as long).
TEST(RecordIndexHash, AFileOfRecordsSharingTheStandardHashLoadsLikeAnyOther) {
    constexpr std::size_t Count = 6000;
    for (const LibraryKind* kind : LibraryKinds()) {
        SCOPED_TRACE(kind->WindowName);
        const Bytes base = LibRecord(*kind, "Flood", 3, 1);
        const std::vector<Bytes> flood = OneHashFlood(base, Count);
        // The control's records differ in their names as well, so that an index that hashed too little of a
        // record (its name only) would be quick on them and slow on the flood, which shares one name.
        std::vector<Bytes> plain;
        for (std::size_t j = 0; j < Count; ++j) plain.push_back(LibRecord(*kind, "Plain " + std::to_string(j), 3, 1));
        // The fixture is what it says: distinct records, one standard hash.
        ASSERT_TRUE(std::all_of(flood.begin(), flood.end(), [&](const Bytes& r) { return StdHash(r) == StdHash(base); }));
        ASSERT_NE(flood[1], flood[2]);

        TempFolder dir;
        WriteBytes(dir / "flood.lib", JoinRecords(flood));
        WriteBytes(dir / "plain.lib", JoinRecords(plain));
        const auto load = [&](const char* name) {
            CategoryLibrary lib(*kind);
            std::string message;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(lib.Load_Lib_Files(dir / name, true, message)) << message;
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(lib.Count(3), Count) << name;
            return took;
        };
        // The best of five of each, taken in turn, so that a busy moment of the machine counts for neither.
        auto floodTime = load("flood.lib"), plainTime = load("plain.lib");
        for (int i = 0; i < 4; ++i) {
            floodTime = std::min(floodTime, load("flood.lib"));
            plainTime = std::min(plainTime, load("plain.lib"));
        }
        EXPECT_LE(floodTime, 6 * plainTime)
            << std::chrono::duration_cast<std::chrono::milliseconds>(floodTime).count() << " ms against "
            << std::chrono::duration_cast<std::chrono::milliseconds>(plainTime).count() << " ms";
    }
}

}  // namespace
}  // namespace velmoray
