/*
 * Keeps the banks of one sound kind in memory, edits their slots and moves them to and from files,
 * the clipboard and the working set. The kind tables carry what differs between programs,
 * combinations and MOSS programs, so the methods share one code path. Slot edits other than
 * Normalise pass through StorePhantomSlot, which marks the bank changed and tells the listener;
 * loading and saving end in tie, which clears the mark. A slot counts as filled when its length
 * equals the kind's record size.
 */
#include "library/phantom_bank.h"

#include <algorithm>
#include <cstdio>

#include "core/app_state.h"
#include "core/bank_store.h"
#include "core/clipboards.h"
#include "core/korg7bit.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"
#include "library/library_text.h"

namespace velmoray {

const PhantomKind ProgramPhantomKind{
    "Phan_PRG", "Program Phantom Banks", SoundKind::Program, PcmProgramSize, PrgCategoryPos, "Program Bank ",
    'P', PrgBankSize, ProgramBankDumpFunction, true, 5, 6, " &Add Current Program", 17, "p",
    {{"Sort by Category", PrgCategoryPos}, {"Sort by Ram/Rom", 137}, {"Sort By Pattern No.", 99}}};

const PhantomKind CombiPhantomKind{
    "Phan_CMB", "Combination Phantom Banks", SoundKind::Combination, CombiSize, CmbCategoryPos, "combi Bank ",
    'C', CmbBankSize, CombiBankDumpFunction, false, 7, 8, " &Add Current Combi", 15, "p",
    {{"Sort by Category", CmbCategoryPos}}};

// The dump function 0 makes FileBytes write the plain image for this kind, even to a name ending
// in ".syx".
const PhantomKind MossPhantomKind{
    "Phan_MOSS", "Program Phantom MOSS  Banks", SoundKind::MossProgram, MossProgramSize, PrgCategoryPos,
    "Program Bank ", 'P', MossBankSize, 0, false, 40, 41, " &Add Current Program", 16, "moss",
    {{"Sort by Category", PrgCategoryPos}, {"Sort by Ram/Rom", 137}, {"Sort By Pattern No.", 99}}};

const std::array<const PhantomKind*, 3>& PhantomKinds() {
    static const std::array<const PhantomKind*, 3> kinds{&ProgramPhantomKind, &CombiPhantomKind, &MossPhantomKind};
    return kinds;
}

namespace {

bool ValidIndex(int n) { return n >= 0 && n < PhantomSlotCount; }

bool EndsWithSyx(const std::string& path) {
    // A shorter path would wrap the unsigned subtraction below and make substr throw.
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return end == ".syx";
}

}  // namespace

PhantomBanks::PhantomBanks(const PhantomKind& kind) : kind_(kind), banks_(PhantomBankCount) {
    for (int b = 0; b < PhantomBankCount; ++b)
        banks_[static_cast<std::size_t>(b)].Caption = kind_.BankCaption + Digits3(b);
}

// Gives a bank its slots on first use, so an untouched bank costs no slot storage. Callers that
// write must come through here before indexing Slots; null means the index is out of range.
PhantomBank* PhantomBanks::bankAt(int bank) {
    if (!ValidIndex(bank)) return nullptr;
    PhantomBank& b = banks_[static_cast<std::size_t>(bank)];
    if (b.Slots.empty()) b.Slots.resize(PhantomSlotCount);
    return &b;
}

const PhantomBank& PhantomBanks::Bank(int bank) const {
    return banks_[static_cast<std::size_t>(std::clamp(bank, 0, PhantomBankCount - 1))];
}

// Reading never allocates: a bad index or a bank without slots yields the shared empty record.
// Otherwise the reference points into the bank, so a later store to that slot shows through it.
const Bytes& PhantomBanks::Slot(int bank, int slot) const {
    static const Bytes empty;
    if (!ValidIndex(bank) || !ValidIndex(slot)) return empty;
    const std::vector<Bytes>& slots = Bank(bank).Slots;
    return slots.empty() ? empty : slots[static_cast<std::size_t>(slot)];
}

bool PhantomBanks::Filled(int bank, int slot) const { return Slot(bank, slot).size() == kind_.RecordSize; }

std::string PhantomBanks::SlotLabel(int slot) const { return kind_.SlotLetter + Digits3(slot); }

// The category is the low four bits, so a byte 0x53 gives category 3; the record must reach
// CategoryPos, which holds for a filled slot.
int PhantomBanks::CategoryOf(const Bytes& record) const { return record.at(kind_.CategoryPos) & 0x0F; }

std::string PhantomBanks::NameOf(const Bytes& record) { return record.text(1, 16); }

Bytes PhantomBanks::InitialRecord() const {
    switch (kind_.Sound) {
        case SoundKind::Combination: return InitialCmb();
        case SoundKind::MossProgram: return InitialMossPrg();
        case SoundKind::Program: break;
    }
    return InitialPcmPrg();
}

std::string PhantomBanks::CaptionFor(int bank, const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // Cuts the last four characters whatever they are: bank 7 with "Pads.syx" becomes "007 Pads",
    // and a name of four characters or fewer leaves just "007 ".
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    return Digits3(bank) + " " + name;
}

std::vector<int> PhantomBanks::ChangedBanks() const {
    std::vector<int> out;
    for (int b = 0; b < PhantomBankCount; ++b)
        if (banks_[static_cast<std::size_t>(b)].Changed) out.push_back(b);
    return out;
}

// Expects a bank index already checked by the caller, and must run after the store so that the
// listener finds the new content.
void PhantomBanks::changed(int bank, int slot) {
    banks_[static_cast<std::size_t>(bank)].Changed = true;
    if (listener_) listener_->SlotChanged(bank, slot);
}

// Must follow the slot stores of a load, since each of them sets Changed again.
void PhantomBanks::tie(int bank, const std::string& path) {
    PhantomBank& b = banks_[static_cast<std::size_t>(bank)];
    b.BankFile = path;
    b.Caption = CaptionFor(bank, path);
    b.Changed = false;
    if (listener_) listener_->BankTied(bank);
}

// ---- Slots -------------------------------------------------------------------------

void PhantomBanks::StorePhantomSlot(int bank, int slot, const Bytes& text) {
    // The length is not checked: an empty record frees the slot, and one of another size is kept
    // but does not count as filled.
    PhantomBank* b = bankAt(bank);
    if (!b || !ValidIndex(slot)) return;
    b->Slots[static_cast<std::size_t>(slot)] = text;
    changed(bank, slot);
}

// Empties records of a wrong length in place, without setting the changed mark or calling the
// listener.
void PhantomBanks::Normalise(int bank) {
    PhantomBank* b = bankAt(bank);
    if (!b) return;
    for (Bytes& s : b->Slots)
        if (s.size() != kind_.RecordSize) s.clear();
}

void PhantomBanks::MovePhantomSlot(int bank, int from, int to) {
    PhantomBank* b = bankAt(bank);
    if (!b || !ValidIndex(from) || !ValidIndex(to) || from == to) return;
    // A copy is needed because the first step of the loop overwrites the source slot. Moving 2 to
    // 5 puts 3, 4 and 5 into slots 2, 3 and 4, then the kept record into 5; moving 5 to 2 shifts
    // the other way.
    const Bytes kept = b->Slots[static_cast<std::size_t>(from)];
    const int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step) StorePhantomSlot(bank, i, b->Slots[static_cast<std::size_t>(i + step)]);
    StorePhantomSlot(bank, to, kept);
}

