// What the JACK client's cycle does with the bytes, without a server: the
// ring between two threads, the input's events joined into whole messages,
// and the output's account of what reached the device.

#include <gtest/gtest.h>

#include <thread>

#include "midi/byte_ring.h"
#include "midi/jack_streams.h"
#include "midi/midi_port.h"

using namespace velmoray;

namespace {

Bytes Counting(std::size_t n, std::uint8_t from = 0) {
    Bytes b(n);
    for (std::size_t i = 1; i <= n; ++i) b.set(i, static_cast<int>((from + i) & 0x7F));
    return b;
}

Bytes Sysex(std::size_t n) {
    Bytes b = Counting(n);
    b.set(1, 0xF0);
    b.set(n, 0xF7);
    return b;
}

// One port's buffer for one cycle: room for `room` bytes of events, a connection or none.
struct FakeCycle {
    std::size_t room = 1024;
    bool connected = true;
    std::vector<Bytes> events;
    bool Connected() const { return connected; }
    std::uint8_t* Reserve(std::size_t n) {
        if (n > room) return nullptr;
        room -= n;
        events.emplace_back(n);
        return events.back().data();
    }
};

std::vector<Bytes> DrainAll(JackInStream& in) {
    std::vector<Bytes> got;
    in.Drain([&got](Bytes m) { got.push_back(std::move(m)); });
    return got;
}

}  // namespace

// Messages of every length go round the ring many times, each whole and in
// order; a message that does not fit is refused whole and leaves the ring as
// it was; what is skipped is gone.
TEST(ByteRing, MessagesWrapAroundItsEndWholeAndInOrder) {
    ByteRing ring(64);
    ASSERT_EQ(ring.Capacity(), 64u);
    std::uint8_t n = 0;
    for (int round = 0; round < 200; ++round) {
        const Bytes m = Counting(1 + round % 37, n++);
        ASSERT_TRUE(ring.WriteMessage(m.data(), static_cast<std::uint32_t>(m.size())));
        std::uint32_t size = 0;
        ASSERT_TRUE(ring.NextMessage(size));
        Bytes back(size);
        ring.Skip(sizeof size);
        ASSERT_TRUE(ring.Read(back.data(), size));
        ASSERT_EQ(back, m) << "round " << round;
    }
    const Bytes big = Counting(61);  // with its length: 65 bytes
    EXPECT_FALSE(ring.WriteMessage(big.data(), 61));
    EXPECT_EQ(ring.ReadSpace(), 0u);
    const Bytes fits = Counting(60);
    EXPECT_TRUE(ring.WriteMessage(fits.data(), 60));
    EXPECT_EQ(ring.WriteSpace(), 0u);
    ring.SkipAll();
    EXPECT_EQ(ring.WriteSpace(), 64u);
}

// One thread writes and another reads at once, as JACK's thread and the
// watch's do: every message arrives whole and in order (the thread sanitizer
// run checks the ring's order too).
TEST(ByteRing, TwoThreadsAtOnceLoseNothing) {
    ByteRing ring(256);
    constexpr int kMessages = 20000;
    std::thread writer([&ring] {
        for (int i = 0; i < kMessages;) {
            const Bytes m = Counting(1 + i % 50, static_cast<std::uint8_t>(i));
            if (ring.WriteMessage(m.data(), static_cast<std::uint32_t>(m.size()))) ++i;
            else std::this_thread::yield();
        }
    });
    int got = 0;
    Bytes back;
    while (got < kMessages) {
        std::uint32_t n = 0;
        if (!ring.NextMessage(n)) {
            std::this_thread::yield();
            continue;
        }
        back.resize(n);
        ring.Skip(sizeof n);
        ring.Read(back.data(), n);
        ASSERT_EQ(back, Counting(1 + got % 50, static_cast<std::uint8_t>(got))) << "message " << got;
        ++got;
    }
    writer.join();
}

