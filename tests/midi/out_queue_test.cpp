#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/model.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "transfer/midi_road.h"

using namespace velmoray;
using namespace std::chrono_literals;

namespace {

// A clean system-exclusive message of `size` bytes (F0 .. F7).
Bytes BigSysex(std::size_t size, int seed = 0) {
    Bytes m(size);
    for (std::size_t i = 1; i <= size; ++i) m.set(i, static_cast<int>((i * 13 + seed) & 0x7F));
    m.put(1, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x4C});
    m.set(size, 0xF7);
    return m;
}

const Bytes kParChange = Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 07 7F 7F F7");

// A loopback port paced like a cable, on a clock the test moves.
struct PacedLoop {
    LoopbackMidi port;
    OutTime now{1'000'000};
    std::vector<OutDone> done;

    explicit PacedLoop(OutPace pace = OutPace::Wire()) {
        port.Outgoing().SetPace(pace);
        port.Outgoing().SetClock([this] { return now; });
        port.Outgoing().AddListener([this](const OutDone& d) { done.push_back(d); });
    }
    OutQueue& q() { return port.Outgoing(); }

    // Runs the timer as the window would, each tick exactly when it is due
    // (plus `late`), until the queue is idle. `during` runs before every tick.
    void RunUntilIdle(OutTime late = 0us, const std::function<void()>& during = {}) {
        for (int guard = 0; guard < 100000; ++guard) {
            if (during) during();
            const std::optional<OutTime> next = q().Tick();
            if (!next) return;
            now += *next + late;
        }
        FAIL() << "the queue never emptied";
    }

    Bytes Joined(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        Bytes all;
        for (std::size_t i = from; i < std::min(to, port.Sent.size()); ++i) all += port.Sent[i];
        return all;
    }
};

OutTime WireTime(std::size_t bytes) { return OutTime{static_cast<long>(bytes * 1'000'000.0 / 3125.0 + 0.5)}; }

}  // namespace

// A program bank leaves in cable-sized pieces, F0 first and F7 last, byte for
// byte, each piece only when the wire has carried the one before it, whether
// the timer fires on time or late.
TEST(OutQueue, ABankLeavesInPiecesAtTheSetRate) {
    const Bytes bank = BigSysex(PrgBankDumpSize);
    for (const OutTime late : {0us, 3us, 7000us}) {
        PacedLoop t;
        const OutTime start = t.now;
        const OutId id = t.q().Enqueue(bank);
        ASSERT_EQ(t.port.Sent.size(), 1u) << "the first piece goes at once";
        t.RunUntilIdle(late);

        ASSERT_EQ(t.port.Sent.size(), (PrgBankDumpSize + 255) / 256) << late.count();
        for (const Bytes& piece : t.port.Sent) EXPECT_LE(piece.size(), 256u);
        EXPECT_EQ(t.port.Sent.front().at(1), 0xF0);
        EXPECT_EQ(t.port.Sent.back().at(t.port.Sent.back().size()), 0xF7);
        for (std::size_t i = 1; i + 1 < t.port.Sent.size(); ++i) {
            EXPECT_NE(t.port.Sent[i].at(1), 0xF0);
            EXPECT_LT(t.port.Sent[i].at(t.port.Sent[i].size()), 0x80);
        }
        EXPECT_EQ(t.Joined(), bank);
        for (std::size_t i = 1; i < t.port.SentAt.size(); ++i) {
            const OutTime gap = t.port.SentAt[i] - t.port.SentAt[i - 1];
            EXPECT_GE(gap, WireTime(t.port.Sent[i - 1].size())) << "piece " << i;
            if (late == 0us) { EXPECT_EQ(gap, WireTime(256)) << "piece " << i; }
        }
        // At the wire's speed a bank takes about 38 seconds.
        const OutTime took = t.port.SentAt.back() - start;
        EXPECT_GE(took, WireTime(PrgBankDumpSize - t.port.Sent.back().size()));
        ASSERT_EQ(t.done.size(), 1u);
        EXPECT_EQ(t.done[0].Id, id);
        EXPECT_EQ(t.done[0].Outcome, OutOutcome::Sent);
        EXPECT_EQ(t.done[0].BytesSent, PrgBankDumpSize);
        EXPECT_EQ(t.done[0].DoneAt, t.port.SentAt.back()) << "the notice tells when the last piece left";
        EXPECT_FALSE(t.q().Busy());
    }
}

