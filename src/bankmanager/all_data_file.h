#pragma once
// The all-data file (.kar): a whole bank set in one file, and the reading of a
// chosen data file into a bank set (an all-data file, a Korg PCG file or the
// fixed-length data image), with the recent-files list of the files opened.
//
// The all-data file, every byte one character, sections back to back:
//
//   header      50  "Zandolique ]" (byte 12 the model byte 5Dh), " ", the version
//                   "major.minor.revision", " ", the date and the time in 10
//                   characters each, blanks up to 50
//   global          "GlobI850  " and the 850-byte block           (only when present)
//   programs        "ProgKarma"; per present bank b = 0..5 "PrgBank I" Chr(b) and
//                   its 128 records (812 bytes, 876 for bank F)
//   combinations    "CombKarma"; per present bank "CmbBank I" Chr(b) and 128 x 1024
//   drum kits       "DrmKitI" LastKit padded to 10, kits 0..LastKit  (only when present)
//   user GEs        "KarmaUsrGE" and 320 x 2809 bytes (nothing when absent)
//   end             "EndDataI"
//
// The reader walks the sections from the header on. A section is taken only
// where the file's structure puts it (right after the header, or exactly where
// the previous whole section ends) and only when its data end exactly at the
// next section's tag or at the end tag, so the text of a tag inside a record (a
// program named "GlobI...") is never taken as a tag:
//   - a bank section holds 128 records of its bank's length (876 for F, 812 for
//     A..E) whatever the records say; a bank index outside A..F is passed over;
//   - the drum kits are LastKit + 1 kits as the tag says; a tag without a
//     number takes the whole kits up to the "KarmaUsrGE" tag, at most 513;
//   - the user GE section closes the file: whole records up to "EndDataI", at
//     most 320; without one the user GEs stay absent.
// A section that is not whole is damaged: it stays absent, its kind's message
// is shown ("Invalid Program bank data!", "Invalid Combi bank data!", "Invalid
// Global data!", "Invalid Drum Kit data!", "Invalid User GE data!", each once),
// and the reader goes on at the next tag that starts a whole section followed
// as the writer orders them (a later bank, the next heading; user GEs only as
// all 320), passing over tag texts that start none without a word. A file that loads only in part
// ends with one summary of what was loaded and what was not.
// A file whose byte 12 is 00h, or that holds no part at all, stores nothing.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/bank_files.h"
#include "bankmanager/bank_set_parts.h"
#include "bankmanager/pcg_image.h"
#include "core/app_state.h"
#include "core/bytes.h"
#include "core/working_store.h"

namespace velmoray {

// AllDataSize (982354, core/model.h) is the length of the fixed data image.
inline constexpr std::size_t AllDataHeaderSize = 50;
inline constexpr int RecentFileCount = 10;
inline constexpr const char* AllDataSignature = "Zandolique ";
inline constexpr const char* AllDataEndTag = "EndDataI";
// The largest all-data file: the header, the global block, program banks A..E
// and the MOSS bank F, six combination banks, 513 drum kits, 320 user GEs and
// the end tag.
inline constexpr std::uintmax_t MaxAllDataFileSize = 4427652;
// The largest file a kind-29 load reads: an all-data file or a PCG file.
inline constexpr std::uintmax_t MaxDataFileSize =
    MaxAllDataFileSize > MaxPcgFileSize ? MaxAllDataFileSize : MaxPcgFileSize;

// What the header says besides the model byte: the program's version and the
// date and time texts of the moment of saving (the caller's locale).
struct AllDataStamp {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    std::string Date;
    std::string Time;
};

// The 50-character header.
Bytes AllDataHeader(const AllDataStamp& stamp);
// The bytes of the all-data file of `set`: only its present parts.
Bytes BuildAllDataFile(const BankSet& set, const AllDataStamp& stamp);

// `code`, after setting GlobalSize of `set` to 850. Nonzero accepts the file.
int AcceptAllDataModel(BankSet& set, int code);
// `code`, after setting GlobalSize to 850, KitDataSize to 263168 and LastKit to 63.
int AcceptPcgModel(BankSet& set, int code);

// Stores the sections of an all-data file into `set` (which the caller has
// cleared). True when at least one part was stored.
bool ParseAllDataFile(BankSet& set, const Bytes& data, const MessageSink& showMessage);

// Imports a Korg PCG file into `set` through the PCG reader: its program bank
// slots 0..5 (the MOSS bank in F) and combination slots 0..5 become banks A..F,
// its drum kits (more than one) the set's kits and its global block the set's
// global block (absent when the file has none, unless the file is cut short).
// Banks, kits and user GEs the file lacks keep what the set held; so does a bank
// (or the kits) that the file cuts short, which is named in one message. `working` gives the templates of the conversions.
// Only a file with a model byte of 5Dh or 50h and a bank tag is tried; a file the
// reader refuses changes nothing and says nothing (the caller tells that nothing
// was loaded). True when imported.
bool ImportPcgIntoSet(BankSet& set, const Bytes& data, const BankSet& working, const MessageSink& showMessage);

// Recognises `data`, in this order, as the fixed-length image (982354 bytes), a
// PCG file or an all-data file ("Zandolique " first and "EndDataI" last) and reads
// it into `set`; an image or all-data file replaces the whole set, a PCG file
// merges into it. A PCG file longer than MaxPcgFileSize or an all-data file
// longer than MaxAllDataFileSize is not taken. True when one of them was read; otherwise `set` is unchanged.
bool ReadDataFileIntoSet(BankSet& set, const Bytes& data, const BankSet& working, const MessageSink& showMessage);

// ---- Recent files ---------------------------------------------------------------------

// `path` first in `list`, without a duplicate (compared character for
// character), at most ten entries.
void PushRecentFile(std::vector<std::string>& list, const std::string& path);
// files.log: the entries in order, CR LF after each, written whole.
Bytes RecentFilesText(const std::vector<std::string>& list);
// PushRecentFile and rewrites `file`; a failed write keeps the old file and is
// told through `showMessage`. The list in memory is up to date either way.
bool AddRecentFile(std::vector<std::string>& list, const std::filesystem::path& file, const std::string& path,
                   const MessageSink& showMessage, const FileWriter& write = WriteWholeFile);

// The message for a file larger than any data file, naming it.
std::string DataFileTooLargeMessage(const std::string& path);

// The path remembered as a set's AllDataFile: a path ending in "pcg" (any case)
// with its last three characters replaced by "zod".
std::string AllDataFileName(const std::string& path);

// Loads a kind-29 file into `set`: reads the whole file and ReadDataFileIntoSet.
// A file larger than MaxDataFileSize is refused before it is read, with
// DataFileTooLargeMessage.
// Only when that succeeded does `path` top the recent files (through
// `addRecentFile`, when given) and become the set's AllDataFile (AllDataFileName).
// An unreadable, empty or unrecognised file changes nothing.
bool LoadAllDataFile(BankSet& set, const std::string& path, const BankSet& working, const MessageSink& showMessage,
                     const std::function<void(const std::string&)>& addRecentFile);

}  // namespace velmoray
