// The first show of the KARMA common window (built and filled from a loaded
// common block: every row, switch and chord label) and of the module window
// (its list of all 1510 GEs filled, then the module shown).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "combination/combi_state.h"
#include "core/app_state.h"
#include "core/ge_names.h"
#include "core/model.h"
#include "karma/karma_state.h"
#include "karma/ui/karma_windows.h"
#include "karma/ui/krm_com.h"
#include "karma/ui/krm_mod.h"
#include "program/program_state.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

void BM_OpenKrmCom(benchmark::State& bench) {
    // Qt needs the application object before the first widget is made, so this comes ahead of the
    // window.
    BenchApp();
    AppState app;
    app.CurrentMode = ModeProgramEdit;
    ProgramState prg;
    CombiState cmb;
    KarmaState karma;
    const std::vector<std::string> ids = BuildIDNames();
    Bytes common(KarmaCommonSize);
    // Positions count from 1. The remainder keeps each value within 0 to 119: p = 3 gives 111, p =
    // 4 gives 148 % 120 = 28.
    for (std::size_t p = 1; p <= common.size(); ++p) common.set(p, static_cast<int>((p * 37) % 120));
    prg.PrgRec.KarmaCommon = common;
    // The hub is given the addresses of the locals above; declared after them, it is destroyed
    // before them.
    KarmaEditorWindows hub(KarmaWindowLinks{&app, &prg, &cmb, &karma, nullptr, &ids, {}, {}});
    for (auto _ : bench) {
        // Each pass builds a new window and destroys it at the end of the body, so the time covers
        // construction, filling and destruction.
        auto w = std::make_unique<Krm_Com>(hub);
        w->UpDateMe();
        benchmark::DoNotOptimize(w->KPv[0]->text());
    }
}
BENCHMARK(BM_OpenKrmCom)->Unit(benchmark::kMillisecond);

void BM_OpenKrmMod(benchmark::State& bench) {
    BenchApp();
    AppState app;
    app.CurrentMode = ModeProgramEdit;
    for (int ge = 0; ge <= LastGENumber; ++ge)
        app.WorkingSet.GENames[static_cast<std::size_t>(ge)] = "Generated Effect " + std::to_string(ge) + "/Ref";
    ProgramState prg;
    CombiState cmb;
    KarmaState karma;
    Bytes module(KarmaModuleSize);
    for (std::size_t p = 1; p <= module.size(); ++p) module.set(p, static_cast<int>((p * 29) % 100));
    // This has to follow the fill loop, which would overwrite it: 1200 is 4 * 256 + 176, so
    // position 1 holds 4 and position 2 holds 176.
    module.setBe16(1, 1200);
    prg.PrgRec.KarmaModule = module;
    KarmaEditorWindows hub(KarmaWindowLinks{&app, &prg, &cmb, &karma, nullptr, nullptr, {}, {}});
    for (auto _ : bench) {
        auto w = std::make_unique<Krm_Mod>(hub);
        w->UpDateMe();
        benchmark::DoNotOptimize(w->PATNAME->text());
    }
}
BENCHMARK(BM_OpenKrmMod)->Unit(benchmark::kMillisecond);

}  // namespace
