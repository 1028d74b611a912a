/*
 * Keeps a library of sound records in sixteen category lists and loads, edits, saves and indexes
 * it. Records enter through PasteAdd(), which picks the list from the record itself and turns away
 * duplicates. Release() can drop the lists of a library that still equals its file, holding that
 * file open, and Restore() reads them back, so methods that edit or save call Restore() first.
 * fileStamp_ ties the lists to the file, libChanged_ marks unsaved edits, and held_ has one
 * duplicate index per list that must be told of every change to it. An optional listener hears of
 * changes.
 */
#include "library/category_library.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/korg7bit.h"
#include "core/list_files.h"
#include "core/model.h"
#include "core/single_files.h"
#include "library/library_text.h"

namespace velmoray {

// The class takes record size, file ending, texts and index file from such an entry, so the same
// code serves all three kinds.
const LibraryKind ProgramLibraryKind{
    "Lib_PRG", "Karma Program Library", PcmProgramSize, 479, false, "Program", "klp", 9, 10,
    PrgBankDumpSize, " Program Library - ", " Program Library - ", " Program Library",
    "Save Program Library? ", "tpr_lib.ini", 13, 'v', "Import Programs", " Program Category:",
    " Programs", " &Add Current Program", "Load Programs &From"};

const LibraryKind CombiLibraryKind{
    "Lib_CMB", "Karma Combination Library", CombiSize, 789, true, "Combination", "klc", 11, 12,
    CmbBankDumpSize, " combi Library - ", " Combination Library - ", " Combination Library",
    "Save Combination Library? ", "kcb_lib.ini", 12, 'p', "Import Combinations",
    " Combination Category:", " Combinations", " &Add Current Combi", "Load Combis &From"};

const LibraryKind MossLibraryKind{
    "Lib_MOSS", "Karma Moss Program Library", MossProgramSize, 479, false, "Program", "_ml", 42, 43,
    MossBankDumpSize, " Program Library - ", " Program Library - ", " Program Library",
    "Save Program Library? ", "tpm_libm.ini", 14, 'p', "Import Programs", " Program Category:",
    " Programs", " &Add Current Program", "Load Programs &From"};

const std::array<const LibraryKind*, 3>& LibraryKinds() {
    static const std::array<const LibraryKind*, 3> kinds{&ProgramLibraryKind, &CombiLibraryKind,
                                                         &MossLibraryKind};
    return kinds;
}

// Both program kinds have Combination unset, so only the record size tells them apart.
SoundKind SoundKindOf(const LibraryKind& kind) {
    if (kind.Combination) return SoundKind::Combination;
    return kind.RecordSize == MossProgramSize ? SoundKind::MossProgram : SoundKind::Program;
}

namespace {

// Records read from a library file in one call.
constexpr std::size_t RecordsPerRead = 64;

// Lets List() return a reference for a category outside 0..15 too.
const std::vector<Bytes>& EmptyList() {
    static const std::vector<Bytes> empty;
    return empty;
}

// Cuts as well as pads: "Bass" gets twelve blanks, and a text of 20 characters loses its last
// four.
std::string Pad16(std::string text) {
    text.resize(16, ' ');
    return text;
}

}  // namespace

CategoryLibrary::CategoryLibrary(const LibraryKind& kind) : kind_(kind), caption_(kind.LoadCaption) {}

// The mask keeps the result within 0..15, so it can index the sixteen lists unchecked; a byte of
// 0x35 gives category 5. The upper four bits are not part of it.
int CategoryLibrary::CategoryOf(const Bytes& record) const { return record.at(kind_.CategoryPos) & 0x0F; }

std::string CategoryLibrary::EntryName(const Bytes& record) { return Pad16(record.text(1, 16)); }

// Does not call Restore(), so between Release() and the next restoring call the lists seen here
// are empty. TotalCount() is the same.
const std::vector<Bytes>& CategoryLibrary::List(int category) const {
    if (category < 0 || category > 15) return EmptyList();
    return lists_[static_cast<std::size_t>(category)];
}

std::size_t CategoryLibrary::TotalCount() const {
    std::size_t n = 0;
    for (const auto& l : lists_) n += l.size();
    return n;
}

void CategoryLibrary::SetStatus(const std::string& text) {
    status_ = text;
    if (listener_) listener_->StatusChanged(text);
}

void CategoryLibrary::SetCaption(const std::string& text) {
    caption_ = text;
    if (listener_) listener_->CaptionChanged(text);
}

void CategoryLibrary::Changed() {
    if (listener_) listener_->LibraryChanged();
}

// Adds one record to the end of its category's list. libChanged_ is set before the checks, so a
// refused or duplicate record marks the library as changed as well; Restore() puts the flag back
// for that reason.
AddOutcome CategoryLibrary::PasteAdd(Bytes record) {
    Restore();
    libChanged_ = 1;
    // The size is checked before CategoryOf() reads a byte from inside the record.
    if (record.size() != kind_.RecordSize) return AddOutcome::Refused;
    const int c = CategoryOf(record);
    auto& list = lists_[static_cast<std::size_t>(c)];
    const std::string& catName = names_[static_cast<std::size_t>(c)];
    RecordIndex& held = held_[static_cast<std::size_t>(c)];
    // Hashed once, for both the search and the entry made after the append.
    const std::size_t hash = RecordIndex::HashOf(record);
    if (held.Holds(list, record, hash)) {
        SetStatus(std::string(" ") + kind_.ItemWord + ": " + EntryName(record) + " exists already in " +
                  Pad16(catName) + "!");
        return AddOutcome::Duplicate;
    }
    // The name is read here because the record is moved away on the next line.
    SetStatus(" Adding: " + EntryName(record) + " -> " + Pad16(catName));
    list.push_back(std::move(record));
    held.Appended(list, hash);
    edited();
    if (listener_) listener_->EntryAdded(c);
    return AddOutcome::Added;
}

int CategoryLibrary::SortItOut(const std::vector<Bytes>& records) { return SortItOut(std::vector<Bytes>(records)); }

// Returns the category of the last record, whether or not that one was added, or -1 if there are
// no records or the last has the wrong size.
int CategoryLibrary::SortItOut(std::vector<Bytes>&& records) {
    if (records.empty()) return -1;
    Restore();
    libChanged_ = 1;
    // Taken before the loop, which moves the records out.
    const Bytes& last = records.back();
    const int lastCategory = last.size() == kind_.RecordSize ? CategoryOf(last) : -1;
    for (auto& r : records) PasteAdd(std::move(r));
    return lastCategory;
}

std::uintmax_t CategoryLibrary::LargestFile() const {
    return std::max<std::uintmax_t>(LibraryItemLimit * kind_.RecordSize, kind_.SysExBankSize);
}

// Reads without touching the lists, so callers can give up on a failure with the library intact.
bool CategoryLibrary::ReadLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& records,
                                      std::string& message, std::optional<FileStamp>* stamp) const {
    records.clear();
    // Only a regular file is opened; one larger than the largest library is
    // refused from its length, unread.
    const RegularFile file(path);
    // The stamp is taken before and after reading. If they differ, the file was written meanwhile:
    // the records are still returned, but without a stamp to vouch that they match the file.
    const std::optional<FileStamp> before = file.Stamp();
    if (!readRecords(file, path.string(), records, message)) return false;
    if (stamp) {
        *stamp = file.Stamp();
        if (*stamp != before) stamp->reset();
    }
    return true;
}

