// Opening the largest PCG file the reader takes, about 5 MB: program banks A..E,
// the MOSS bank and H..N, 12 combination banks, 513 drum kits and a global
// chunk, with this instrument's item sizes and with Triton's (converted on the
// way in), into the PCG Manager's image and into a Bank Manager set. The goal is
// under 40 ms (a 4 MB file under 50 ms).
#include <benchmark/benchmark.h>

#include "bankmanager/all_data_file.h"
#include "bankmanager/pcg_image.h"
#include "core/records.h"
#include "bench_data.h"

using namespace velmoray;

namespace {

void BM_OpenPcgData(benchmark::State& st) {
    const Bytes file = BenchLargestPcgFile(st.range(0) != 0);
    BankSet working;
    working.PrgData[0][0] = InitialPcmPrg();
    working.PrgData[5][0] = InitialMossPrg();
    working.CmbData[5][0] = InitialCmb();
    PcgImage image;
    for (auto _ : st) {
        const bool ok = OpenPcgData(image, file, working, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    st.counters["MB"] = static_cast<double>(file.size()) / 1e6;
    st.SetLabel(st.range(0) ? "Triton item sizes" : "KARMA item sizes");
}
BENCHMARK(BM_OpenPcgData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportPcgIntoSet(benchmark::State& st) {
    const Bytes file = BenchLargestPcgFile(false);
    BankSet working;
    working.PrgData[0][0] = InitialPcmPrg();
    for (auto _ : st) {
        BankSet set;
        benchmark::DoNotOptimize(ReadDataFileIntoSet(set, file, working, nullptr));
    }
    st.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ImportPcgIntoSet)->Unit(benchmark::kMillisecond);

}  // namespace
