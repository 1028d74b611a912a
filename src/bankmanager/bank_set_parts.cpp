/*
 * Checks, joins, stores, copies and fits the parts of a BankSet, working on the set it is given
 * and keeping no state of its own. Saving goes from CheckSetPart through JoinSetPart to
 * SetPartFileBytes; loading cuts a block into records and then raises the part's presence flag,
 * which the presence checks and several single-record functions read. Index checks come before
 * array access, so a bad index ends in an empty result, false or no change. Positions in Bytes
 * count from 1, hence the + 1 in the offset arithmetic.
 */
#include "bankmanager/bank_set_parts.h"

#include "core/bank_store.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"

namespace velmoray {
namespace {

// Guards the program and the combination arrays alike, so it is wider than the six combination
// banks that JoinCombiBank accepts.
bool InBankRange(int index) { return index >= 0 && index < BankIndexCount; }

// Makes a string of one character, so that + joins text; adding the int itself to a literal would
// move its pointer instead. Code 65 gives "A".
std::string CharOf(int code) { return std::string(1, static_cast<char>(code)); }

bool InSlotRange(int slot) { return slot >= 0 && slot < SlotsPerBank; }
bool InKitRange(int kit) { return kit >= 0 && kit < KitSlotCount; }
// The upper end is inclusive: 1509 - 1190 = 319, so n runs over 320 values.
bool InUserGERange(int n) { return n >= 0 && n <= LastUserGE - FirstUserGE; }

constexpr std::size_t UserGENameLength = 32;
// Has to equal the length GlobalTail() builds, 4 x 5 bytes, since FitGlobalData derives the body
// length from it.
constexpr std::size_t GlobalTailSize = 20;
constexpr std::size_t CombiNameAndFirstIFX = 40;   // bytes 1..40
constexpr std::size_t ExtraIFXSize = 96;           // four insert effects, bytes 41..136

// The 20 bytes that complete a short global block: 7F 7F 00 00 0C four times.
Bytes GlobalTail() {
    Bytes tail;
    for (int i = 0; i < 4; ++i) tail.append(Bytes{0x7F, 0x7F, 0x00, 0x00, 0x0C});
    return tail;
}

// The one place where a user GE record is stored from raw data, so that record and name change
// together. n counts from 0: n = 0 is GE number 1190, n = 319 is 1509. The caller checks the
// range.
void StoreUserGE(BankSet& set, int n, const Bytes& record) {
    const std::size_t ge = static_cast<std::size_t>(FirstUserGE + n);
    set.GEData[ge] = record;
    set.GENames[ge] = record.text(1, UserGENameLength);
}

}  // namespace

// For a bank kind, an index out of range counts as absent and never reaches the flag array. Other
// kinds ignore `index`. The default also covers user GEs and the MOSS bank kind, whose flags are
// therefore not looked at here.
bool SetPartPresent(const BankSet& set, int kind, int index) {
    switch (kind) {
        case FileKind::SaveProgramBank:
            return InBankRange(index) && set.PrgBankPresent[static_cast<std::size_t>(index)];
        case FileKind::SaveCombiBank:
            return InBankRange(index) && set.CmbBankPresent[static_cast<std::size_t>(index)];
        case FileKind::SaveGlobal:
            return set.GlobalPresent;
        case FileKind::SaveDrumKitBank:
            return set.KitsPresent;
        case FileKind::SysexForm:
            return false;
        default:
            return true;
    }
}

// Builds the text from kind and index alone, without looking at a set, so it makes sense only
// after SetPartPresent returned false. Kinds that are always present give an empty text.
std::string SetPartMessage(int kind, int index) {
    switch (kind) {
        case FileKind::SaveProgramBank:
            if (index == GMBankIndex) return "Cannot send to GM Bank";
            // The GM bank sits between the normal and the expansion banks, so the letter is offset
            // by 64 here: index 7 gives 7 - 6 + 64 = 65, "A".
            if (index > GMBankIndex) return "There is no Program Bank EXP-" + CharOf(index - PrgBankCount + 64) + " Loaded!";
            return "There is no Program Bank " + CharOf(65 + index) + " Loaded!";
        case FileKind::SaveCombiBank:
            // Combinations have no GM bank in between, so the offset stays 65: index 6 gives 65 +
            // 6 - 6 = 65, "A".
            if (index >= CmbBankCount)
                return "There is no Combination Bank EXP-" + CharOf(65 + index - CmbBankCount) + "  Loaded!";
            return "There is no Combination Bank " + CharOf(65 + index) + "  Loaded!";
        case FileKind::SaveGlobal:
            return "There is no -Globals- Data in current ZOZ!";
        case FileKind::SaveDrumKitBank:
            return "There is no Drumkit Data in current ZOZ!";
        case FileKind::SysexForm:
            return "SYX format is not supported right now in VOV Iraruda!";
        default:
            return {};
    }
}

// The -1 comes back even without a message sink, so a caller can test silently.
int CheckSetPart(const BankSet& set, int kind, int index,
                 const std::function<void(const std::string&)>& showMessage) {
    if (SetPartPresent(set, kind, index)) return 0;
    if (showMessage) showMessage(SetPartMessage(kind, index));
    return -1;
}

Bytes JoinProgramBank(const BankSet& set, int bank) {
    if (bank < 0 || bank > GMBankIndex) return {};
    return JoinBankSlots(set.PrgData[static_cast<std::size_t>(bank)]);
}

Bytes JoinCombiBank(const BankSet& set, int bank) {
    if (bank < 0 || bank >= CmbBankCount) return {};
    return JoinBankSlots(set.CmbData[static_cast<std::size_t>(bank)]);
}

// Only LastKit is checked, not KitsPresent; a LastKit outside the kit slots gives empty bytes.
Bytes JoinDrumKits(const BankSet& set) {
    if (set.LastKit < 0 || set.LastKit >= KitSlotCount) return {};
    return JoinUserDrumKits(set);
}

// Records are joined as held, without padding, so the result is 320 x 2809 = 898880 bytes only
// when every record has its full length.
Bytes JoinUserGEs(const BankSet& set) {
    Bytes out;
    out.reserve(UserGEBankSize);
    for (int ge = FirstUserGE; ge <= LastUserGE && ge < static_cast<int>(set.GEData.size()); ++ge)
        out.append(set.GEData[static_cast<std::size_t>(ge)]);
    return out;
}

Bytes GetSetGlobal(const BankSet& set) { return set.GlobalData; }

// Both program kinds share one path because the record length comes from the slots themselves, not
// from the kind.
Bytes JoinSetPart(const BankSet& set, int kind, int index) {
    switch (kind) {
        case FileKind::SaveProgramBank:
        case FileKind::SaveMossBank:
            return JoinProgramBank(set, index);
        case FileKind::SaveCombiBank:
            return JoinCombiBank(set, index);
        case FileKind::SaveGlobal:
            return GetSetGlobal(set);
        case FileKind::SaveUserGEBank:
            return JoinUserGEs(set);
        case FileKind::SaveDrumKitBank:
            return JoinDrumKits(set);
        default:
            return {};
    }
}

std::string SetPartLastFile(const BankSet& set, int kind) {
    switch (kind) {
        case FileKind::SaveProgramBank:
        case FileKind::SaveMossBank:
            return set.PrgBankFile;
        case FileKind::SaveCombiBank:
            return set.CmbBankFile;
        case FileKind::SaveGlobal:
            return set.GlobalFile;
        case FileKind::SaveUserGEBank:
            return set.UserGEFile;
        case FileKind::SaveDrumKitBank:
            return set.DrumKitFile;
        case FileKind::SaveAllData:
            return set.AllDataFile;
        default:
            return {};
    }
}

Bytes SetPartFileBytes(const BankSet& set, int kind, int index, bool sysexForm, const Bytes& header) {
    Bytes data = JoinSetPart(set, kind, index);
    // The raw join is the complete file content in the plain form; `header` matters only for the
    // bank dumps below.
    if (!sysexForm) return data;
    if (kind == FileKind::SaveProgramBank || kind == FileKind::SaveMossBank)
        return BuildBankDump(header, ProgramBankDumpFunction, data);
    if (kind == FileKind::SaveCombiBank) return BuildBankDump(header, CombiBankDumpFunction, data);
    return data;
}

// ---- Storing whole parts ----------------------------------------------------------------

BankStoreResult StoreSetProgramBank(BankSet& set, int bank, const Bytes& data) {
    // Returns a failure with an empty reason, which lets a caller tell "nothing to store" from a
    // refusal that has a text to show.
    if (data.empty()) return {false, {}};
    BankStoreResult r = StoreProgramBank(set, bank, data);
    // `bank` serves as an index only after the store succeeded, and a refused bank keeps its
    // earlier flag.
    if (r) set.PrgBankPresent[static_cast<std::size_t>(bank)] = true;
    return r;
}

BankStoreResult StoreSetCombiBank(BankSet& set, int bank, const Bytes& data) {
    if (data.empty()) return {false, {}};
    BankStoreResult r = StoreCombiBank(set, bank, data);
    if (r) set.CmbBankPresent[static_cast<std::size_t>(bank)] = true;
    return r;
}

// Kits above `last` keep their old records; LastKit is what marks them as not belonging to the
// part. A `last` out of range changes nothing, flags included.
void StoreSetDrumKits(BankSet& set, const Bytes& data, int last) {
    if (last < 0 || last >= KitSlotCount) return;
    // Kit k starts at byte 4112 x k + 1, so kit 1 is cut from byte 4113.
    for (int k = 0; k <= last; ++k)
        set.DrumKits[static_cast<std::size_t>(k)] = data.mid(DrumKitSize * static_cast<std::size_t>(k) + 1, DrumKitSize);
    set.KitsPresent = true;
    set.LastKit = last;
}

// Has no length check: all 320 entries are overwritten and the flag is raised even when `data` is
// too short to fill them. Entry n starts at byte 2809 x n + 1, so entry 1 begins at byte 2810.
void StoreSetUserGEs(BankSet& set, const Bytes& data) {
    for (int n = 0; n <= LastUserGE - FirstUserGE; ++n)
        StoreUserGE(set, n, data.mid(GEDefSize * static_cast<std::size_t>(n) + 1, GEDefSize));
    set.UserGEPresent = true;
}

void PutSetGlobal(BankSet& set, const Bytes& data) {
    set.GlobalData = FitGlobalData(data);
    set.GlobalPresent = true;
}

// ---- Single records ---------------------------------------------------------------------

Bytes GetSetProgram(const BankSet& set, int bank, int slot) {
    if (!InBankRange(bank) || !InSlotRange(slot)) return {};
    const Bytes& record = set.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    // The length is tested on reading too, because a bank copy can bring in records of another
    // length.
    return FitsProgramBank(record, bank) ? record : Bytes{};
}

bool PutSetProgram(BankSet& set, int bank, int slot, const Bytes& data) {
    if (!InBankRange(bank) || !InSlotRange(slot) || !FitsProgramBank(data, bank)) return false;
    set.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = data;
    return true;
}

Bytes GetSetCombi(const BankSet& set, int bank, int slot) {
    if (!InBankRange(bank) || !InSlotRange(slot)) return {};
    // Fits a copy; the record in the set keeps the length it had.
    return FitCombiData(set.CmbData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]);
}

