// The outgoing queue: queueing the largest message the editor handles (the
// all-kits dump, 300,773 bytes; its first piece goes at once), and the timer's
// work for one piece of it (each tick finds one piece due and hands it over).
#include <benchmark/benchmark.h>

#include "core/model.h"
#include "midi/out_queue.h"

using namespace velmoray;

namespace {

Bytes AllKitsSizedMessage() {
    Bytes m(DrumKitBankDumpSize);
    for (std::size_t i = 1; i <= m.size(); ++i) m.set(i, static_cast<int>(i & 0x7F));
    m.put(1, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x52});
    m.set(m.size(), 0xF7);
    return m;
}

// The MIDI system takes every write.
WireResult Take(const Bytes&) { return WireResult::Ok(); }

void BM_QueueLargestMessage(benchmark::State& bench) {
    const Bytes message = AllKitsSizedMessage();
    OutQueue q(Take);
    q.SetPace(OutPace::Wire());
    OutTime now{0};
    q.SetClock([&] { return now; });
    for (auto _ : bench) {
        Bytes copy = message;  // the sender's own message, handed over
        q.Enqueue(std::move(copy));
        bench.PauseTiming();
        q.CancelAll();
        now += std::chrono::seconds(1);
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_QueueLargestMessage)->Unit(benchmark::kMicrosecond);

void BM_TickOnePiece(benchmark::State& bench) {
    const Bytes message = AllKitsSizedMessage();
    OutQueue q(Take);
    q.SetPace(OutPace::Wire());
    OutTime now{0};
    q.SetClock([&] { return now; });
    for (auto _ : bench) {
        if (!q.Busy()) {
            bench.PauseTiming();
            q.Enqueue(message);
            bench.ResumeTiming();
        }
        now += std::chrono::milliseconds(82);  // one 256-byte piece at the wire's pace
        benchmark::DoNotOptimize(q.Tick());
    }
}
BENCHMARK(BM_TickOnePiece)->Unit(benchmark::kMicrosecond);

}  // namespace
