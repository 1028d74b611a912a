#pragma once
// PCG files built in code for the PCG Manager's tests: "KORG", the model byte,
// header bytes up to 32, then the chunks (every number 32-bit big-endian).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray::testing {

inline Bytes Be32(std::uint32_t v) {
    return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// `size` bytes counting up from `first`.
inline Bytes Ramp(std::size_t size, int first = 0) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out.data()[i] = static_cast<std::uint8_t>((first + i) & 0xFF);
    return out;
}

// `count` items of `size` bytes, item k a ramp from `first` + k.
inline Bytes Items(std::size_t size, int count, int first = 0) {
    Bytes out;
    for (int k = 0; k < count; ++k) out.append(Ramp(size, first + k));
    return out;
}

// A record of `size` bytes named `name` (16 characters, blank padded), the rest
// counting up from `seed` with bit 7 set now and then so the packing is tried.
inline Bytes NamedRecord(std::size_t size, const std::string& name, int seed = 0) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out.data()[i] = static_cast<std::uint8_t>((seed * 7 + i * 13) & 0xFF);
    std::string n = name;
    n.resize(16, ' ');
    out.put(1, Bytes::fromText(n));
    return out;
}

inline std::string Num3(int n) {
    char b[12];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

// A bank chunk: tag, length of the rest, count, item size, id, items.
inline Bytes PcgChunk(const char* tag, std::uint32_t count, std::uint32_t size, std::uint32_t id, const Bytes& items) {
    return Bytes::fromText(tag) + Be32(static_cast<std::uint32_t>(12 + items.size())) + Be32(count) + Be32(size) +
           Be32(id) + items;
}

// 128 items of `size` bytes named `prefix` + "000".."127".
inline Bytes PcgItems(std::size_t size, const std::string& prefix, int seed, int count = 128) {
    Bytes out;
    for (int k = 0; k < count; ++k) out.append(NamedRecord(size, prefix + Num3(k), seed + k));
    return out;
}

// An 850-byte global block with 16 program categories from byte 329 and 16
// combination categories from byte 585, named `prefix` + "P00".. / "C00"...
inline Bytes PcgGlobalBlock(const std::string& prefix = "Cat") {
    Bytes g(850, 0x11);
    for (int i = 0; i < 16; ++i) {
        std::string p = prefix + "P" + Num3(i).substr(1), c = prefix + "C" + Num3(i).substr(1);
        p.resize(16, ' ');
        c.resize(16, ' ');
        g.put(329 + 16 * static_cast<std::size_t>(i), Bytes::fromText(p));
        g.put(585 + 16 * static_cast<std::size_t>(i), Bytes::fromText(c));
    }
    return g;
}

inline Bytes PcgGlobalChunk(const Bytes& block) { return Bytes::fromText("GLB1") + Be32(static_cast<std::uint32_t>(block.size())) + block; }

inline Bytes PcgFile(std::uint8_t model, const std::vector<Bytes>& chunks) {
    Bytes out = Bytes::fromText("KORG");
    out.append(model);
    out.append(Bytes(27, 0));
    for (const Bytes& c : chunks) out.append(c);
    return out;
}

struct PcgLayout {
    int programBanks = 5;  // PBK1 ids 0..n-1
    bool moss = true;      // MBK1
    int combiBanks = 5;    // CBK1 ids 0..n-1
    int kits = 40;         // DBK1 id 0 with this many kits (0: none)
    bool global = true;
    bool combiF = false;   // a CBK1 of id 5
};

// A KARMA PCG file: programs "A000".. named by bank letter, the MOSS bank "F000"..,
// combinations "cA000".., kits "Kit 000".., the global block of PcgGlobalBlock().
inline Bytes KarmaPcg(const PcgLayout& l = {}) {
    std::vector<Bytes> chunks;
    if (l.global) chunks.push_back(PcgGlobalChunk(PcgGlobalBlock()));
    for (int b = 0; b < l.programBanks; ++b)
        chunks.push_back(PcgChunk("PBK1", 128, 812, static_cast<std::uint32_t>(b),
                                  PcgItems(812, std::string(1, static_cast<char>('A' + b)), 10 * b)));
    if (l.moss) chunks.push_back(PcgChunk("MBK1", 128, 876, 0, PcgItems(876, "F", 77)));
    const int combis = l.combiBanks + (l.combiF ? 1 : 0);
    for (int b = 0; b < combis; ++b) {
        const int id = b < l.combiBanks ? b : 5;
        chunks.push_back(PcgChunk("CBK1", 128, 1024, static_cast<std::uint32_t>(id),
                                  PcgItems(1024, "c" + std::string(1, static_cast<char>('A' + id)), 5 * id)));
    }
    if (l.kits > 0) {
        Bytes kits;
        for (int k = 0; k < l.kits; ++k) kits.append(NamedRecord(4112, "Kit " + Num3(k), k));
        chunks.push_back(PcgChunk("DBK1", static_cast<std::uint32_t>(l.kits), 4112, 0, kits));
    }
    return PcgFile(0x5D, chunks);
}

}  // namespace velmoray::testing
