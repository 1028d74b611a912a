#pragma once
// What moves the bytes of one JACK MIDI port between the server's cycle and
// the editor's threads. The cycle's half of each stream only copies bytes and
// moves counters (no lock, no allocation, no call into the editor); the other
// half runs on the editor's threads.
//
// Output: what the window thread writes waits in a ring until the server's
// next cycle hands it to the port, each write as one event, as many as the
// port's buffer takes that cycle. So a write tells only that the ring took it;
// the cycles tell the rest. Bytes handed to the port in one cycle have reached
// the device once a later cycle finds the port still connected; bytes that
// meet a port with no connection are lost, and so are bytes handed to a port
// that has lost its connection by the next cycle. While the server stalls no
// cycle runs, nothing counts as arrived, and once the ring is full a write is
// answered "full" (it never waits). Positions count the bytes written since
// the stream was made.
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

    // ---- the window thread
    WireResult Write(const Bytes& bytes);
    // Called while no cycle runs for the port (it was closed, or its client
    // ended): what still waits is lost, everything before counts as settled.
    void Stop();
    // Bytes taken by Write so far.
    std::uint64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // Every byte before this position has been handed on and either reached
    // the device or was lost.
    std::uint64_t Settled() const { return settled_.load(std::memory_order_acquire); }
    // Every byte lost lies before this position (0: none lost).
    std::uint64_t LostBefore() const { return lostBefore_.load(std::memory_order_acquire); }

    // ---- the server's thread, once a cycle, with the port's buffer for it:
    //   bool Connected()                 the port has a connection now
    //   std::uint8_t* Reserve(size_t n)  room for an event of n bytes (nullptr: none left)
    template <class PortBuffer>
    void Cycle(PortBuffer& port);

private:
    ByteRing ring_;
    std::atomic<std::uint64_t> written_{0};  // the window thread's
    // The server's thread's: bytes taken from the ring, and the end of what
    // the last cycle handed to a connected port (set again by Stop, once no
    // cycle runs; atomic, so that a late last cycle cannot tear them).
    std::atomic<std::uint64_t> taken_{0}, handedTo_{0};
    std::atomic<std::uint64_t> settled_{0}, lostBefore_{0};
};

template <class PortBuffer>
void JackOutStream::Cycle(PortBuffer& port) {
    const bool connected = port.Connected();
    // What the last cycle handed on was read by the device in that cycle, if
    // the device is still there now; else it went nowhere.
    const std::uint64_t handedTo = handedTo_.load(std::memory_order_relaxed);
    if (!connected && settled_.load(std::memory_order_relaxed) < handedTo)
        lostBefore_.store(handedTo, std::memory_order_release);
    settled_.store(handedTo, std::memory_order_release);
    std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    std::uint64_t lost = 0;
    bool handed = false;
    for (std::uint32_t n = 0; ring_.NextMessage(n);) {
        std::uint8_t* data = connected ? port.Reserve(n) : nullptr;
        if (data) {
            ring_.Skip(sizeof n);
            ring_.Read(data, n);
            handed = true;
        } else if (connected && handed) {
            break;  // the port's buffer is full: the next cycle
        } else {
            // No connection, or more than the port's whole buffer holds: the
            // message goes nowhere, the one being sent included.
            ring_.Skip(ByteRing::MessageRoom(n));
            lost = taken + n;
        }
        taken += n;
    }
    taken_.store(taken, std::memory_order_relaxed);
    handedTo_.store(taken, std::memory_order_relaxed);
    if (lost > 0) {
        lostBefore_.store(lost, std::memory_order_release);
        settled_.store(taken, std::memory_order_release);
    }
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
