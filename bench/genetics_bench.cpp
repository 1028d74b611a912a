// Genetics: a Mix run of 128 kids from two full programs (every group mixed),
// and the Genetics window's first show with both parent lists filled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>

#include "core/app_state.h"
#include "core/records.h"
#include "genetics/gene_mix.h"
#include "genetics/ui/gene_window.h"
#include "bench_app.h"
#include "bench_data.h"

using namespace velmoray;

namespace {

void BM_BreedMix128(benchmark::State& state) {
    const Bytes mommy = BenchProgram(1), daddy = BenchProgram(2);
    SeededRandom random;
    for (auto _ : state) {
        auto kids = BreedKids(GeneMix, mommy, daddy, GeneExcludes{}, 0, random);
        benchmark::DoNotOptimize(kids.data());
    }
}
BENCHMARK(BM_BreedMix128)->Unit(benchmark::kMicrosecond);

void BM_GeneFirstShow(benchmark::State& state) {
    BenchApp();
    AppState app;
    for (int s = 0; s < 128; ++s) app.WorkingSet.PrgData[0][static_cast<std::size_t>(s)] = BenchProgram(s);
    GeneticsState genes;
    for (auto _ : state) {
        GENE window(app, genes, {});
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.PrList[1]->count());
    }
}
BENCHMARK(BM_GeneFirstShow)->Unit(benchmark::kMillisecond);

}  // namespace
