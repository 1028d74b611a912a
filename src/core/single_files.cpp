/*
 * Reads whole files of a known or limited size and recognises program and combination files by
 * their length alone. RegularFile opens and measures a file once, and the readers then fetch that
 * many bytes and, except for ReadTextHead, check that the file ends there. They fill a local
 * buffer and hand it over only on success, so a failed read leaves the caller's data as it was.
 * Record files are either taken raw or decoded from their dump form.
 */
#include "core/single_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/korg7bit.h"
#include "core/model.h"

namespace velmoray {
namespace fs = std::filesystem;

std::optional<std::uintmax_t> FileLength(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

namespace {
FileStamp StampFrom(const struct stat& st) {
    // Seconds and nanoseconds are joined into one count, so 2 s and 5 ns become 2000000005 and
    // changes within one second still show.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uintmax_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
}  // namespace

std::optional<FileStamp> StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return StampFrom(st);
}

RegularFile::RegularFile(const fs::path& path) {
    // The type is looked at before opening, so no device is opened at all, and
    // the file is opened without waiting, in case it was swapped meanwhile.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Set only when open itself fails; a path that is absent or no regular file returns
        // without touching it.
        openError_ = errno;
        return;
    }
    // The path may name another file by now, so type and size are taken again from the descriptor,
    // which stays with the file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uintmax_t>(st.st_size);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::ReadAt(std::uintmax_t offset, void* to, std::size_t n) const {
    auto* p = static_cast<char*>(to);
    // pread may deliver less than asked, so the loop goes on from where it stopped and repeats a
    // call interrupted by a signal. Reaching the end early gives false, with the buffer possibly
    // part filled.
    while (n > 0) {
        const ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        offset += static_cast<std::uintmax_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool RegularFile::EndsAt(std::uintmax_t length) const {
    char more = 0;
    // Reading at the end of a file yields 0 bytes, so for length 812 a byte at offset 812 means
    // the file has grown. A shorter file passes too, which is why callers run ReadAt first.
    return fd_ >= 0 && ::pread(fd_, &more, 1, static_cast<off_t>(length)) == 0;
}

std::optional<FileStamp> RegularFile::Stamp() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return StampFrom(st);
}

void RegularFile::Remeasure() {
    if (const std::optional<FileStamp> now = Stamp()) size_ = now->length;
}

bool ReadSizedFile(const fs::path& path, Bytes& bytes, std::uintmax_t expected) {
    const RegularFile file(path);
    if (!file.IsOpen() || file.Size() != expected) return false;
    Bytes data(static_cast<std::size_t>(expected));
    // A file that grew meanwhile is not the one that was measured.
    if (!file.ReadAt(0, data.data(), data.size()) || !file.EndsAt(expected)) return false;
    bytes = std::move(data);
    return true;
}

Bytes GetSizedFile(const fs::path& path, std::uintmax_t expected, bool& ok) {
    Bytes bytes;
    ok = ReadSizedFile(path, bytes, expected);
    return ok ? bytes : Bytes{};
}

namespace {

template <class Buffer>
BoundedRead ReadUpTo(const fs::path& path, std::uintmax_t largest, Buffer& out) {
    BoundedRead r;
    const RegularFile file(path);
    r.openError = file.OpenError();
    if (!file.IsOpen()) return r;
    r.length = file.Size();
    // Tested before the buffer is made, so an oversized file costs no memory; its length is still
    // reported.
    if (r.length > largest) {
        r.status = BoundedRead::TooLarge;
        return r;
    }
    Buffer data(static_cast<std::size_t>(r.length), 0);
    // A file that grew meanwhile is not the one that was measured.
    if (!file.ReadAt(0, data.data(), data.size()) || !file.EndsAt(r.length)) return r;
    out = std::move(data);
    r.status = BoundedRead::Read;
    return r;
}

}  // namespace

BoundedRead ReadFileUpTo(const fs::path& path, std::uintmax_t largest, Bytes& bytes) {
    return ReadUpTo(path, largest, bytes);
}

BoundedRead ReadTextUpTo(const fs::path& path, std::uintmax_t largest, std::string& text) {
    return ReadUpTo(path, largest, text);
}

BoundedRead ReadTextHead(const fs::path& path, std::uintmax_t largest, std::string& text) {
    BoundedRead r;
    const RegularFile file(path);
    r.openError = file.OpenError();
    if (!file.IsOpen()) return r;
    r.length = file.Size();
    // Unlike ReadUpTo, a file over the limit still delivers text: with a limit of 100, a file of
    // 250 bytes gives its first 100, length 250 and TooLarge.
    std::string head(static_cast<std::size_t>(std::min(r.length, largest)), '\0');
    if (!file.ReadAt(0, head.data(), head.size())) return r;
    text = std::move(head);
    r.status = r.length > largest ? BoundedRead::TooLarge : BoundedRead::Read;
    return r;
}

WriteResult WriteFile(const fs::path& path, const Bytes& bytes, int /*flag*/) { return WriteWholeFile(path, bytes); }

bool IsProgramFileLength(std::uintmax_t length) {
    // These are the lengths ReadProgramFile accepts; a new one has to be added in both places.
    return length == PcmProgramSize || length == MossProgramSize || length == ProgramDumpFileSize;
}

bool IsCombiFileLength(std::uintmax_t length) { return length == CombiSize || length == CombiDumpFileSize; }

namespace {

// Reads a file of one of two lengths: the raw record, or its dump form decoded.
bool ReadRecordFile(const fs::path& path, Bytes& record, std::initializer_list<std::size_t> raw,
                    std::size_t dumpSize) {
    // The length picks the form, and ReadSizedFile checks it again on the opened file, so a file
    // that changes size in between is refused.
    const std::optional<std::uintmax_t> length = FileLength(path);
    if (!length) return false;
    Bytes data;
    for (std::size_t size : raw)
        if (*length == size) {
            if (!ReadSizedFile(path, data, size)) return false;
            record = std::move(data);
            return true;
        }
    if (*length != dumpSize || !ReadSizedFile(path, data, dumpSize)) return false;
    // Bytes 7 up to the one before the last: the header and the last byte are not read.
    record = DeCodeKorgData(data.mid(SingleDumpHeaderSize + 1, dumpSize - SingleDumpHeaderSize - 1));
    return true;
}

}  // namespace

bool ReadProgramFile(const fs::path& path, Bytes& program) {
    return ReadRecordFile(path, program, {PcmProgramSize, MossProgramSize}, ProgramDumpFileSize);
}

bool ReadCombiFile(const fs::path& path, Bytes& combination) {
    return ReadRecordFile(path, combination, {CombiSize}, CombiDumpFileSize);
}

Bytes MakeMFXItem(const Bytes& block, const std::string& caption) {
    Bytes item = block.mid(1, MFXBlockSize);
    // Pads a short block so that the caption starts at the same offset in every item; the caption
    // is likewise cut or filled with blanks to a fixed length.
    item.resize(MFXBlockSize, 0);
    std::string text = caption;
    text.resize(MFXClipSize - MFXBlockSize, ' ');
    item.append(Bytes::fromText(text));
    return item;
}

Bytes MFXSlotBlock(const Bytes& record, int slot) {
    if (slot >= 0 && slot < 5) return record.mid(PrgIFXPos[static_cast<std::size_t>(slot)], MFXBlockSize);
    // Slots 5 and 6 index the second table from 0, so slot 6 reads PrgMFXPos[1]; a slot outside
    // 0..6 gives an empty block.
    if (slot >= 5 && slot < 7) return record.mid(PrgMFXPos[static_cast<std::size_t>(slot - 5)], MFXBlockSize);
    return {};
}

}  // namespace velmoray