// Accepts two layouts, plain records back to back or one bank dump. `name` serves only the
// messages; the data comes from the file that is already open, whatever its name refers to by now.
bool CategoryLibrary::readRecords(const RegularFile& file, const std::string& name, std::vector<Bytes>& records,
                                  std::string& message) const {
    records.clear();
    const std::filesystem::path path(name);
    if (!file.IsOpen()) {
        message = "Cannot read the library file " + path.string() + ".";
        return false;
    }
    if (file.Size() > LargestFile()) {
        message = path.string() + " is not a " + kind_.ItemWord + " library or bank file: its length (" +
                  std::to_string(file.Size()) + " bytes) does not fit. Nothing was loaded.";
        return false;
    }
    const std::size_t size = kind_.RecordSize;
    const auto fileSize = static_cast<std::size_t>(file.Size());
    // An empty file passes this test as well and gives a library of no records.
    if (fileSize % size == 0) {
        // A stretch of records at a time through one small buffer, each record
        // made from its bytes there: a large library is not held twice, and each
        // record's memory is written once (the system's copy into a buffer it
        // has just filled costs less than one into a hundred thousand new ones).
        records.reserve(fileSize / size);
        // With 150 records the reads take 64, 64 and 22 of them. Both lengths are multiples of the
        // record size, so no record is split between two reads.
        std::vector<std::uint8_t> stretch(std::min(fileSize, RecordsPerRead * size));
        for (std::size_t at = 0; at < fileSize;) {
            const std::size_t n = std::min(stretch.size(), fileSize - at);
            if (!file.ReadAt(at, stretch.data(), n)) {
                records.clear();
                message = "Cannot read the library file " + path.string() + ".";
                return false;
            }
            for (std::size_t p = 0; p < n; p += size) records.emplace_back(stretch.data() + p, size);
            at += n;
        }
        return true;
    }
    if (fileSize == kind_.SysExBankSize) {
        std::vector<std::uint8_t> data(fileSize);
        if (!file.ReadAt(0, data.data(), data.size())) {
            message = "Cannot read the library file " + path.string() + ".";
            return false;
        }
        // Leaves out the dump header and the single closing byte before the 7-bit data is decoded.
        const Bytes packed(data.data() + BankDumpHeaderSize, data.size() - BankDumpHeaderSize - 1);
        const Bytes decoded = DeCodeKorgLargeData(packed);
        // Stops early if the decoded data is too short. Anything but a full 128 records is dropped
        // and reported as an unfit file.
        for (std::size_t n = 0; n < 128 && (n + 1) * size <= decoded.size(); ++n)
            records.push_back(decoded.mid(n * size + 1, size));
        if (records.size() == 128) return true;
        records.clear();
    }
    message = path.string() + " is not a " + kind_.ItemWord +
              " library or bank file: its length (" + std::to_string(fileSize) +
              " bytes) does not fit. Nothing was loaded.";
    return false;
}

