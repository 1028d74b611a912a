#pragma once
// Phantom banks: 128 banks of 128 slots per sound kind, kept on the PC for the
// run beside the instrument's own banks. Each of the three windows (programs,
// combinations, MOSS programs) owns one PhantomBanks; the differences between
// them are one row of parameters (PhantomKind).
//
// A slot holds one packed record or is empty (an empty string). A bank
// remembers the file it was last read from or saved to, and whether it changed
// since; it is tied to a file only once that file was read whole or written.
//
// Bank files: the raw form is the 128 records back to back (an empty slot is
// written as the initial record); the system-exclusive form (programs 72h,
// combinations 73h; MOSS banks have none) is F0 42 3g 5D fn 00 01 00, the raw
// bank in Korg 7-bit packing, F7. A name ending ".syx" (any case) is saved in
// that form. The program window reads both forms, the others only the raw one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/working_store.h"
#include "library/sound_kind.h"

namespace velmoray {

struct AppState;

struct PhantomSort {
    const char* Caption;   // "Sort by Category" …
    std::size_t Position;  // the byte the records are ordered by (1-based)
};

// One phantom window's parameters.
struct PhantomKind {
    const char* WindowName;       // registry name: "Phan_PRG", "Phan_CMB", "Phan_MOSS"
    const char* Title;            // window caption
    SoundKind Sound;
    std::size_t RecordSize;       // 812, 1024, 876
    std::size_t CategoryPos;      // 479 or 789 (the category is its low 4 bits)
    const char* BankCaption;      // "Program Bank ", "combi Bank " + nnn
    char SlotLetter;              // 'P', 'C' + nnn
    std::size_t RawSize;          // 128 records
    std::uint8_t SysExFunction;   // 72h, 73h; 0: no system-exclusive form
    bool ReadsSysEx;              // the system-exclusive form is read too
    int OpenKind, SaveKind;       // file dialog kinds
    const char* AddButton;        // " &Add Current Program", " &Add Current Combi"
    int WindowNumber;             // for the shortcut dispatcher
    const char* CategoryTag;      // the category popup's routing mark
    std::vector<PhantomSort> ByteSorts;
};

extern const PhantomKind ProgramPhantomKind;
extern const PhantomKind CombiPhantomKind;
extern const PhantomKind MossPhantomKind;
// The three, in the order above.
const std::array<const PhantomKind*, 3>& PhantomKinds();

inline constexpr int PhantomBankCount = 128;
inline constexpr int PhantomSlotCount = 128;

struct PhantomBank {
    // PhantomSlotCount slots once one was stored; none before (a bank nobody
    // used costs nothing: 128 banks of each kind stand ready all the time).
    std::vector<Bytes> Slots;
    std::string BankFile;  // full path; empty until a file is read or written
    std::string Caption;
    bool Changed = false;  // a slot changed since the bank was read, saved or made
};

// What the store tells its window.
class PhantomBanksListener {
public:
    virtual ~PhantomBanksListener() = default;
    virtual void SlotChanged(int bank, int slot) = 0;
    // The bank's caption or file changed.
    virtual void BankTied(int bank) = 0;
};

struct PhantomSaveOutcome {
    bool saved = false;
    std::string message;  // why not
};

class PhantomBanks {
public:
    explicit PhantomBanks(const PhantomKind& kind);

    const PhantomKind& Kind() const { return kind_; }
    void SetListener(PhantomBanksListener* listener) { listener_ = listener; }

    const PhantomBank& Bank(int bank) const;
    const Bytes& Slot(int bank, int slot) const;
    // A slot holds exactly one record of this kind.
    bool Filled(int bank, int slot) const;
    // The slot label: "P000" … "C127".
    std::string SlotLabel(int slot) const;
    // A record's category (low 4 bits of its category byte) and name (first 16 characters).
    int CategoryOf(const Bytes& record) const;
    static std::string NameOf(const Bytes& record);
    // The record written for an empty slot: the initial program, combination or MOSS program.
    Bytes InitialRecord() const;
    // "005 Pads" for Pads.kpb on bank 5: the number, a blank, the file name without
    // its folder and its last four characters.
    static std::string CaptionFor(int bank, const std::string& path);
    // The banks changed since they were read, saved or made, in order.
    std::vector<int> ChangedBanks() const;