// Whatever is queued during a message waits for its F7; two large messages
// never interleave; a real-time byte passes at once.
TEST(OutQueue, MessagesKeepTheirOrderAndNeverInterleave) {
    PacedLoop t;
    const Bytes a = BigSysex(20000, 1), b = BigSysex(9000, 2);
    t.q().Enqueue(a);
    t.q().Enqueue(b);
    bool queued = false;
    std::size_t sentWhenRealTime = 0;
    t.RunUntilIdle(0us, [&] {
        if (!queued && t.port.Sent.size() == 10) {
            queued = true;
            t.port.SendSysex(kParChange);
            t.port.SendShort(0xB0, 7, 100);
            sentWhenRealTime = t.port.Sent.size();
            t.q().Enqueue(Bytes{0xF8});
        }
    });
    // a's pieces, b's pieces, then the change and the controller; the clock byte where it was given.
    ASSERT_EQ(t.port.Sent[sentWhenRealTime], Bytes{0xF8});
    std::vector<Bytes> wire = t.port.Sent;
    wire.erase(wire.begin() + static_cast<long>(sentWhenRealTime));
    const std::size_t aPieces = (a.size() + 255) / 256, bPieces = (b.size() + 255) / 256;
    ASSERT_EQ(wire.size(), aPieces + bPieces + 2);
    Bytes joinedA, joinedB;
    for (std::size_t i = 0; i < aPieces; ++i) joinedA += wire[i];
    for (std::size_t i = aPieces; i < aPieces + bPieces; ++i) joinedB += wire[i];
    EXPECT_EQ(joinedA, a);
    EXPECT_EQ(joinedB, b);
    EXPECT_EQ(wire[aPieces + bPieces], kParChange);
    EXPECT_EQ(wire[aPieces + bPieces + 1], (Bytes{0xB0, 7, 100}));
    ASSERT_EQ(t.done.size(), 5u);
    EXPECT_EQ(t.done[0].Total, 1u) << "the real-time byte was done at once";
    EXPECT_EQ(t.done[1].Total, a.size());
    EXPECT_EQ(t.done[2].Total, b.size());
}

// With nothing queued a parameter change leaves within the call; so does a
// burst while the wire has room, and the rest follows at the wire's pace.
TEST(OutQueue, AShortMessageGoesAtOnceWhenNothingWaits) {
    PacedLoop t;
    t.port.SendSysex(kParChange);
    ASSERT_EQ(t.port.Sent.size(), 1u);
    EXPECT_EQ(t.port.Sent[0], kParChange);
    ASSERT_EQ(t.done.size(), 1u);
    EXPECT_EQ(t.done[0].Outcome, OutOutcome::Sent);
    EXPECT_FALSE(t.q().Busy());

    // 100 changes at once: more than the wire takes in one go.
    for (int i = 0; i < 100; ++i) t.port.SendShort(0xB0, 7, static_cast<std::uint8_t>(i));
    EXPECT_LT(t.port.Sent.size(), 101u);
    EXPECT_TRUE(t.q().Busy());
    t.RunUntilIdle();
    ASSERT_EQ(t.port.Sent.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(t.port.Sent[1 + i], (Bytes{0xB0, 7, static_cast<std::uint8_t>(i)}));

    // Unpaced (the in-process ports), everything goes whole and at once.
    LoopbackMidi loop;
    loop.SendSysex(BigSysex(300773));
    EXPECT_EQ(loop.Sent.size(), 1u);
    EXPECT_FALSE(loop.Outgoing().Busy());
}

// A piece the port refuses ends its message as refused, never as sent; the
// message is closed with F7 before the next one starts.
TEST(OutQueue, ARefusedMessageIsNotCountedAndNeverSwallowsTheNext) {
    PacedLoop t;
    const Bytes big = BigSysex(5000);
    std::vector<OutDone> own;
    t.q().Enqueue(big, "Program bank A", [&](const OutDone& d) { own.push_back(d); });
    t.RunUntilIdle(0us, [&] {
        if (t.port.Sent.size() == 3) t.port.RefuseWrites = "device unplugged";
    });
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Outcome, OutOutcome::Refused);
    EXPECT_EQ(own[0].BytesSent, 3 * 256u);
    EXPECT_EQ(own[0].Reason, "device unplugged");
    EXPECT_EQ(NotSentText(own[0]), "Not sent: Program bank A (device unplugged)");
    ASSERT_EQ(t.done.size(), 1u) << "the listeners hear it too";
    // While the port still refuses, the next message is refused for the port's own reason.
    t.q().Enqueue(kParChange, "Parameter");
    ASSERT_EQ(t.done.size(), 2u);
    EXPECT_EQ(t.done.back().Outcome, OutOutcome::Refused);
    EXPECT_EQ(t.done.back().Reason, "device unplugged");

    // The port works again: the cut message is closed first.
    t.port.RefuseWrites.clear();
    t.port.Clear();
    t.now += 1s;
    t.port.SendSysex(kParChange);
    ASSERT_EQ(t.port.Sent.size(), 2u);
    EXPECT_EQ(t.port.Sent[0], Bytes{0xF7});
    EXPECT_EQ(t.port.Sent[1], kParChange);

    // A port that stays full gives up after a while, also as refused.
    t.port.Full = true;
    t.q().Enqueue(kParChange);
    EXPECT_TRUE(t.q().Busy());
    t.RunUntilIdle();
    EXPECT_EQ(t.done.back().Outcome, OutOutcome::Refused);
    EXPECT_FALSE(t.done.back().Reason.empty());
}

