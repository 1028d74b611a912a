// The program phantom banks: the window's first show (128 bank captions, 128
// slot rows), and a 118,793-byte system-exclusive bank file read and shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>

#include "core/app_state.h"
#include "library/ui/phantom_window.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

// Unlike the effect library file, this one is saved anew at every call, before the caller starts
// timing.
std::string SysExBankFile() {
    const auto path = std::filesystem::temp_directory_path() / "velmoray_bench_phantom.syx";
    PhantomBanks banks(ProgramPhantomKind);
    for (int s = 0; s < 128; ++s) {
        Bytes r(812);
        // Positions in Bytes count from 1. With seven bits kept, byte 20 of slot 0 is 140 & 127 =
        // 12 and the same byte of slot 1 is 13, so neighbouring slots differ throughout the
        // pattern.
        for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 7 + s) & 0x7F));
        // The name goes in after the pattern, which would otherwise overwrite it. Ten spaces
        // follow the number, so \"Bench 5\" takes 17 bytes and \"Bench 127\" takes 19.
        r.put(1, Bytes::fromText("Bench " + std::to_string(s) + "          "));
        banks.StorePhantomSlot(0, s, r);
    }
    (void)banks.SaveBank(0, path.string(), Bytes{0xF0, 0x42, 0x30, 0x5D});
    return path.string();
}

void BM_OpenWindow(benchmark::State& state) {
    BenchApp();
    AppState app;
    for (auto _ : state) {
        // A new window in each pass makes every show a first one; its destruction at the end of
        // the pass is timed too.
        Phan_PRG window(ProgramPhantomKind, app, {});
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.LPrGrid->rowCount());
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_LoadSysExBankAndShow(benchmark::State& state) {
    BenchApp();
    const std::string path = SysExBankFile();
    AppState app;
    Phan_PRG window(ProgramPhantomKind, app, {});
    window.show();
    for (auto _ : state) {
        std::string problem;
        window.Banks().Load_Phantom_Bank(path, 0, problem);
        // Selecting bank 0 after the load puts the records just read on the screen, so the time
        // covers both reading and listing.
        window.SelectBank(0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LoadSysExBankAndShow)->Unit(benchmark::kMillisecond);

}  // namespace
