/*
 * Carries bytes from one writing thread to one reading thread. Positions are running totals, cut
 * down to an index only when bytes are copied, so written minus read is the fill level and a full
 * ring differs from an empty one. Each side loads its own position relaxed, since no other thread
 * changes it, and the other side's with acquire.
 */
#include "midi/byte_ring.h"

#include <algorithm>
#include <cstring>

namespace velmoray {

namespace {

// The mask works only for a power of two. Sizes start at 16: 10 gives 16, and 17 gives 32.
std::size_t PowerOfTwo(std::size_t n) {
    std::size_t size = 16;
    while (size < n) size *= 2;
    return size;
}

}  // namespace

ByteRing::ByteRing(std::size_t capacity) : bytes_(PowerOfTwo(capacity)), mask_(bytes_.size() - 1) {}

void ByteRing::copyIn(std::uint64_t at, const void* data, std::size_t n) {
    const std::size_t start = static_cast<std::size_t>(at) & mask_;
    // A copy may wrap past the end. In a 16-byte ring, 5 bytes at position 30 start at index 14: 2
    // go there and 3 at the front. Without a wrap the second part is 0 bytes.
    const std::size_t first = std::min(n, bytes_.size() - start);
    const auto* from = static_cast<const std::uint8_t*>(data);
    std::memcpy(bytes_.data() + start, from, first);
    std::memcpy(bytes_.data(), from + first, n - first);
}

void ByteRing::copyOut(std::uint64_t at, void* to, std::size_t n) const {
    const std::size_t start = static_cast<std::size_t>(at) & mask_;
    const std::size_t first = std::min(n, bytes_.size() - start);
    auto* into = static_cast<std::uint8_t*>(to);
    std::memcpy(into, bytes_.data() + start, first);
    std::memcpy(into + first, bytes_.data(), n - first);
}

std::size_t ByteRing::WriteSpace() const {
    const std::uint64_t taken = read_.load(std::memory_order_acquire);
    return bytes_.size() - static_cast<std::size_t>(written_.load(std::memory_order_relaxed) - taken);
}

bool ByteRing::Write(const void* data, std::size_t n) {
    if (WriteSpace() < n) return false;
    const std::uint64_t at = written_.load(std::memory_order_relaxed);
    copyIn(at, data, n);
    // Stored after the copy; moved earlier, the reader could see bytes not yet written.
    written_.store(at + n, std::memory_order_release);
    return true;
}

bool ByteRing::WriteMessage(const std::uint8_t* data, std::uint32_t n) {
    if (WriteSpace() < MessageRoom(n)) return false;
    const std::uint64_t at = written_.load(std::memory_order_relaxed);
    copyIn(at, &n, sizeof n);
    copyIn(at + sizeof n, data, n);
    // Both parts become readable at once.
    written_.store(at + MessageRoom(n), std::memory_order_release);
    return true;
}

std::size_t ByteRing::ReadSpace() const {
    const std::uint64_t end = written_.load(std::memory_order_acquire);
    return static_cast<std::size_t>(end - read_.load(std::memory_order_relaxed));
}

bool ByteRing::Peek(void* to, std::size_t n) const {
    if (ReadSpace() < n) return false;
    copyOut(read_.load(std::memory_order_relaxed), to, n);
    return true;
}

bool ByteRing::Read(void* to, std::size_t n) {
    if (!Peek(to, n)) return false;
    // Frees the room only after the copy, so the writer cannot overwrite bytes still being read.
    read_.store(read_.load(std::memory_order_relaxed) + n, std::memory_order_release);
    return true;
}

void ByteRing::Skip(std::size_t n) {
    n = std::min(n, ReadSpace());
    read_.store(read_.load(std::memory_order_relaxed) + n, std::memory_order_release);
}

void ByteRing::SkipAll() { read_.store(written_.load(std::memory_order_acquire), std::memory_order_release); }

bool ByteRing::NextMessage(std::uint32_t& n) const {
    std::uint32_t length = 0;
    // Only peeks: the reader must still take the 4 length bytes before the message itself.
    if (!Peek(&length, sizeof length) || ReadSpace() < MessageRoom(length)) return false;
    n = length;
    return true;
}

}  // namespace velmoray
