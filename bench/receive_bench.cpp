// The receive road: a dump of all 64 user drum kits dispatched into the working
// set (unpacked and stored; the working file is not written), and one parameter
// change from the instrument queued and applied on a timer tick.
#include <benchmark/benchmark.h>

#include "combination/combi_record.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "global/drum_kit_model.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "transfer/combi_editor_link.h"
#include "transfer/receive_dispatcher.h"

using namespace velmoray;

namespace {

// The working drum-kit file stays untouched: only unpacking and storing are timed.
struct NoFile : DrumKitStore {
    bool SaveDrumKitStore(int) override { return true; }
    bool WriteDrumKitFile(const Bytes&) override { return true; }
};

Bytes AllKitsDump(const AppState& app) {
    Bytes kits;
    for (int k = 0; k <= LastUserKit; ++k) {
        Bytes kit = InitialDrumKit();
        for (std::size_t i = 17; i <= kit.size(); i += 7) kit.set(i, (k * 31 + static_cast<int>(i)) & 0xFF);
        kits += kit;
    }
    Bytes m = app.SysExHeader() + Bytes{0x52, 0x00, 0x00, 0x00};
    m += EnCodeKorgData(kits);
    return m.append(0xF7);
}

void BM_AllKitsDumpDispatch(benchmark::State& bench) {
    AppState app;
    ReceiveState rx;
    RecordingStatus status;
    NoFile file;
    DrumState drumState;
    DrumKitModel drums(app, drumState, DrumLinks{nullptr, &file});
    MIDI_Receive receive(app, rx, status);
    receive.Links.Drums = &drums;
    const Bytes dump = AllKitsDump(app);
    if (dump.size() != DrumKitBankDumpSize) bench.SkipWithError("the dump is not 300,773 bytes");
    for (auto _ : bench) {
        receive.ReceiveSysex(dump);
        benchmark::DoNotOptimize(app.WorkingSet.DrumKits[LastUserKit].data());
    }
    if (app.WorkingSet.DrumKits[3].size() != DrumKitSize) bench.SkipWithError("the kits were not stored");
}
BENCHMARK(BM_AllKitsDumpDispatch)->Unit(benchmark::kMillisecond);

void BM_QueuedParChangeApplied(benchmark::State& bench) {
    AppState app;
    ReceiveState rx;
    RecordingStatus status;
    CombiState combi;
    KarmaState karma;
    CombiStateEditor editor(CombiContext{app, combi, karma});
    editor.UnpackCombi(InitialCmb());
    MIDI_Receive receive(app, rx, status);
    receive.Links.Combi = &editor;
    // Combination Edit, common page, random intensity.
    const Bytes change = BuildParChange(app.SysExHeader(), ModeCombiEdit, 0, 3, 9);
    for (auto _ : bench) {
        receive.ReceiveSysex(change);
        benchmark::DoNotOptimize(receive.DrainParChangeQueue());
    }
    if (combi.CmbRec.Common.at(4) != 9) bench.SkipWithError("the change was not applied");
}
BENCHMARK(BM_QueuedParChangeApplied)->Unit(benchmark::kMicrosecond);

}  // namespace
