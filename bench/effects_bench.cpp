// Effect blocks: one parameter change applied to a slot, and a whole block decoded.
#include <benchmark/benchmark.h>

#include "effects/effect_block.h"
#include "effects/encoders/mfx_encoders.h"
#include "effects/value_text.h"

namespace velmoray {
namespace {

// A change of a two-piece signed row (type 6 "Low Cutoff:Gain") and of a
// tempo-sync trigger row (type 17 "BPM"), alternating values.
void BM_ApplyOneChange(benchmark::State& state) {
    Bytes six = MFXDefaultBlock(6), seventeen = MFXDefaultBlock(17);
    six.resize(InsertSlotSize);
    int v = 0;
    for (auto _ : state) {
        const int a = (v % 37) - 18;
        UpdateMFXParam(six, 0, 12, (a & 0x3FFF) >> 7, a & 0x7F);
        UpdateMFXParam(seventeen, 5, 6, 0, 39 + (v & 1));
        ++v;
        benchmark::DoNotOptimize(six.data());
        benchmark::DoNotOptimize(seventeen.data());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ApplyOneChange);

// The largest type of the first nineteen: 24 rows, most of them in two pieces.
void BM_DecodeWholeBlock(benchmark::State& state) {
    const Bytes block = MFXDefaultBlock(6);
    for (auto _ : state) {
        DecodedMFXBlock d = DecodeMFXBlock(block);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DecodeWholeBlock);

// Decoding with every row's value text, as a window fills itself.
void BM_DecodeWholeBlockWithTexts(benchmark::State& state) {
    const Bytes block = MFXDefaultBlock(6);
    for (auto _ : state) {
        const DecodedMFXBlock d = DecodeMFXBlock(block);
        for (int i = 0; i < d.count; ++i) {
            std::string t = MFXValueText(d.params[i].row->key, d.params[i].value);
            benchmark::DoNotOptimize(t);
        }
    }
}
BENCHMARK(BM_DecodeWholeBlockWithTexts);

}  // namespace
}  // namespace velmoray