    // ---- Slots ---------------------------------------------------------------
    // Writes the slot as it is given (no length test) and marks the bank changed.
    void StorePhantomSlot(int bank, int slot, const Bytes& text);
    // Empties every slot that does not hold exactly one record (before a bank is shown).
    void Normalise(int bank);
    // Moves one slot's content to another position; the slots between shift by one.
    void MovePhantomSlot(int bank, int from, int to);
    // Filled slots in name order into slots 0, 1 …, the rest empty. A name the
    // name sort cannot take (a zero byte) changes nothing and returns false.
    bool SortByName(int bank);
    // Filled slots ordered by one byte (as text: 100 before 12 before 3).
    void SortByByte(int bank, std::size_t position);
    void DeleteSlot(int bank, int slot);
    void ClearBank(int bank);
    // The initial record into every empty slot.
    void InsertInitial(int bank);
    // Bytes 1..16 of a filled slot: the text cut or blank-filled to 16 characters.
    void RenameSlot(int bank, int slot, const std::string& text);
    // Only the low 4 bits of the category byte change; nothing when they are
    // `newCat` already or the slot is empty.
    void ChangeCategory(int bank, int slot, int newCat);
    // A record dropped from a bank window: stored when it is one record of this
    // kind. True when stored.
    bool DropRecord(int bank, int slot, const Bytes& record);
    // Records into slots 0, 1 … in order (at most 128; later slots keep theirs).
    void FillFrom(int bank, const std::vector<Bytes>& records);

    // ---- The working bank set -------------------------------------------------
    // Slot n of the working bank into slot n (an empty working slot empties it).
    void LoadFromWorking(int bank, const std::vector<Bytes>& working);
    // Every filled slot n into slot n of the working bank; the others stay.
    void CopyToWorking(int bank, std::vector<Bytes>& working) const;

    // ---- Clipboard --------------------------------------------------------------
    // Slots min..max: each filled one into item (its offset), each gap an empty
    // item; the count ends at the last filled slot. False when none is filled.
    bool CopySlots(AppState& app, int bank, int r1, int r2) const;
    // Items 0 … count - 1 into slots row, row + 1 …; items past slot 127 are
    // dropped and an empty item leaves its slot as it is. False when the
    // clipboard holds nothing.
    bool PasteSlots(const AppState& app, int bank, int row);

    // ---- Files --------------------------------------------------------------------
    // The length of this kind's system-exclusive bank file.
    std::size_t SysExFileSize() const;
    // The largest bank file this window reads: the raw bank, or the
    // system-exclusive form where it reads that.
    std::uintmax_t LargestFile() const;
    // Reads a whole bank file into 128 records without touching any bank. False
    // with a message naming the file when it cannot be read or has another length.
    bool ReadBankFile(const std::filesystem::path& path, std::vector<Bytes>& records, std::string& message) const;
    // Reads the file, then stores its records and ties the bank to it. A refused
    // file changes nothing.
    bool Load_Phantom_Bank(const std::string& path, int bank, std::string& message);
    // The 128 records with the initial record for every empty slot.
    Bytes BankImage(int bank) const;
    // The bytes a save to `path` writes: the raw image, or for a ".syx" name the
    // system-exclusive form when this kind has one.
    Bytes FileBytes(int bank, const std::string& path, const Bytes& sysExHeader) const;
    // Writes the bank; on success it is tied to the file and no longer changed.
    // A failed write keeps the old file, the tie, the caption and the mark.
    PhantomSaveOutcome SaveBank(int bank, const std::string& path, const Bytes& sysExHeader,
                                const FileWriter& write = WriteWholeFile);

private:
    PhantomBank* bankAt(int bank);
    void changed(int bank, int slot);
    void tie(int bank, const std::string& path);
    void storeAll(int bank, const std::vector<Bytes>& records);

    const PhantomKind& kind_;
    PhantomBanksListener* listener_ = nullptr;
    std::vector<PhantomBank> banks_;
};

}  // namespace velmoray