// Stopping: the message going out is closed at once, everything behind it is
// dropped, and each hears why; progress shows only for long messages.
TEST(OutQueue, CancelClosesTheCutMessageAndDropsTheRest) {
    PacedLoop t;
    const Bytes big = BigSysex(CmbBankDumpSize);
    const OutId first = t.q().Enqueue(big, "Combination bank B");
    const OutId second = t.q().Enqueue(kParChange);
    ASSERT_TRUE(t.q().Progress());
    EXPECT_TRUE(t.q().Progress()->Long);
    for (int i = 0; i < 5; ++i) t.now += *t.q().Tick();
    t.q().Tick();
    EXPECT_EQ(t.q().Progress()->Id, first);
    EXPECT_EQ(t.q().Progress()->Sent, 6 * 256u);
    EXPECT_EQ(t.q().Progress()->Total, CmbBankDumpSize);

    const std::vector<OutDone> given = t.q().CancelAll();
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0].Id, first);
    EXPECT_EQ(given[0].Outcome, OutOutcome::Cancelled);
    EXPECT_EQ(given[1].Id, second);
    EXPECT_EQ(NotCompletedText(given[0]), "Transfer not completed: Combination bank B (1536 of 149806 bytes sent)");
    EXPECT_EQ(t.port.Sent.back(), Bytes{0xF7}) << "the receiver sees the message end";
    EXPECT_FALSE(t.q().Busy());
    EXPECT_FALSE(t.q().Tick());

    // One message by its id; a short one never needs closing.
    t.now += 1s;
    t.port.Clear();
    t.q().Enqueue(BigSysex(1000));
    const OutId change = t.q().Enqueue(kParChange);
    EXPECT_FALSE(t.q().Progress()->Long) << "four pieces are not worth a progress bar";
    EXPECT_TRUE(t.q().Cancel(change));
    EXPECT_FALSE(t.q().Cancel(change));
    t.RunUntilIdle();
    EXPECT_EQ(t.Joined(), BigSysex(1000));
}

// A completion notice may queue the next transfer, as a bulk transmit does.
TEST(OutQueue, ANoticeMayQueueTheNextMessage) {
    PacedLoop t;
    int left = 3;
    std::function<void(const OutDone&)> next = [&](const OutDone&) {
        if (--left > 0) t.q().Enqueue(BigSysex(600, left), {}, next);
    };
    t.q().Enqueue(BigSysex(600, 3), {}, next);
    t.RunUntilIdle();
    EXPECT_EQ(left, 0);
    EXPECT_EQ(t.Joined(), BigSysex(600, 3) + BigSysex(600, 2) + BigSysex(600, 1));
}

// On the road: the wake-up asks for the timer; a refusal shows in the status
// line; stopping names the transfer that did not complete.
TEST(OutQueue, TheRoadTellsRefusalsAndStoppedTransfers) {
    AppState app;
    RecordingStatus status;
    OutTime now{0};  // outlives the road, whose queue reads it to the end
    auto loop = std::make_unique<LoopbackMidi>();
    LoopbackMidi& out = *loop;
    MidiRoad road(app, status, std::make_unique<LoopbackMidiIn>(), std::make_unique<LoopbackMidiIn>(KeyboardInTag),
                  std::move(loop));
    out.Outgoing().SetPace(OutPace::Wire());
    out.Outgoing().SetClock([&] { return now; });
    int wakes = 0;
    out.Outgoing().SetWake([&] { ++wakes; });

    out.RefuseWrites = "device unplugged";
    EXPECT_TRUE(road.Transmit.SendPrgPar(ModeProgramEdit, 2, 7, -1));
    EXPECT_TRUE(out.Sent.empty());
    EXPECT_EQ(status.StatB, "Not sent: F0,42,30,5D,41,3,0,2,0,7,7F,7F,F7 (device unplugged)");
    EXPECT_EQ(status.StatA, "F0,42,30,5D,41,3,0,2,0,7,7F,7F,F7") << "the sent text stays as it was";
    EXPECT_EQ(wakes, 0);

    out.RefuseWrites.clear();
    const Bytes big = BigSysex(2000);
    EXPECT_TRUE(road.Transmit.SendSysex(big));
    EXPECT_EQ(wakes, 1);
    now += *out.Outgoing().Tick();
    out.Outgoing().Tick();
    EXPECT_TRUE(road.StopOutgoing());
    EXPECT_EQ(status.StatA, "Transfer not completed: " + SysexHexText(big) + " (512 of 2000 bytes sent)");
    EXPECT_FALSE(road.StopOutgoing()) << "nothing left";
}

