#pragma once
// A ring of bytes between exactly two threads: one writes, the other reads,
// and neither ever waits, locks or allocates, so the JACK server's thread can
// be either end. The two positions are atomics that only grow: the writer
// copies the bytes in and then moves its position on (release), the reader
// reads only up to that position (acquire), and the other way round for the
// room. The order is the language's own, so a race detector can check it.
//
// Whole messages travel behind their length (WriteMessage / ReadMessage): a
// message is written whole or not at all.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmoray {

class ByteRing {
public:
    // Room for `capacity` bytes, rounded up to a power of two.
    explicit ByteRing(std::size_t capacity);
    ByteRing(const ByteRing&) = delete;
    ByteRing& operator=(const ByteRing&) = delete;

    std::size_t Capacity() const { return bytes_.size(); }

    // ---- the writer's side
    std::size_t WriteSpace() const;
    // All `n` bytes, or nothing (false) when there is not room for them.
    bool Write(const void* data, std::size_t n);
    // A message behind its length; false (nothing written) without room for both.
    bool WriteMessage(const std::uint8_t* data, std::uint32_t n);
    // The room a message of `n` bytes takes with its length.
    static constexpr std::size_t MessageRoom(std::size_t n) { return sizeof(std::uint32_t) + n; }

    // ---- the reader's side
    std::size_t ReadSpace() const;
    // Copies the next `n` bytes without taking them; false when fewer are there.
    bool Peek(void* to, std::size_t n) const;
    bool Read(void* to, std::size_t n);
    // Takes `n` bytes without copying them (at most what is there).
    void Skip(std::size_t n);
    // Drops everything written so far.
    void SkipAll();
    // The length of the next message, when the whole of it is there.
    bool NextMessage(std::uint32_t& n) const;

private:
    void copyIn(std::uint64_t at, const void* data, std::size_t n);
    void copyOut(std::uint64_t at, void* to, std::size_t n) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t mask_ = 0;
    std::atomic<std::uint64_t> written_{0};  // the writer's: bytes written since the ring was made
    std::atomic<std::uint64_t> read_{0};     // the reader's: bytes taken since the ring was made
};

}  // namespace velmoray
