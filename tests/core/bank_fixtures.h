#pragma once
// Small bank fixtures shared by the bank store and working store tests.

#include <cstdio>
#include <string>

#include "core/bytes.h"
#include "core/korg7bit.h"

namespace velmoray::testing {

// 128 records of `size` bytes; record i is named "REC 000".."REC 127" and every
// other byte holds (i + position) mod 256, so a record cut at the wrong place
// never equals the one expected there.
inline Bytes MakeBank(std::size_t size, int count = 128) {
    Bytes out;
    out.reserve(size * count);
    for (int i = 0; i < count; ++i) {
        Bytes rec(size);
        for (std::size_t p = 1; p <= size; ++p) rec.set(p, static_cast<int>((i + p) & 0xFF));
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i % 1000);
        rec.put(1, Bytes::fromText(std::string("REC ") + number + "         "));
        out.append(rec);
    }
    return out;
}

// The system-exclusive bank dump of `data` (72h programs, 73h combinations).
inline Bytes BankDump(const Bytes& data, std::uint8_t function, std::uint8_t channel = 0) {
    Bytes out{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + channel), 0x5D, function, 0x00, 0x01, 0x00};
    out.append(EnCodeKorgLargeData(data));
    out.append(0xF7);
    return out;
}

}  // namespace velmoray::testing
