/*
 * Turns the effect part of program and combination records into entries, a fixed-width text
 * followed by the effect bytes, and keeps lists of them. EffectSourceList fills its list from a
 * bank in memory or from an older effect file; EffectLibrary holds gathered entries, edits them by
 * 1-based row and stores them as equal-sized entries back to back, with no header. EffectToApply
 * takes the 20-byte block for a chosen destination back out of an entry. Positions passed to Bytes
 * count from 1, while slot numbers count from 0. Edits set changed_, and a successful Save clears
 * it.
 */
#include "library/effect_library.h"

#include <algorithm>
#include <cstdio>

#include "core/list_files.h"
#include "core/model.h"
#include "core/single_files.h"
#include "core/value_names.h"
#include "library/library_text.h"

namespace velmoray {

namespace {

// Record bytes of the three type bytes, and entry positions of the same bytes.
constexpr std::size_t TypeRecordPos[3] = {33, 57, 81};
// An entry replaces the record's first 16 bytes with its text, so each position here is 64 higher
// than in the record: 33 becomes 97. These must move along if EffectTextSize changes.
constexpr std::size_t TypeEntryPos[3] = {97, 121, 145};
// Effect-part bytes where the 20 bytes of each source begin.
constexpr std::size_t SourcePartPos[3] = {1, 25, 49};
// The sources lie 24 bytes apart but only 20 are taken: for the first source, part bytes 1 to 20,
// with its type byte at 17.
constexpr std::size_t BlockSize = 20;

const char* const DestSources[3] = {"MFX ins ->", "MFX 1 ->", "MFX 2 ->"};
const char* const DestSlotsFirst[3] = {"MFX Ins", "MFX 1", "MFX 2"};
const char* const DestSlots[3] = {"MFX ins", "MFX 1", "MFX 2"};

// Older all-data file: 200 programs of 164 bytes, then 200 combinations of 136.
constexpr std::size_t OldProgramSize = 164;
constexpr std::size_t OldCombiSize = 136;
// Counted from 1 within one sound: program bytes 136 to 164 (the end of the record), combination
// bytes 12 to 40.
constexpr std::size_t OldProgramEffects = 136;
constexpr std::size_t OldCombiEffects = 12;
constexpr std::size_t OldEffectBytes = 29;
constexpr std::size_t OldNameSize = 10;
constexpr int OldSoundsPerKind = 200;
constexpr std::size_t BankSlots = 128;

}  // namespace

// Drops the top bit, so 0x85 gives 5. The result stays within 0..127, and EffectTypeText uses it
// as an index into the type names.
int EffectTypeNumber(int typeByte) { return typeByte & 0x7F; }

std::string EffectTypeText(int typeByte) {
    const int t = EffectTypeNumber(typeByte);
    return Digits3(t) + " " + MFXTypeNames()[t];
}

// Cuts or blank-fills to exactly EffectTextSize, because the effect bytes are found by their fixed
// distance from the start of the entry.
std::string EntryText(std::string text) {
    text.resize(EffectTextSize, ' ');
    return text;
}

std::string FX_Text(const Bytes& record) {
    static const char* const fields[3] = {" FXi:", " FX1:", " FX2:"};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        const std::size_t pos = TypeRecordPos[i];
        // A record too short to have the type byte shows type 0 instead of being read past its
        // end.
        text += fields[i] + EffectTypeText(record.has(pos) ? record.at(pos) : 0);
    }
    return text;
}

// Heads are 9 characters wide so the names line up: "FXP: 05  ", "FXP: 42  ", "FXP: 100 ".
// Combinations keep two blanks from slot 100 on, which makes those heads 10 wide.
std::string EffectRowHead(bool combination, int slot) {
    std::string head = combination ? "FXC: " : "FXP: ";
    if (slot < 10) head += "0" + std::to_string(slot) + "  ";
    else if (slot < 100 || combination) head += std::to_string(slot) + "  ";
    else head += std::to_string(slot) + " ";
    return head;
}

Bytes EffectEntryOf(const Bytes& record, bool combination, int slot) {
    const std::string head = EffectRowHead(combination, slot);
    // A record that ends before its effect part does still gets a row, so rows keep matching slot
    // numbers. It shows the head alone, without name or types, and carries whatever bytes follow
    // the name.
    if (record.size() < EffectRecordEnd) {
        Bytes entry = Bytes::fromText(EntryText(head));
        if (record.size() > 16) entry.append(record.mid(17, record.size() - 16));
        return entry;
    }
    Bytes entry = Bytes::fromText(EntryText(head + record.text(1, 16) + FX_Text(record)));
    entry.append(record.mid(17, EffectPartSize));
    return entry;
}

