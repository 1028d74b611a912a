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
//     cycle waits before it hands anything, so that the new connection
//     carries what it hands: one cycle (JACK1 and JACK2 run a connection from
//     the cycle after the one it was made in), and at least LinkSettle (a
//     server may tell the two ends of a new link of it on threads of theirs
//     outside the cycles: PipeWire's hands a link the buffers it carries in
//     messages to both programs, a millisecond or more after the link is
//     listed, which at a short period is several cycles). The editor tells it
//     only once its own view of the server lists the connection;
//   - the server tells every client when a cycle went wrong (an xrun: a
//     client, the instrument's or the editor's, was late, and the server ran
//     on without it or dropped what it held). Bytes handed near one are not
//     known to have arrived: the cycle that first sees news of an xrun counts
//     everything handed so far, by itself and by the next cycle, as lost. A
//     cycle that starts anywhere but where the cycle before ended, in the
//     server's count of frames, comes after cycles this client missed, which
//     is news of an xrun too: PipeWire's JACK tells no one of an xrun, and
//     runs a late client once for all the cycles it missed;
//   - bytes handed count as arrived only once the editor, after taking a mark
//     of how far the cycles have handed, found the connection still there and
//     unbroken since the mark before (Confirm), and then ConfirmDelay passed
//     and two more cycles ran with no xrun told and no break found: news of
//     an xrun or of a disconnection comes later than the harm (JACK1 tells of
//     a late client once its cycle ends or it times out, 500 ms by default,
//     and runs no cycle before it has told), and until then nothing counts;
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
// (several events, in one cycle or in many) into one whole message, and parts
// an event that holds several messages; clock, time code and active sensing
// are left out.
//
// What a server loses never reaches the port. PipeWire's JACK runs each cycle
// on its own clock: a client that wakes late (the server logs "client too
// slow!") runs once for the cycles it missed and reads only what its peers
// wrote in the last of them, and no client is told of an xrun. JACK1 and
// JACK2 wait for a late client, or tell every client of the xrun.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/bytes.h"
#include "midi/byte_ring.h"
#include "midi/midi_port.h"
#include "midi/out_queue.h"

namespace velmoray {

class JackOutStream {
public:
    using Clock = std::chrono::steady_clock;
    // Room for a few seconds at a MIDI cable's pace: a server that stops
    // taking data is found out soon.
    static constexpr std::size_t DefaultRing = 8192;
    // How long after its mark a confirmation waits for news of an xrun or of a
    // break before the bytes count as arrived: past JACK1's default timeout
    // for a late client (500 ms), after which it tells every client.
    static constexpr std::chrono::milliseconds ConfirmDelay{1000};
    explicit JackOutStream(std::size_t ringSize = DefaultRing) : ring_(ringSize) {}

    // ---- the editor's threads (one at a time)
    WireResult Write(const Bytes& bytes);
    // Bytes taken by Write so far.
    std::uint64_t Written() const { return written_.load(std::memory_order_relaxed); }
    // How long a new link waits before it carries data: one cycle, and at
    // least LinkSettle.
    static constexpr std::chrono::milliseconds LinkSettle{20};
    // The cycles a new link waits on a server running `period` frames a cycle
    // at `rate` frames a second (one where either is not known).
    static std::uint32_t LinkCycles(std::uint32_t rate, std::uint32_t period);
    void SetLinkCycles(std::uint32_t cycles) { linkCycles_.store(cycles, std::memory_order_relaxed); }
    // Whether the port is connected to its device, as the editor knows it now.
    // Turning it off counts as lost what was handed after the last mark the
    // editor confirmed while the link held (marks confirmed before it still
    // wait for their time: what they cover was handed while it held).
    void SetLinked(bool linked);
    bool Linked() const { return (link_.load(std::memory_order_relaxed) & 1) != 0; }
    // How far the cycles have taken what was written: every byte before this
    // was handed on (or dropped) by a cycle that is over.
    std::uint64_t Handed() const { return taken_.load(std::memory_order_acquire); }
    // After taking `mark` from Handed(), the editor found the port still
    // connected to its device, unbroken since its last look, at `now`: the
    // bytes before `mark` reached it (those a cycle lost aside) once
    // ConfirmDelay has passed since and two more cycles ran, unless an xrun
    // is told before. Settle(now) settles the marks whose time has come (so
    // does Confirm). An xrun told since the last call counts everything
    // handed and not settled yet as lost and forgets the marks that wait,
    // this one too.
    void Confirm(std::uint64_t mark, Clock::time_point now);
    void Settle(Clock::time_point now);
    // The port closes: what waits is lost, and the cycle is asked to drop it.
    void Drop();
    // The cycle has dropped what waited at the last Drop (or nothing waits).
    bool Dropped() const { return Handed() >= dropTo_.load(std::memory_order_relaxed); }
    // The account of what was handed: settled, and the span not known to have
    // arrived (the editor's losses and the cycle's joined).
    OutArrival Account() const;
    std::uint64_t Settled() const { return settled_.load(std::memory_order_relaxed); }
    std::uint64_t LostBefore() const { return Account().LostBefore; }

