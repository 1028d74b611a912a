#pragma once
// The bytes of an open PCG file and the items cut from them. A file read from
// the disk is held in memory of its own, mapped for it alone, that the kernel may
// back with large pages: a 4 MB file then costs a couple of page faults instead
// of a thousand, and its bytes are read once, straight into the place they are
// kept. The items of the file share those bytes instead of copying them; an item
// of other bytes (converted, pasted) holds its own. Positions are 1-based, as in
// Bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

#include "core/bytes.h"

namespace velmoray {

class PcgItem;

// Bytes that never move once made: mapped for them alone, or a Bytes taken over.
class PcgByteStore {
public:
    explicit PcgByteStore(Bytes bytes) : owned_(std::move(bytes)) {}
    // `n` zero bytes in fresh memory, none of it touched yet.
    explicit PcgByteStore(std::size_t n);
    ~PcgByteStore();
    PcgByteStore(const PcgByteStore&) = delete;
    PcgByteStore& operator=(const PcgByteStore&) = delete;

    std::size_t size() const { return mapped_ ? size_ : owned_.size(); }
    const std::uint8_t* data() const { return mapped_ ? mapped_ : owned_.data(); }
    std::uint8_t* data() { return mapped_ ? mapped_ : owned_.data(); }

private:
    Bytes owned_;
    std::uint8_t* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mappedLength_ = 0;
};

// The bytes of an open file. Copies share them until one of them is written to.
class PcgFileBytes {
public:
    PcgFileBytes() = default;
    // Keeps the bytes as they are (`explicit` for the copy: a 4 MB copy is no accident).
    PcgFileBytes(Bytes&& bytes);
    explicit PcgFileBytes(const Bytes& bytes) : PcgFileBytes(Bytes(bytes)) {}
    PcgFileBytes& operator=(const Bytes& bytes) { return *this = PcgFileBytes(bytes); }
    PcgFileBytes& operator=(Bytes&& bytes) { return *this = PcgFileBytes(std::move(bytes)); }
    PcgFileBytes(const PcgFileBytes&) = default;
    PcgFileBytes& operator=(const PcgFileBytes&) = default;
    PcgFileBytes(PcgFileBytes&&) noexcept = default;
    PcgFileBytes& operator=(PcgFileBytes&&) noexcept = default;

    // When the file is a regular file exactly `expected` bytes long, reads it
    // whole into `into` and returns true; otherwise false, `into` as it was.
    static bool ReadFile(const std::filesystem::path& path, std::uintmax_t expected, PcgFileBytes& into);

    std::size_t size() const { return store_ ? store_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::uint8_t* data() const { return store_ ? store_->data() : nullptr; }

    // As in Bytes: reading past either end gives 0 (empty); writing there does nothing.
    std::uint8_t at(std::size_t pos) const { return pos >= 1 && pos <= size() ? data()[pos - 1] : 0; }
    Bytes mid(std::size_t pos, std::size_t len) const;
    Bytes from(std::size_t pos) const;
    void put(std::size_t pos, const Bytes& src);
    // The same for bytes that the items of `holders` (an image's items) may share:
    // the bytes are copied only when something besides them holds them too, and
    // those items then move onto the copy, so one copy of the file stays. An item
    // over the written range keeps what it held, in bytes of its own.
    void put(std::size_t pos, const Bytes& src, std::span<const std::span<PcgItem>> holders);
    void clear() { store_.reset(); }

    // A copy as a Bytes.
    Bytes bytes() const { return mid(1, size()); }
    operator Bytes() const { return bytes(); }

    friend bool operator==(const PcgFileBytes& a, const PcgFileBytes& b);
    friend bool operator==(const PcgFileBytes& a, const Bytes& b);

private:
    friend class PcgItem;
    std::shared_ptr<PcgByteStore> store_;  // none when empty
};

// One item of a PCG image: `len` bytes of the file from `from`, shared with it,
// or bytes of its own. Compared, printed and converted as a Bytes of its bytes.
class PcgItem {
public:
    PcgItem() = default;
    explicit PcgItem(Bytes bytes);
    // The file's bytes from..from+len-1, which it must hold.
    PcgItem(const PcgFileBytes& file, std::size_t from, std::size_t len);
    PcgItem& operator=(Bytes bytes) { return *this = PcgItem(std::move(bytes)); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { *this = PcgItem(); }
    const std::uint8_t* data() const { return store_ ? store_->data() + offset_ : nullptr; }
    std::uint8_t at(std::size_t pos) const { return pos >= 1 && pos <= size_ ? data()[pos - 1] : 0; }
    Bytes mid(std::size_t pos, std::size_t len) const;
    std::string text(std::size_t pos, std::size_t len) const;

    Bytes bytes() const { return mid(1, size_); }
    operator Bytes() const { return bytes(); }

    friend bool operator==(const PcgItem& a, const PcgItem& b);
    friend bool operator==(const PcgItem& a, const Bytes& b);

private:
    friend class PcgFileBytes;
    std::shared_ptr<const PcgByteStore> store_;
    std::uint32_t offset_ = 0;  // where the item starts in the store (0-based)
    std::uint32_t size_ = 0;
};

void PrintTo(const PcgFileBytes& b, std::ostream* os);
void PrintTo(const PcgItem& b, std::ostream* os);

}  // namespace velmoray
