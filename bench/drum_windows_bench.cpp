// The drum windows: the Drum Kits window made and shown with a kit (128 keys x
// 5 cells and the key editor), the sample picker listing the ROM column A to Z,
// and the drum sound library loading a 1,000-item file into its grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/list_files.h"
#include "core/records.h"
#include "core/sample_names.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/drum_kit_model.h"
#include "global/drum_sample_naming.h"
#include "global/ui/drum_kits_window.h"
#include "global/ui/drum_library_window.h"
#include "global/ui/drum_sample_picker.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// Takes the place of the instrument's connection and drops each message, so the figures contain no
// transmission and need no device.
struct QuietSender : DrumSender {
    void RequestDump(int, int, int) override {}
    void SendShortMsg(int, int, int) override {}
    void SendDrumParChange(int, int, int, int) override {}
};

// The order of the members matters. They are constructed from top to bottom, so the model comes
// after the state, the sender and the naming it is given, and on destruction it goes before them.
struct Drums {
    AppState app;
    DrumState drums;
    SampleNames samples;
    SampleTableNaming naming{samples};
    QuietSender sender;
    // The view link starts as null, and BM_OpenDrumKits sets it for as long as each of its windows
    // exists.
    DrumKitModel model{app, drums, DrumLinks{&sender, nullptr, &naming, nullptr, nullptr, nullptr}};
    Drums() {
        // The name tables are built in the constructor, which runs before the timed loops, so
        // their cost stays out of the figures.
        BuildSampleNames(samples, std::filesystem::temp_directory_path());
        BuildEXBSampleNames(samples);
        // LastKit is an index and not a count, so the loop includes it.
        for (int k = 0; k <= app.WorkingSet.LastKit; ++k) app.WorkingSet.DrumKits[k] = InitialDrumKit();
        app.CurDrumKit = 3;
    }
    DrumKitsLinks links() {
        DrumKitsLinks l;
        l.Model = &model;
        l.Sender = &sender;
        l.Naming = &naming;
        l.Samples = &samples;
        return l;
    }
};

void BM_OpenDrumKits(benchmark::State& state) {
    BenchApp();
    Drums d;
    for (auto _ : state) {
        BANKS_Drm window(d.app, d.drums, d.links());
        // The model gets the new window as its view before ShowDrumKit, so that the kit has a
        // window to go to.
        d.model.Links().view = &window;
        {
            // The inner block ends the guard before the window is shown and its events are
            // handled.
            UpdatingScope updating(d.app);
            d.model.ShowDrumKit();
        }
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.RKGrid->rowCount());
        // The window is destroyed at the end of this pass, so the link is cleared first; otherwise
        // the model would keep a pointer to a dead window.
        d.model.Links().view = nullptr;
    }
}
BENCHMARK(BM_OpenDrumKits)->Unit(benchmark::kMillisecond);

void BM_ListRomAToZ(benchmark::State& state) {
    BenchApp();
    Drums d;
    A_Drm_Voice picker(d.app, d.drums, d.links());
    for (auto _ : state) {
        // One picker serves all passes, so the figure covers the listing and not the making of the
        // window.
        picker.ListColumn(1);
        benchmark::DoNotOptimize(picker.oscList->count());
    }
}
BENCHMARK(BM_ListRomAToZ)->Unit(benchmark::kMillisecond);

void BM_LoadDrumLibrary(benchmark::State& state) {
    BenchApp();
    Drums d;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmoray-bench-1000.dtl";
    {
        Bytes all;
        // The mask keeps each fill byte within 0 to 127; item 200, for example, is filled with 72.
        for (int n = 0; n < 1000; ++n)
            all += DrumLibItemOf(Bytes(DrumSoundBlockSize, static_cast<std::uint8_t>(n & 0x7F)), "Sound " + std::to_string(n));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the first load opens the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(all.data()), all.size());
    }
    // The window is given pointers to the library and the model, so both are declared before it
    // and outlive it.
    DrumLibrary library;
    DrumLibraryLinks links;
    links.Library = &library;
    links.Model = &d.model;
    PhanDrm window(d.app, d.drums, links);
    window.show();
    for (auto _ : state) {
        window.Load_Lib_Files(file.string());
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.GridX->rowCount());
    }
    // The file stays until the loop is over, because each pass loads it again.
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadDrumLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