    // ---- any thread, JACK's among them: the server told of an xrun (one
    // atomic increment, nothing else).
    void XrunTold() { xruns_.fetch_add(1); }
    // How many times the server told of one, or a cycle found one.
    std::uint64_t Xruns() const { return xruns_.load(std::memory_order_relaxed); }

    // ---- the server's thread, at the start of every cycle, before Cycle:
    // the cycle starts at frame `start` of the server's count and runs
    // `frames`. A start anywhere but where the cycle before ended (the count
    // wraps around) follows cycles this client missed, or a count the server
    // began anew: taken as an xrun.
    void CycleStarts(std::uint32_t start, std::uint32_t frames);
    // ---- the editor's threads, while no cycle runs (before a client is
    // activated): the next cycle is the first, with none before it.
    void ForgetFrames() { nextFrame_.store(NoFrame, std::memory_order_relaxed); }

    // ---- the server's thread, once a cycle, with the port's buffer for it:
    //   std::uint8_t* Reserve(size_t n)  room for an event of n bytes (nullptr: none left)
    template <class PortBuffer>
    void Cycle(PortBuffer& port);

private:
    // The last byte the editor confirmed while the link held, or settled.
    std::uint64_t lastGood() const;
    // The cycle's: [from, before) is lost, near an xrun or for want of the link.
    void loseInCycle(std::uint64_t from, std::uint64_t before, bool nearXrun = false);