bool PutSetCombi(BankSet& set, int bank, int slot, const Bytes& data) {
    if (!InBankRange(bank) || !InSlotRange(slot) || data.empty()) return false;
    set.CmbData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = FitCombiData(data);
    return true;
}

Bytes GetSetDrumKit(const BankSet& set, int kit) {
    if (!set.KitsPresent || !InKitRange(kit)) return {};
    return set.DrumKits[static_cast<std::size_t>(kit)];
}

bool PutSetDrumKit(BankSet& set, int kit, const Bytes& data) {
    // LastKit is left alone, so storing a kit above it does not extend the range that JoinDrumKits
    // covers.
    if (!set.KitsPresent || !InKitRange(kit) || data.size() != DrumKitSize) return false;
    set.DrumKits[static_cast<std::size_t>(kit)] = data;
    return true;
}

Bytes GetSetUserGE(const BankSet& set, int n) {
    if (!set.UserGEPresent || !InUserGERange(n)) return {};
    return set.GEData[static_cast<std::size_t>(FirstUserGE + n)];
}

bool PutSetUserGE(BankSet& set, int n, const Bytes& data) {
    if (!set.UserGEPresent || !InUserGERange(n) || data.size() != GEDefSize) return false;
    StoreUserGE(set, n, data);
    return true;
}

