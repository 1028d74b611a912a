#pragma once
// How the editor touches the disk. A file is read only when it is a regular
// file (after its links), opened so that nothing can make the reader wait, and
// a whole-file read measures the length first and refuses a file larger than
// its kind can be before reading a byte of it. A file is written only whole:
// the new bytes go to a temporary file beside it that is synced and then
// renamed over it, so a failed or cut-short write leaves the old file as it
// was; only a regular file is ever replaced, and what went wrong is said.
// Writers are handed around as a FileWriter, so the editor's keeper can make
// them on its own thread and tests can make them fail or wait.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

// ---- Reading -------------------------------------------------------------------

// Tells one state of a file from another: which file it is (its device and
// inode), its length and the time of its last write, to the nanosecond. A file
// replaced by another (a save through a temporary file), written again or cut
// shorter has a different stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uintmax_t length = 0;
    std::int64_t writtenNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path` (after its links), or nothing.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// The file's length, or nothing when it is missing, not a file or unreadable.
std::optional<std::uintmax_t> FileLength(const std::filesystem::path& path);

// A file opened for reading only when it is a regular file (after its links):
// a named pipe, a device, a socket or a folder is never opened in a way that
// could wait for a writer or touch a device, so a reader never hangs on one.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why a regular file could not be opened: the system's error number
    // (EACCES for one this user may not read); 0 when it is open, missing or
    // no regular file.
    int OpenError() const { return openError_; }
    // The length when it was opened.
    std::uintmax_t Size() const { return size_; }
    // Reads exactly `n` bytes at `offset` into `to`; false when fewer are there.
    bool ReadAt(std::uintmax_t offset, void* to, std::size_t n) const;
    // True when the file still ends where it did when opened.
    bool EndsAt(std::uintmax_t length) const;
    // The open file's stamp now (it stays the same file when its name is
    // removed or given to another file meanwhile).
    std::optional<FileStamp> Stamp() const;
    // Measures the length again, for a file that was written since it was opened.
    void Remeasure();

private:
    int fd_ = -1;
    int openError_ = 0;
    std::uintmax_t size_ = 0;
};

// When the file exists and is exactly `expected` bytes long, reads it whole into
// `bytes` and returns true; otherwise returns false and leaves `bytes` as it was.
bool ReadSizedFile(const std::filesystem::path& path, Bytes& bytes, std::uintmax_t expected);
// The same as a function: empty with ok false when the length differs or reading fails.
Bytes GetSizedFile(const std::filesystem::path& path, std::uintmax_t expected, bool& ok);

// How a whole-file read with an upper bound went. `length` is the file's length
// as measured before reading (also for a file refused as too large).
struct BoundedRead {
    enum Status { Read, Unreadable, TooLarge } status = Unreadable;
    std::uintmax_t length = 0;
    int openError = 0;  // a regular file that could not be opened: why (RegularFile::OpenError)
    explicit operator bool() const { return status == Read; }
};
// Reads a whole file of at most `largest` bytes into `bytes`. The length is
// measured first: a larger file is refused at once, before a byte of it is read
// or room is taken for it. A missing file, a folder, a device or a file that
// changes its length while it is read is Unreadable. `bytes` changes only on Read.
BoundedRead ReadFileUpTo(const std::filesystem::path& path, std::uintmax_t largest, Bytes& bytes);
// The same into a text of 8-bit characters.
BoundedRead ReadTextUpTo(const std::filesystem::path& path, std::uintmax_t largest, std::string& text);
// Reads a file's first `largest` bytes, or all of a shorter one, into `text`:
// Read for the whole file, TooLarge when the file goes on past them (`text`
// then holds those first bytes), Unreadable as above (`text` unchanged).
BoundedRead ReadTextHead(const std::filesystem::path& path, std::uintmax_t largest, std::string& text);

// ---- Writing -------------------------------------------------------------------

struct WriteResult {
    bool ok = false;
    std::string message;  // what went wrong; empty on success
    explicit operator bool() const { return ok; }
};

// Replaces the whole file at `path` with `bytes` (temporary file + rename).
// A link is written through to the file it leads to (a relative link read from
// the link's own folder) and stays a link. Only a regular file is replaced, or
// a name not there yet made: a device, named pipe, socket or folder, also at the
// end of a link, is left exactly as it is, and so is a read-only file; the
// result says why. The temporary
// file's name stays within the folder's name limit, also for the longest names.
[[nodiscard]] WriteResult WriteWholeFile(const std::filesystem::path& path, const Bytes& bytes);

// A write cut short (a kill, a power cut) leaves its temporary file behind.
// Removes from `folder` the temporary files of this editor's writes whose
// process no longer runs and returns their names. Such a name carries the
// writing process's id and the time it started, so a process that got the same
// id later (as every editor in a container does) is not taken for the writer.
// The next write of the same file removes those left beside it as well.
std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// The writer the store's save routines use; tests pass one that fails or records.
using FileWriter = std::function<WriteResult(const std::filesystem::path&, const Bytes&)>;

}  // namespace velmoray
