#pragma once
// The byte string every block of instrument data is kept in: one byte per
// position, positions counted from 1 as the instrument's manuals count them.
// An empty string means "no data" (an empty bank slot, an empty clipboard).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace velmoray {

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::size_t count, std::uint8_t fill = 0) : data_(count, fill) {}
    Bytes(std::initializer_list<std::uint8_t> list) : data_(list) {}
    explicit Bytes(std::vector<std::uint8_t> v) : data_(std::move(v)) {}
    Bytes(const std::uint8_t* p, std::size_t n) : data_(p, p + n) {}

    // Characters of a text taken as bytes (names are Latin-1 bytes, kept unchanged).
    static Bytes fromText(std::string_view text);
    // "F0 42 30" or "F0,42,30" or "F04230"; anything that is not a hex digit separates.
    static Bytes fromHex(std::string_view hex);

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    // 1-based access. Reading past either end gives 0; writing there does nothing,
    // so that a short or foreign record can never be read or written out of bounds.
    std::uint8_t at(std::size_t pos) const {
        return (pos >= 1 && pos <= data_.size()) ? data_[pos - 1] : 0;
    }
    void set(std::size_t pos, int value) {
        if (pos >= 1 && pos <= data_.size()) data_[pos - 1] = static_cast<std::uint8_t>(value & 0xFF);
    }
    bool has(std::size_t pos) const { return pos >= 1 && pos <= data_.size(); }

    // Bit field of byte `pos`, bits hi..lo inclusive (7..0).
    unsigned bits(std::size_t pos, int hi, int lo) const;
    // Writes `value` into bits hi..lo of byte `pos`; the value is masked to the
    // field's width, so neighbouring bits never change.
    void setBits(std::size_t pos, int hi, int lo, unsigned value);
    bool bit(std::size_t pos, int b) const { return bits(pos, b, b) != 0; }
    void setBit(std::size_t pos, int b, bool on) { setBits(pos, b, b, on ? 1u : 0u); }

    // 16-bit big-endian number at pos, pos + 1.
    unsigned be16(std::size_t pos) const { return at(pos) * 256u + at(pos + 1); }
    void setBe16(std::size_t pos, unsigned value) {
        set(pos, static_cast<int>((value >> 8) & 0xFF));
        set(pos + 1, static_cast<int>(value & 0xFF));
    }

    // `len` bytes from `pos`, cut short at the end of the string (empty when pos is past it).
    Bytes mid(std::size_t pos, std::size_t len) const;
    // From `pos` to the end.
    Bytes from(std::size_t pos) const;
    // Overwrites bytes from `pos` with `src`, as far as this string reaches.
    void put(std::size_t pos, const Bytes& src);
    // The bytes as text (Latin-1), e.g. a name.
    std::string text(std::size_t pos, std::size_t len) const;
    std::string text() const { return text(1, size()); }

    // "F0 42 30" (upper case, blank separated); at most `limit` bytes.
    std::string hex(std::size_t limit = static_cast<std::size_t>(-1)) const;

    Bytes& append(const Bytes& other);
    Bytes& append(std::uint8_t b) { data_.push_back(b); return *this; }
    Bytes& operator+=(const Bytes& other) { return append(other); }
    friend Bytes operator+(Bytes a, const Bytes& b) { return a.append(b); }

    void resize(std::size_t n, std::uint8_t fill = 0) { data_.resize(n, fill); }
    void clear() { data_.clear(); }
    void reserve(std::size_t n) { data_.reserve(n); }

    const std::uint8_t* data() const { return data_.data(); }
    std::uint8_t* data() { return data_.data(); }
    const std::vector<std::uint8_t>& vec() const { return data_; }
    std::vector<std::uint8_t>& vec() { return data_; }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    friend bool operator==(const Bytes& a, const Bytes& b) = default;

private:
    std::vector<std::uint8_t> data_;
};

// Printed by test frameworks and diagnostics.
std::string toString(const Bytes& b);
void PrintTo(const Bytes& b, std::ostream* os);

}  // namespace velmoray
