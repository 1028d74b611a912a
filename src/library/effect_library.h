#pragma once
// The effect-system library: named copies of the effect part of programs and
// combinations, kept on the PC for the run and stored in ".lfx" files.
//
// An entry is 148 bytes: an 80-character text (the name shown in the lists),
// then the 68 bytes that begin at byte 17 of a packed program or combination:
//   effect-part bytes  1..24  effect slot 0 (its 20-byte block, then pan, bus,
//                             send 1, send 2), type in effect-part byte 17;
//                     25..48  effect slot 1 likewise, type in byte 41;
//                     49..68  effect slot 2's 20-byte block only, type in byte 65.
// A ".lfx" file is the entries back to back, no header.
//
// Beside the library the window shows a source list: the 128 slots of a bank of
// the working set, or the entries of an older effect file (109 bytes each: an
// 80-character text and 29 effect bytes of the older layout). Older entries and
// the entries of slots too short to hold the effect part (fewer than 84 bytes)
// are shown, but never enter the library and are never applied.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/model.h"
#include "core/working_store.h"

namespace velmoray {

inline constexpr std::size_t EffectEntrySize = 148;
inline constexpr std::size_t EffectTextSize = 80;
inline constexpr std::size_t EffectPartSize = 68;
inline constexpr std::size_t OldEffectEntrySize = 109;
inline constexpr std::size_t OldAllDataFileSize = 61708;
// The largest files read: a library of LibraryItemLimit entries; an older
// library of as many 109-byte items (larger than the older all-data file).
inline constexpr std::size_t EffectLibraryLargest = LibraryItemLimit * EffectEntrySize;
inline constexpr std::size_t OldEffectFileLargest = LibraryItemLimit * OldEffectEntrySize;
// A bank record must reach this byte to hold the whole effect part.
inline constexpr std::size_t EffectRecordEnd = 84;

// The effect type number of a type byte: the byte modulo 128.
int EffectTypeNumber(int typeByte);
// Three digits with leading zeros, a blank and the type's name; a number past
// the known types (above 102) keeps its digits with an empty name ("127 ").
std::string EffectTypeText(int typeByte);

// An entry text: padded with blanks or cut to 80 characters.
std::string EntryText(std::string text);

// The effect text of a bank row:
// " FXi:ttt name FX1:ttt name FX2:ttt name", from record bytes 33, 57 and 81.
std::string FX_Text(const Bytes& record);

// The head of a bank row: "FXP: " or "FXC: ", the slot number (below 10 with a
// leading "0") and blanks, so that names start at one column (a program 100..
// 199 is followed by one blank, a combination always by two).
std::string EffectRowHead(bool combination, int slot);

// The entry of bank slot `slot`: head, the record's 16-character name and
// FX_Text cut to 80 characters, then record bytes 17..84. A record shorter than
// 84 bytes gives its head and blanks followed by what it holds of 17..84 (an
// entry too short for the library).
Bytes EffectEntryOf(const Bytes& record, bool combination, int slot);

// Whether an entry is a whole effect entry (148 bytes or more): only those
// enter the library and are applied.
inline bool IsWholeEffectEntry(const Bytes& entry) { return entry.size() >= EffectEntrySize; }

// The three effect labels of an entry: " ttt name" for slots 0, 1 and 2 (entry
// positions 97, 121 and 145). An entry that is not whole shows three empty labels.
std::array<std::string, 3> Show_FXLab(const Bytes& entry);

// What a click on a "Send" cell applies: `SendDest` 1..9 = 3 × source + slot + 1.
// The 20 bytes are effect-part bytes 1..20 (source 0), 25..44 (source 1) or
// 49..68 (source 2); `slot` is the effect slot 0..2 they are pasted into.
struct EffectApply {
    bool ok = false;
    Bytes block;
    int slot = 0;
    std::string why;  // when not ok: what the status tells
};
EffectApply EffectToApply(const Bytes& entry, int sendDest);

// The destination panel's text for `SendDest`: " MFX ins -> MFX Ins" …
std::string SendDestText(int sendDest);

struct LibraryOutcome {
    enum Kind { Done, NeedsSaveAs, Failed } kind = Done;
    std::string message;  // Failed: what went wrong
};

class EffectLibrary {
public:
    static constexpr const char* LoadCaption = "Karma MFX Library";
    static constexpr const char* IndexFile = "fx_lib.ini";

