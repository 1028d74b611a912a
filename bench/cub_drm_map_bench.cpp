// Choosing a layout in the Cubase drum map editor: the map built from the kit,
// read back and the grid filled (128 rows for the expanded layout).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <cstdlib>

#include "export/shown_drum_kit.h"
#include "export/ui/cub_drm_map.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

struct Kit : ShownDrumKit {
    std::string Caption() const override { return "000 Bench Kit       "; }
    std::vector<DrumKeyTexts> KeyTexts() const override {
        std::vector<DrumKeyTexts> keys;
        for (int k = 0; k < 128; ++k) keys.push_back({" ROM:" + std::to_string(100 + k) + " Bench Sound", ""});
        return keys;
    }
};

void BM_ChooseLayout(benchmark::State& state) {
    BenchApp();
    Kit kit;
    CubDrmMapLinks links;
    links.Kit = &kit;
    CubDrmMap window(links);
    window.show();
    const int item = static_cast<int>(state.range(0));
    for (auto _ : state) {
        window.ChooseLayout(item);
        benchmark::DoNotOptimize(window.Grid->rowCount());
    }
}
BENCHMARK(BM_ChooseLayout)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