// Rewrites the whole bank: three records fill slots 0..2 and the remaining slots are emptied, with
// one listener call per slot.
void PhantomBanks::storeAll(int bank, const std::vector<Bytes>& records) {
    for (int s = 0; s < PhantomSlotCount; ++s)
        StorePhantomSlot(bank, s, s < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(s)] : Bytes{});
}

bool PhantomBanks::SortByName(int bank) {
    PhantomBank* b = bankAt(bank);
    if (!b) return false;
    // Works on copies of the filled slots, so storeAll can overwrite the bank freely. Sorted
    // records land from slot 0 on, and gaps collect at the end.
    std::vector<Bytes> filled, sorted;
    for (int s = 0; s < PhantomSlotCount; ++s)
        if (Filled(bank, s)) filled.push_back(b->Slots[static_cast<std::size_t>(s)]);
    bool failed = false;
    // The qualified name reaches the free function; unqualified, the member of the same name would
    // hide it.
    velmoray::SortByName(filled, sorted, "S", failed);
    // Nothing has been stored yet, so a failed sort leaves the bank as it was.
    if (failed) return false;
    storeAll(bank, sorted);
    return true;
}

void PhantomBanks::SortByByte(int bank, std::size_t position) {
    PhantomBank* b = bankAt(bank);
    if (!b) return;
    std::vector<Bytes> filled, sorted;
    for (int s = 0; s < PhantomSlotCount; ++s)
        if (Filled(bank, s)) filled.push_back(b->Slots[static_cast<std::size_t>(s)]);
    velmoray::SortByByte(filled, sorted, position);
    storeAll(bank, sorted);
}