std::array<std::string, 3> Show_FXLab(const Bytes& entry) {
    std::array<std::string, 3> labels;
    // The fixed type positions exist only in a whole entry; for anything else the three labels
    // stay empty.
    if (!IsWholeEffectEntry(entry)) return labels;
    for (int i = 0; i < 3; ++i) labels[static_cast<std::size_t>(i)] = " " + EffectTypeText(entry.at(TypeEntryPos[i]));
    return labels;
}

EffectApply EffectToApply(const Bytes& entry, int sendDest) {
    EffectApply out;
    if (sendDest < 1 || sendDest > 9) {
        out.why = " No send destination is chosen.";
        return out;
    }
    // Tested before the general check so that an entry from an older file gets its own
    // explanation.
    if (entry.size() == OldEffectEntrySize) {
        out.why = " This entry comes from an older effect file: its effect cannot be sent.";
        return out;
    }
    if (!IsWholeEffectEntry(entry)) {
        out.why = " This slot holds no complete effect data: nothing was sent.";
        return out;
    }
    // Destinations 1..9 run through three slots for each source. With 6, source is 5 / 3 = 1 and
    // slot is 5 % 3 = 2, so the block starts at part byte 25 and SendDestText gives " MFX 1 -> MFX
    // 2".
    const int source = (sendDest - 1) / 3;
    out.slot = (sendDest - 1) % 3;
    out.block = entry.mid(EffectTextSize + SourcePartPos[source], BlockSize);
    out.ok = true;
    return out;
}

std::string SendDestText(int sendDest) {
    if (sendDest < 1 || sendDest > 9) return {};
    const int s = (sendDest - 1) / 3;
    const int k = (sendDest - 1) % 3;
    return std::string(" ") + DestSources[s] + " " + (s == 0 ? DestSlotsFirst[k] : DestSlots[k]);
}

// ---- The library ---------------------------------------------------------------------

int EffectLibrary::AddToLib(const Bytes& entry, int current) {
    // Refusing incomplete entries here keeps the library a run of equal-sized entries, which
    // JoinAll and ReadLibraryFile depend on. -1 tells the caller that nothing was added.
    if (!IsWholeEffectEntry(entry)) return -1;
    changed_ = 1;
    if (entries_.empty()) {
        entries_.push_back(entry);
        return current;
    }
    const int n = static_cast<int>(entries_.size());
    // A current row outside the list counts as row 1, so the new entry goes on top.
    const int p = (current >= 1 && current <= n) ? current : 1;
    entries_.insert(entries_.begin() + (p - 1), entry);
    // The row returned is that of the entry that was current, now pushed down by one: adding at
    // row 2 returns 3.
    return p + 1;
}

int EffectLibrary::AddAll(const std::vector<Bytes>& entries, int current) {
    std::vector<Bytes> whole;
    whole.reserve(entries.size());
    for (const Bytes& e : entries)
        if (IsWholeEffectEntry(e)) whole.push_back(e);
    // Without a usable entry neither the row nor the changed mark moves.
    if (whole.empty()) return current;
    // The first goes in as AddToLib puts it; the rest follow it in order.
    int row = AddToLib(whole.front(), current);
    if (whole.size() == 1) return row;
    // One entry now means the library was empty before. AddToLib then returned `current`
    // unchecked, so it cannot serve as an insert position and the rest are appended.
    if (entries_.size() == 1) {
        entries_.insert(entries_.end(), whole.begin() + 1, whole.end());
        return row;
    }
    // Here `row` is the old current entry, and the rest go in just before it. Adding four entries
    // at row 2 puts the first in row 2, the others in rows 3 to 5, and returns 3 + 4 - 1 = 6,
    // where the old entry now stands.
    entries_.insert(entries_.begin() + (row - 1), whole.begin() + 1, whole.end());
    return row + static_cast<int>(whole.size()) - 1;
}

int EffectLibrary::Delete(int r1, int r2) {
    // The rows may come in either order and reach past the ends: with 10 entries, Delete(12, 8)
    // removes rows 8 to 10 and returns 3. An empty range returns 0 and leaves the changed mark
    // alone.
    const int first = std::max(std::min(r1, r2), 1);
    const int last = std::min(std::max(r1, r2), static_cast<int>(entries_.size()));
    if (first > last) return 0;
    changed_ = 1;
    entries_.erase(entries_.begin() + (first - 1), entries_.begin() + last);
    return last - first + 1;
}