// Merges a file into the present library, whereas LoadLibrary() replaces it. The file is read
// first, so a failure changes nothing.
bool CategoryLibrary::Load_Lib_Files(const std::filesystem::path& path, bool takeAsFile, std::string& message) {
    std::vector<Bytes> records;
    if (!ReadLibraryFile(path, records, message)) return false;
    // Must run before libFile_ is changed below, since Restore() names the released file by it.
    Restore();
    // Added to what was there, the records are no file's any more.
    edited();
    if (takeAsFile) SetCaption(std::string(ModelName) + kind_.ReadCaption + path.string());
    SortItOut(std::move(records));
    if (takeAsFile) libFile_ = path.string();
    Changed();
    return true;
}

bool CategoryLibrary::LoadLibrary(const std::filesystem::path& path, std::string& message) {
    std::vector<Bytes> records;
    std::optional<FileStamp> stamp;
    if (!ReadLibraryFile(path, records, message, &stamp)) return false;
    LoadLibrary(path, std::move(records), stamp);
    return true;
}

// New() empties the library before the records are added, so they are compared for duplicates only
// among themselves.
void CategoryLibrary::LoadLibrary(const std::filesystem::path& path, std::vector<Bytes>&& records,
                                  std::optional<FileStamp> stamp) {
    New();
    libFile_ = path.string();
    SetCaption(std::string(ModelName) + kind_.ReadCaption + path.string());
    SortItOut(std::move(records));
    // Reading the file again gives these very lists (a record met twice is kept once both times).
    fileStamp_ = stamp;
    Changed();
}

// Compares only the last three characters, in lower case, so "Bank.KLP" fits the ending "klp". An
// empty name is too short, which is how a library without a file gets NeedsSaveAs from Save().
bool CategoryLibrary::NameFits(const std::string& path) const {
    if (path.size() < 5) return false;
    std::string end = path.substr(path.size() - 3);
    std::transform(end.begin(), end.end(), end.begin(), LowerAscii);
    return end == kind_.FileEnding;
}

// Joins the categories in order 0..15 with nothing in between, the plain layout that readRecords()
// takes. Callers restore first, as released lists would join to nothing.
Bytes CategoryLibrary::JoinAll() const {
    Bytes all;
    all.reserve(TotalCount() * kind_.RecordSize);
    for (const auto& list : lists_)
        for (const auto& r : list) all.append(r);
    return all;
}

SaveOutcome CategoryLibrary::Save(const FileWriter& write) {
    if (!NameFits(libFile_)) return {SaveOutcome::NeedsSaveAs, {}};
    // Without this, saving a released library would write an empty file over its records.
    Restore();
    const Bytes all = JoinAll();
    const WriteResult r = write(libFile_, all);
    if (!r.ok) {
        // After a failure the library counts as unsaved, and without a stamp Release() refuses to
        // drop the lists.
        libChanged_ = 1;
        fileStamp_.reset();
        return {SaveOutcome::Failed, "The library could not be saved to " + libFile_ + ": " + r.message +
                                         "\r\nThe file on disk was kept as it was."};
    }
    SetCaption(std::string(ModelName) + kind_.SavedCaption + libFile_);
    libChanged_ = 0;
    // The file now holds the records back to back, in the order they are read again.
    fileStamp_ = StampOf(libFile_);
    // A length other than what was written means that the file is no longer this library, so the
    // stamp is not kept.
    if (fileStamp_ && fileStamp_->length != all.size()) fileStamp_.reset();
    return {SaveOutcome::Saved, {}};
}

