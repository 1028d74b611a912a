// What the JACK client's cycle does with the bytes, without a server: the
// ring between two threads, the input's events joined into whole messages,
// and the output's account of what reached the device.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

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

// One port's buffer for one cycle: room for `room` bytes of events. `during`
// runs inside the cycle, as the editor's threads may act while it runs.
struct FakeCycle {
    std::size_t room = 1024;
    std::vector<Bytes> events;
    std::function<void()> during;
    std::uint8_t* Reserve(std::size_t n) {
        if (during) std::exchange(during, {})();
        if (n > room) return nullptr;
        room -= n;
        events.emplace_back(n);
        return events.back().data();
    }
};

// What was handed so far is confirmed: a look now, two cycles, and a look
// once the confirmation's delay has passed.
void ConfirmAllHanded(JackOutStream& out, std::size_t room) {
    const std::uint64_t mark = out.Handed();
    const JackOutStream::Clock::time_point now{};
    out.Confirm(mark, now);
    for (int i = 0; i < 2; ++i) {
        FakeCycle idle{room, {}, {}};
        out.Cycle(idle);
    }
    out.Confirm(mark, now + JackOutStream::ConfirmDelay);
}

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
// passes as it came, and what is not the editor's business stays out. Several
// messages in one event are each a message of their own.
TEST(JackInput, EventsBecomeWholeMessagesWhateverTheCyclesCutThemInto) {
    const Bytes dump = Sysex(3000);
    const auto piece = [&dump](std::size_t from, std::size_t n) { return dump.mid(from, n); };
    struct Case {
        const char* what;
        std::vector<std::vector<Bytes>> cycles;  // the events of each cycle
        std::vector<Bytes> whole;
    };
    const Bytes note{0x90, 60, 100};
    const Bytes reply{0xF0, 0x42, 0x30, 0x5D, 0x23, 0xF7};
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
        // A sender that hands over several messages in one event.
        {"two replies in one event are two", {{reply + reply}}, {reply, reply}},
        {"a note and a reply in one event", {{note + reply + note}}, {note, reply, note}},
        {"a reply glued to the start of a dump", {{reply + piece(1, 1500)}, {piece(1501, 1500)}}, {reply, dump}},
        {"a clock byte inside a piece is left out of the message",
         {{piece(1, 700) + Bytes{0xF8} + piece(701, 800)}, {piece(1501, 1500)}}, {dump}},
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

// One step of the editor's or the cycle's on an output stream: a cycle with
// room for this many bytes, the link on or off, a mark of what was handed, a
// confirmation of the last mark at the time the steps have reached, time
// passing, an xrun told, a close, a cycle the client missed (the server's
// count of frames runs on without it); `Later` is two cycles, the
// confirmation delay passing and the editor confirming the last mark again.
enum class Step { Cycle, Link, Unlink, Mark, Confirm, Wait, Xrun, Drop, Missed, Later };
struct OutStep {
    Step kind;
    std::size_t room = 4096;  // Cycle
    std::chrono::milliseconds wait = JackOutStream::ConfirmDelay;  // Wait
};

// Three records of these sizes written to a stream, which then goes through
// `steps`.
struct OutRun {
    JackOutStream out;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> records;  // each one's bytes
    std::vector<Bytes> handed;  // the events the cycles handed to the port
    std::uint64_t mark = 0;
    JackOutStream::Clock::time_point now{};
    static constexpr std::uint32_t Period = 1024;
    std::uint32_t frame = 0;  // where the server's count of frames is

    explicit OutRun(const std::vector<std::size_t>& sizes = {200, 250, 180}) {
        for (std::size_t n : sizes) {
            const std::uint64_t from = out.Written();
            EXPECT_EQ(out.Write(Sysex(n)).status, WireResult::Done);
            records.emplace_back(from, out.Written());
        }
    }
    void Run(const std::vector<OutStep>& steps) {
        for (const OutStep& step : steps) {
            switch (step.kind) {
                case Step::Cycle: {
                    FakeCycle cycle{step.room, {}, {}};
                    out.CycleStarts(frame, Period);
                    frame += Period;
                    out.Cycle(cycle);
                    handed.insert(handed.end(), cycle.events.begin(), cycle.events.end());
                    break;
                }
                case Step::Link:
                case Step::Unlink:
                    out.SetLinked(step.kind == Step::Link);
                    break;
                case Step::Mark:
                    mark = out.Handed();
                    break;
                case Step::Confirm:
                    out.Confirm(mark, now);
                    break;
                case Step::Wait:
                    now += step.wait;
                    break;
                case Step::Xrun:
                    out.XrunTold();
                    break;
                case Step::Drop:
                    out.Drop();
                    break;
                case Step::Missed:
                    frame += Period;
                    break;
                case Step::Later:
                    Run({{Step::Cycle}, {Step::Cycle}, {Step::Wait}, {Step::Confirm}});
                    break;
            }
        }
    }
    // Whether each record arrived, and whether each is lost: near an xrun
    // (`nearXrun`, the link held) or for want of the link.
    void Expect(const std::vector<bool>& arrived, const std::vector<bool>& lost, bool nearXrun = false) const {
        const OutArrival arrival = out.Account();
        for (std::size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i + 1));
            EXPECT_EQ(arrival.Arrived(records[i].first, records[i].second), arrived[i]);
            EXPECT_EQ(arrival.Lost(records[i].first, records[i].second), lost[i]);
            EXPECT_EQ(arrival.LostNearXrun(records[i].first, records[i].second), lost[i] && nearXrun);
        }
    }
};

