// The program editor's list windows: the multisample chooser's first show (the
// 425 ROM names), relisting the 1000 user names A to Z, and the Snapshots
// window's first show with a full list of 128.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <cstdlib>

#include "core/records.h"
#include "core/sample_list.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "moss/moss_state.h"
#include "program/program_state.h"
#include "program/ui/a_snd_voice.h"
#include "program/ui/snap.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// Members are built in the order they are declared, so tx has to stay below the app, port, road
// and status it is constructed from.
struct Editor {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    SampleNames names;
    Editor() {
        // The folder is one that should not exist, which keeps sample names stored on the machine
        // from changing the lists being timed.
        BuildSampleNames(names, "/nonexistent-velmoray-folder");
        BuildEXBSampleNames(names);
    }
    ProgramContext ctx() { return ProgramContext{app, prg, karma, moss}; }
    // The links carry a pointer to this Editor's own name table, so the Editor must outlive every
    // chooser given them. The benchmarks declare it first, which destroys it last.
    SampleChooserLinks links() {
        SampleChooserLinks l;
        l.Table = &names.MultisampleNames;
        l.Groups = MultisampleGroups();
        return l;
    }
};

void BM_ChooserFirstShow(benchmark::State& state) {
    BenchApp();
    Editor e;
    for (auto _ : state) {
        A_Snd_Voice chooser(e.ctx(), e.tx, e.links());
        // Set before the show, this attribute lets Qt go through showing and layout without
        // putting a window on the screen.
        chooser.setAttribute(Qt::WA_DontShowOnScreen);
        chooser.ShowFor(2, 1);
        QApplication::processEvents();
        benchmark::DoNotOptimize(chooser.oscList->count());
    }
}
BENCHMARK(BM_ChooserFirstShow)->Unit(benchmark::kMillisecond);

void BM_ChooserUserColumnAToZ(benchmark::State& state) {
    BenchApp();
    Editor e;
    A_Snd_Voice chooser(e.ctx(), e.tx, e.links());
    chooser.setAttribute(Qt::WA_DontShowOnScreen);
    chooser.ShowFor(2, 1);
    // ListColumn is told just the order, so the column is chosen here, once the first show is over
    // and before timing starts.
    chooser.ShownColumn = 1;
    for (auto _ : state) {
        // The same order is asked for in every pass, so this times repeated listing of one column,
        // with the chooser's construction and first show left out.
        chooser.ListColumn(SampleOrder::AToZ);
        QApplication::processEvents();
        benchmark::DoNotOptimize(chooser.oscList->count());
    }
}
BENCHMARK(BM_ChooserUserColumnAToZ)->Unit(benchmark::kMillisecond);

void BM_SnapshotsFirstShow(benchmark::State& state) {
    BenchApp();
    Editor e;
    // The list is filled before any window exists, so each new SNAP finds all 128 snapshots at its
    // first show and the cost of making them stays outside the loop.
    for (int i = 0; i < 128; ++i) e.prg.Snapshots.Items.push_back(InitialPcmPrg());
    for (auto _ : state) {
        SNAP snap(e.ctx(), e.tx);
        snap.setAttribute(Qt::WA_DontShowOnScreen);
        snap.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(snap.SnGrid->rowCount());
    }
}
BENCHMARK(BM_SnapshotsFirstShow)->Unit(benchmark::kMillisecond);

}  // namespace
