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

using namespace velmoray;

namespace {

Bytes Program(int n) {
    Bytes r(812);
    for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 7 + n) & 0xFF));
    std::string name = "Bench " + std::to_string(n);
    name.resize(16, ' ');
    r.put(1, Bytes::fromText(name));
    return r;
}

void BM_BreedMix128(benchmark::State& state) {
    const Bytes mommy = Program(1), daddy = Program(2);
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
    for (int s = 0; s < 128; ++s) app.WorkingSet.PrgData[0][static_cast<std::size_t>(s)] = Program(s);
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
