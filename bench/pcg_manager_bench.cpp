// The PCG Manager filling its lists from the largest PCG file the reader takes
// (about 5 MB): 128 programs, 128 combinations, 513 drum kits and the 35 rows of
// the categories, after the file has been read into the image. The goal is
// under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bankmanager/pcg_image.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "core/app_state.h"
#include "core/records.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

Bytes Be32(std::uint32_t v) {
    return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes Chunk(const char* tag, std::uint32_t count, const Bytes& item, std::uint32_t id) {
    Bytes out = Bytes::fromText(tag) + Be32(static_cast<std::uint32_t>(12 + count * item.size())) + Be32(count) +
                Be32(static_cast<std::uint32_t>(item.size())) + Be32(id);
    for (std::uint32_t i = 0; i < count; ++i) out.append(item);
    return out;
}

Bytes LargestFile() {
    Bytes file = Bytes::fromText("KORG");
    file.append(PcgModelKarma);
    file.append(Bytes(27, 0));
    for (std::uint32_t id = 0; id < 5; ++id) file += Chunk("PBK1", 128, InitialPcmPrg(), id);
    file += Chunk("MBK1", 128, InitialMossPrg(), 0);
    for (std::uint32_t n = 0; n < 7; ++n) file += Chunk("PBK1", 128, InitialPcmPrg(), 0x20000 + n);
    for (std::uint32_t id = 0; id < 6; ++id) file += Chunk("CBK1", 128, InitialCmb(), id);
    for (std::uint32_t n = 0; n < 6; ++n) file += Chunk("CBK1", 128, InitialCmb(), 0x20000 + n);
    file += Chunk("DBK1", 513, InitialDrumKit(), 0);
    file += Bytes::fromText("GLB1") + Be32(850) + InitialGlobal();
    return file;
}

void BM_PcgManagerFill(benchmark::State& st) {
    BenchApp();
    AppState app;
    PcgImages images;
    if (!OpenPcgData(images.Current(), LargestFile(), app.WorkingSet, nullptr)) {
        st.SkipWithError("the file was refused");
        return;
    }
    Cnt_PCG window(app, images, PcgWindowLinks{});
    window.show();
    int n = 0;
    for (auto _ : st) {
        window.BnComClick(n++ % 2);  // A and B in turn: every list refilled
        QApplication::processEvents();
    }
    st.counters["kits"] = window.PCGList[2]->count();
}
BENCHMARK(BM_PcgManagerFill)->Unit(benchmark::kMillisecond);

}  // namespace