// ---- Copying parts between sets -----------------------------------------------------------

void CopySetProgramBank(const BankSet& source, BankSet& target, int from, int to) {
    if (!InBankRange(from) || !InBankRange(to)) return;
    auto& dst = target.PrgData[static_cast<std::size_t>(to)];
    const auto& src = source.PrgData[static_cast<std::size_t>(from)];
    for (int s = 0; s < SlotsPerBank; ++s) dst[static_cast<std::size_t>(s)] = src[static_cast<std::size_t>(s)];
    target.PrgBankPresent[static_cast<std::size_t>(to)] = true;
}

void CopySetCombiBank(const BankSet& source, BankSet& target, int from, int to) {
    if (!InBankRange(from) || !InBankRange(to)) return;
    auto& dst = target.CmbData[static_cast<std::size_t>(to)];
    const auto& src = source.CmbData[static_cast<std::size_t>(from)];
    for (int s = 0; s < SlotsPerBank; ++s) dst[static_cast<std::size_t>(s)] = src[static_cast<std::size_t>(s)];
    target.CmbBankPresent[static_cast<std::size_t>(to)] = true;
}

// The caller gives `last`; the source's own LastKit and KitsPresent are not read.
void CopySetDrumKits(const BankSet& source, BankSet& target, int last) {
    if (last < 0 || last >= KitSlotCount) return;
    for (int k = 0; k <= last; ++k) target.DrumKits[static_cast<std::size_t>(k)] = source.DrumKits[static_cast<std::size_t>(k)];
    target.KitsPresent = true;
    target.LastKit = last;
}

