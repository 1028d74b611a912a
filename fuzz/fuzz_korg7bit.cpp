// Unpacking any bytes (as a file may hold them) gives the size the packing rules
// promise, and packing what came out gives it back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/korg7bit.h"

using namespace velmoray;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes packed(data, size);
    const Bytes out = DeCodeKorgLargeData(packed);
    if (out.size() != UnpackedSize(size)) std::abort();
    if (DeCodeKorgData(EnCodeKorgData(out)) != out) std::abort();
    if (EnCodeKorgData(Bytes(data, size)).size() != PackedSize(size)) std::abort();
    return 0;
}