    ByteRing ring_;
    std::atomic<std::uint64_t> written_{0};
    // The editor's word: a count of its changes, times two, plus 1 while linked.
    std::atomic<std::uint64_t> link_{0};
    std::atomic<std::uint64_t> dropTo_{0};  // what waited at the last Drop: the cycle drops it
    std::atomic<std::uint32_t> linkCycles_{1};  // the cycles a new link waits
    std::atomic<std::uint64_t> xruns_{0};   // xruns told
    // The cycle's: the frame the next cycle starts at when none was missed.
    static constexpr std::uint64_t NoFrame = ~std::uint64_t{0};
    std::atomic<std::uint64_t> nextFrame_{NoFrame};
    // The cycle's: bytes taken from the ring by cycles that are over, the
    // span it knows lost ([cycleLostFrom_, cycleLostBefore_), none while the
    // end is 0), and cycles over; the word and the xruns it last saw, and how
    // many cycles still lose what they hand.
    std::atomic<std::uint64_t> taken_{0}, cycleLostFrom_{0}, cycleLostBefore_{0}, cycles_{0};
    // Of the span it knows lost, what went for want of the link (none while the end is 0).
    std::atomic<std::uint64_t> cycleUnlinkedFrom_{0}, cycleUnlinkedBefore_{0};
    std::uint64_t seenLink_ = 0, seenXruns_ = 0;
    int losing_ = 0;
    std::uint32_t holding_ = 0;  // cycles a new link still waits
    // The editor's account (settled, which the cycle reads too, and the span
    // it knows lost), and its marks that wait for their time.
    std::atomic<std::uint64_t> settled_{0};
    OutArrival lost_;
    struct Waiting {
        std::uint64_t mark;
        Clock::time_point at;
        std::uint64_t cycles;  // cycles over when it was taken
    };
    std::deque<Waiting> waiting_;
    std::uint64_t toldXruns_ = 0;
};

template <class PortBuffer>
void JackOutStream::Cycle(PortBuffer& port) {
    // News of an xrun not seen yet: whatever went and is not settled yet, in
    // this cycle and in the next one is not known to have arrived.
    const std::uint64_t xruns = xruns_.load();
    if (xruns != seenXruns_) {
        seenXruns_ = xruns;
        losing_ = 2;
    }
    const std::uint64_t word = link_.load(std::memory_order_acquire);
    const bool linked = (word & 1) != 0;
    if (linked && word != seenLink_) holding_ = std::max<std::uint32_t>(1, linkCycles_.load(std::memory_order_relaxed));
    if (!linked) holding_ = 0;
    seenLink_ = word;
    const std::uint64_t start = taken_.load(std::memory_order_relaxed);
    std::uint64_t taken = start;
    bool handed = false;
    for (std::uint32_t n = 0; ring_.NextMessage(n);) {
        // Dropped by a port that closed: already counted as lost.
        if (taken < dropTo_.load(std::memory_order_acquire)) {
            ring_.Skip(ByteRing::MessageRoom(n));
            taken += n;
            continue;
        }
        // A connection just made carries data once its wait is over.
        if (holding_ > 0) break;
        if (std::uint8_t* data = port.Reserve(n)) {
            ring_.Skip(sizeof n);
            ring_.Read(data, n);
            handed = true;
        } else if (handed) {
            break;  // the port's buffer is full: the next cycle
        } else {
            // More than the port's whole buffer holds: it goes nowhere.
            ring_.Skip(ByteRing::MessageRoom(n));
            loseInCycle(taken, taken + n);
        }
        taken += n;
    }
    // What went while the editor knew of no connection to the device, or near an xrun.
    if (handed && !linked) loseInCycle(start, taken);
    if (losing_ > 0) {
        --losing_;
        loseInCycle(std::min(settled_.load(std::memory_order_relaxed), start), taken, true);
    }
    // What went while the editor's word changed is lost too. The store of
    // taken_ and then the look at the word pair with SetLinked's store of the
    // word and then its look at taken_, in one order for both threads: one of
    // the two sees the other, so those bytes are counted lost by one of them.
    taken_.store(taken);
    if (handed && link_.load() != word) loseInCycle(start, taken);
    if (holding_ > 0) --holding_;
    cycles_.store(cycles_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

inline void JackOutStream::CycleStarts(std::uint32_t start, std::uint32_t frames) {
    const std::uint64_t expected = nextFrame_.load(std::memory_order_relaxed);
    nextFrame_.store(static_cast<std::uint32_t>(start + frames), std::memory_order_relaxed);
    if (expected != NoFrame && expected != start) XrunTold();
}

inline void JackOutStream::loseInCycle(std::uint64_t from, std::uint64_t before, bool nearXrun) {
    if (before <= from) return;
    const auto widen = [from, before](std::atomic<std::uint64_t>& spanFrom, std::atomic<std::uint64_t>& spanBefore) {
        const std::uint64_t end = spanBefore.load(std::memory_order_relaxed);
        if (end == 0 || from < spanFrom.load(std::memory_order_relaxed))
            spanFrom.store(from, std::memory_order_relaxed);
        if (before > end) spanBefore.store(before, std::memory_order_release);
    };
    if (!nearXrun) widen(cycleUnlinkedFrom_, cycleUnlinkedBefore_);
    widen(cycleLostFrom_, cycleLostBefore_);
}

// Joins the pieces of a system-exclusive message that a sender handed over
// as several events into the whole message, and parts an event that holds
// several messages (two replies, a note and a reply) at each status byte:
// every message goes on whole and on its own. A status byte that starts a
// new message while a system-exclusive one is unfinished ends that one
// unheard; so does a message that grows past `limit` bytes. A real-time
// byte, between the pieces or inside one, passes on its own.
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
