#pragma once
// The category libraries: sounds kept on the PC, sorted into the instrument's 16
// categories apart from its banks. One store per library (programs,
// combinations, MOSS programs); the differences between the three are one row
// of parameters (LibraryKind).
//
// A library file is the records of categories 0..15 back to back, each list in
// its order, no header. Reading places every record by its own category byte, so
// a raw bank file (128 records) and the system-exclusive bank file (8 header
// bytes, the 128 records in Korg 7-bit packing, F7) read as libraries too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/disk_files.h"
#include "core/working_store.h"
#include "library/record_index.h"
#include "library/sound_kind.h"

namespace velmoray {

struct AppState;
struct Clipboard;

// One library's parameters.
struct LibraryKind {
    const char* WindowName;      // registry name: "Lib_PRG", "Lib_CMB", "Lib_MOSS"
    const char* LoadCaption;     // caption when the window is first loaded
    std::size_t RecordSize;      // 812, 1024, 876
    std::size_t CategoryPos;     // 479 or 789 (the category is its low 4 bits)
    bool Combination;            // names from CmbCategoryNames, the combination clipboard
    const char* ItemWord;        // "Program", "Combination" (the duplicate status)
    const char* FileEnding;      // last three characters Save needs: "klp", "klc", "_ml"
    int OpenKind, SaveKind;      // file dialog kinds
    std::size_t SysExBankSize;   // 118793, 149806, 128156
    const char* ReadCaption;     // after a file is read: ModelName + this + path
    const char* SavedCaption;    // after Save
    const char* NewCaption;      // after New: ModelName + this
    const char* SaveQuestion;    // + CR LF + path
    const char* IndexFile;       // in the data folder
    int WindowNumber;            // for the shortcut dispatcher
    char PasteLetter;            // 'v' or 'p'
    const char* ImportItem;      // "Import Programs", "Import Combinations"
    const char* CatHeader;       // category grid header
    const char* EntryHeader;     // entry grid header after ModelName
    const char* AddButton;       // " &Add Current Program", " &Add Current Combi"
    const char* BankMenu;        // "Load Programs &From", "Load Combis &From"
};

extern const LibraryKind ProgramLibraryKind;
extern const LibraryKind CombiLibraryKind;
extern const LibraryKind MossLibraryKind;
// The three, in the order above.
const std::array<const LibraryKind*, 3>& LibraryKinds();
// The kind of sound a library keeps.
SoundKind SoundKindOf(const LibraryKind& kind);

// What the store tells its window.
class CategoryLibraryListener {
public:
    virtual ~CategoryLibraryListener() = default;
    // An entry was appended to list `category` (at its end).
    virtual void EntryAdded(int category) = 0;
    // Anything else changed (a whole list, counts, names): show again.
    virtual void LibraryChanged() = 0;
    virtual void StatusChanged(const std::string& text) = 0;
    virtual void CaptionChanged(const std::string& text) = 0;
};

enum class AddOutcome { Added, Duplicate, Refused };

struct SaveOutcome {
    enum Kind { Saved, NeedsSaveAs, Failed } kind = Saved;
    std::string message;  // Failed: what went wrong
};

class CategoryLibrary {
public:
    explicit CategoryLibrary(const LibraryKind& kind);

    const LibraryKind& Kind() const { return kind_; }
    void SetListener(CategoryLibraryListener* listener) { listener_ = listener; }
    // The 16 category names (16 characters each) the status texts use.
    void SetCategoryNames(const std::array<std::string, 16>& names) { names_ = names; }
    const std::array<std::string, 16>& CategoryNames() const { return names_; }

    // The category a record of this library files under (low 4 bits of its byte).
    int CategoryOf(const Bytes& record) const;
    // The name shown for a record: its first 16 characters, untrimmed.
    static std::string EntryName(const Bytes& record);

    // ---- The store -----------------------------------------------------------
    const std::vector<Bytes>& List(int category) const;
    std::size_t Count(int category) const { return List(category).size(); }
    std::size_t TotalCount() const;
    int ShownCat() const { return shownCat_; }
    const std::vector<Bytes>& ShownList() const { return List(shownCat_); }

    const std::string& LibFile() const { return libFile_; }
    int LibChanged() const { return libChanged_; }
    void SetLibChanged(int v) { libChanged_ = v; }
    const std::string& Caption() const { return caption_; }
    const std::string& Status() const { return status_; }

    // Adds one record to the list of its category unless a byte-for-byte equal
    // record is there already (the status names it) or it is not a record of
    // this library (wrong length). Marks the library changed in any case.
    AddOutcome PasteAdd(Bytes record);
    // Adds every record in order. Returns the category of the last record, or -1
    // when there is none usable.
    int SortItOut(const std::vector<Bytes>& records);
    int SortItOut(std::vector<Bytes>&& records);

