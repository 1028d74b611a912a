// The effect library window: a 5,000-entry library file read and shown, the
// 128 entries of a listed bank dropped onto that library, and a bank listed as
// the source.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/app_state.h"
#include "library/ui/effect_library_window.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// The file is made once in the temporary folder and reused by later runs. Just its size is
// compared, so a file cut short is written again, but a change to the pattern below that keeps the
// size takes effect only after the old file is deleted.
std::filesystem::path LibraryFile() {
    const auto path = std::filesystem::temp_directory_path() / "velmoray_bench_5000.lfx";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != 5000u * EffectEntrySize) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 5000; ++i) {
            Bytes e = Bytes::fromText(EntryText("Effect " + std::to_string(i)));
            // Each entry's pattern is its predecessor's moved on by one, kept to seven bits: entry
            // 0 starts with 1, entry 126 with 127 and entry 127 with 0. Entries 128 apart
            // therefore share a pattern and differ in their name.
            for (std::size_t p = 1; p <= EffectPartSize; ++p) e.append(static_cast<std::uint8_t>((p + i) & 0x7F));
            out.write(reinterpret_cast<const char*>(e.data()), static_cast<std::streamsize>(e.size()));
        }
    }
    return path;
}

// Banks A..D of programs and A of combinations, every slot a record.
void FillBanks(AppState& app) {
    // Every byte of a record holds its bank's number plus 40, so bank 0 is full of 40s and bank 3
    // of 43s.
    for (std::size_t b = 0; b < 4; ++b)
        for (auto& r : app.WorkingSet.PrgData[b]) r = Bytes(812, static_cast<std::uint8_t>(b + 40));
    for (auto& r : app.WorkingSet.CmbData[0]) r = Bytes(1024, 60);
}

// BenchApp comes before the window because Qt needs its application object before any widget is
// made. The file is also prepared outside the loop, so writing it is never timed.
void BM_LoadAndShow5000(benchmark::State& state) {
    BenchApp();
    const auto path = LibraryFile();
    AppState app;
    PhanFX window(app, {});
    window.show();
    for (auto _ : state) {
        window.Load_Lib_Files(path);
        // Showing and refilling only queue the repaint, so the events are worked off inside the
        // timed part to count the drawing as well.
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.GridX->rowCount());
    }
}
BENCHMARK(BM_LoadAndShow5000)->Unit(benchmark::kMillisecond);

void BM_DropBankOn5000(benchmark::State& state) {
    BenchApp();
    const auto path = LibraryFile();
    AppState app;
    FillBanks(app);
    PhanFX window(app, {});
    window.show();
    window.ListCombiBank(0);
    window.GridY->setCurrentCell(1, 0);
    // No drag is started that would take over the mime data, so the pointer owns it here and the
    // same data serves every pass.
    std::unique_ptr<QMimeData> all(window.SourceDragData(true));
    for (auto _ : state) {
        // A drop changes the library, so each pass reads the file again and puts the current cell
        // back on row 2500 with the clock stopped. Without this, later passes would drop onto what
        // earlier ones left.
        state.PauseTiming();
        std::string problem;
        window.Library().Load_Lib_Files(path, problem);
        window.ShowLibrary();
        window.GridX->setCurrentCell(2500, 1);
        state.ResumeTiming();
        window.DropOnLibrary(all.get());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DropBankOn5000)->Unit(benchmark::kMillisecond);

void BM_ListBank(benchmark::State& state) {
    BenchApp();
    AppState app;
    FillBanks(app);
    PhanFX window(app, {});
    window.show();
    int bank = 0;
    for (auto _ : state) {
        window.ListProgramBank(bank);
        // The bank goes 0, 1, 2, 3 and back to 0, staying within the four that FillBanks filled,
        // so no pass lists the bank already shown.
        bank = (bank + 1) % 4;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListBank)->Unit(benchmark::kMillisecond);

}  // namespace
