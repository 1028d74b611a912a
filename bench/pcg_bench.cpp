// Opening the largest PCG file the reader takes, about 5 MB: program banks A..E,
// the MOSS bank and H..N, 12 combination banks, 513 drum kits and a global
// chunk, with this instrument's item sizes and with Triton's (converted on the
// way in). The goal is under 40 ms.
#include <benchmark/benchmark.h>

#include "bankmanager/pcg_image.h"
#include "core/records.h"

using namespace velmoray;

namespace {

Bytes Be32(std::uint32_t v) {
    return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes Chunk(const char* tag, std::uint32_t count, const Bytes& item, std::uint32_t id) {
    Bytes out = Bytes::fromText(tag) + Be32(static_cast<std::uint32_t>(12 + count * item.size())) + Be32(count) +
                Be32(static_cast<std::uint32_t>(item.size())) + Be32(id);
    out.reserve(out.size() + count * item.size());
    for (std::uint32_t i = 0; i < count; ++i) out.append(item);
    return out;
}

Bytes LargestFile(bool triton) {
    const Bytes prg = triton ? InitialPcmPrg().mid(1, 540) : InitialPcmPrg();
    const Bytes moss = triton ? InitialMossPrg().mid(1, 604) : InitialMossPrg();
    const Bytes cmb = triton ? InitialCmb().mid(1, 448) : InitialCmb();
    Bytes file = Bytes::fromText("KORG");
    file.append(triton ? PcgModelTriton : PcgModelKarma);
    file.append(Bytes(27, 0));
    for (std::uint32_t id = 0; id < 5; ++id) file += Chunk("PBK1", 128, prg, id);
    file += Chunk("MBK1", 128, moss, 0);
    for (std::uint32_t n = 0; n < 7; ++n) file += Chunk("PBK1", 128, prg, 0x20000 + n);
    for (std::uint32_t id = 0; id < 6; ++id) file += Chunk("CBK1", 128, cmb, id);
    for (std::uint32_t n = 0; n < 6; ++n) file += Chunk("CBK1", 128, cmb, 0x20000 + n);
    file += Chunk("DBK1", 513, InitialDrumKit(), 0);
    file += Bytes::fromText("GLB1") + Be32(850) + InitialGlobal();
    return file;
}

void BM_OpenPcgData(benchmark::State& st) {
    const Bytes file = LargestFile(st.range(0) != 0);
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

}  // namespace
