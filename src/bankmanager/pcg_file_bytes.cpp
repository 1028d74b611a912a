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

bool SameBytes(const std::uint8_t* a, std::size_t na, const std::uint8_t* b, std::size_t nb) {
    return na == nb && (na == 0 || std::memcmp(a, b, na) == 0);
}

// `len` bytes from 1-based `pos` of the `n` bytes at `p`, cut short at their end.
Bytes Piece(const std::uint8_t* p, std::size_t n, std::size_t pos, std::size_t len) {
    if (pos < 1 || pos > n || len == 0) return {};
    return Bytes(p + (pos - 1), std::min(len, n - (pos - 1)));
}

}  // namespace

PcgByteStore::PcgByteStore(std::size_t n) {
    // A file smaller than a large page gains nothing from a mapping of its own.
    if (n >= LargePage) {
        const std::size_t length = (n + LargePage - 1) / LargePage * LargePage;
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            // A hint only: where the system keeps no large pages, the memory is mapped as usual.
            (void)::madvise(p, length, MADV_HUGEPAGE);
#endif
            mapped_ = static_cast<std::uint8_t*>(p);
            size_ = n;
            mappedLength_ = length;
            return;
        }
    }
    owned_.resize(n);
}

PcgByteStore::~PcgByteStore() {
    if (mapped_) ::munmap(mapped_, mappedLength_);
}

// ---- The file ------------------------------------------------------------------------

PcgFileBytes::PcgFileBytes(Bytes&& bytes) {
    if (!bytes.empty()) store_ = std::make_shared<PcgByteStore>(std::move(bytes));
}

bool PcgFileBytes::ReadFile(const std::filesystem::path& path, std::uintmax_t expected, PcgFileBytes& into) {
    const RegularFile file(path);
    if (!file.IsOpen() || file.Size() != expected) return false;
    const auto n = static_cast<std::size_t>(expected);
    auto store = std::make_shared<PcgByteStore>(n);
    // A file that grew meanwhile is not the one that was measured.
    if (!file.ReadAt(0, store->data(), n) || !file.EndsAt(expected)) return false;
    into.store_ = n == 0 ? nullptr : std::move(store);
    return true;
}

Bytes PcgFileBytes::mid(std::size_t pos, std::size_t len) const { return Piece(data(), size(), pos, len); }

Bytes PcgFileBytes::from(std::size_t pos) const { return mid(pos, size()); }

void PcgFileBytes::put(std::size_t pos, const Bytes& src) { put(pos, src, {}); }

void PcgFileBytes::put(std::size_t pos, const Bytes& src, std::span<const std::span<PcgItem>> holders) {
    // As Bytes::put: the bytes that fall on positions 1..size() are written.
    const std::size_t n = size();
    const std::size_t skip = pos == 0 ? 1 : 0;
    if (skip >= src.size() || pos + skip > n) return;
    const std::size_t start = pos + skip - 1;  // 0-based
    const std::size_t count = std::min(src.size() - skip, n - start);
    // The holders' items on these bytes: those over the written range take their
    // own bytes now; the others see no change, wherever the bytes end up.
    const PcgByteStore* const mine = store_.get();
    long sharing = 0;
    for (const std::span<PcgItem> items : holders)
        for (PcgItem& item : items) {
            if (item.store_.get() != mine) continue;
            if (item.offset_ < start + count && start < std::size_t{item.offset_} + item.size_)
                item = PcgItem(item.bytes());
            else
                ++sharing;
        }
    // Bytes held by a copy of the file or by other items are copied first: what
    // those hold stays. The holders' items follow the copy.
    if (store_.use_count() > 1 + sharing) {
        auto copy = std::make_shared<PcgByteStore>(bytes());
        for (const std::span<PcgItem> items : holders)
            for (PcgItem& item : items)
                if (item.store_.get() == mine) item.store_ = copy;
        store_ = std::move(copy);
    }
    std::memcpy(store_->data() + start, src.data() + skip, count);
}

bool operator==(const PcgFileBytes& a, const PcgFileBytes& b) { return SameBytes(a.data(), a.size(), b.data(), b.size()); }

bool operator==(const PcgFileBytes& a, const Bytes& b) { return SameBytes(a.data(), a.size(), b.data(), b.size()); }

void PrintTo(const PcgFileBytes& b, std::ostream* os) { PrintTo(b.bytes(), os); }

// ---- Items -----------------------------------------------------------------------------

PcgItem::PcgItem(Bytes bytes) {
    if (bytes.empty()) return;
    size_ = static_cast<std::uint32_t>(bytes.size());
    store_ = std::make_shared<const PcgByteStore>(std::move(bytes));
}

PcgItem::PcgItem(const PcgFileBytes& file, std::size_t from, std::size_t len) {
    if (len == 0 || from == 0 || from > file.size() || len > file.size() - from + 1) return;
    store_ = file.store_;
    offset_ = static_cast<std::uint32_t>(from - 1);
    size_ = static_cast<std::uint32_t>(len);
}

Bytes PcgItem::mid(std::size_t pos, std::size_t len) const { return Piece(data(), size_, pos, len); }

std::string PcgItem::text(std::size_t pos, std::size_t len) const {
    if (pos < 1 || pos > size_ || len == 0) return {};
    const char* p = reinterpret_cast<const char*>(data()) + (pos - 1);
    return std::string(p, std::min<std::size_t>(len, size_ - (pos - 1)));
}

bool operator==(const PcgItem& a, const PcgItem& b) { return SameBytes(a.data(), a.size(), b.data(), b.size()); }

bool operator==(const PcgItem& a, const Bytes& b) { return SameBytes(a.data(), a.size(), b.data(), b.size()); }

void PrintTo(const PcgItem& b, std::ostream* os) { PrintTo(b.bytes(), os); }

}  // namespace velmoray
