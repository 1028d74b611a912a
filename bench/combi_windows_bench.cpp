// The combination editor page and the Signal Flow and Mixer windows: made and
// filled with a combination (their first showing), and one echoed change.
// Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "combination/combi_load.h"
#include "combination/combi_update.h"
#include "combination/ui/routing_windows.h"
#include "combination/ui/tritonle_cmb.h"
#include "core/app_state.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// Everything a benchmark here works on. Links() and Context() hand out this object's own members,
// and the page and windows are built from those links, so each benchmark declares its Hub before
// any widget and the Hub is destroyed last.
struct Hub {
    AppState app;
    KarmaState karma;
    CombiState cmb;
    Bytes combi = InitialCmb();
    Hub() {
        // Qt needs a QApplication before the first widget, and making it here means that building
        // a Hub is enough.
        BenchApp();
        app.CurrentMode = ModeCombiEdit;
    }
    CombiContext Context() { return CombiContext{app, cmb, karma}; }
    CombiPageLinks Links() {
        CombiPageLinks l;
        l.App = &app;
        l.Cmb = &cmb;
        l.Karma = &karma;
        return l;
    }
    void Load() {
        // The guard is a named local, so it lasts until the unpacking has returned.
        UpdatingScope loading(app);
        UnpackCombi(Context(), combi);
    }
};

}  // namespace

static void BM_PageCreatedAndLoaded(benchmark::State& st) {
    Hub h;
    for (auto _ : st) {
        // The page exists before the combination is unpacked, so each pass times construction,
        // loading and the page's destruction. The flow and mixer benchmarks work the other way
        // round: they load once, untimed, and then fill each new window by an explicit update
        // call.
        TritonLE_Cmb page(h.Links());
        h.Load();
        benchmark::DoNotOptimize(page.PrGrid);
    }
}
BENCHMARK(BM_PageCreatedAndLoaded)->Unit(benchmark::kMillisecond);

static void BM_PageFollowsOneTimbreChange(benchmark::State& st) {
    Hub h;
    TritonLE_Cmb page(h.Links());
    h.Load();
    page.SelectMixerRow(1);
    int v = 0;
    for (auto _ : st) {
        UpdatingScope echo(h.app);
        // The value runs from 0 to 127 and then returns to 0, so two passes in a row never send
        // the same one.
        UpdateCombi(h.Context(), 3, 2, 0, v++ % 128);
    }
}
BENCHMARK(BM_PageFollowsOneTimbreChange)->Unit(benchmark::kMicrosecond);

static void BM_FlowCreatedAndFilled(benchmark::State& st) {
    Hub h;
    h.Load();
    for (auto _ : st) {
        Cmb_Flow flow(RoutingWindowLinks{h.Links(), {}, {}});
        flow.UpdateCMBFlow();
        benchmark::DoNotOptimize(flow.LineBUS);
    }
}
BENCHMARK(BM_FlowCreatedAndFilled)->Unit(benchmark::kMillisecond);

static void BM_MixerCreatedAndFilled(benchmark::State& st) {
    Hub h;
    h.Load();
    for (auto _ : st) {
        Cmb_Mix mixer(RoutingWindowLinks{h.Links(), {}, {}});
        mixer.UpdateCmb_Mixer();
        benchmark::DoNotOptimize(mixer.LineBUS);
    }
}
BENCHMARK(BM_MixerCreatedAndFilled)->Unit(benchmark::kMillisecond);

static void BM_EchoedBusChangeRedrawsLines(benchmark::State& st) {
    Hub h;
    h.Load();
    Cmb_Flow flow(RoutingWindowLinks{h.Links(), {}, {}});
    Cmb_Mix mixer(RoutingWindowLinks{h.Links(), {}, {}});
    flow.UpdateCMBFlow();
    mixer.UpdateCmb_Mixer();
    // Both windows are marked open by hand, after their first fill, because neither is shown in
    // this benchmark.
    h.cmb.CmbWinOpen[CmbWinFlow] = 1;
    h.cmb.CmbWinOpen[CmbWinMixer] = 1;
    int v = 0;
    for (auto _ : st) {
        UpdatingScope echo(h.app);
        // The bus value runs from 0 to 13 and wraps, so it differs from the previous pass each
        // time.
        UpdateCombi(h.Context(), 4, 40, 0, v++ % 14);
    }
}
BENCHMARK(BM_EchoedBusChangeRedrawsLines)->Unit(benchmark::kMicrosecond);
