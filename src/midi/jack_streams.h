#pragma once
// What moves the bytes of one JACK MIDI port between the server's cycle and
// the editor's threads. The cycle's half of each stream only copies bytes and
// moves counters (no lock, no allocation, no call into the editor); the other
// half runs on the editor's threads.
//
// Output: what the window thread writes waits in a ring until the server's
// next cycle hands it to the port, each write as one event, as many as the
// port's buffer takes that cycle. So a write tells only that the ring took it;
// the rest is told by an account kept between the cycle and the editor:
//   - the editor's threads learn from JACK's connection news whether the port
//     is connected to its device (the instrument's own port; any other
//     connection, a monitor or a recorder, counts for nothing) and hand that
//     to the cycle as one word (SetLinked);
//   - the cycle hands bytes on whatever the word says (a connection the user
//     made elsewhere carries them), but bytes handed while it says "not
//     linked", or while it changed, are lost; after it turns to "linked" the
//     cycle waits one cycle before it hands anything, so that the new
//     connection carries what it hands;
//   - bytes handed count as arrived only once the editor, after taking a mark
//     of how far the cycles have handed, found the connection still there and
//     unbroken since the mark before (Confirm): between a disconnection in the
//     server and the editor hearing of it nothing is counted;
//   - only the cycle reads the ring. A port that closes asks the cycle to drop
//     what waits (Drop); where no cycle runs (the client ended, the server
//     stalled) what waits counts as lost all the same, and the next cycle that
//     runs drops it unread.
// While the server stalls no cycle runs, nothing counts as arrived, and once
// the ring is full a write is answered "full" (it never waits). Positions count
// the bytes written since the stream was made.
//
// Input: each event the port holds in a cycle is copied whole into a ring
// behind its length; an event the ring has no room for is dropped and
// counted. The reader takes the events out on a thread of the editor's and
// joins a system-exclusive message that its sender handed over in pieces
// (several events, in one cycle or in many) into one whole message; clock,
// time code and active sensing are left out.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/bytes.h"
#include "midi/byte_ring.h"
#include "midi/out_queue.h"

namespace velmoray {

class JackOutStream {
public:
    // Room for a few seconds at a MIDI cable's pace: a server that stops
    // taking data is found out soon.
    static constexpr std::size_t DefaultRing = 8192;
    explicit JackOutStream(std::size_t ringSize = DefaultRing) : ring_(ringSize) {}

    // ---- the editor's threads (one at a time)
    WireResult Write(const Bytes& bytes);
    // Bytes taken by Write so far.
    std::uint64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // Whether the port is connected to its device, as the editor knows it now.
    // Turning it off counts everything handed so far and not yet confirmed as lost.
    void SetLinked(bool linked);
    bool Linked() const { return (link_.load(std::memory_order_relaxed) & 1) != 0; }
    // How far the cycles have taken what was written: every byte before this
    // was handed on (or dropped) by a cycle that is over.
    std::uint64_t Handed() const { return taken_.load(std::memory_order_acquire); }
    // After taking `mark` from Handed(), the editor found the port still
    // connected to its device, unbroken since its last look: the bytes before
    // `mark` reached it (those a cycle lost aside).
    void Confirm(std::uint64_t mark);
    // The port closes: what waits is lost, and the cycle is asked to drop it.
    void Drop();
    // The cycle has dropped what waited at the last Drop (or nothing waits).
    bool Dropped() const { return Handed() >= dropTo_.load(std::memory_order_relaxed); }
    // Every byte before this position has been handed on and either reached
    // the device or was lost.
    std::uint64_t Settled() const { return settled_.load(std::memory_order_relaxed); }
    // Every byte lost lies before this position (0: none lost).
    std::uint64_t LostBefore() const;

    // ---- the server's thread, once a cycle, with the port's buffer for it:
    //   std::uint8_t* Reserve(size_t n)  room for an event of n bytes (nullptr: none left)
    template <class PortBuffer>
    void Cycle(PortBuffer& port);

private:
    void lose(std::uint64_t before);

