// The current combination: one parameter change of each page kind applied with
// every view open and recording what it is told (the texts copied as a window
// would), and a whole combination made current with every view told.
#include <benchmark/benchmark.h>

#include <string>

#include "combination/combi_load.h"
#include "combination/combi_update.h"
#include "core/app_state.h"
#include "core/records.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/karma_state.h"

using namespace velmoray;

namespace {

// Every view at once; each call keeps what it was handed.
struct Views : CombiEditorListener, CombiCommonView, EffectSlotListener, MFXChangeListener, MasterEQListener,
               CombiKarmaWindows {
    std::string last;
    int calls = 0;
    // Copying the text is part of the measured cost, since a real window would also keep its own
    // copy. Callbacks that bring only numbers or a block just add to the count.
    void keep(const std::string& text) {
        last = text;
        ++calls;
    }
    void ShowGridCell(int, int, const std::string& t) override { keep(t); }
    void ShowPartLab(int, const std::string& t) override { keep(t); }
    void SetZoneLines(int, int, int) override { ++calls; }
    void SetVelLines(int, int, int) override { ++calls; }
    void ShowParV(int, const std::string& t) override { keep(t); }
    void ShowParS(int, int) override { ++calls; }
    void ShowInsertS(int, int, bool) override { ++calls; }
    void ShowTPs(int, int, bool) override { ++calls; }
    void ShowModS(int, int) override { ++calls; }
    void ShowParMV(int, const std::string& t) override { keep(t); }
    void ShowCommonText(int, const std::string& t) override { keep(t); }
    void SetCommonSlider(int, int) override { ++calls; }
    void ShowCommonSwitch(int, int) override { ++calls; }
    void ShowMFX(const Bytes&, int, int) override { ++calls; }
    void SlotPar(int, SlotItem, int, const std::string& t, bool) override { keep(t); }
    // A beep carries nothing to keep, so it changes neither the text nor the count.
    void Beep() override {}
    void ShowMFXParam(const Bytes&, int, int, int, int) override { ++calls; }
    void EQPar(int, int, const std::string& t, bool) override { keep(t); }
    void UpDateMe(KarmaWindow) override { ++calls; }
};

// The flow and mixer views share the same two callbacks, so one template serves both, with Base
// choosing the interface. It keeps the latest text but counts nothing, so Views::calls leaves
// these two out.
template <class Base>
struct Routing : Base {
    std::string last;
    void ShowInst(int, const TimbreProgramText& p) override { last = p.Name; }
    void ShowItem(RoutingItem, int, int, const std::string& t, bool) override { last = t; }
};

// A complete combination with all its views attached. The state points at views, flow and mixer
// inside this same object, so an Editor must stay where it was built: a copy's state would still
// point into the original. The benchmarks keep it as a local and pass on only ctx().
struct Editor {
    AppState app;
    CombiState cmb;
    KarmaState karma;
    Views views;
    Routing<CombiFlowView> flow;
    Routing<CombiMixerView> mixer;
    Editor() {
        // One Views object fills six roles, and each assignment converts its address to a
        // different base class. All the links are in place before the first unpacking, so that
        // load already runs with the views attached.
        cmb.Panel = &views;
        cmb.CommonWindow = &views;
        cmb.Effects = &views;
        cmb.EffectRows = &views;
        cmb.EQWindow = &views;
        cmb.KarmaWindows = &views;
        cmb.Flow = &flow;
        cmb.Mixer = &mixer;
        // Every window flag is set before the load, so no view is passed over as closed.
        cmb.CmbWinOpen.fill(1);
        // This is set once and this file does not clear it again, so the timed loops have no guard
        // to set up on each pass.
        app.IsUpdating = true;
        // The whole combination goes in first and the two single changes after it, because they
        // adjust the effects of the combination just loaded. The insert_parameter and
        // master_parameter cases need those effects to have rows.
        UnpackCombi(ctx(), InitialCmb());
        UpdateCombi(ctx(), 14, 1, 0, 15);  // insert 2 and master 1 hold effects with rows
        UpdateCombi(ctx(), 20, 0, 0, 90);
    }
    CombiContext ctx() { return CombiContext{app, cmb, karma}; }
};

// One page kind: page, parameter and two alternating values so that every pass writes.
void ApplyChange(benchmark::State& st, int page, int parameter, int high, int low1, int low2) {
    // The Editor, with its load and its two preparing changes, is built outside the loop, so only
    // UpdateCombi and the swap of values are timed.
    Editor e;
    int low = low1;
    for (auto _ : st) {
        benchmark::DoNotOptimize(UpdateCombi(e.ctx(), page, parameter, high, low));
        // With 3 and 4 given, the passes send 3, 4, 3, 4 and so on, while the high part stays the
        // same.
        low = low == low1 ? low2 : low1;
    }
    if (e.views.calls == 0) st.SkipWithError("no view was told");
}

}  // namespace

// The numbers after the name are page, parameter, high part and the two low values. This case
// therefore alternates 3 and 4 on page 0, parameter 1, with a high part of 0.
BENCHMARK_CAPTURE(ApplyChange, common_scale_type, 0, 1, 0, 3, 4)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, timbre_level, 3, 2, 0, 90, 100)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, timbre_program, 3, 0, 1, 5, 6)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, timbre_bus, 2, 40, 0, 4, 11)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, karma_switch, 9, 7, 0, 0, 1)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, karma_module_ge, 11, 0, 8, 10, 11)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, insert_type, 14, 2, 0, 15, 52)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, insert_bus, 14, 17, 0, 5, 6)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, insert_parameter, 16, 1, 0, 10, 20)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, master_chain_level, 20, 9, 0, 10, 20)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(ApplyChange, master_parameter, 21, 1, 0, 10, 20)->Unit(benchmark::kNanosecond);
// The high part is 127 in both values, and only the low part moves, between 116 and 10.
BENCHMARK_CAPTURE(ApplyChange, eq_gain, 23, 0, 127, 116, 10)->Unit(benchmark::kNanosecond);

static void BM_CombinationLoaded(benchmark::State& st) {
    Editor e;
    const Bytes combination = InitialCmb();
    // The same combination is unpacked on each pass, into a state whose views are all still
    // attached, so telling them is part of the figure.
    for (auto _ : st) benchmark::DoNotOptimize(UnpackCombi(e.ctx(), combination));
}
BENCHMARK(BM_CombinationLoaded)->Unit(benchmark::kMicrosecond);
