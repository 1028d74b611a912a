// Loading the whole working store at start-up: global block, user and GM drum
// kits, seven program banks and six combination banks, all present on disk.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "core/records.h"
#include "core/store_keeper.h"
#include "core/working_store.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

Bytes Repeat(const Bytes& rec, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.append(rec);
    return out;
}

struct FullStore {
    fs::path dir;
    FullStore() {
        char tmpl[] = "/tmp/velmoray-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        AppState s;
        s.DataDir = dir;
        (void)WriteWholeFile(GlobalStorePath(s), InitialGlobal());
        (void)WriteWholeFile(DrumKitStorePath(s), Repeat(InitialDrumKit(), 64));
        (void)WriteWholeFile(RomDrumKitsPath(s), Repeat(InitialDrumKit(), 9));
        for (int b = 0; b <= 6; ++b)
            (void)WriteWholeFile(ProgramStorePath(s, b), Repeat(InitialPrg(b), 128));
        for (int b = 0; b < 6; ++b) (void)WriteWholeFile(CombiStorePath(s, b), Repeat(InitialCmb(), 128));
    }
    ~FullStore() { fs::remove_all(dir); }
};

}  // namespace

static void BM_LoadWholeWorkingStore(benchmark::State& st) {
    FullStore store;
    for (auto _ : st) {
        AppState state;
        state.DataDir = store.dir;
        const StoreReport r = LoadWorkingStore(state);
        if (!r.ok()) st.SkipWithError(r.text().c_str());
        benchmark::DoNotOptimize(state.WorkingSet.PrgData[5][127].data());
    }
}
BENCHMARK(BM_LoadWholeWorkingStore)->Unit(benchmark::kMillisecond);

static void BM_SaveBanksAtExit(benchmark::State& st) {
    FullStore store;
    AppState state;
    state.DataDir = store.dir;
    LoadWorkingStore(state);
    for (auto _ : st) benchmark::DoNotOptimize(SaveBanksAtExit(state).ok());
}
BENCHMARK(BM_SaveBanksAtExit)->Unit(benchmark::kMillisecond);

// The look a moment after any input: the whole store as the working set holds
// it, compared with what the folder holds; nothing changed, so nothing is written.
static void BM_SaveWhatChangedWhenNothingDid(benchmark::State& st) {
    FullStore store;
    AppState state;
    state.DataDir = store.dir;
    LoadWorkingStore(state);
    StoreKeeper keeper;
    keeper.Remember(WorkingStoreFiles(state));
    const FileWriter never = [&st](const fs::path&, const Bytes&) {
        st.SkipWithError("a file was written");
        return WriteResult{false, {}};
    };
    for (auto _ : st) benchmark::DoNotOptimize(keeper.Save(WorkingStoreFiles(state), never).empty());
}
BENCHMARK(BM_SaveWhatChangedWhenNothingDid)->Unit(benchmark::kMillisecond);
