// The Bank Manager window opened on a full set: 128 programs, 128 combinations,
// 64 drum kits, 320 user GEs and the 35 category rows filled and shown (the
// window made fresh each time, and a bank pair switched on an open window).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <cstdlib>

#include "bankmanager/bank_set_parts.h"
#include "bankmanager/ui/zod_load.h"
#include "core/app_state.h"
#include "core/model.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

Bytes Record(std::size_t size, int n) {
    // Positions count from 1, so the loop runs to size inclusive. Record 3 holds (17 * 7 + 3) &
    // 0xFF = 122 at position 17; its first 16 bytes are then overwritten by the name.
    Bytes r(size);
    for (std::size_t p = 1; p <= size; ++p) r.set(p, static_cast<int>((p * 7 + n) & 0xFF));
    std::string name = "Bench " + std::to_string(n);
    // Padding to 16 makes the name cover its whole field, with none of the number pattern left
    // behind a short one such as "Bench 3".
    name.resize(16, ' ');
    r.put(1, Bytes::fromText(name));
    return r;
}

Bytes Records(std::size_t size, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out += Record(size, i);
    return out;
}

void FillSet(BankSet& set) {
    // The bank at MossBankIndex takes records of another size, so its block of 128 must be built
    // with that size.
    for (int b = 0; b < 6; ++b) {
        (void)StoreSetProgramBank(set, b, Records(b == MossBankIndex ? MossProgramSize : PcmProgramSize, 128));
        (void)StoreSetCombiBank(set, b, Records(CombiSize, 128));
    }
    StoreSetDrumKits(set, Records(DrumKitSize, 64), 63);
    StoreSetUserGEs(set, Records(GEDefSize, 320));
    PutSetGlobal(set, Record(GlobalSize, 1));
}

void BM_OpenOnAFullSet(benchmark::State& state) {
    BenchApp();
    AppState app;
    BankManagerState manager;
    // Must match the index of the set filled below.
    manager.BankMgrSet = 1;
    FillSet(manager.Sets[1]);
    for (auto _ : state) {
        // Made anew each pass because the window takes the links by move; building and destroying
        // the window are therefore timed too.
        ZodLoadLinks links;
        links.App = &app;
        links.Manager = &manager;
        Zod_Load window(std::move(links));
        window.AutoShow(1);
        // Handles the events the showing has queued, so that their cost falls inside the timed
        // pass.
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.ZOZGrid[3]->rowCount());
        window.hide();
    }
}
BENCHMARK(BM_OpenOnAFullSet)->Unit(benchmark::kMillisecond);

void BM_SwitchBankPair(benchmark::State& state) {
    BenchApp();
    AppState app;
    BankManagerState manager;
    manager.BankMgrSet = 1;
    FillSet(manager.Sets[1]);
    ZodLoadLinks links;
    links.App = &app;
    links.Manager = &manager;
    // Built and shown before the loop, which leaves only the switch and its events in the timing.
    Zod_Load window(std::move(links));
    window.AutoShow(1);
    int n = 0;
    for (auto _ : state) {
        // Cycles through 0 to 5: the seventh pass clicks 0 again.
        window.BnComClick(n++ % 6);
        QApplication::processEvents();
    }
    window.hide();
}
BENCHMARK(BM_SwitchBankPair)->Unit(benchmark::kMillisecond);

}  // namespace
