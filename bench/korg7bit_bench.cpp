// Packing and unpacking the largest block that travels: all 64 user drum kits.
#include <benchmark/benchmark.h>

#include <random>

#include "core/korg7bit.h"

using namespace velmoray;

static Bytes RandomBytes(std::size_t n) {
    // The fixed seed yields the same bytes on every run, so separate runs work on equal data.
    std::mt19937 rng(5);
    Bytes b(n);
    for (auto& v : b.vec()) v = static_cast<std::uint8_t>(rng());
    return b;
}

static void BM_PackAllUserKits(benchmark::State& st) {
    const Bytes data = RandomBytes(263168);
    for (auto _ : st) benchmark::DoNotOptimize(EnCodeKorgLargeData(data));
    // 263168 bytes are 64 kits of 4112 each; the rate counts them before packing.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * 263168);
}
BENCHMARK(BM_PackAllUserKits)->Unit(benchmark::kMicrosecond);

static void BM_UnpackAllUserKits(benchmark::State& st) {
    // Packed once ahead of the loop, so only the unpacking is timed.
    const Bytes packed = EnCodeKorgLargeData(RandomBytes(263168));
    for (auto _ : st) benchmark::DoNotOptimize(DeCodeKorgLargeData(packed));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * 263168);
}
BENCHMARK(BM_UnpackAllUserKits)->Unit(benchmark::kMicrosecond);