// Names are copied along with the records rather than cut again, so each pair stays as the source
// had it.
void CopySetUserGEs(const BankSet& source, BankSet& target) {
    for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) {
        target.GEData[static_cast<std::size_t>(ge)] = source.GEData[static_cast<std::size_t>(ge)];
        target.GENames[static_cast<std::size_t>(ge)] = source.GENames[static_cast<std::size_t>(ge)];
    }
    target.UserGEPresent = true;
}

// Copies the block without FitGlobalData, so its length is whatever the source holds.
void CopySetGlobal(const BankSet& source, BankSet& target) {
    target.GlobalData = source.GlobalData;
    target.GlobalPresent = true;
}

// The assignment replaces the whole set, remembered file names included, and is skipped when both
// are the same object. The flags are then raised regardless of what the working set had. The GM
// bank's flag is not touched and keeps its copied value.
void TakeAllFromEditor(BankSet& set, const BankSet& working) {
    if (&set != &working) set = working;
    for (int b = 0; b < PrgBankCount; ++b) set.PrgBankPresent[static_cast<std::size_t>(b)] = true;
    for (int b = 0; b < CmbBankCount; ++b) set.CmbBankPresent[static_cast<std::size_t>(b)] = true;
    // Expansion banks follow the GM bank; this instrument has none, so both loops run zero times.
    for (int n = 0; n < ExbBankCount; ++n) {
        // The + 1 steps over the GM bank: n = 0 would be index 7 for programs but 6 for
        // combinations.
        set.PrgBankPresent[static_cast<std::size_t>(PrgBankCount + 1 + n)] = true;
        set.CmbBankPresent[static_cast<std::size_t>(CmbBankCount + n)] = true;
    }
    set.UserGEPresent = true;
    set.KitsPresent = true;
    set.GlobalPresent = true;
}

// ---- Fitting and checking data --------------------------------------------------------------

Bytes FitGlobalData(const Bytes& data) {
    if (data.size() == GlobalSize) return data;
    if (data.size() > GlobalSize) return data.mid(1, GlobalSize);
    Bytes out = data;
    const std::size_t body = GlobalSize - GlobalTailSize;
    // Takes the initial block's bytes from the same positions that are missing: 800 bytes of data
    // get its bytes 801..830, and the tail then brings the block to 850.
    if (out.size() < body) out.append(InitialGlobal().mid(out.size() + 1, body - out.size()));
    out.append(GlobalTail());
    // Cuts what the tail added too much: 840 bytes grow to 860, and the last ten bytes of the tail
    // are dropped.
    return out.mid(1, GlobalSize);
}

// Assumes that a length other than 1024 means a different number of insert effects, so it inserts
// or removes bytes after byte 40 instead of at the end, which keeps the later fields at their
// positions.
Bytes FitCombiData(const Bytes& data) {
    if (data.empty() || data.size() == CombiSize) return data;
    Bytes out = data.mid(1, CombiNameAndFirstIFX);
    if (data.size() < CombiSize) {
        for (int i = 0; i < 4; ++i) out.append(InitialIFX());
        // With 928 bytes this gives 40 + 96 + 888 = 1024.
        out.append(data.from(CombiNameAndFirstIFX + 1));
    } else {
        // With 1120 bytes this continues at byte 137 and gives 40 + 984 = 1024.
        out.append(data.from(CombiNameAndFirstIFX + ExtraIFXSize + 1));
    }
    // Handles the lengths that still do not match: 1000 bytes became 1096 and are cut, while 1030
    // bytes became 934 and get the initial combination's bytes from 935 on.
    if (out.size() > CombiSize) return out.mid(1, CombiSize);
    if (out.size() < CombiSize) out.append(InitialCmb().from(out.size() + 1));
    return out;
}

// Checks the length only: 128 x 812 = 103936 or 128 x 876 = 112128. Which of the two suits a
// certain bank is left to the store. Empty data counts as invalid and shows the message, unlike in
// StoreSetProgramBank.
Bytes ConvertProgramBankData(const Bytes& data, const MessageSink& showMessage) {
    if (data.size() == PrgBankSize || data.size() == MossBankSize) return data;
    if (showMessage) showMessage("Invalid Program bank data!");
    return {};
}

// One length is valid here, 128 x 1024 = 131072; a bank of shorter or longer combinations is
// refused and not passed through FitCombiData.
Bytes ConvertCombiBankData(const Bytes& data, const MessageSink& showMessage) {
    if (data.size() == CmbBankSize) return data;
    if (showMessage) showMessage("Invalid Combi bank data!");
    return {};
}

}  // namespace velmoray
