#include "library/record_index.h"

#include <random>

namespace velmoray {
namespace {

std::uint64_t Rotl(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

std::uint64_t Load64(const std::uint8_t* p, std::size_t count = 8) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void Round() {
        v0 += v1;
        v1 = Rotl(v1, 13) ^ v0;
        v0 = Rotl(v0, 32);
        v2 += v3;
        v3 = Rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = Rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = Rotl(v1, 17) ^ v2;
        v2 = Rotl(v2, 32);
    }
    void Absorb(std::uint64_t m) {
        v3 ^= m;
        Round();
        Round();
        v0 ^= m;
    }
};

// Drawn once, on the first use in this process.
const std::array<std::uint8_t, 16>& ProcessKey() {
    static const std::array<std::uint8_t, 16> key = [] {
        std::random_device device;
        std::array<std::uint8_t, 16> k{};
        for (std::size_t i = 0; i < k.size(); i += 4) {
            const unsigned word = device();
            for (std::size_t j = 0; j < 4; ++j) k[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
        return k;
    }();
    return key;
}

}  // namespace

std::uint64_t SipHash24(const std::array<std::uint8_t, 16>& key, const std::uint8_t* data, std::size_t size) {
    const std::uint64_t k0 = Load64(key.data()), k1 = Load64(key.data() + 8);
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) s.Absorb(Load64(data + i));
    s.Absorb(Load64(data + whole, size % 8) | (static_cast<std::uint64_t>(size & 0xFF) << 56));
    s.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::size_t RecordIndex::HashOf(const Bytes& record) {
    return static_cast<std::size_t>(SipHash24(ProcessKey(), record.data(), record.size()));
}

void RecordIndex::rebuild(const std::vector<Bytes>& list) {
    byHash_.clear();
    byHash_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) byHash_.emplace(HashOf(list[i]), i);
    stale_ = false;
}

bool RecordIndex::Holds(const std::vector<Bytes>& list, const Bytes& record) {
    if (stale_) rebuild(list);
    const auto [first, last] = byHash_.equal_range(HashOf(record));
    for (auto it = first; it != last; ++it)
        if (it->second < list.size() && list[it->second] == record) return true;
    return false;
}

void RecordIndex::Appended(const std::vector<Bytes>& list) {
    if (stale_ || list.empty()) return;
    byHash_.emplace(HashOf(list.back()), list.size() - 1);
}

void RecordIndex::Clear() {
    byHash_.clear();
    stale_ = false;
}

}  // namespace velmoray