// The input's events as cycles bring them, and what the editor gets: a
// system-exclusive message its sender handed over in pieces is one message
// again, whether the pieces came in one cycle or in many; everything else
// passes as it came, and what is not the editor's business stays out.
TEST(JackInput, EventsBecomeWholeMessagesWhateverTheCyclesCutThemInto) {
    const Bytes dump = Sysex(3000);
    const auto piece = [&dump](std::size_t from, std::size_t n) { return dump.mid(from, n); };
    struct Case {
        const char* what;
        std::vector<std::vector<Bytes>> cycles;  // the events of each cycle
        std::vector<Bytes> whole;
    };
    const Bytes note{0x90, 60, 100};
    const std::vector<Case> cases = {
        {"whole in one event", {{dump}}, {dump}},
        {"in pieces in one cycle", {{piece(1, 1000), piece(1001, 1000), piece(2001, 1000)}}, {dump}},
        {"in pieces over cycles, larger than one cycle holds",
         {{piece(1, 1024)}, {piece(1025, 1024)}, {}, {piece(2049, 952)}}, {dump}},
        {"the end alone", {{piece(1, 2999)}, {Bytes{0xF7}}}, {dump}},
        {"clock between the pieces passes on its own, and is left out",
         {{piece(1, 1500), Bytes{0xF8}}, {piece(1501, 1500), note}}, {dump, note}},
        {"a real-time stop between the pieces goes on its own",
         {{piece(1, 1500), Bytes{0xFC}, piece(1501, 1500)}}, {Bytes{0xFC}, dump}},
        {"a new message cuts an unfinished one", {{piece(1, 1500)}, {note, dump}}, {note, dump}},
        {"the rest of an event after the end is a message of its own",
         {{piece(1, 1500), piece(1501, 1500) + note}}, {dump, note}},
        {"stray data and active sensing stay out", {{Bytes{0x40, 0x40}, Bytes{0xFE}, note, Bytes{0xF1, 0x10}}}, {note}},
        {"a message longer than the editor takes is dropped",
         {{piece(1, 1500), piece(2, 1499), piece(2, 1499), piece(2001, 1000)}, {note}}, {note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JackInStream in(1 << 16, 4000);
        std::vector<Bytes> got;
        for (const auto& cycle : c.cycles) {
            for (const Bytes& event : cycle) EXPECT_TRUE(in.Take(event.data(), event.size()));
            for (Bytes& m : DrainAll(in)) got.push_back(std::move(m));
        }
        EXPECT_EQ(got, c.whole);
        EXPECT_EQ(in.TakeDropped().Events, 0u);
    }
}

// A burst larger than the ring while nobody reads: what fits is kept, the
// rest dropped and counted once; cleared (the port closed), nothing of it
// comes later, not even the rest of a message begun.
TEST(JackInput, WhatTheRingCannotHoldIsDroppedAndCountedAndAClearedPortForgetsAll) {
    JackInStream in(4096, 1 << 20);
    const Bytes event = Sysex(1000);
    int kept = 0;
    for (int i = 0; i < 6; ++i) kept += in.Take(event.data(), event.size()) ? 1 : 0;
    EXPECT_EQ(kept, 4);
    const JackInStream::Dropped dropped = in.TakeDropped();
    EXPECT_EQ(dropped.Events, 2u);
    EXPECT_EQ(dropped.Bytes, 2000u);
    EXPECT_EQ(in.TakeDropped().Events, 0u) << "told once";
    EXPECT_EQ(DrainAll(in).size(), 4u);

    const Bytes start = Sysex(100).mid(1, 50);
    in.Take(start.data(), start.size());
    EXPECT_TRUE(DrainAll(in).empty());
    in.Take(event.data(), event.size());
    in.Clear();
    const Bytes end = Sysex(100).from(51);
    in.Take(end.data(), end.size());
    EXPECT_TRUE(DrainAll(in).empty());
}

// The output's account of what reached the device: bytes handed to the port
// in one cycle count as arrived once a later cycle finds it still connected;
// bytes handed to a port that has lost its connection by the next cycle, and
// bytes that meet a port without a connection (the message being sent among
// them), are lost; what still waits when the port closes is lost too.
TEST(JackOutput, ArrivedOnlyOnceALaterCycleFindsTheConnectionAndLostOtherwise) {
    struct Step {
        bool connected;
        std::size_t room;
    };
    struct Case {
        const char* what;
        std::vector<Step> cycles;
        bool stopAfter;
        std::vector<bool> arrived, lost;  // of the three records written
    };
    const std::vector<Case> cases = {
        {"connected all through", {{true, 4096}, {true, 4096}}, false, {true, true, true}, {false, false, false}},
        {"handed, then the connection went", {{true, 4096}, {false, 4096}}, false, {false, false, false},
         {true, true, true}},
        {"the port's buffer takes one a cycle", {{true, 300}, {true, 300}, {true, 300}, {true, 300}}, false,
         {true, true, true}, {false, false, false}},
        {"one handed, the connection went while the next waited", {{true, 300}, {false, 300}}, false,
         {false, false, false}, {true, true, true}},
        {"no connection at all: the record being sent is lost too", {{false, 4096}}, false, {false, false, false},
         {true, true, true}},
        {"not settled yet: neither", {{true, 4096}}, false, {false, false, false}, {false, false, false}},
        {"closed while they waited", {}, true, {false, false, false}, {true, true, true}},
        {"closed after they arrived", {{true, 4096}, {true, 4096}}, true, {true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JackOutStream out;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> records;
        for (std::size_t n : {200u, 250u, 180u}) {
            const std::uint64_t from = out.Written();
            ASSERT_EQ(out.Write(Sysex(n)).status, WireResult::Done);
            records.emplace_back(from, out.Written());
        }
        std::vector<Bytes> handed;
        for (const Step& step : c.cycles) {
            FakeCycle cycle{step.room, step.connected, {}};
            out.Cycle(cycle);
            handed.insert(handed.end(), cycle.events.begin(), cycle.events.end());
        }
        if (c.stopAfter) out.Stop();
        const OutArrival arrival{out.Settled(), out.LostBefore()};
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1));
            EXPECT_EQ(arrival.Arrived(records[i].first, records[i].second), c.arrived[i]);
            EXPECT_EQ(arrival.Lost(records[i].first), c.lost[i]);
        }
        // What went to a connected port went whole, in order.
        for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], Sysex(std::vector<std::size_t>{200, 250, 180}[i]));
    }
}

// A message more than the port's whole buffer takes can never go: it is
// lost, and the ones after it still go. A full ring answers "full", and one
// message longer than the ring is refused at once.
TEST(JackOutput, AMessageNoCycleCanTakeIsLostAndAFullRingSaysSo) {
    JackOutStream out(1024);
    ASSERT_EQ(out.Write(Sysex(600)).status, WireResult::Done);
    ASSERT_EQ(out.Write(Sysex(100)).status, WireResult::Done);
    EXPECT_EQ(out.Write(Sysex(400)).status, WireResult::Busy);
    EXPECT_EQ(out.Write(Sysex(2000)).status, WireResult::Failed);
    FakeCycle small{500, true, {}};
    out.Cycle(small);
    ASSERT_EQ(small.events, std::vector<Bytes>{Sysex(100)});
    FakeCycle next{500, true, {}};
    out.Cycle(next);
    const OutArrival arrival{out.Settled(), out.LostBefore()};
    EXPECT_TRUE(arrival.Lost(0));
    EXPECT_TRUE(arrival.Arrived(600, 700));
    EXPECT_EQ(out.Write(Sysex(400)).status, WireResult::Done);
}
