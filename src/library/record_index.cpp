#include "library/record_index.h"

#include <bit>
#include <cstring>
#include <random>

namespace velmoray {
namespace {

// Eight bytes read little-endian whatever the machine's order, so a hash is the same on every host.
std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

std::uint64_t LoadTail(const std::uint8_t* p, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

template <int CompressionRounds, int FinalRounds>
std::uint64_t SipHash(const std::array<std::uint8_t, 16>& key, const std::uint8_t* data, std::size_t size) {
    const std::uint64_t k0 = Load64(key.data()), k1 = Load64(key.data() + 8);
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ULL, v1 = k1 ^ 0x646f72616e646f6dULL,
                  v2 = k0 ^ 0x6c7967656e657261ULL, v3 = k1 ^ 0x7465646279746573ULL;
    const auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    };
    const auto absorb = [&](std::uint64_t m) {
        v3 ^= m;
        for (int i = 0; i < CompressionRounds; ++i) round();
        v0 ^= m;
    };
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) absorb(Load64(data + i));
    absorb(LoadTail(data + whole, size % 8) | (static_cast<std::uint64_t>(size & 0xFF) << 56));
    v2 ^= 0xFF;
    for (int i = 0; i < FinalRounds; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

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
    return SipHash<2, 4>(key, data, size);
}

std::uint64_t SipHash13(const std::array<std::uint8_t, 16>& key, const std::uint8_t* data, std::size_t size) {
    return SipHash<1, 3>(key, data, size);
}

std::size_t RecordIndex::HashOf(const Bytes& record) {
    return static_cast<std::size_t>(SipHash13(ProcessKey(), record.data(), record.size()));
}

void RecordIndex::rebuild(const std::vector<Bytes>& list) {
    byHash_.clear();
    byHash_.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) byHash_.emplace(HashOf(list[i]), i);
    stale_ = false;
}

bool RecordIndex::Holds(const std::vector<Bytes>& list, const Bytes& record, std::size_t hash) {
    if (stale_) rebuild(list);
    const auto [first, last] = byHash_.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (it->second < list.size() && list[it->second] == record) return true;
    return false;
}

void RecordIndex::Appended(const std::vector<Bytes>& list, std::size_t hash) {
    if (stale_ || list.empty()) return;
    byHash_.emplace(hash, list.size() - 1);
}

void RecordIndex::Clear() {
    byHash_.clear();
    stale_ = false;
}

}  // namespace velmoray
