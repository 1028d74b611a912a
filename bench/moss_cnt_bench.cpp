// The MOSS panel: page 1 (79 rows, four graphs) built as its section button
// shows it, and a round of every page as a person goes through them. Runs on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "core/app_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "moss/moss_state.h"
#include "moss/ui/moss_cnt.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

struct Editor {
    bool started = (BenchApp(), true);  // the application before any widget
    AppState app;
    MossState moss;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    QWidget host;  // the Program bank window's place for the panel
    MossCnt* panel = nullptr;
    Editor() {
        MossCntLinks links;
        links.App = &app;
        links.Moss = &moss;
        links.Transmit = &tx;
        panel = new MossCnt(links, &host);
        host.resize(1000, 700);
        host.show();
    }
};

}  // namespace

static void BM_ShowEGPage(benchmark::State& st) {
    Editor e;
    for (auto _ : st) {
        e.panel->ShowMossPage(1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowEGPage)->Unit(benchmark::kMillisecond);

static void BM_EveryPageInTurn(benchmark::State& st) {
    Editor e;
    for (auto _ : st) {
        for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112})
            e.panel->ShowMossPage(page);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EveryPageInTurn)->Unit(benchmark::kMillisecond);
