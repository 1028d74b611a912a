// The program library: a library file of 10,000 or 100,000 programs read and
// shown in the window, and one more program added to a list of 5,000 (its
// duplicate check). BM_LoadWrittenElsewhereTwice is the user's own path: a file
// another program wrote, loaded twice by a process that has loaded nothing
// before (run it alone, --benchmark_filter=WrittenElsewhere, so that no other
// benchmark has warmed the heap; callgrind's --toggle-collect='*MeasuredLoad*'
// counts the two loads only).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/app_state.h"
#include "library/ui/library_window.h"
#include "bench_app.h"
#include "bench_data.h"

using namespace velmoray;

namespace {

Bytes Program(int n, int categories = 1) {
    Bytes r = BenchProgram(n);
    r.set(479, n % categories);
    return r;
}

// `count` programs spread over `categories` categories, from category 0.
std::filesystem::path LibraryFile(int count = 5000, int categories = 1) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmoray_bench_" + std::to_string(count) + "_" + std::to_string(categories) + ".klp");
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != std::uintmax_t(count) * 812u) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < count; ++i) {
            const Bytes r = Program(i, categories);
            out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
        }
    }
    return path;
}

// `count` programs over 16 categories written by a child process, as a file another program wrote: this
// process's heap has not held them.
std::filesystem::path LibraryWrittenElsewhere(int count) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmoray_bench_elsewhere_" + std::to_string(::getpid()) + ".klp");
    const pid_t child = ::fork();
    if (child == 0) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < count; ++i) {
            const Bytes r = Program(i, 16);
            out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
        }
        out.close();
        ::_exit(out ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return path;
}

[[gnu::noinline]] bool MeasuredLoadLibrary(CategoryLibrary& lib, const std::filesystem::path& path) {
    std::string message;
    return lib.LoadLibrary(path, message);
}

// Load Library of a 100,000-program file, then the same again into the same store.
void BM_LoadWrittenElsewhereTwice(benchmark::State& state) {
    const std::filesystem::path path = LibraryWrittenElsewhere(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the child process did not write the library file");
        return;
    }
    for (auto _ : state) {
        CategoryLibrary lib(ProgramLibraryKind);
        double ms[2] = {0, 0};
        for (double& took : ms) {
            const auto start = std::chrono::steady_clock::now();
            if (!MeasuredLoadLibrary(lib, path) || lib.TotalCount() != static_cast<std::size_t>(state.range(0))) {
                state.SkipWithError("the library file was not loaded whole");
                break;
            }
            took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime((ms[0] + ms[1]) / 1e3);
        state.counters["first_ms"] = ms[0];
        state.counters["second_ms"] = ms[1];
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadWrittenElsewhereTwice)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window shown, the file read into it, category 0 shown and its visible
// rows laid out and painted, as the window's event loop does after a load.
void BM_LoadAndShow(benchmark::State& state) {
    BenchApp();
    const int count = static_cast<int>(state.range(0));
    const int categories = static_cast<int>(state.range(1));
    const auto path = LibraryFile(count, categories);
    const int shownRows = (count + categories - 1) / categories + 1;  // category 0 and the heading row
    AppState app;
    for (auto _ : state) {
        Lib_PRG window(ProgramLibraryKind, app, {});
        window.show();
        if (!window.Load_Lib_Files(path)) {
            state.SkipWithError("the library file was refused");
            break;
        }
        window.Library().ShowCategory(0);
        QApplication::processEvents();
        window.GridX->viewport()->repaint();
        if (window.GridX->rowCount() != shownRows || window.GridX->viewport()->height() <= 0 ||
            !window.GridX->indexAt(QPoint(1, 1)).isValid()) {
            state.SkipWithError("category 0 is not shown with all its entries");
            break;
        }
    }
}
// The same without the window: reading the file, and reading it into the store.
void BM_ReadFile(benchmark::State& state) {
    const auto path = LibraryFile(static_cast<int>(state.range(0)), 16);
    CategoryLibrary lib(ProgramLibraryKind);
    for (auto _ : state) {
        std::vector<Bytes> records;
        std::string message;
        lib.ReadLibraryFile(path, records, message);
        benchmark::DoNotOptimize(records.size());
    }
}
BENCHMARK(BM_ReadFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadStore(benchmark::State& state) {
    const auto path = LibraryFile(static_cast<int>(state.range(0)), 16);
    for (auto _ : state) {
        CategoryLibrary lib(ProgramLibraryKind);
        std::string message;
        lib.Load_Lib_Files(path, true, message);
        benchmark::DoNotOptimize(lib.TotalCount());
    }
}
BENCHMARK(BM_LoadStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A collection over all 16 categories (the first one shown) and all in one category.
BENCHMARK(BM_LoadAndShow)
    ->ArgNames({"sounds", "categories"})
    ->Args({10000, 16})
    ->Args({100000, 16})
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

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
