// The current program: one parameter change on the way the editor takes it
// (message built, body taken, applied, record written), and a whole program
// made current and packed back. Views are wired as null: only the model counts.
#include <benchmark/benchmark.h>

#include "core/app_state.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "program/program_pack.h"
#include "program/program_update.h"

using namespace velmoray;

namespace {

struct Editor {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    ProgramContext ctx() { return ProgramContext{app, prg, karma, moss}; }
};

}  // namespace

// Tune of oscillator 2, value alternating so that every pass writes.
static void BM_ParameterChangeApplied(benchmark::State& st) {
    Editor e;
    UnpackProgram(e.ctx(), InitialPcmPrg());
    const Bytes header = e.app.SysExHeader();
    int value = 1200;
    for (auto _ : st) {
        const Bytes body = ParChangeBody(BuildParChange(header, ModeProgramEdit, 18, 2, value));
        benchmark::DoNotOptimize(UpdateProgram(e.ctx(), body));
        value = -value;
    }
}
BENCHMARK(BM_ParameterChangeApplied)->Unit(benchmark::kNanosecond);

// An insert-effect type change: the slot's 20 bytes replaced by a default block.
static void BM_EffectTypeChangeApplied(benchmark::State& st) {
    Editor e;
    UnpackProgram(e.ctx(), InitialPcmPrg());
    const Bytes header = e.app.SysExHeader();
    int type = 10;
    for (auto _ : st) {
        const Bytes body = ParChangeBody(BuildParChange(header, ModeProgramEdit, 30, 2, type));
        benchmark::DoNotOptimize(UpdateProgram(e.ctx(), body));
        type = type == 10 ? 52 : 10;
    }
}
BENCHMARK(BM_EffectTypeChangeApplied)->Unit(benchmark::kNanosecond);

static void BM_UnpackAndPackPcm(benchmark::State& st) {
    Editor e;
    const Bytes program = InitialPcmPrg();
    for (auto _ : st) {
        UnpackProgram(e.ctx(), program);
        benchmark::DoNotOptimize(GetProgramData(e.ctx()));
    }
}
BENCHMARK(BM_UnpackAndPackPcm)->Unit(benchmark::kMicrosecond);

static void BM_UnpackAndPackMoss(benchmark::State& st) {
    Editor e;
    Bytes program = InitialPrg(MossBankIndex);
    for (auto _ : st) {
        UnpackProgram(e.ctx(), program);
        benchmark::DoNotOptimize(GetProgramData(e.ctx()));
    }
}
BENCHMARK(BM_UnpackAndPackMoss)->Unit(benchmark::kMicrosecond);
