#pragma once
// What the targets of the library and song files share: a file of the length the
// input chooses among those its reader tells apart, made of a few input bytes
// repeated (a huge one left as a hole of zeros), written to the scratch folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "fuzz_input.h"

namespace velmoray::fuzz {

// This process's scratch folder, made at the first input.
inline const ScratchDir& Scratch() {
    static const ScratchDir dir;
    return dir;
}

// The file the input asks for and the bytes it holds (empty for a sparse file,
// whose bytes are zeros).
struct ChosenFile {
    std::filesystem::path path;
    std::uintmax_t length = 0;
    Bytes bytes;
    bool sparse = false;
};

// One length byte picks (taken modulo 16): 3 and 4 one of the `exact` lengths,
// as it is or one byte off; 5 and 6 any length up to five units and a little
// more; 7 a sparse file past `largest` (up to 4 GB more), which the reader must
// refuse without reading; any other a whole number (0..4) of `unit`. Large files
// stay rare, so that most inputs run fast. The bytes are `seed` repeated.
inline ChosenFile ChooseFile(Input& in, const std::filesystem::path& path, std::size_t unit,
                             std::initializer_list<std::size_t> exact, std::uintmax_t largest) {
    ChosenFile f;
    f.path = path;
    const std::vector<std::size_t> lengths(exact);
    const unsigned form = in.pick(16);
    if ((form == 3 || form == 4) && !lengths.empty()) {
        f.length = lengths[in.pick(static_cast<unsigned>(lengths.size()))];
        const unsigned off = in.pick(3);
        if (off == 1) f.length += 1;
        if (off == 2 && f.length > 0) f.length -= 1;
    } else if (form == 5 || form == 6) {
        f.length = in.u16() % (5 * unit + 64);
    } else if (form == 7) {
        f.sparse = true;
        f.length = largest + 1 + (static_cast<std::uintmax_t>(in.u16()) << 16);
    } else {
        f.length = unit * in.pick(5);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (f.sparse) {
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, f.length);
        return f;
    }
    f.bytes = Tile(in.rest(), static_cast<std::size_t>(f.length));
    WriteFile(path, f.bytes);
    return f;
}

}  // namespace velmoray::fuzz