// The bulk transmit's road: a tracked send hears when its message has left;
// off-line or unclean, nothing is queued and nothing is heard.
TEST(OutQueue, ATrackedSendHearsWhenItsMessageHasLeft) {
    AppState app;
    OutTime now{0};
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx(app, port, road, status);
    port.Outgoing().SetPace(OutPace::Wire());
    port.Outgoing().SetClock([&] { return now; });
    std::vector<OutDone> heard;
    const auto hear = [&](const OutDone& d) { heard.push_back(d); };

    const OutId id = tx.SendSysexTracked(BigSysex(1000), "Transmitting Program: INT-A1", hear);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(port.Outgoing().Progress()->Label, "Transmitting Program: INT-A1");
    while (const auto next = port.Outgoing().Tick()) now += *next;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Id, id);
    EXPECT_EQ(heard[0].Outcome, OutOutcome::Sent);
    EXPECT_EQ(heard[0].DoneAt, now);

    EXPECT_EQ(tx.SendSysexTracked(Bytes::fromHex("F0 42 80 F7"), "unclean", hear), 0u);
    app.OffLineEditing = true;
    EXPECT_EQ(tx.SendSysexTracked(BigSysex(1000), "off-line", hear), 0u);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(port.Outgoing().Busy());
}

// Whatever happens on the way (refusals, a full MIDI system, cancels, late or
// early ticks, real-time bytes), the wire never carries a message started
// inside another, and every message hears exactly one notice.
TEST(OutQueue, RandomTrafficNeverInterleavesAndEveryMessageIsAnswered) {
    std::mt19937 rng(17);
    for (int round = 0; round < 20; ++round) {
        PacedLoop t({std::size_t(1 + rng() % 300), double(1000 + rng() % 100000)});
        std::map<OutId, int> notices;
        std::vector<OutId> ids;
        t.q().AddListener([&](const OutDone& d) {
            ++notices[d.Id];
            if (d.Outcome == OutOutcome::Sent) { EXPECT_EQ(d.BytesSent, d.Total); }
        });
        for (int step = 0; step < 400; ++step) {
            switch (rng() % 9) {
                case 0: case 1: ids.push_back(t.q().Enqueue(BigSysex(6 + rng() % 3000, int(rng() % 50)))); break;
                case 2: ids.push_back(t.port.SendShort(0x90 | (rng() % 16), rng() % 128, rng() % 128)); break;
                case 3: ids.push_back(t.q().Enqueue(Bytes{std::uint8_t(0xF8 + rng() % 8)})); break;
                case 4: t.port.RefuseWrites = t.port.RefuseWrites.empty() && rng() % 4 == 0 ? "pulled" : ""; break;
                case 5: t.port.Full = !t.port.Full && rng() % 4 == 0; break;
                case 6:
                    if (!ids.empty() && rng() % 3 == 0) t.q().Cancel(ids[rng() % ids.size()]);
                    else if (rng() % 10 == 0) t.q().CancelAll();
                    break;
                default:
                    t.now += OutTime{long(rng() % 200000)};
                    t.q().Tick();
            }
        }
        t.port.RefuseWrites.clear();
        t.port.Full = false;
        t.now += 10s;
        t.RunUntilIdle();

        bool inside = false;
        for (const Bytes& w : t.port.Sent) {
            const std::uint8_t first = w.at(1), last = w.at(w.size());
            if (w.size() == 1 && first >= 0xF8) continue;  // real-time bytes may pass
            if (first == 0xF0) EXPECT_FALSE(inside) << "a message started inside another";
            else if (first >= 0x80 && first <= 0xEF) EXPECT_FALSE(inside) << "a channel message inside a message";
            else EXPECT_TRUE(inside) << "a piece outside any message";
            if (first == 0xF0) inside = true;
            if (last == 0xF7) inside = false;
        }
        for (const OutId id : ids) EXPECT_EQ(notices[id], 1) << "round " << round << " message " << id;
    }
}
