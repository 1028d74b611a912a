#include "bankmanager/pcg_file_bytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/single_files.h"

namespace velmoray {
namespace {

// The size of a large page: a mapping of a multiple of it lies on its boundaries,
// so every piece of it can be a large page.
constexpr std::size_t LargePage = std::size_t{2} << 20;

// Fresh memory for `n` bytes, none of them touched yet; null when the system has none.
std::uint8_t* MapFresh(std::size_t n, std::size_t& length) {
    length = (n + LargePage - 1) / LargePage * LargePage;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    // A hint only: where the system keeps no large pages, the memory is mapped as usual.
    (void)::madvise(p, length, MADV_HUGEPAGE);
#endif
    return static_cast<std::uint8_t*>(p);
}

}  // namespace

PcgFileBytes::PcgFileBytes(const PcgFileBytes& other) : owned_(other.bytes()) {}

PcgFileBytes& PcgFileBytes::operator=(const PcgFileBytes& other) {
    if (this != &other) *this = other.bytes();
    return *this;
}

PcgFileBytes::PcgFileBytes(PcgFileBytes&& other) noexcept
    : owned_(std::move(other.owned_)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mappedLength_(std::exchange(other.mappedLength_, 0)) {
    other.owned_.clear();
}

PcgFileBytes& PcgFileBytes::operator=(PcgFileBytes&& other) noexcept {
    if (this != &other) {
        release();
        owned_ = std::move(other.owned_);
        other.owned_.clear();
        mapped_ = std::exchange(other.mapped_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mappedLength_ = std::exchange(other.mappedLength_, 0);
    }
    return *this;
}

PcgFileBytes& PcgFileBytes::operator=(const Bytes& bytes) {
    Bytes copy = bytes;
    return *this = std::move(copy);
}

PcgFileBytes& PcgFileBytes::operator=(Bytes&& bytes) {
    release();
    owned_ = std::move(bytes);
    return *this;
}

PcgFileBytes::~PcgFileBytes() { release(); }

void PcgFileBytes::release() {
    if (mapped_) ::munmap(mapped_, mappedLength_);
    mapped_ = nullptr;
    size_ = 0;
    mappedLength_ = 0;
}

void PcgFileBytes::clear() {
    release();
    owned_.clear();
}

bool PcgFileBytes::ReadFile(const std::filesystem::path& path, std::uintmax_t expected, PcgFileBytes& into) {
    const RegularFile file(path);
    if (!file.IsOpen() || file.Size() != expected) return false;
    PcgFileBytes read;
    const auto n = static_cast<std::size_t>(expected);
    read.mapped_ = n == 0 ? nullptr : MapFresh(n, read.mappedLength_);
    if (read.mapped_) {
        read.size_ = n;
    } else {
        read.mappedLength_ = 0;
        read.owned_.resize(n);
    }
    // A file that grew meanwhile is not the one that was measured.
    if (!file.ReadAt(0, read.data(), n) || !file.EndsAt(expected)) return false;
    into = std::move(read);
    return true;
}

Bytes PcgFileBytes::mid(std::size_t pos, std::size_t len) const {
    const std::size_t n = size();
    if (pos < 1 || pos > n) return {};
    return Bytes(data() + (pos - 1), std::min(len, n - pos + 1));
}

Bytes PcgFileBytes::from(std::size_t pos) const { return mid(pos, size()); }

void PcgFileBytes::put(std::size_t pos, const Bytes& src) {
    // As Bytes::put: the bytes that fall on positions 1..size() are written.
    const std::size_t n = size();
    const std::size_t skip = pos == 0 ? 1 : 0;
    if (skip >= src.size() || pos + skip > n) return;
    std::memcpy(data() + (pos + skip - 1), src.data() + skip, std::min(src.size() - skip, n - (pos + skip) + 1));
}

bool operator==(const PcgFileBytes& a, const PcgFileBytes& b) {
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool operator==(const PcgFileBytes& a, const Bytes& b) {
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

void PrintTo(const PcgFileBytes& b, std::ostream* os) { PrintTo(b.bytes(), os); }

}  // namespace velmoray
