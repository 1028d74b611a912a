// The category grid filled when a category is chosen (every program of the
// working set in one category: 896 rows, the worst case), and the bytes of a
// bank file as the toolbar's "Save" builds them, raw and as a bank dump.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include "bankmanager/bank_set_parts.h"
#include "core/records.h"
#include "core/working_store.h"
#include "widgets/grid_routines.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

AppState FullSet() {
    AppState app;
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.PrgData[b][s] = InitialPrg(b);
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) app.WorkingSet.CmbData[b][s] = InitialCmb();
    for (auto& n : app.PrgCategoryNames) n = "Category        ";
    MarkWorkingSetPresent(app.WorkingSet);
    return app;
}

void BM_FillPrgCatGrid(benchmark::State& st) {
    BenchApp();
    const AppState app = FullSet();
    for (auto _ : st) {
        QTableWidget grid;
        FillPrgCatGrid(&grid, app, 0);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_FillPrgCatGrid)->Unit(benchmark::kMillisecond);

void BM_BankFileBytes(benchmark::State& st) {
    const AppState app = FullSet();
    const bool sysex = st.range(0) != 0;
    for (auto _ : st) {
        Bytes file = SetPartFileBytes(app.WorkingSet, 41, MossBankIndex, sysex, app.SysExHeader());
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_BankFileBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
