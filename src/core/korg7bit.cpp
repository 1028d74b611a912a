#include "core/korg7bit.h"

namespace velmoray {

Bytes EnCodeKorgData(const Bytes& data) {
    const std::size_t n = data.size();
    std::vector<std::uint8_t> out;
    out.reserve(PackedSize(n));
    const std::uint8_t* p = data.data();
    for (std::size_t g = 0; g < n; g += 7) {
        const std::size_t r = std::min<std::size_t>(7, n - g);
        std::uint8_t top = 0;
        for (std::size_t k = 0; k < r; ++k) top |= static_cast<std::uint8_t>((p[g + k] >> 7) << k);
        out.push_back(top);
        for (std::size_t k = 0; k < r; ++k) out.push_back(p[g + k] & 0x7F);
    }
    return Bytes(std::move(out));
}

Bytes DeCodeKorgData(const Bytes& packed) {
    const std::size_t m = packed.size();
    std::vector<std::uint8_t> out;
    out.reserve(UnpackedSize(m));
    const std::uint8_t* p = packed.data();
    for (std::size_t g = 0; g < m; g += 8) {
        const std::size_t s = std::min<std::size_t>(8, m - g);
        const std::uint8_t top = p[g];
        // Bytes from the instrument are 7-bit; a file may hold anything, so bit 7
        // of a data byte is dropped and only the top-bits byte decides it.
        for (std::size_t k = 1; k < s; ++k)
            out.push_back(static_cast<std::uint8_t>((p[g + k] & 0x7F) | (((top >> (k - 1)) & 1) << 7)));
    }
    return Bytes(std::move(out));
}

}  // namespace velmoray
