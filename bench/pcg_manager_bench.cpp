// The PCG Manager filling its lists from the largest PCG file the reader takes
// (about 5 MB): 128 programs, 128 combinations, 513 drum kits and the 35 rows of
// the categories, after the file has been read into the image. The goal is
// under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bankmanager/pcg_image.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "core/app_state.h"
#include "core/records.h"
#include "bench_app.h"
#include "bench_data.h"

using namespace velmoray;

namespace {

void BM_PcgManagerFill(benchmark::State& st) {
    BenchApp();
    AppState app;
    PcgImages images;
    if (!OpenPcgData(images.Current(), BenchLargestPcgFile(), app.WorkingSet, nullptr)) {
        st.SkipWithError("the file was refused");
        return;
    }
    Cnt_PCG window(app, images, PcgWindowLinks{});
    window.show();
    int n = 0;
    for (auto _ : st) {
        window.BnComClick(n++ % 2);  // A and B in turn: every list refilled
        QApplication::processEvents();
    }
    st.counters["kits"] = window.PCGList[2]->count();
}
BENCHMARK(BM_PcgManagerFill)->Unit(benchmark::kMillisecond);

}  // namespace
