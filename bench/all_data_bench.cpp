// Writing the all-data file of a complete bank set (global, six program banks with
// the MOSS bank F, six combination banks, 64 drum kits and the user GEs: 2,581,364
// bytes) and reading it back into a set. The goal is under 20 ms each.
#include <benchmark/benchmark.h>

#include "bankmanager/all_data_file.h"
#include "core/model.h"
#include "core/records.h"

using namespace velmoray;

namespace {

Bytes Times(const Bytes& item, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.append(item);
    return out;
}

BankSet CompleteSet() {
    BankSet set;
    PutSetGlobal(set, InitialGlobal());
    for (int b = 0; b < 6; ++b) {
        (void)StoreSetProgramBank(set, b, Times(b == 5 ? InitialMossPrg() : InitialPcmPrg(), 128));
        (void)StoreSetCombiBank(set, b, Times(InitialCmb(), 128));
    }
    set.KitsPresent = true;
    StoreSetDrumKits(set, Times(InitialDrumKit(), 64), 63);
    StoreSetUserGEs(set, Times(InitialUserGE(), 320));
    return set;
}

const AllDataStamp Stamp{0, 1, 0, "14/12/2026", "15:04:05"};

void BM_BuildAllDataFile(benchmark::State& state) {
    const BankSet set = CompleteSet();
    for (auto _ : state) benchmark::DoNotOptimize(BuildAllDataFile(set, Stamp));
}
BENCHMARK(BM_BuildAllDataFile)->Unit(benchmark::kMillisecond);

void BM_ReadAllDataFile(benchmark::State& state) {
    const Bytes file = BuildAllDataFile(CompleteSet(), Stamp);
    if (file.size() != 2581364) state.SkipWithError("not the complete file");
    const BankSet working;
    for (auto _ : state) {
        BankSet set;
        benchmark::DoNotOptimize(ReadDataFileIntoSet(set, file, working, nullptr));
    }
}
BENCHMARK(BM_ReadAllDataFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
