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
#include "core/disk_files.h"
#include "core/working_store.h"

namespace velmoray {

inline constexpr std::size_t ProgramDumpFileSize = 935;   // 6 + packed 812 + 1
inline constexpr std::size_t CombiDumpFileSize = 1178;    // 6 + packed 1024 + 1
inline constexpr std::size_t SingleDumpHeaderSize = 6;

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