void PhantomBanks::DeleteSlot(int bank, int slot) { StorePhantomSlot(bank, slot, {}); }

void PhantomBanks::ClearBank(int bank) {
    if (bankAt(bank)) storeAll(bank, {});
}

void PhantomBanks::InsertInitial(int bank) {
    if (!bankAt(bank)) return;
    const Bytes initial = InitialRecord();
    // Slots holding a record of the wrong length are replaced too, since they do not count as
    // filled.
    for (int s = 0; s < PhantomSlotCount; ++s)
        if (!Filled(bank, s)) StorePhantomSlot(bank, s, initial);
}

void PhantomBanks::RenameSlot(int bank, int slot, const std::string& text) {
    if (!Filled(bank, slot)) return;
    std::string name = text;
    // Pads a short name with blanks, so no rest of the old name survives, and cuts a long one
    // before it can run into the bytes after the name.
    name.resize(16, ' ');
    Bytes record = Slot(bank, slot);
    record.put(1, Bytes::fromText(name));
    StorePhantomSlot(bank, slot, record);
}

void PhantomBanks::ChangeCategory(int bank, int slot, int newCat) {
    if (!Filled(bank, slot) || newCat < 0 || newCat > 15) return;
    Bytes record = Slot(bank, slot);
    // Choosing the category already set stops here, so the bank is not marked changed for nothing.
    if (CategoryOf(record) == newCat) return;
    record.setBits(kind_.CategoryPos, 3, 0, static_cast<unsigned>(newCat));
    StorePhantomSlot(bank, slot, record);
}

bool PhantomBanks::DropRecord(int bank, int slot, const Bytes& record) {
    if (record.size() != kind_.RecordSize || !bankAt(bank) || !ValidIndex(slot)) return false;
    StorePhantomSlot(bank, slot, record);
    return true;
}

void PhantomBanks::FillFrom(int bank, const std::vector<Bytes>& records) {
    // Slots beyond the last given record keep their content, unlike in storeAll; surplus records
    // are ignored.
    const int n = std::min(static_cast<int>(records.size()), PhantomSlotCount);
    for (int s = 0; s < n; ++s) StorePhantomSlot(bank, s, records[static_cast<std::size_t>(s)]);
}

// ---- The working bank set ------------------------------------------------------------

void PhantomBanks::LoadFromWorking(int bank, const std::vector<Bytes>& working) {
    // A working bank shorter than the phantom bank empties the remaining slots. The bank keeps its
    // file and caption but is marked changed.
    if (!bankAt(bank)) return;
    for (int s = 0; s < PhantomSlotCount; ++s)
        StorePhantomSlot(bank, s, s < static_cast<int>(working.size()) ? working[static_cast<std::size_t>(s)] : Bytes{});
}

void PhantomBanks::CopyToWorking(int bank, std::vector<Bytes>& working) const {
    // Slots that are not filled leave the working record in place, so a sparse bank overlays the
    // working bank instead of replacing it.
    for (int s = 0; s < PhantomSlotCount && s < static_cast<int>(working.size()); ++s)
        if (Filled(bank, s)) working[static_cast<std::size_t>(s)] = Slot(bank, s);
}

// ---- Clipboard --------------------------------------------------------------------------

bool PhantomBanks::CopySlots(AppState& app, int bank, int r1, int r2) const {
    // The rows may come in either order and are trimmed to the bank.
    const int first = std::max(std::min(r1, r2), 0);
    const int last = std::min(std::max(r1, r2), PhantomSlotCount - 1);
    // Trailing gaps are not copied, but inner ones are: rows 3..8 with 3 and 5 filled give item 0
    // a record, item 1 empty and item 2 a record.
    int lastFilled = -1;
    for (int s = first; s <= last; ++s)
        if (Filled(bank, s)) lastFilled = s;
    // Returning before the clipboard is touched keeps its earlier content when the range holds
    // nothing.
    if (lastFilled < 0) return false;
    Clipboard& clip = ClipboardOf(app, kind_.Sound);
    for (int s = first; s <= lastFilled; ++s) {
        if (Filled(bank, s)) CopyRecord(app, kind_.Sound, Slot(bank, s), s - first);
        else CopyEmptyItem(clip, s - first);
    }
    return true;
}