SaveOutcome CategoryLibrary::SaveAs(const std::string& path, const FileWriter& write) {
    if (!NameFits(path)) return {SaveOutcome::NeedsSaveAs, {}};
    Restore();
    // Save() works on libFile_, so the new name is put in for the call and the old one returns
    // unless the save succeeds.
    const std::string old = libFile_;
    libFile_ = path;
    SaveOutcome out = Save(write);
    if (out.kind != SaveOutcome::Saved) libFile_ = old;
    return out;
}

std::string CategoryLibrary::SaveQuestion() const { return std::string(kind_.SaveQuestion) + "\r\n" + libFile_; }

// Drops the released file unread, so no later Restore() can bring the old records back. The
// category shown stays selected.
void CategoryLibrary::New() {
    released_.reset();
    fileStamp_.reset();
    libFile_.clear();
    libChanged_ = 0;
    for (auto& l : lists_) l.clear();
    for (auto& h : held_) h.Clear();
    SetCaption(std::string(ModelName) + kind_.NewCaption);
    Changed();
}

void CategoryLibrary::ShowCategory(int k) {
    if (k < 0 || k > 15) return;
    Restore();
    shownCat_ = k;
    Changed();
}

// Rows count from 1. The record is copied out, erased, given its new category bits and added again
// through PasteAdd(), so it lands at the end of the new list, or is not added if an identical one
// is there already.
void CategoryLibrary::ChangeCategory(int row, int newCat) {
    Restore();
    auto& list = shown();
    if (row < 1 || row > static_cast<int>(list.size()) || newCat < 0 || newCat > 15) return;
    Bytes record = list[static_cast<std::size_t>(row - 1)];
    if (CategoryOf(record) == newCat) return;
    list.erase(list.begin() + (row - 1));
    shownIndex().Stale();
    edited();
    record.setBits(kind_.CategoryPos, 3, 0, static_cast<unsigned>(newCat));
    // Announced before PasteAdd(), so the listener sees the removal first and the new entry
    // afterwards.
    Changed();
    PasteAdd(record);
}

