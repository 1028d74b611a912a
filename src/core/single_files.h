#pragma once
// Reading and writing the user's files: a reader that takes a file only at the
// length its kind expects, the common writer of the save commands, and the
// single-item files.
//
//   file                    load / save kind   lengths taken on load
//   single program .k_p     1 / 2              812, 876, or 935 (its edit-buffer dump)
//   single MOSS prog. .kms  38 / 39            the same three
//   single combi .k_c       3 / 4              1024, or 1178 (its edit-buffer dump)
//   drum kit .t_d           23 / 24            4112
//   single effect .mfx      13 / 14            100 (20-byte effect block + 80-character caption)
//
// A dump-form file holds 6 header bytes (not examined: other tools write other
// ones), the record in Korg 7-bit packing and a last byte that is never read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/bytes.h"
#include "core/working_store.h"

namespace velmoray {

inline constexpr std::size_t ProgramDumpFileSize = 935;   // 6 + packed 812 + 1
inline constexpr std::size_t CombiDumpFileSize = 1178;    // 6 + packed 1024 + 1
inline constexpr std::size_t SingleDumpHeaderSize = 6;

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
    // The length when it was opened.
    std::uintmax_t Size() const { return size_; }
    // Reads exactly `n` bytes at `offset` into `to`; false when fewer are there.
    bool ReadAt(std::uintmax_t offset, void* to, std::size_t n) const;
    // Reads the bytes from `offset` on into `pieces`, one after the other, each
    // filled whole; false when fewer are there. Many small pieces (the records of
    // a library) cost a read call for a thousand of them, not one each.
    bool ReadAtEach(std::uintmax_t offset, std::span<Bytes> pieces) const;
    // True when the file still ends where it did when opened.
    bool EndsAt(std::uintmax_t length) const;

private:
    int fd_ = -1;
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

// The common writer of the save commands: `bytes` become the whole file, which
// is replaced only once the new content is safely written (a failed write keeps
// the old file and says why). `flag` is -1 after a save dialog and 0 for a path
// the caller already holds; the content is the same either way.
[[nodiscard]] WriteResult WriteFile(const std::filesystem::path& path, const Bytes& bytes, int flag);

// Lengths a single program (or MOSS program) file and a single combination file may have.
bool IsProgramFileLength(std::uintmax_t length);
bool IsCombiFileLength(std::uintmax_t length);

// Reads a single program file of an accepted length: 812 and 876 bytes are the
// program as it stands, 935 bytes are decoded from byte 7 up to the byte before
// the last. Returns false, leaving `program` as it was, for any other length or
// a read error.
bool ReadProgramFile(const std::filesystem::path& path, Bytes& program);
// The same for a combination: 1024 bytes, or 1178 decoded from byte 7.
bool ReadCombiFile(const std::filesystem::path& path, Bytes& combination);

// The effect item of the clipboard and the .mfx file: the 20-byte effect block
// followed by the caption, left-aligned and padded with blanks (or cut) to 80.
Bytes MakeMFXItem(const Bytes& block, const std::string& caption);
// The first 20 bytes of effect slot `slot` of a packed program or combination:
// 0..4 the insert effects, 5..6 the master effects. Empty for another slot.
Bytes MFXSlotBlock(const Bytes& record, int slot);

}  // namespace velmoray