bool EffectLibrary::Swap(int p, int q) {
    const int n = static_cast<int>(entries_.size());
    if (n < 2 || p < 1 || q < 1 || p > n || q > n || p == q) return false;
    std::swap(entries_[static_cast<std::size_t>(p - 1)], entries_[static_cast<std::size_t>(q - 1)]);
    changed_ = 1;
    return true;
}

void EffectLibrary::Rename(int row, const std::string& text) {
    if (row < 1 || row > static_cast<int>(entries_.size())) return;
    // EntryText makes the new text exactly as long as the text part, so it replaces head, name and
    // type texts while the effect bytes behind it stay.
    entries_[static_cast<std::size_t>(row - 1)].put(1, Bytes::fromText(EntryText(text)));
    changed_ = 1;
}

void EffectLibrary::Sort() {
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The position makes each key unique and is compared as text, so among equal names
        // position 10 comes before position 2. An entry still carrying its row head sorts mainly
        // by that head, combinations before programs.
        std::string key = entries_[i].text(1, 10) + std::to_string(i);
        std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
        keys.emplace_back(std::move(key), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Bytes> sorted;
    sorted.reserve(entries_.size());
    // Each index occurs once in the keys, so no entry is moved from twice.
    for (const auto& k : keys) sorted.push_back(std::move(entries_[k.second]));
    entries_ = std::move(sorted);
    changed_ = 1;
}

void EffectLibrary::New() {
    entries_.clear();
    // With an empty path NameFits fails, so the next Save asks for a name.
    path_.clear();
    changed_ = 0;
    caption_ = std::string(ModelName) + " Effect System Library";
}

bool EffectLibrary::ReadLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& entries,
                                    std::string& message) {
    entries.clear();
    Bytes data;
    const BoundedRead read = ReadFileUpTo(path, EffectLibraryLargest, data);
    if (read.status == BoundedRead::Unreadable) {
        message = "The effect library file " + path.string() + " cannot be read. Nothing was loaded.";
        return false;
    }
    if (read.status == BoundedRead::TooLarge) {
        message = path.string() + " is not an effect library file: its length (" + std::to_string(read.length) +
                  " bytes) is more than a library of " + std::to_string(LibraryItemLimit) +
                  " entries can have. Nothing was loaded.";
        return false;
    }
    // An empty file passes this test and gives an empty library.
    if (data.size() % EffectEntrySize != 0) {
        message = path.string() + " is not an effect library file: its length (" + std::to_string(data.size()) +
                  " bytes) is not a multiple of " + std::to_string(EffectEntrySize) + ". Nothing was loaded.";
        return false;
    }
    entries.reserve(data.size() / EffectEntrySize);
    for (std::size_t p = 0; p < data.size(); p += EffectEntrySize) entries.emplace_back(data.data() + p, EffectEntrySize);
    return true;
}

bool EffectLibrary::Load_Lib_Files(const std::filesystem::path& path, std::string& message) {
    // Read into a local list first, so a refused file leaves the present entries, path and caption
    // as they were. A good file replaces the entries rather than adding to them.
    std::vector<Bytes> entries;
    if (!ReadLibraryFile(path, entries, message)) return false;
    entries_ = std::move(entries);
    path_ = path.string();
    caption_ = std::string(ModelName) + " Effect System Library - " + path_;
    return true;
}

bool EffectLibrary::NameFits(const std::string& path) {
    // The shortest name accepted has five characters, such as "a.lfx". Only the last three are
    // compared, with case ignored; the dot is not checked.
    if (path.size() < 5) return false;
    std::string end = path.substr(path.size() - 3);
    std::transform(end.begin(), end.end(), end.begin(), LowerAscii);
    return end == "lfx";
}

Bytes EffectLibrary::JoinAll() const {
    Bytes all;
    all.reserve(entries_.size() * EffectEntrySize);
    for (const Bytes& e : entries_) all.append(e);
    return all;
}

LibraryOutcome EffectLibrary::Save(const FileWriter& write) {
    if (!NameFits(path_)) return {LibraryOutcome::NeedsSaveAs, {}};
    const WriteResult r = write(path_, JoinAll());
    // Returning here leaves the caption and changed mark untouched, so the library still counts as
    // unsaved.
    if (!r.ok)
        return {LibraryOutcome::Failed, "The effect library could not be saved to " + path_ + ": " + r.message +
                                            "\r\nThe file on disk was kept as it was."};
    caption_ = std::string(ModelName) + " Effect System Library - " + path_;
    changed_ = 0;
    return {LibraryOutcome::Done, {}};
}