// The output's account of what reached the device. The cycle hands on what
// waits; the editor's threads tell it whether the port is linked to its
// device and confirm, after a mark of how far the cycles had handed, that the
// link still held. Bytes count as arrived only when handed while linked and
// confirmed after (and the confirmation's time came); handed while not
// linked, or before the link went, they are lost; a new link carries data
// from the cycle after the one that saw it; what still waits when the port
// closes is lost and never handed.
TEST(JackOutput, BytesArriveOnlyWhenTheLinkIsConfirmedAfterThem) {
    using enum Step;
    struct Case {
        const char* what;
        std::vector<OutStep> steps;
        std::vector<std::size_t> handed;  // the messages handed to the port
        std::vector<bool> arrived, lost;  // of the three records
    };
    const std::vector<Case> cases = {
        {"linked all through, confirmed after",
         {{Link}, {Cycle}, {Cycle}, {Mark}, {Confirm}, {Later}}, {200, 250, 180}, {true, true, true}, {false, false, false}},
        {"a new link carries nothing in the cycle that first sees it",
         {{Link}, {Cycle}}, {}, {false, false, false}, {false, false, false}},
        {"handed, not confirmed yet: neither", {{Link}, {Cycle}, {Cycle}}, {200, 250, 180}, {false, false, false}, {false, false, false}},
        {"the mark taken before a record was handed confirms only those before it",
         {{Link}, {Cycle}, {Cycle, 300}, {Mark}, {Cycle, 300}, {Confirm}, {Later}}, {200, 250, 180},
         {true, false, false}, {false, false, false}},
        {"handed, then the link went before a confirmation",
         {{Link}, {Cycle}, {Cycle}, {Mark}, {Unlink}, {Confirm}, {Later}}, {200, 250, 180}, {false, false, false},
         {true, true, true}},
        {"handed while no link was known (a port of its own, or a connection gone)",
         {{Cycle}, {Mark}, {Confirm}, {Later}}, {200, 250, 180}, {false, false, false}, {true, true, true}},
        {"the link went after the first record and came back",
         {{Link}, {Cycle}, {Cycle, 300}, {Unlink}, {Link}, {Cycle}, {Cycle}, {Mark}, {Confirm}, {Later}}, {200, 250, 180},
         {false, true, true}, {true, false, false}},
        {"closed while they waited: lost, and never handed", {{Link}, {Cycle}, {Drop}, {Cycle}}, {},
         {false, false, false}, {true, true, true}},
        {"closed after they arrived", {{Link}, {Cycle}, {Cycle}, {Mark}, {Confirm}, {Later}, {Drop}}, {200, 250, 180},
         {true, true, true}, {false, false, false}},
        {"a message more than the port's whole buffer holds is lost alone: the ones before and after it go",
         {{Link}, {Cycle}, {Cycle, 240}, {Cycle, 240}, {Mark}, {Confirm}, {Later}}, {200, 180}, {true, false, true},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutRun run;
        run.Run(c.steps);
        run.Expect(c.arrived, c.lost);
        // What went to the port went whole, in order.
        std::vector<Bytes> expected;
        for (std::size_t n : c.handed) expected.push_back(Sysex(n));
        EXPECT_EQ(run.handed, expected);
    }
}

// A new link waits one cycle, and as many more as its settling time takes at
// the server's period, before it carries what waits; nothing handed while it
// waits is lost, and it goes whole once the wait is over.
TEST(JackOutput, ANewLinkWaitsItsSettlingTimeInCyclesBeforeItCarriesData) {
    struct Case {
        std::uint32_t rate, period;
        std::uint32_t cycles;  // it waits
    };
    const Case cases[] = {
        {48000, 1024, 1},  // a period longer than the settling time: one cycle
        {48000, 960, 1},   // exactly the settling time
        {48000, 64, 15},   // 1.3 ms a cycle
        {44100, 128, 7},
        {0, 0, 1},  // the server did not say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.period) + " frames");
        EXPECT_EQ(JackOutStream::LinkCycles(c.rate, c.period), c.cycles);
        OutRun run;
        run.out.SetLinkCycles(JackOutStream::LinkCycles(c.rate, c.period));
        run.Run({{Step::Link}});
        for (std::uint32_t i = 0; i < c.cycles; ++i) run.Run({{Step::Cycle}});
        EXPECT_TRUE(run.handed.empty()) << "handed while the link settles";
        run.Run({{Step::Cycle}, {Step::Mark}, {Step::Confirm}, {Step::Later}});
        EXPECT_EQ(run.handed, (std::vector<Bytes>{Sysex(200), Sysex(250), Sysex(180)}));
        run.Expect({true, true, true}, {false, false, false});
    }
}

// A confirmation counts only once its time has come: the delay passed since
// its mark and two cycles ran (a stalled server runs none, and JACK1 tells of
// an xrun before its next cycle), with no xrun told meanwhile. Until then the
// bytes are neither arrived nor lost; an xrun makes them lost, and so does a
// break found before a look confirmed them with the link held; later marks
// count again.
TEST(JackOutput, AConfirmationWaitsItsDelayAndNoXrunOrBreakMeanwhile) {
    using enum Step;
    const OutStep almost{Wait, 0, JackOutStream::ConfirmDelay - std::chrono::milliseconds(1)};
    struct Case {
        const char* what;
        std::vector<OutStep> steps;  // after the link, a cycle that sees it and one that hands all three
        std::vector<bool> arrived, lost;
    };
    const std::vector<Case> cases = {
        {"the delay passed and two cycles ran", {{Mark}, {Confirm}, {Cycle}, {Cycle}, {Wait}, {Confirm}},
         {true, true, true}, {false, false, false}},
        {"not before the delay", {{Mark}, {Confirm}, {Cycle}, {Cycle}, almost, {Confirm}}, {false, false, false},
         {false, false, false}},
        {"not while no cycle ran (a stalled server)", {{Mark}, {Confirm}, {Wait}, {Confirm}}, {false, false, false},
         {false, false, false}},
        {"not after one cycle", {{Mark}, {Confirm}, {Cycle}, {Wait}, {Confirm}}, {false, false, false},
         {false, false, false}},
        {"an xrun told between the mark and its confirmation",
         {{Mark}, {Confirm}, {Cycle}, {Cycle}, {Xrun}, {Wait}, {Confirm}}, {false, false, false}, {true, true, true}},
        {"an xrun told between the mark and its first look", {{Mark}, {Xrun}, {Confirm}, {Later}},
         {false, false, false}, {true, true, true}},
        {"the link broke after the mark was confirmed, and came back: what the mark covers was handed while "
         "it held",
         {{Mark}, {Confirm}, {Cycle}, {Unlink}, {Link}, {Cycle}, {Wait}, {Mark}, {Confirm}, {Later}},
         {true, true, true}, {false, false, false}},
        {"the link broke before the mark was confirmed", {{Mark}, {Unlink}, {Link}, {Cycle}, {Cycle}, {Wait}, {Mark},
         {Confirm}, {Later}}, {false, false, false}, {true, true, true}},
        {"the time of a mark confirmed before the xrun came",
         {{Mark}, {Confirm}, {Later}, {Xrun}, {Confirm}}, {true, true, true}, {false, false, false}},
        {"settled before the cycles see an xrun: they stay arrived",
         {{Mark}, {Confirm}, {Later}, {Xrun}, {Cycle}, {Cycle}, {Confirm}}, {true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutRun run;
        run.Run({{Link}, {Cycle}, {Cycle}});
        ASSERT_EQ(run.handed.size(), 3u);
        run.Run(c.steps);
        const bool xrun = std::any_of(c.steps.begin(), c.steps.end(), [](const OutStep& s) { return s.kind == Xrun; });
        run.Expect(c.arrived, c.lost, xrun);
    }
}

// After news of an xrun the cycle that first sees it counts as lost what it
// and every cycle before handed, and so does the next cycle; the cycle after
// that hands as before, and what it hands arrives.
TEST(JackOutput, TheCycleThatSeesAnXrunLosesWhatItAndTheNextCycleHand) {
    using enum Step;
    OutRun run({200, 250, 180, 220});
    run.Run({{Link}, {Cycle}, {Cycle, 200}});
    ASSERT_EQ(run.handed.size(), 1u);
    // The editor hears of it before the cycles do, while nothing more was handed.
    run.Run({{Xrun}, {Mark}, {Confirm}});
    const auto end = [&run](std::size_t record) { return run.records[record].second; };
    EXPECT_EQ(run.out.LostBefore(), end(0));
    std::vector<std::uint64_t> lostAfter;
    for (std::size_t room : {250u, 180u, 220u}) {
        run.Run({{Cycle, room}});
        lostAfter.push_back(run.out.LostBefore());
    }
    ASSERT_EQ(run.handed.size(), 4u);
    EXPECT_EQ(lostAfter, (std::vector<std::uint64_t>{end(1), end(2), end(2)}));
    run.Run({{Mark}, {Confirm}, {Later}});
    const OutArrival arrival = run.out.Account();
    EXPECT_FALSE(arrival.Arrived(run.records[2].first, end(2)));
    EXPECT_TRUE(arrival.LostNearXrun(run.records[1].first, end(2)));
    EXPECT_TRUE(arrival.Arrived(run.records[3].first, end(3)));
}

// PipeWire's JACK tells no client of an xrun: it runs a client late with its
// cycle once for all the cycles it missed, and what went between it and its
// peers meanwhile is lost. The cycle sees it by itself, in the server's count
// of frames: a cycle that starts anywhere but where the one before ended
// counts as an xrun. So a record handed before the missed cycles, and one
// handed in the cycle after them, never count as arrived; one handed once the
// cycles run in step again does.
TEST(JackOutput, ACycleAfterCyclesTheClientMissedCountsAsAnXrun) {
    struct Start {
        std::uint32_t frame, frames;
    };
    struct Case {
        const char* what;
        std::vector<Start> cycles;
        std::uint64_t xruns;
    };
    const std::vector<Case> cases = {
        {"each where the one before ended", {{0, 1024}, {1024, 1024}, {2048, 1024}}, 0},
        {"the period changes", {{0, 1024}, {1024, 256}, {1280, 256}, {1536, 2048}}, 0},
        {"the count wraps around", {{0xFFFFFC00u, 1024}, {0, 1024}, {1024, 1024}}, 0},
        {"the first one, wherever it starts", {{123456, 1024}}, 0},
        {"one cycle missed", {{0, 1024}, {2048, 1024}}, 1},
        {"three missed, then in step again", {{0, 1024}, {4096, 1024}, {5120, 1024}, {6144, 1024}}, 1},
        {"missed twice", {{0, 1024}, {2048, 1024}, {4096, 1024}}, 2},
        {"a count begun anew", {{50000, 1024}, {0, 1024}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JackOutStream out;
        for (const Start& start : c.cycles) out.CycleStarts(start.frame, start.frames);
        EXPECT_EQ(out.Xruns(), c.xruns);
    }

    using enum Step;
    OutRun run({200});
    const auto write = [&run](std::size_t n) {
        const std::uint64_t from = run.out.Written();
        ASSERT_EQ(run.out.Write(Sysex(n)).status, WireResult::Done);
        run.records.emplace_back(from, run.out.Written());
    };
    run.Run({{Link}, {Cycle}, {Cycle}, {Mark}, {Confirm}, {Later}});
    write(250);
    run.Run({{Cycle}, {Missed}, {Missed}});
    write(180);
    run.Run({{Cycle}, {Mark}, {Confirm}, {Later}});
    write(120);
    run.Run({{Cycle}, {Mark}, {Confirm}, {Later}});
    ASSERT_EQ(run.handed.size(), 4u);
    run.Expect({true, false, false, true}, {false, true, true, false}, true);
}

// The link goes while a cycle hands bytes on: whichever of the two comes
// first, those bytes never count as arrived, not even when the link comes
// back and the editor confirms them later.
TEST(JackOutput, BytesHandedWhileTheLinkGoesAreLost) {
    JackOutStream out;
    out.SetLinked(true);
    FakeCycle first{4096, {}, {}};
    out.Cycle(first);  // a new link: nothing yet
    ASSERT_EQ(out.Write(Sysex(200)).status, WireResult::Done);
    FakeCycle cut{4096, {}, [&out] { out.SetLinked(false); }};
    out.Cycle(cut);
    ASSERT_EQ(cut.events.size(), 1u);
    out.SetLinked(true);
    ConfirmAllHanded(out, 4096);
    const OutArrival arrival = out.Account();
    EXPECT_FALSE(arrival.Arrived(0, 200));
    EXPECT_TRUE(arrival.Lost(0, 200));
}

// A port closes while JACK's thread is held inside a cycle past the editor's
// wait (a stalled server): the editor counts what waited as lost and leaves
// the ring alone. The held cycle, once it goes on, finishes the message it
// was handing whole and hands nothing that was dropped; once the port opens
// again, a message written then goes out whole.
TEST(JackOutput, OnlyTheCycleReadsTheRingAlsoWhenItIsHeldPastAClose) {
    JackOutStream out;
    out.SetLinked(true);
    FakeCycle first{4096, {}, {}};
    out.Cycle(first);
    for (std::size_t n : {300u, 200u}) ASSERT_EQ(out.Write(Sysex(n)).status, WireResult::Done);
    std::promise<void> inside, goOn;
    std::shared_future<void> letGo = goOn.get_future().share();
    FakeCycle held{4096, {}, [&] {
                       inside.set_value();
                       letGo.wait();
                   }};
    std::thread cycle([&] { out.Cycle(held); });
    inside.get_future().wait();
    out.Drop();  // the editor gave up waiting for the held cycle
    EXPECT_FALSE(out.Dropped());
    goOn.set_value();
    cycle.join();
    EXPECT_TRUE(out.Dropped());
    const OutArrival arrival = out.Account();
    EXPECT_TRUE(arrival.Lost(0, 300));
    EXPECT_FALSE(arrival.Arrived(0, 300));
    out.SetLinked(true);
    ASSERT_EQ(out.Write(Sysex(120)).status, WireResult::Done);
    FakeCycle sees{4096, {}, {}}, next{4096, {}, {}};
    out.Cycle(sees);
    out.Cycle(next);
    ASSERT_EQ(held.events.size(), 1u);
    EXPECT_EQ(held.events[0], Sysex(300)) << "the message being handed went whole";
    EXPECT_TRUE(sees.events.empty());
    EXPECT_EQ(next.events, std::vector<Bytes>{Sysex(120)});
}

// A message more than the port's whole buffer takes can never go: it is
// lost, and the ones after it still go. A full ring answers "full", and one
// message longer than the ring is refused at once.
TEST(JackOutput, AMessageNoCycleCanTakeIsLostAndAFullRingSaysSo) {
    JackOutStream out(1024);
    out.SetLinked(true);
    FakeCycle sees{500, {}, {}};
    out.Cycle(sees);
    ASSERT_EQ(out.Write(Sysex(600)).status, WireResult::Done);
    ASSERT_EQ(out.Write(Sysex(100)).status, WireResult::Done);
    EXPECT_EQ(out.Write(Sysex(400)).status, WireResult::Busy);
    EXPECT_EQ(out.Write(Sysex(2000)).status, WireResult::Failed);
    FakeCycle small{500, {}, {}};
    out.Cycle(small);
    ASSERT_EQ(small.events, std::vector<Bytes>{Sysex(100)});
    ConfirmAllHanded(out, 500);
    const OutArrival arrival = out.Account();
    EXPECT_TRUE(arrival.Lost(0, 600));
    EXPECT_TRUE(arrival.Arrived(600, 700));
    EXPECT_EQ(out.Write(Sysex(400)).status, WireResult::Done);
}
