#pragma once
// Which records a list holds, found by a hash of their bytes, so that asking
// whether a record is already there costs the same for a list of ten or of ten
// thousand. The list itself stays with its owner: the index keeps positions in
// it and is told when the list changes. An append keeps the index; any other
// change (delete, reorder, a record's bytes changed) makes it stale, and the
// next question builds it again from the list.
//
// Library files come from other people, so the hash is keyed with a random key
// drawn once per process (SipHash-1-3, the hash-table form of SipHash): a file
// cannot be made of records that all fall on one hash and turn every check
// into a walk over the whole list. A record is hashed once on its way in: the
// caller takes its hash and hands it to both the question and the append.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

class RecordIndex {
public:
    // True when `list` holds a record equal to `record` in every byte; `hash` is HashOf(record).
    bool Holds(const std::vector<Bytes>& list, const Bytes& record, std::size_t hash);
    // The last record of `list`, whose HashOf is `hash`, was just appended.
    void Appended(const std::vector<Bytes>& list, std::size_t hash);
    // The list changed some other way.
    void Stale() { stale_ = true; }
    // The list was emptied.
    void Clear();

    // The hash of `record` under this process's key.
    static std::size_t HashOf(const Bytes& record);

private:
    void rebuild(const std::vector<Bytes>& list);
    // Lays out the slots again for the hashes held, with room to grow.
    void spread();
    void place(std::size_t position);

    // The hash of each record of the list, by position, and a table of
    // positions by hash (open addressing, position + 1, 0 when free) kept at
    // most half full: two arrays instead of a node for each record.
    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_;
    bool stale_ = false;
};

// SipHash-c-d of `size` bytes under the 128-bit key `key` (its bytes 0..7 and
// 8..15 read little-endian): SipHash24 is the published reference form,
// SipHash13 the one the index uses. Both run the same code.
std::uint64_t SipHash24(const std::array<std::uint8_t, 16>& key, const std::uint8_t* data, std::size_t size);
std::uint64_t SipHash13(const std::array<std::uint8_t, 16>& key, const std::uint8_t* data, std::size_t size);

}  // namespace velmoray