LibraryOutcome EffectLibrary::SaveAs(const std::string& path, const FileWriter& write) {
    if (!NameFits(path)) return {LibraryOutcome::NeedsSaveAs, {}};
    const std::string old = path_;
    // Save writes to path_, so the new path must be in place before the call; unless the save
    // succeeds, the old one is put back.
    path_ = path;
    LibraryOutcome out = Save(write);
    if (out.kind != LibraryOutcome::Done) path_ = old;
    return out;
}

std::string EffectLibrary::SaveQuestion() const { return "Save Effect System Library? \r\n" + path_; }

void EffectLibrary::ReadIndex(const std::filesystem::path& dataDir) {
    indexKept_ = ReadIndexFile(dataDir / IndexFile, indexLines_);
}

WriteResult EffectLibrary::WriteIndex(const std::filesystem::path& dataDir) const {
    // An index file that was there but not read is left as it is, not replaced by no lines.
    if (indexKept_) return {true, {}};
    return WriteLinesFile(dataDir / IndexFile, indexLines_);
}

// ---- The source list -------------------------------------------------------------------

void EffectSourceList::ListBank(const std::vector<Bytes>& bank, bool combination, const std::string& bankTip) {
    entries_.clear();
    rows_.clear();
    // The working set's banks hold spare slots past 127; a bank has 128 sounds.
    const std::size_t count = std::min<std::size_t>(bank.size(), BankSlots);
    entries_.reserve(count);
    rows_.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        // The slot number is the position in the bank, from 0. entries_ and rows_ are filled
        // together, so the same index means the same sound in both.
        entries_.push_back(EffectEntryOf(bank[n], combination, static_cast<int>(n)));
        rows_.push_back(entries_.back().text(1, EffectTextSize));
    }
    heading_ = "Effect " + bankTip + ":";
    toolTip_.clear();
}

bool EffectSourceList::Load_FX_Files(const std::filesystem::path& path, std::string& message) {
    Bytes file;
    const BoundedRead read = ReadFileUpTo(path, OldEffectFileLargest, file);
    if (read.status == BoundedRead::Unreadable) {
        message = "The effect file " + path.string() + " cannot be read. No Effects Loaded!";
        return false;
    }
    if (read.status == BoundedRead::TooLarge) {
        message = "No Effects Loaded!";
        return false;
    }
    // Everything is collected in local lists and moved in at the end, so a refused file leaves the
    // list shown before.
    std::vector<Bytes> entries;
    std::vector<std::string> rows;
    if (file.size() == OldAllDataFileSize) {
        // The older layout's 29 effect bytes are kept as they are; the row shows
        // the head and the 10-character name.
        auto add = [&](bool combination, std::size_t start, std::size_t size, std::size_t effects) {
            for (int n = 0; n < OldSoundsPerKind; ++n) {
                const std::size_t at = start + static_cast<std::size_t>(n) * size;
                const std::string text = EntryText(EffectRowHead(combination, n) + file.text(at, OldNameSize));
                rows.push_back(text);
                // Both `at` and `effects` count from 1, hence the - 1. For program 1, `at` is 165
                // and the effect bytes are 300 to 328, the last 29 of that program.
                entries.push_back(Bytes::fromText(text) + file.mid(at + effects - 1, OldEffectBytes));
            }
        };
        add(false, 1, OldProgramSize, OldProgramEffects);
        // The combinations follow the 200 * 164 = 32800 program bytes, so they start at byte
        // 32801.
        add(true, 1 + OldSoundsPerKind * OldProgramSize, OldCombiSize, OldCombiEffects);
    } else if (file.size() % OldEffectEntrySize == 0) {
        // Entries saved one after another already carry their text, so the row is read from them.
        // An empty file also comes this way and leaves an empty list.
        for (std::size_t at = 1; at <= file.size(); at += OldEffectEntrySize) {
            entries.push_back(file.mid(at, OldEffectEntrySize));
            rows.push_back(entries.back().text(1, EffectTextSize));
        }
    } else {
        message = "No Effects Loaded!";
        return false;
    }
    entries_ = std::move(entries);
    rows_ = std::move(rows);
    heading_ = std::string(ModelName) + " System Effect From File:";
    toolTip_ = path.string();
    return true;
}

}  // namespace velmoray
