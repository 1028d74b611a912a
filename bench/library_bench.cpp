// The program library with 5,000 programs in one category: the library file
// read and shown in the window, and one more program added to that list (whose
// duplicate check reads every entry).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/app_state.h"
#include "library/ui/library_window.h"
#include "bench_app.h"
#include "bench_data.h"

using namespace velmoray;

namespace {

Bytes Program(int n) {
    Bytes r = BenchProgram(n);
    r.set(479, 0);
    return r;
}

std::filesystem::path LibraryFile() {
    const auto path = std::filesystem::temp_directory_path() / "velmoray_bench_5000.klp";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != 5000u * 812u) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 5000; ++i) {
            const Bytes r = Program(i);
            out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
        }
    }
    return path;
}

void BM_LoadAndShow5000(benchmark::State& state) {
    BenchApp();
    const auto path = LibraryFile();
    AppState app;
    for (auto _ : state) {
        Lib_PRG window(ProgramLibraryKind, app, {});
        window.show();
        window.Load_Lib_Files(path);
        window.Library().ShowCategory(0);
        benchmark::DoNotOptimize(window.GridX->rowCount());
    }
}
BENCHMARK(BM_LoadAndShow5000)->Unit(benchmark::kMillisecond);

void BM_PasteAddInto5000(benchmark::State& state) {
    BenchApp();
    AppState app;
    Lib_PRG window(ProgramLibraryKind, app, {});
    window.show();
    window.Load_Lib_Files(LibraryFile());
    int n = 100000;
    for (auto _ : state) {
        window.Library().PasteAdd(Program(n++));
    }
}
BENCHMARK(BM_PasteAddInto5000)->Unit(benchmark::kMicrosecond);

}  // namespace