// Sorts by the first ten characters of the name, ignoring case, with the old position appended as
// text: "Warm Pad" at index 3 gives "warm pad", its two blanks and "3".
void CategoryLibrary::SortShown() {
    Restore();
    auto& list = shown();
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string key = list[i].text(1, 10) + std::to_string(i);
        std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
        keys.emplace_back(std::move(key), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Bytes> sorted;
    sorted.reserve(list.size());
    // Each index occurs once among the keys, so every record can be moved instead of copied.
    for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
    list = std::move(sorted);
    shownIndex().Stale();
    edited();
    libChanged_ = 1;
    Changed();
}

// Takes the rows in either order and trims them to the list: 7 and 3 in a list of five delete rows
// 3..5. If nothing remains, as with an empty list, the library is not marked as changed.
void CategoryLibrary::DeleteEntries(int r1, int r2) {
    Restore();
    auto& list = shown();
    const int first = std::max(std::min(r1, r2), 1);
    const int last = std::min(std::max(r1, r2), static_cast<int>(list.size()));
    if (first > last) return;
    libChanged_ = 1;
    list.erase(list.begin() + (first - 1), list.begin() + last);
    shownIndex().Stale();
    edited();
    Changed();
}

// Returns false and changes nothing if a row is out of range or both are the same.
bool CategoryLibrary::SwapEntries(int p, int q) {
    Restore();
    auto& list = shown();
    const int n = static_cast<int>(list.size());
    if (n < 2 || p < 1 || q < 1 || p > n || q > n || p == q) return false;
    std::swap(list[static_cast<std::size_t>(p - 1)], list[static_cast<std::size_t>(q - 1)]);
    shownIndex().Stale();
    edited();
    libChanged_ = 1;
    Changed();
    return true;
}

void CategoryLibrary::RenameEntry(int row, const std::string& text) {
    Restore();
    auto& list = shown();
    if (row < 1 || row > static_cast<int>(list.size())) return;
    // Padding to 16 overwrites the whole old name and keeps the record length, on which the file
    // layout depends.
    list[static_cast<std::size_t>(row - 1)].put(1, Bytes::fromText(Pad16(text)));
    // The record's bytes have changed, so the hash held for it no longer applies.
    shownIndex().Stale();
    edited();
    libChanged_ = 1;
    Changed();
}

Clipboard& CategoryLibrary::ClipboardOf(AppState& app) const { return velmoray::ClipboardOf(app, SoundKindOf(kind_)); }

const Clipboard& CategoryLibrary::ClipboardOf(const AppState& app) const {
    return velmoray::ClipboardOf(app, SoundKindOf(kind_));
}

// Copies rows first..last to clipboard items from 0 on and returns their number. A range longer
// than the clipboard keeps its first rows and sets `truncated`.
int CategoryLibrary::CopyEntries(AppState& app, int r1, int r2, bool& truncated) const {
    truncated = false;
    const auto& list = ShownList();
    const int first = std::max(std::min(r1, r2), 1);
    int last = std::min(std::max(r1, r2), static_cast<int>(list.size()));
    if (first > last) return 0;
    if (last - first + 1 > ClipboardItemCount) {
        truncated = true;
        last = first + ClipboardItemCount - 1;
    }
    int n = 0;
    for (int r = first; r <= last; ++r, ++n) {
        CopyRecord(app, SoundKindOf(kind_), list[static_cast<std::size_t>(r - 1)], n);
    }
    return n;
}

bool CategoryLibrary::PasteClipboard(const AppState& app) {
    const Clipboard& clip = ClipboardOf(app);
    if (!clip.HoldsData) return false;
    // Each item passes through PasteAdd(), so wrong sizes and duplicates are left out one by one,
    // yet the result is true as long as the clipboard held data.
    for (int i = 0; i < clip.Count && i < ClipboardItemCount; ++i) PasteAdd(clip.Items[static_cast<std::size_t>(i)]);
    libChanged_ = 1;
    return true;
}

// Gives up the lists only if they can be read again: there must be a stamp, which means no edit
// since loading or saving, and the file must still carry that same stamp.
bool CategoryLibrary::Release() {
    if (released_ || !fileStamp_ || libFile_.empty()) return false;
    auto file = std::make_unique<RegularFile>(libFile_);
    if (!file->IsOpen() || file->Stamp() != fileStamp_) return false;
    released_ = std::move(file);
    // Emptied down to their arrays, so the records' memory can go back to the system.
    for (auto& l : lists_) std::vector<Bytes>().swap(l);
    // The indexes describe the lists just emptied and are built up again as Restore() adds the
    // records.
    for (auto& h : held_) h.Clear();
    return true;
}

// Reads the released records back and leaves flags, status and listener as if they had never been
// gone, unless the file was written meanwhile.
void CategoryLibrary::Restore() {
    if (!released_) return;
    // released_ is emptied before anything else, because PasteAdd() calls Restore() again and that
    // inner call has to return at once.
    const std::unique_ptr<RegularFile> file = std::move(released_);
    // The file kept open is the one the records came from, even when its name was
    // removed or given to another file since; only a write into it changes it.
    const std::optional<FileStamp> now = file->Stamp();
    // A changed file may have another length, so it is measured again before its size is used for
    // reading.
    if (now != fileStamp_) file->Remeasure();
    std::vector<Bytes> records;
    std::string message;
    const bool read = readRecords(*file, libFile_, records, message);
    const bool steady = read && file->Stamp() == now;
    // The listener is detached during the refill, so it gets no EntryAdded or status call for
    // records it already knew.
    CategoryLibraryListener* const listener = std::exchange(listener_, nullptr);
    const int changed = libChanged_;
    const std::string status = status_;
    const std::optional<FileStamp> stamp = fileStamp_;
    for (auto& r : records) PasteAdd(std::move(r));
    libChanged_ = changed;
    status_ = status;
    listener_ = listener;
    if (steady && now == stamp) {
        fileStamp_ = stamp;
        return;
    }
    // The records now shown are those of the changed file. If it could not be read, or changed
    // again while being read, no stamp is kept and the lists cannot be released again.
    fileStamp_ = steady ? now : std::nullopt;
    // Set after the listener is attached again, so this message does reach it.
    SetStatus(" The library file " + libFile_ + " was written by another program while its window was closed: " +
              (read ? "it is shown as it is now." : message));
    Changed();
}

void CategoryLibrary::ReadIndex(const std::filesystem::path& dataDir) {
    // The result is kept for WriteIndex(), which writes nothing while it is true and still reports
    // success.
    indexKept_ = ReadIndexFile(dataDir / kind_.IndexFile, indexLines_);
}

WriteResult CategoryLibrary::WriteIndex(const std::filesystem::path& dataDir) const {
    // An index file that was there but not read is left as it is, not replaced by no lines.
    if (indexKept_) return {true, {}};
    return WriteLinesFile(dataDir / kind_.IndexFile, indexLines_);
}

}  // namespace velmoray
