// Program Select: its first opening (bank A listed) and the listing of a bank
// and of a category across banks A..F and GM, on a full working set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "combination/combi_state.h"
#include "combination/ui/cmb_prgsel.h"
#include "core/app_state.h"
#include "core/records.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

void FillSet(AppState& app) {
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < 128; ++s) {
            Bytes p = InitialPcmPrg();
            SetPrgCategory(p, s % 16);
            app.WorkingSet.PrgData[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)] = p;
        }
}

void BM_OpenProgramSelect(benchmark::State& bench) {
    BenchApp();
    AppState app;
    FillSet(app);
    CombiState cmb;
    for (auto _ : bench) {
        auto w = std::make_unique<Cmb_PrgSel>(PrgSelLinks{&app, &cmb, nullptr, nullptr, nullptr});
        w->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w->CatGrid);
    }
}
BENCHMARK(BM_OpenProgramSelect)->Unit(benchmark::kMillisecond);

void BM_ListBankAndCategory(benchmark::State& bench) {
    BenchApp();
    AppState app;
    FillSet(app);
    CombiState cmb;
    Cmb_PrgSel w(PrgSelLinks{&app, &cmb, nullptr, nullptr, nullptr});
    w.show();
    int n = 0;
    for (auto _ : bench) {
        w.ListBank(n % 7);
        w.ListCategory(n % 16);
        QApplication::processEvents();
        ++n;
    }
}
BENCHMARK(BM_ListBankAndCategory)->Unit(benchmark::kMillisecond);

}  // namespace
