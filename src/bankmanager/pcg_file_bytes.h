#pragma once
// The bytes of an open PCG file and the items cut from them. A file read from
// the disk is held in memory of its own, mapped for it alone, that the kernel may
// back with large pages, and its bytes are read once, straight into the place
// they are kept. Once no image holds a file's bytes any more, their memory is
// kept for the next file (PcgFileMemory): a file read there touches no fresh
// page, where a 4 MB file in fresh memory costs a thousand page faults on a
// system that gives no large pages. The items of the file share those bytes
// instead of copying them; an item of other bytes (converted, pasted) holds its
// own. Positions are 1-based, as in Bytes.
//
// A file is read with pread from a descriptor opened only for a regular file,
// never mapped: what another program later does to the file (cut it short,
// write into it) cannot reach the bytes read.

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

// The memory of the last file's bytes that nothing holds any more, kept for the
// next file read. Copies share what they keep; the last one lets it go.
class PcgFileMemory {
public:
    PcgFileMemory();
    // Lets the kept memory go.
    void Release();
    // How many bytes are kept.
    std::size_t KeptBytes() const;

private:
    friend class PcgByteStore;
    struct Shelf;
    std::shared_ptr<Shelf> shelf_;
};

// Bytes that never move once made: mapped for them alone, or a Bytes taken over.
class PcgByteStore {
public:
    explicit PcgByteStore(Bytes bytes) : owned_(std::move(bytes)) {}
    // Room for `n` bytes: memory `memory` kept when it is large enough, else
    // fresh memory, none of it touched yet (zero bytes). Its memory goes back
    // to `memory` when the store goes.
    explicit PcgByteStore(std::size_t n, PcgFileMemory* memory = nullptr);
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
    std::weak_ptr<PcgFileMemory::Shelf> shelf_;  // where the mapping goes back to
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

    // Why a file was not read.
    enum class ReadProblem { None, NotAFile, Unreadable, Changed };
    // When the file is a regular file (after its links) exactly `expected`
    // bytes long that stays the same while it is read, reads it whole into
    // `into`, in memory `memory` kept when it can; otherwise says why and leaves
    // `into` as it was. A named pipe or a device is never opened for reading.
    static ReadProblem ReadFile(const std::filesystem::path& path, std::uintmax_t expected, PcgFileBytes& into,
                                PcgFileMemory* memory = nullptr);
    // What the user is told of a problem with the file at `path` (empty for None).
    static std::string ProblemText(ReadProblem problem, const std::string& path);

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