    // The largest file Load and Import take: a library of LibraryItemLimit
    // records (or the system-exclusive bank file, when that is larger).
    std::uintmax_t LargestFile() const;
    // Cuts a file into records: a whole multiple of the record size, or the
    // system-exclusive bank file of this kind. False with a message naming the
    // file for an unreadable file or any other length; `records` then empty.
    // A file larger than LargestFile() is refused before it is read.
    // `stamp`, when given, gets the stamp of the file read (nothing when it
    // changed while it was read).
    bool ReadLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& records,
                         std::string& message, std::optional<FileStamp>* stamp = nullptr) const;
    // Reads a file and adds its records. `takeAsFile`: the file becomes the
    // library's file and names the caption (Load Library, a desktop drop);
    // otherwise (Import) the file and caption stay. A refused file changes
    // nothing and returns false with the message.
    bool Load_Lib_Files(const std::filesystem::path& path, bool takeAsFile, std::string& message);
    // Load Library after the question: checks the file first, then empties the
    // library and adds the file's records, which becomes the library's file.
    bool LoadLibrary(const std::filesystem::path& path, std::string& message);
    // The same with the records of that file already read (ReadLibraryFile),
    // and the stamp of the file they were read from.
    void LoadLibrary(const std::filesystem::path& path, std::vector<Bytes>&& records,
                     std::optional<FileStamp> stamp = std::nullopt);

    // Save writes LibFile when its name fits this library; otherwise NeedsSaveAs.
    // A failed write keeps the old file, the mark and the caption.
    bool NameFits(const std::string& path) const;
    SaveOutcome Save(const FileWriter& write = WriteWholeFile);
    SaveOutcome SaveAs(const std::string& path, const FileWriter& write = WriteWholeFile);
    // The library file's bytes: categories 0..15, each list in its order.
    Bytes JoinAll() const;
    // "Save Program Library? " CR LF path.
    std::string SaveQuestion() const;

    // Empties everything: no file, not changed, the New caption. ShownCat stays.
    void New();

    // Shows category k (0..15).
    void ShowCategory(int k);
    // Gives entry `row` (1-based) of the shown list the category `newCat`: it is
    // removed and added again at the end of the new list. Nothing when its
    // category is already `newCat`. Only the category bits change.
    void ChangeCategory(int row, int newCat);
    // Orders the shown list by the first 10 characters of the names, case
    // ignored, equal names by their position as text. Every entry is kept.
    void SortShown();
    // Removes the entries of rows min..max (1-based) of the shown list.
    void DeleteEntries(int r1, int r2);
    // Exchanges entries p and q (1-based) of the shown list.
    bool SwapEntries(int p, int q);
    // Names entry `row`: the text cut or blank-filled to 16 characters.
    void RenameEntry(int row, const std::string& text);

    // Copies entries min..max of the shown list into the clipboard as items
    // 0, 1, 2 … (at most the clipboard's 513 items; `truncated` says when more
    // were asked for). Returns the number copied.
    int CopyEntries(AppState& app, int r1, int r2, bool& truncated) const;
    // The clipboard this library copies into and pastes from.
    Clipboard& ClipboardOf(AppState& app) const;
    const Clipboard& ClipboardOf(const AppState& app) const;
    // Adds every item of the clipboard; false when it holds nothing.
    bool PasteClipboard(const AppState& app);

    // ---- Letting go of the records while nobody looks at them -----------------
    // When the store holds exactly what reading its file gives (loaded or saved,
    // nothing done to it since) and the file is still the one read or written,
    // the records go and the file is kept open; true then. Otherwise (changes,
    // never saved, the file written or replaced meanwhile) nothing happens.
    // Nothing is told to the listener: the window is closed.
    bool Release();
    bool Released() const { return released_ != nullptr; }
    // Reads the records back from the file kept open, as they were: the same
    // lists, the shown category, caption, status and changed mark, told to
    // nobody. A file written over in place meanwhile is read as it is now, and
    // the status says so (told to the listener). Every command that reads or
    // changes the records does this first; the window does it when it shows.
    void Restore();

    // ---- The index file ----------------------------------------------------
    const std::vector<std::string>& IndexLines() const { return indexLines_; }
    void ReadIndex(const std::filesystem::path& dataDir);
    [[nodiscard]] WriteResult WriteIndex(const std::filesystem::path& dataDir) const;

private:
    void SetStatus(const std::string& text);
    void SetCaption(const std::string& text);
    void Changed();
    // The records changed: they no longer are what the file holds.
    void edited() { fileStamp_.reset(); }
    bool readRecords(const RegularFile& file, const std::string& name, std::vector<Bytes>& records,
                     std::string& message) const;
    std::vector<Bytes>& shown() { return lists_[static_cast<std::size_t>(shownCat_)]; }
    RecordIndex& shownIndex() { return held_[static_cast<std::size_t>(shownCat_)]; }

    const LibraryKind& kind_;
    CategoryLibraryListener* listener_ = nullptr;
    std::array<std::string, 16> names_{};
    std::array<std::vector<Bytes>, 16> lists_{};
    // The duplicate check of each list, kept in step with it.
    std::array<RecordIndex, 16> held_{};
    std::string libFile_;
    int libChanged_ = 0;
    int shownCat_ = 0;
    std::string caption_;
    std::string status_;
    std::vector<std::string> indexLines_;
    // The stamp of the library's file while the records are exactly what
    // reading it gives; nothing once they were changed.
    std::optional<FileStamp> fileStamp_;
    // The library's file, kept open while the records are let go.
    std::unique_ptr<RegularFile> released_;
    bool indexKept_ = false;  // the index file was there but not read (too large, no file): it is not written back
};

}  // namespace velmoray
