#pragma once
// The bytes of an open PCG file. A file read from the disk is held in memory of
// its own, mapped for it alone, that the kernel may back with large pages: a
// 4 MB file then costs a couple of page faults instead of a thousand, and its
// bytes are read once, straight into the place they are kept. Bytes handed over
// as a Bytes are kept as they are, uncopied. Positions are 1-based, as in Bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "core/bytes.h"

namespace velmoray {

class PcgFileBytes {
public:
    PcgFileBytes() = default;
    // Keeps the bytes as they are (`explicit` for the copy: a 4 MB copy is no accident).
    PcgFileBytes(Bytes&& bytes) : owned_(std::move(bytes)) {}
    explicit PcgFileBytes(const Bytes& bytes) : owned_(bytes) {}
    PcgFileBytes(const PcgFileBytes& other);
    PcgFileBytes& operator=(const PcgFileBytes& other);
    PcgFileBytes(PcgFileBytes&& other) noexcept;
    PcgFileBytes& operator=(PcgFileBytes&& other) noexcept;
    PcgFileBytes& operator=(const Bytes& bytes);
    PcgFileBytes& operator=(Bytes&& bytes);
    ~PcgFileBytes();

    // When the file is a regular file exactly `expected` bytes long, reads it
    // whole into `into` and returns true; otherwise false, `into` as it was.
    static bool ReadFile(const std::filesystem::path& path, std::uintmax_t expected, PcgFileBytes& into);

    std::size_t size() const { return mapped_ ? size_ : owned_.size(); }
    bool empty() const { return size() == 0; }
    const std::uint8_t* data() const { return mapped_ ? mapped_ : owned_.data(); }
    std::uint8_t* data() { return mapped_ ? mapped_ : owned_.data(); }

    // As in Bytes: reading past either end gives 0 (empty); writing there does nothing.
    std::uint8_t at(std::size_t pos) const { return pos >= 1 && pos <= size() ? data()[pos - 1] : 0; }
    Bytes mid(std::size_t pos, std::size_t len) const;
    Bytes from(std::size_t pos) const;
    void put(std::size_t pos, const Bytes& src);
    void clear();

    // A copy as a Bytes.
    Bytes bytes() const { return mid(1, size()); }
    operator Bytes() const { return bytes(); }

    friend bool operator==(const PcgFileBytes& a, const PcgFileBytes& b);
    friend bool operator==(const PcgFileBytes& a, const Bytes& b);

private:
    void release();

    Bytes owned_;                      // the bytes when none are mapped
    std::uint8_t* mapped_ = nullptr;   // the mapping of a file read from the disk
    std::size_t size_ = 0;             // the file's length in it
    std::size_t mappedLength_ = 0;     // the mapping's length
};

void PrintTo(const PcgFileBytes& b, std::ostream* os);

}  // namespace velmoray
