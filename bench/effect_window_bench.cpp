// The effect window: made and filled on the effect type with the most rows
// (what the first opening of a slot costs), and one row following a parameter
// change. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "core/app_state.h"
#include "core/model.h"
#include "effects/catalogue.h"
#include "effects/effect_block.h"
#include "effects/ui/effect_windows.h"
#include "effects/ui/zod_mfx.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// The type with the most rows.
int WidestType() {
    int best = 1;
    for (int t = 1; t <= LastFXType; ++t)
        if (MFXType(t)->rows.size() > MFXType(best)->rows.size()) best = t;
    return best;
}

struct Hub {
    AppState app;
    ProgramState prg;
    EffectWindows fx{[this] {
        EffectWindowLinks links;
        links.State = &app;
        links.Program = &prg;
        return links;
    }()};
    Hub() {
        BenchApp();
        app.CurrentMode = ModeProgramEdit;
        prg.PrgRec.FX[0] = MFXDefaultBlock(WidestType());
        prg.PrgRec.FX[0].append(Bytes{64, 0, 0, 0});
    }
};

}  // namespace

static void BM_OpenOnTheWidestType(benchmark::State& st) {
    Hub h;
    for (auto _ : st) {
        h.fx.OpenFXWindow(0, FXOpener::Program);
        QApplication::processEvents();
        benchmark::DoNotOptimize(h.fx.FXWindow(0));
        st.PauseTiming();
        delete h.fx.FXWindow(0);  // the next opening makes the window anew
        st.ResumeTiming();
    }
    st.counters["rows"] = static_cast<double>(MFXType(WidestType())->rows.size());
}
BENCHMARK(BM_OpenOnTheWidestType)->Unit(benchmark::kMillisecond);

static void BM_OneRowFollowsAChange(benchmark::State& st) {
    Hub h;
    h.fx.OpenFXWindow(0, FXOpener::Program);
    QApplication::processEvents();
    const Bytes& block = h.prg.PrgRec.FX[0];
    const MFXParamDef& row = MFXType(WidestType())->rows.front();
    int v = row.min;
    UpdatingScope applying(h.app);
    for (auto _ : st) {
        v = v >= row.max ? row.min : v + 1;
        const int raw = v & 0x3FFF;
        h.fx.ShowMFXParam(block, 0, row.index, raw >> 7, raw & 0x7F);
    }
}
BENCHMARK(BM_OneRowFollowsAChange)->Unit(benchmark::kMicrosecond);
