/*
 * Implements the parts of the 1-based byte string that need more than a line: conversion from and
 * to text and hex, bit fields, slices and overwriting. Out-of-range positions are absorbed rather
 * than reported: reads give 0 or an empty string, and writes are dropped. Callers that need an
 * exact length must therefore compare size() themselves.
 */
#include "core/bytes.h"

#include <cctype>
#include <ostream>

namespace velmoray {

Bytes Bytes::fromText(std::string_view text) {
    Bytes b;
    b.data_.assign(text.begin(), text.end());
    return b;
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Bytes Bytes::fromHex(std::string_view hex) {
    Bytes b;
    int acc = 0, digits = 0;
    for (char c : hex) {
        int d = hexDigit(c);
        // A separator ends a byte that has only one digit so far, so "F 42" gives 0F 42. Several
        // separators in a row add nothing, because `digits` is 0 by then.
        if (d < 0) {
            if (digits > 0) b.data_.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            digits = 0;
            continue;
        }
        acc = acc * 16 + d;
        if (++digits == 2) {
            b.data_.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            digits = 0;
        }
    }
    // A lone digit at the end of the text has no separator after it and is stored here: "F04"
    // gives F0 04.
    if (digits > 0) b.data_.push_back(static_cast<std::uint8_t>(acc));
    return b;
}

unsigned Bytes::bits(std::size_t pos, int hi, int lo) const {
    const unsigned width = static_cast<unsigned>(hi - lo + 1);
    // Needs 7 >= hi >= lo >= 0. For byte B6 and bits 5..2 the width is 4: B6 >> 2 is 2D, and
    // masking with 0F leaves 13.
    return (static_cast<unsigned>(at(pos)) >> lo) & ((1u << width) - 1u);
}

void Bytes::setBits(std::size_t pos, int hi, int lo, unsigned value) {
    if (!has(pos)) return;
    const unsigned width = static_cast<unsigned>(hi - lo + 1);
    const unsigned mask = ((1u << width) - 1u) << lo;
    const unsigned old = data_[pos - 1];
    // Byte B6 with value 3 written to bits 5..2: the mask is 3C, the kept bits are 82, the shifted
    // value is 0C, and the result is 8E.
    data_[pos - 1] = static_cast<std::uint8_t>((old & ~mask) | ((value << lo) & mask));
}

Bytes Bytes::mid(std::size_t pos, std::size_t len) const {
    if (pos < 1 || pos > data_.size() || len == 0) return {};
    const std::size_t start = pos - 1;
    // Comparing with what remains, rather than adding pos and len, keeps a very large `len` from
    // overflowing. In a 10-byte string, pos 9 and len 5 give 2 bytes.
    const std::size_t n = std::min(len, data_.size() - start);
    return Bytes(data_.data() + start, n);
}

Bytes Bytes::from(std::size_t pos) const {
    if (pos < 1 || pos > data_.size()) return {};
    return Bytes(data_.data() + pos - 1, data_.size() - (pos - 1));
}

void Bytes::put(std::size_t pos, const Bytes& src) {
    // set() drops positions outside the string, so the string never grows and the tail of a long
    // `src` is lost.
    for (std::size_t i = 0; i < src.size(); ++i) set(pos + i, src.data_[i]);
}

std::string Bytes::text(std::size_t pos, std::size_t len) const {
    Bytes m = mid(pos, len);
    return std::string(m.data_.begin(), m.data_.end());
}

std::string Bytes::hex(std::size_t limit) const {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    const std::size_t n = std::min(limit, data_.size());
    out.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += digits[data_[i] >> 4];
        out += digits[data_[i] & 15];
    }
    return out;
}

Bytes& Bytes::append(const Bytes& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    return *this;
}

std::string toString(const Bytes& b) {
    // At most 64 bytes are printed, while the leading count gives the full size.
    return std::to_string(b.size()) + " bytes [" + b.hex(64) + (b.size() > 64 ? " ..." : "") + "]";
}

void PrintTo(const Bytes& b, std::ostream* os) { *os << toString(b); }

}  // namespace velmoray
