#pragma once
// Korg's 7-bit packing: every group of 7 data bytes travels as a top-bits byte
// followed by the 7 bytes with bit 7 cleared; a tail of r bytes takes r + 1.

#include "core/bytes.h"

namespace velmoray {

Bytes EnCodeKorgData(const Bytes& data);
Bytes DeCodeKorgData(const Bytes& packed);
// The bank-size pair: the same bytes as the single-record pair for every length.
inline Bytes EnCodeKorgLargeData(const Bytes& data) { return EnCodeKorgData(data); }
inline Bytes DeCodeKorgLargeData(const Bytes& packed) { return DeCodeKorgData(packed); }

// Sizes: n data bytes pack into PackedSize(n) bytes; m packed bytes unpack into UnpackedSize(m).
constexpr std::size_t PackedSize(std::size_t n) { return 8 * (n / 7) + (n % 7 ? n % 7 + 1 : 0); }
constexpr std::size_t UnpackedSize(std::size_t m) { return 7 * (m / 8) + (m % 8 ? m % 8 - 1 : 0); }

}  // namespace velmoray
