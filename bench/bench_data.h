#pragma once
// Data the benchmarks share: numbered programs and the largest PCG file.

#include <cstdint>
#include <string>

#include "bankmanager/pcg_image.h"
#include "core/bytes.h"
#include "core/records.h"

namespace velmoray {

// An 812-byte program named "Bench <n>" whose other bytes follow n.
inline Bytes BenchProgram(int n) {
    Bytes r(812);
    for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 7 + n) & 0xFF));
    std::string name = "Bench " + std::to_string(n);
    name.resize(16, ' ');
    r.put(1, Bytes::fromText(name));
    return r;
}

inline Bytes BenchBe32(std::uint32_t v) {
    return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// A PCG chunk of `count` copies of `item`.
inline Bytes BenchPcgChunk(const char* tag, std::uint32_t count, const Bytes& item, std::uint32_t id) {
    Bytes out = Bytes::fromText(tag) + BenchBe32(static_cast<std::uint32_t>(12 + count * item.size())) +
                BenchBe32(count) + BenchBe32(static_cast<std::uint32_t>(item.size())) + BenchBe32(id);
    out.reserve(out.size() + count * item.size());
    for (std::uint32_t i = 0; i < count; ++i) out.append(item);
    return out;
}

// A PCG file with every bank full (initial records, cut to Triton's lengths for
// a Triton file), `kits` drum kits (all 513 by default) and the global block.
inline Bytes BenchLargestPcgFile(bool triton = false, std::uint32_t kits = 513) {
    const Bytes prg = triton ? InitialPcmPrg().mid(1, 540) : InitialPcmPrg();
    const Bytes moss = triton ? InitialMossPrg().mid(1, 604) : InitialMossPrg();
    const Bytes cmb = triton ? InitialCmb().mid(1, 448) : InitialCmb();
    Bytes file = Bytes::fromText("KORG");
    file.append(triton ? PcgModelTriton : PcgModelKarma);
    file.append(Bytes(27, 0));
    for (std::uint32_t id = 0; id < 5; ++id) file += BenchPcgChunk("PBK1", 128, prg, id);
    file += BenchPcgChunk("MBK1", 128, moss, 0);
    for (std::uint32_t n = 0; n < 7; ++n) file += BenchPcgChunk("PBK1", 128, prg, 0x20000 + n);
    for (std::uint32_t id = 0; id < 6; ++id) file += BenchPcgChunk("CBK1", 128, cmb, id);
    for (std::uint32_t n = 0; n < 6; ++n) file += BenchPcgChunk("CBK1", 128, cmb, 0x20000 + n);
    file += BenchPcgChunk("DBK1", kits, InitialDrumKit(), 0);
    file += Bytes::fromText("GLB1") + BenchBe32(850) + InitialGlobal();
    return file;
}

}  // namespace velmoray