    ByteRing ring_;
    std::atomic<std::uint64_t> written_{0};
    // The editor's word: a count of its changes, times two, plus 1 while linked.
    std::atomic<std::uint64_t> link_{0};
    std::atomic<std::uint64_t> dropTo_{0};  // what waited at the last Drop: the cycle drops it
    // The cycle's: bytes taken from the ring by cycles that are over, every
    // byte it knows lost lies before cycleLost_, and the word it last saw.
    std::atomic<std::uint64_t> taken_{0}, cycleLost_{0};
    std::uint64_t seenLink_ = 0;
    // The editor's account.
    std::atomic<std::uint64_t> settled_{0}, lostBefore_{0};
};

template <class PortBuffer>
void JackOutStream::Cycle(PortBuffer& port) {
    const std::uint64_t word = link_.load(std::memory_order_acquire);
    const bool linked = (word & 1) != 0;
    const bool linkNew = linked && word != seenLink_;
    seenLink_ = word;
    std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    std::uint64_t lost = 0;
    bool handed = false;
    for (std::uint32_t n = 0; ring_.NextMessage(n);) {
        // Dropped by a port that closed: already counted as lost.
        if (taken < dropTo_.load(std::memory_order_acquire)) {
            ring_.Skip(ByteRing::MessageRoom(n));
            taken += n;
            continue;
        }
        // A connection just made carries data from the next cycle on.
        if (linkNew) break;
        if (std::uint8_t* data = port.Reserve(n)) {
            ring_.Skip(sizeof n);
            ring_.Read(data, n);
            handed = true;
        } else if (handed) {
            break;  // the port's buffer is full: the next cycle
        } else {
            // More than the port's whole buffer holds: it goes nowhere.
            ring_.Skip(ByteRing::MessageRoom(n));
            lost = taken + n;
        }
        taken += n;
    }
    // What went while the editor knew of no connection to the device, or
    // while its word changed, is not known to have arrived. (This look at the
    // word and the store of taken_ below pair with SetLinked's store and look,
    // in one order for both threads: one of the two sees the other.)
    if (handed && (!linked || link_.load() != word)) lost = taken;
    if (lost > cycleLost_.load(std::memory_order_relaxed)) cycleLost_.store(lost, std::memory_order_release);
    taken_.store(taken);
}

// Joins the pieces of a system-exclusive message that a sender handed over
// as several events into the whole message; every other message passes as it
// came. A piece that starts a new message while a system-exclusive one is
// unfinished ends that one unheard; so does a message that grows past
// `limit` bytes. A real-time byte between the pieces passes on its own.
class MidiMessageJoiner {
public:
    explicit MidiMessageJoiner(std::size_t limit) : limit_(limit) {}
    void Add(const std::uint8_t* data, std::size_t n, const std::function<void(Bytes)>& deliver);
    void Reset() { partial_.clear(); }

private:
    std::size_t limit_;
    Bytes partial_;  // a system-exclusive message begun, not ended yet
};

class JackInStream {
public:
    // `ringSize`: what a burst may hold until the reader takes it;
    // `messageLimit`: the longest system-exclusive message joined.
    JackInStream(std::size_t ringSize, std::size_t messageLimit) : ring_(ringSize), joiner_(messageLimit) {}

    // ---- the server's thread: one event as the port gave it; false (dropped
    // and counted) when the ring has no room for it now.
    bool Take(const std::uint8_t* data, std::size_t n);

    // ---- the reader's thread
    // Every whole message that came, oldest first (clock, time code and
    // active sensing left out).
    void Drain(const std::function<void(Bytes)>& deliver);
    // Drops what came and was not taken yet, and a message half joined.
    void Clear();
    struct Dropped {
        std::uint64_t Events = 0, Bytes = 0;
    };
    // What could not be taken since the last call.
    Dropped TakeDropped();

private:
    ByteRing ring_;
    MidiMessageJoiner joiner_;
    std::vector<std::uint8_t> piece_;  // the reader's
    std::atomic<std::uint64_t> droppedEvents_{0}, droppedBytes_{0};
    Dropped told_;  // the reader's
};

}  // namespace velmoray
