#include "bankmanager/pcg_file_bytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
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

// ---- Memory kept for the next file -----------------------------------------------------

struct PcgFileMemory::Shelf {
    std::mutex lock;
    std::uint8_t* kept = nullptr;
    std::size_t length = 0;
    ~Shelf() {
        if (kept) ::munmap(kept, length);
    }
    // The kept mapping when it holds `length` bytes or more (it then leaves the shelf).
    std::pair<std::uint8_t*, std::size_t> Take(std::size_t least) {
        const std::lock_guard hold(lock);
        if (!kept || length < least) return {nullptr, 0};
        return {std::exchange(kept, nullptr), std::exchange(length, 0)};
    }
    // Keeps a mapping nothing holds any more, in place of an older one.
    void Put(std::uint8_t* p, std::size_t n) {
        std::uint8_t* old = nullptr;
        std::size_t oldLength = 0;
        {
            const std::lock_guard hold(lock);
            old = std::exchange(kept, p);
            oldLength = std::exchange(length, n);
        }
        if (old) ::munmap(old, oldLength);
    }
};

PcgFileMemory::PcgFileMemory() : shelf_(std::make_shared<Shelf>()) {}

void PcgFileMemory::Release() {
    const auto [p, n] = shelf_->Take(0);
    if (p) ::munmap(p, n);
}

std::size_t PcgFileMemory::KeptBytes() const {
    const std::lock_guard hold(shelf_->lock);
    return shelf_->length;
}

// ---- The store ----------------------------------------------------------------------------

PcgByteStore::PcgByteStore(std::size_t n, PcgFileMemory* memory) {
    // A file smaller than a large page gains nothing from a mapping of its own.
    if (n >= LargePage) {
        const std::size_t length = (n + LargePage - 1) / LargePage * LargePage;
        if (memory) {
            shelf_ = memory->shelf_;
            if (const auto [p, kept] = memory->shelf_->Take(length); p) {
                mapped_ = p;
                size_ = n;
                mappedLength_ = kept;
                return;
            }
        }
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
    if (!mapped_) return;
    if (const std::shared_ptr<PcgFileMemory::Shelf> shelf = shelf_.lock()) shelf->Put(mapped_, mappedLength_);
    else ::munmap(mapped_, mappedLength_);
}

// ---- The file ------------------------------------------------------------------------

PcgFileBytes::PcgFileBytes(Bytes&& bytes) {
    if (!bytes.empty()) store_ = std::make_shared<PcgByteStore>(std::move(bytes));
}

PcgFileBytes::ReadProblem PcgFileBytes::ReadFile(const std::filesystem::path& path, std::uintmax_t expected,
                                                 PcgFileBytes& into, PcgFileMemory* memory) {
    const RegularFile file(path);
    if (!file.IsOpen()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) ? ReadProblem::NotAFile
                                                                                            : ReadProblem::Unreadable;
    }
    const std::optional<FileStamp> before = file.Stamp();
    if (file.Size() != expected || !before) return ReadProblem::Changed;
    const auto n = static_cast<std::size_t>(expected);
    auto store = std::make_shared<PcgByteStore>(n, memory);
    // A file that grew, shrank or was written meanwhile is not the one that was measured.
    if (!file.ReadAt(0, store->data(), n) || !file.EndsAt(expected) || file.Stamp() != before)
        return ReadProblem::Changed;
    into.store_ = n == 0 ? nullptr : std::move(store);
    return ReadProblem::None;
}

std::string PcgFileBytes::ProblemText(ReadProblem problem, const std::string& path) {
    switch (problem) {
        case ReadProblem::None: return {};
        case ReadProblem::NotAFile: return path + " is not a file (a folder, a device or a named pipe).";
        case ReadProblem::Unreadable: return path + " could not be read.";
        case ReadProblem::Changed: return path + " changed while it was read.";
    }
    return {};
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