    const std::vector<Bytes>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    const Bytes& Entry(int row) const { return entries_.at(static_cast<std::size_t>(row - 1)); }

    const std::string& FXLibPath() const { return path_; }
    int FXLibChanged() const { return changed_; }
    void SetFXLibChanged(int v) { changed_ = v; }
    const std::string& Caption() const { return caption_; }

    // Inserts a whole entry before row `current` (1-based; 0 or past the end:
    // row 1) and returns the new current row, current + 1 (the entry that was
    // there). Into an empty library the entry is appended and `current` is
    // returned unchanged. An entry that is not whole is refused (-1).
    // Marks the library changed.
    int AddToLib(const Bytes& entry, int current);
    // Adds every whole entry in order before `current`; returns the new current row.
    int AddAll(const std::vector<Bytes>& entries, int current);
    // Removes rows min..max (1-based; 0 never counts). Returns how many.
    int Delete(int r1, int r2);
    // Exchanges rows p and q; false (nothing changes) when either is not an
    // entry, when they are equal or the library holds one entry.
    bool Swap(int p, int q);
    // The text of row `row` becomes `text`, padded or cut to 80 characters.
    void Rename(int row, const std::string& text);
    // Orders the entries by their first 10 characters, case ignored; equal ones
    // by their old position compared as text (10 before 2). Every entry is kept.
    void Sort();

    // New: no entries, no file, not changed, caption "Karma Effect System Library".
    void New();
    // Checks a library file: a whole multiple of 148 bytes (0 included). False
    // with a message naming the file when it is refused or cannot be read; a
    // file larger than EffectLibraryLargest is refused before it is read.
    static bool ReadLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& entries,
                                std::string& message);
    // Load_Lib_Files: reads the file first; when accepted the library becomes
    // its entries, the path is the file's and the caption names it. The changed
    // mark is left to the caller. A refused file changes nothing.
    bool Load_Lib_Files(const std::filesystem::path& path, std::string& message);
    // Whether a path may be saved to: 5 characters or more ending in "lfx", any case.
    static bool NameFits(const std::string& path);
    // Save to FXLibPath (NeedsSaveAs when its name does not fit). A failed write
    // keeps the old file, the mark, the path and the caption.
    LibraryOutcome Save(const FileWriter& write = WriteWholeFile);
    // Save Library As with the chosen path: NeedsSaveAs (nothing changes) when
    // the name does not fit; on failure the old path stays.
    LibraryOutcome SaveAs(const std::string& path, const FileWriter& write = WriteWholeFile);
    Bytes JoinAll() const;
    // "Save Effect System Library? " CR LF path.
    std::string SaveQuestion() const;

    // The index file beside the program.
    const std::vector<std::string>& IndexLines() const { return indexLines_; }
    void ReadIndex(const std::filesystem::path& dataDir);
    [[nodiscard]] WriteResult WriteIndex(const std::filesystem::path& dataDir) const;

private:
    std::vector<Bytes> entries_;
    std::string path_;
    int changed_ = 0;
    std::string caption_ = LoadCaption;
    std::vector<std::string> indexLines_;
    bool indexKept_ = false;  // the index file was there but not read (too large, no file): it is not written back
};

// The source list beside the library.
class EffectSourceList {
public:
    static constexpr const char* StartHeading = "Multi Effects:";

    const std::vector<Bytes>& Entries() const { return entries_; }
    const std::vector<std::string>& Rows() const { return rows_; }
    std::size_t Count() const { return entries_.size(); }
    // The heading above the source grid and its tooltip (the older file's path).
    const std::string& Heading() const { return heading_; }
    const std::string& ToolTip() const { return toolTip_; }

    // Slots 0..127 of a bank (programs or combinations) under
    // "Effect " + `bankTip` + ":" ("Effect Prog Bank A:").
    void ListBank(const std::vector<Bytes>& bank, bool combination, const std::string& bankTip);
    // Load_FX_Files: an older instrument's all-data file (61708 bytes: 200
    // programs, then 200 combinations) or an older library of 109-byte items.
    // Any other length gives "No Effects Loaded!" and the list stays; so does a
    // file that cannot be read (with its own message), and a file larger than
    // OldEffectFileLargest, refused before it is read.
    bool Load_FX_Files(const std::filesystem::path& path, std::string& message);

private:
    std::vector<Bytes> entries_;
    std::vector<std::string> rows_;
    std::string heading_ = StartHeading;
    std::string toolTip_;
};

}  // namespace velmoray