bool PhantomBanks::PasteSlots(const AppState& app, int bank, int row) {
    const Clipboard& clip = ClipboardOf(app, kind_.Sound);
    if (!clip.HoldsData || !bankAt(bank) || !ValidIndex(row)) return false;
    for (int i = 0; i < clip.Count && i < ClipboardItemCount && row + i < PhantomSlotCount; ++i) {
        const Bytes& item = clip.Items[static_cast<std::size_t>(i)];
        // An empty item skips its target slot rather than clearing it, so gaps copied by CopySlots
        // leave the records underneath alone.
        if (!item.empty()) StorePhantomSlot(bank, row + i, item);
    }
    return true;
}

// ---- Files ----------------------------------------------------------------------------------

std::size_t PhantomBanks::SysExFileSize() const {
    // Header, packed data and one closing byte; ReadBankFile recognises a dump by this exact
    // length.
    return BankDumpHeaderSize + PackedSize(kind_.RawSize) + 1;
}

std::uintmax_t PhantomBanks::LargestFile() const {
    return kind_.ReadsSysEx ? std::max(kind_.RawSize, SysExFileSize()) : kind_.RawSize;
}

bool PhantomBanks::ReadBankFile(const std::filesystem::path& path, std::vector<Bytes>& records,
                                std::string& message) const {
    records.clear();
    Bytes data;
    // The limit is the largest length this kind can accept, so an oversized file is refused
    // without being taken in whole.
    const BoundedRead read = ReadFileUpTo(path, LargestFile(), data);
    if (read.status == BoundedRead::Unreadable) {
        message = "Cannot read the bank file " + path.string() + ".";
        return false;
    }
    Bytes raw;
    // The length decides the format, not the name: a raw image named ".syx" still loads as raw.
    if (read && data.size() == kind_.RawSize) {
        raw = std::move(data);
    } else if (read && kind_.ReadsSysEx && data.size() == SysExFileSize()) {
        // The header bytes are not examined: a bank saved on another channel reads all the same.
        raw = DecodeBankDump(data);
    } else {
        message = path.string() + " is not a bank file of this window: its length (" + std::to_string(read.length) +
                  " bytes) does not fit. Nothing was loaded.";
        return false;
    }
    // Catches a dump of the right length whose unpacked data is not a full bank, before any record
    // is cut from it.
    if (raw.size() != kind_.RawSize) {
        message = path.string() + " could not be unpacked. Nothing was loaded.";
        return false;
    }
    records.reserve(PhantomSlotCount);
    // Positions in Bytes count from 1, hence the + 1: with 812-byte records, record 1 starts at
    // byte 813.
    for (int n = 0; n < PhantomSlotCount; ++n) records.push_back(raw.mid(n * kind_.RecordSize + 1, kind_.RecordSize));
    return true;
}

bool PhantomBanks::Load_Phantom_Bank(const std::string& path, int bank, std::string& message) {
    if (!bankAt(bank)) return false;
    std::vector<Bytes> records;
    // The file is read and checked in full before the first store, so a refused one leaves the
    // bank, its caption and its mark untouched.
    if (!ReadBankFile(path, records, message)) return false;
    storeAll(bank, records);
    tie(bank, path);
    return true;
}

Bytes PhantomBanks::BankImage(int bank) const {
    const Bytes initial = InitialRecord();
    Bytes image;
    image.reserve(kind_.RawSize);
    // A bank file has no form for a free slot, so the initial record stands in to keep each record
    // at its place. After reloading, such slots count as filled.
    for (int s = 0; s < PhantomSlotCount; ++s) image.append(Filled(bank, s) ? Slot(bank, s) : initial);
    return image;
}

// The header matters just for a ".syx" name of a kind with a dump function; otherwise the plain
// image is returned.
Bytes PhantomBanks::FileBytes(int bank, const std::string& path, const Bytes& sysExHeader) const {
    Bytes image = BankImage(bank);
    if (kind_.SysExFunction != 0 && EndsWithSyx(path)) return BuildBankDump(sysExHeader, kind_.SysExFunction, image);
    return image;
}

PhantomSaveOutcome PhantomBanks::SaveBank(int bank, const std::string& path, const Bytes& sysExHeader,
                                          const FileWriter& write) {
    if (!bankAt(bank) || path.empty()) return {false, "No file was named."};
    const WriteResult r = write(path, FileBytes(bank, path, sysExHeader));
    if (!r.ok)
        return {false, "The bank could not be saved to " + path + ": " + r.message +
                           "\r\nThe file on disk was kept as it was."};
    // Tied only after a successful write; a failed one keeps the old file name, caption and
    // changed mark, so the edits still show as unsaved.
    tie(bank, path);
    return {true, {}};
}

}  // namespace velmoray
