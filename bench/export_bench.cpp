// The DAW patch-name files built from a full working set: the Cubase script in
// both layouts and the Cakewalk instrument file.
#include <benchmark/benchmark.h>

#include "core/records.h"
#include "export/patch_names.h"

using namespace velmoray;

namespace {

AppState FullSet() {
    AppState app;
    // GMBankIndex is the last program bank's index, so it is included here, while CmbBankCount
    // below is a count and is not.
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            Bytes p = InitialPrg(b);
            // Sixteen slots in a row cover all 16 categories, and each bank starts 7 further on:
            // bank 1 begins at 7 and reaches 0 at slot 9. The layout by categories thus has
            // programs in every group.
            SetPrgCategory(p, (b * 7 + s) % 16);
            app.WorkingSet.PrgData[b][s] = p;
        }
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            Bytes c = InitialCmb();
            // Combinations shift by 5 for each bank, so bank 3, slot 2 gets 17 % 16 = 1.
            SetCmbCategory(c, (b * 5 + s) % 16);
            app.WorkingSet.CmbData[b][s] = c;
        }
    // All categories share one space-padded name, so only their numbers tell them apart.
    for (auto& n : app.PrgCategoryNames) n = "Category        ";
    for (auto& n : app.CmbCategoryNames) n = "Category        ";
    return app;
}

void BM_CubaseScriptByBanks(benchmark::State& state) {
    // The set is filled once before the loop, so only the building of the text is timed.
    const AppState app = FullSet();
    for (auto _ : state) benchmark::DoNotOptimize(BuildCubaseScript(app, 1, ScriptByBanks));
}
BENCHMARK(BM_CubaseScriptByBanks)->Unit(benchmark::kMicrosecond);

void BM_CubaseScriptByCategories(benchmark::State& state) {
    const AppState app = FullSet();
    for (auto _ : state) benchmark::DoNotOptimize(BuildCubaseScript(app, 1, ScriptByCategories));
}
BENCHMARK(BM_CubaseScriptByCategories)->Unit(benchmark::kMicrosecond);

void BM_CakewalkIns(benchmark::State& state) {
    const AppState app = FullSet();
    for (auto _ : state) benchmark::DoNotOptimize(BuildCakewalkIns(app));
}
BENCHMARK(BM_CakewalkIns)->Unit(benchmark::kMicrosecond);

}  // namespace
