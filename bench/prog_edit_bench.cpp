// The oscillator detail panel: made and filled from the program record (what
// the Program bank window pays when it first shows), and one row shown as a
// parameter change arrives. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <cstdlib>
#include <memory>

#include "core/app_state.h"
#include "core/records.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "moss/moss_state.h"
#include "program/prg_par_table.h"
#include "program/program_pack.h"
#include "program/ui/x_prog_edit.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

struct Editor {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    Editor() {
        BenchApp();
        BuildValueTables();
        BuildPrgParTable();
        UnpackProgram(ProgramContext{app, prg, karma, moss}, InitialPcmPrg());
    }
};

}  // namespace

static void BM_PanelMadeAndFilled(benchmark::State& st) {
    Editor e;
    for (auto _ : st) {
        QScrollArea area;
        auto* panel = new X_ProgEdit(e.app, e.prg, e.tx);
        area.setWidget(panel);
        area.show();
        panel->RefreshProgEdit();
        QApplication::processEvents();
        benchmark::DoNotOptimize(panel);
    }
}
BENCHMARK(BM_PanelMadeAndFilled)->Unit(benchmark::kMillisecond);

static void BM_UpdateConOneRow(benchmark::State& st) {
    Editor e;
    QScrollArea area;
    auto* panel = new X_ProgEdit(e.app, e.prg, e.tx);
    area.setWidget(panel);
    area.show();
    int v = 0;
    for (auto _ : st) {
        v = (v + 1) % 99;
        panel->UpdateCon(3, 2, v, " " + std::to_string(v));  // LFO 1 frequency
    }
}
BENCHMARK(BM_UpdateConOneRow)->Unit(benchmark::kMicrosecond);

static void BM_UpdateConEnvelopeRow(benchmark::State& st) {
    Editor e;
    QScrollArea area;
    auto* panel = new X_ProgEdit(e.app, e.prg, e.tx);
    area.setWidget(panel);
    area.show();
    int v = 0;
    for (auto _ : st) {
        v = (v + 1) % 99;
        panel->UpdateCon(12, 1, v, " " + std::to_string(v));  // amp attack time: the envelope is redrawn
    }
}
BENCHMARK(BM_UpdateConEnvelopeRow)->Unit(benchmark::kMicrosecond);
