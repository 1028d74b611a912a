/*
 * Carries out the commands of a window that shows one bank set: naming its rows, loading files
 * into it, renaming entries and copying parts into the editor's working set. Loads split on the
 * kind: all-data files go to the all-data reader, other kinds to the single-part loader. A dropped
 * file is tried as a whole set first and then as the part on show. Moving a part to the working
 * set checks the source, stores the data and, for globals and drum kits, also updates what depends
 * on it. Positions in records are 1-based throughout, which explains the "- 1" in the length
 * checks.
 */
#include "bankmanager/bank_manager.h"

#include <algorithm>

#include "bankmanager/all_data_file.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"

namespace velmoray {

namespace {

// A name of `length` characters from `pos` of the global block, or "" when the
// block does not hold it whole.
std::string GlobalText(const Bytes& global, std::size_t pos, std::size_t length) {
    // The last character sits at pos + length - 1, so a 16-character name at position 1 needs 16
    // bytes.
    if (global.size() < pos + length - 1) return {};
    return global.text(pos, length);
}

}  // namespace

// The name starts at the first byte of the record; a record shorter than `length` gives what it
// has, and an empty one gives an empty name.
std::string RecordName(const Bytes& record, std::size_t length) {
    return record.text(1, std::min(length, record.size()));
}

std::string SetProgramCategoryName(const BankSet& set, const Bytes& program) {
    if (!program.has(PrgCategoryPos)) return {};
    // Keeps the low four bits as the category, 0..15, and ignores the rest of the byte: 35 (23h)
    // gives category 3.
    const int c = program.at(PrgCategoryPos) % 16;
    return GlobalText(set.GlobalData, GlobalPrgCategoryNamesPos + CategoryNameLength * c, CategoryNameLength);
}

std::string SetCombiCategoryName(const BankSet& set, const Bytes& combination) {
    if (!combination.has(CmbCategoryPos)) return {};
    const int c = combination.at(CmbCategoryPos) % 16;
    return GlobalText(set.GlobalData, GlobalCmbCategoryNamesPos + CategoryNameLength * c, CategoryNameLength);
}

// Rows 0 and 18 are headings, 1..16 the program categories and 19..34 the combination categories.
// Row 17 is the blank line between them and, like a row out of range, gives an empty text. Row 20
// reads the second combination name, index 20 - 19 = 1.
std::string SetCategoryRow(const BankSet& set, int row) {
    if (row == 0) return "  Program Category";
    if (row >= 1 && row <= 16)
        return GlobalText(set.GlobalData, GlobalPrgCategoryNamesPos + CategoryNameLength * (row - 1),
                          CategoryNameLength);
    if (row == 18) return "  Combi Category";
    if (row >= 19 && row <= 34)
        return GlobalText(set.GlobalData, GlobalCmbCategoryNamesPos + CategoryNameLength * (row - 19),
                          CategoryNameLength);
    return {};
}

// The same two ranges that RenameSetEntry accepts for categories; the two must change together.
bool IsCategoryNameRow(int row) { return (row >= 1 && row <= 16) || (row >= 19 && row <= 34); }

std::string RecentFileCaption(const std::string& path) {
    if (path.size() < RecentCaptionLimit) return path;
    // Keeps the end of the path, where the file name stands. The three dots come on top of the
    // limit, so the caption is RecentCaptionLimit + 3 characters long.
    return "..." + path.substr(path.size() - RecentCaptionLimit);
}

// Compares character for character and erases one entry, which is enough because PushRecentFile
// keeps the list free of duplicates.
bool RemoveRecentFile(std::vector<std::string>& list, const std::string& path) {
    auto it = std::find(list.begin(), list.end(), path);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool LoadBankMgrPart(BankSet& set, int bank, int kind, const std::string& path, const BankMgrLoadLinks& links) {
    if (kind != FileKind::LoadAllData) return LoadSetPart(set, bank, kind, path, links.Files);
    // Stands in for the working set when the caller gives none, since LoadAllDataFile takes a
    // reference. It is static, so it is built once.
    static const BankSet none;
    return LoadAllDataFile(set, path, links.Working ? *links.Working : none, links.Files.ShowMessage,
                           links.AddRecentFile);
}

bool AskLoadBankMgrPart(BankSet& set, int bank, int kind, std::string& name, const BankMgrLoadLinks& links) {
    if (kind != FileKind::LoadAllData) return AskLoadSetPart(set, bank, kind, name, links.Files);
    // AskLoadSetPart cannot serve this kind because LoadSetPart refuses it, so the same sequence
    // of dialog, load and failure message is repeated here.
    if (!links.Files.OpenDialog || !links.Files.OpenDialog(kind, name)) return false;
    if (LoadBankMgrPart(set, bank, kind, name, links)) return true;
    if (links.Files.ShowMessage) links.Files.ShowMessage(NothingLoadedMessage);
    return false;
}

DropLoad LoadFileIntoShownPart(BankSet& set, int list, const std::string& path, const BankMgrLoadLinks& links) {
    // Comes first because the all-data reader recognises a file by its contents and leaves the set
    // unchanged when it does not, so the single-part attempts below start from the same set. The
    // bank argument 0 has no effect for this kind.
    if (LoadBankMgrPart(set, 0, FileKind::LoadAllData, path, links)) return DropLoad::WholeSet;
    bool loaded = false;
    switch (list) {
        case BankMgrList::Programs:
            // The shown bank decides the kind, as the MOSS bank has longer records and each of the
            // two readers refuses the other's file lengths.
            loaded = LoadSetPart(set, set.PrgBankShown,
                                 set.PrgBankShown == MossBankIndex ? FileKind::LoadMossBank : FileKind::LoadProgramBank,
                                 path, links.Files);
            break;
        case BankMgrList::Combis:
            loaded = LoadSetPart(set, set.CmbBankShown, FileKind::LoadCombiBank, path, links.Files);
            break;
        case BankMgrList::DrumKits:
            loaded = LoadSetPart(set, 0, FileKind::LoadDrumKitBank, path, links.Files);
            break;
        case BankMgrList::UserGEs:
            loaded = LoadSetPart(set, 0, FileKind::LoadUserGEBank, path, links.Files);
            break;
        case BankMgrList::Categories: {
            // The dialog writes the chosen path into its argument, so it gets a copy. The dropped
            // path is merely proposed here; Cancel ends as DropLoad::Nothing.
            std::string name = path;
            loaded = AskLoadSetPart(set, 0, FileKind::LoadGlobal, name, links.Files);
            break;
        }
        default: break;
    }
    return loaded ? DropLoad::Part : DropLoad::Nothing;
}

// Cuts or pads with blanks to exactly `width` characters, so a new name covers the old one
// completely: "Piano" at width 16 becomes 5 letters and 11 blanks.
std::string FitEntryName(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, std::min(width, text.size()));
    s.resize(width, ' ');
    return s;
}

bool RenameSetEntry(BankSet& set, int list, int row, const std::string& text) {
    // Writes the whole name or nothing. A record too short to hold it, such as an empty one, is
    // refused and stays as it was.
    auto write = [](Bytes& record, std::size_t pos, const std::string& name) {
        if (record.size() < pos + name.size() - 1) return false;
        record.put(pos, Bytes::fromText(name));
        return true;
    };
    const std::string name16 = FitEntryName(text, 16);
    switch (list) {
        case BankMgrList::Programs:
            // Both indexes are checked before the arrays are touched; the shown bank comes from
            // the set, not from the caller.
            if (row < 0 || row >= PrgSlotCount || set.PrgBankShown < 0 || set.PrgBankShown >= BankIndexCount)
                return false;
            return write(set.PrgData[set.PrgBankShown][row], 1, name16);
        case BankMgrList::Combis:
            if (row < 0 || row >= CmbSlotCount || set.CmbBankShown < 0 || set.CmbBankShown >= BankIndexCount)
                return false;
            return write(set.CmbData[set.CmbBankShown][row], 1, name16);
        case BankMgrList::DrumKits:
            if (row < 0 || row >= static_cast<int>(set.DrumKits.size())) return false;
            return write(set.DrumKits[row], 1, name16);
        case BankMgrList::UserGEs: {
            // Rows count from 0 while GEData is indexed by GE number, so row 0 is FirstUserGE.
            // User GE names are 32 characters long, twice the length used for the other lists.
            const int ge = FirstUserGE + row;
            if (row < 0 || row > LastUserGE - FirstUserGE || ge >= static_cast<int>(set.GEData.size())) return false;
            const std::string name32 = FitEntryName(text, 32);
            if (!write(set.GEData[ge], 1, name32)) return false;
            // GENames holds a second copy of the name and is changed only after the record took
            // it, so the two stay in step.
            set.GENames[ge] = name32;
            return true;
        }
        case BankMgrList::Categories:
            if (row >= 1 && row <= 16)
                return write(set.GlobalData, GlobalPrgCategoryNamesPos + CategoryNameLength * (row - 1), name16);
            if (row >= 19 && row <= 34)
                return write(set.GlobalData, GlobalCmbCategoryNamesPos + CategoryNameLength * (row - 19), name16);
            return false;
        default:
            return false;
    }
}

// Gives LastUserKit + 1 whole kits, whatever the set holds. Kit k starts at 1 + DrumKitSize * k,
// so kit 1 starts at 4113; where the joined data has no complete kit, an initial kit takes its
// place.
Bytes WorkingKitsFromSet(const BankSet& set) {
    Bytes joined = JoinDrumKits(set);
    const Bytes initial = InitialDrumKit();
    Bytes kits;
    kits.reserve(DrumKitBankSize);
    for (int k = 0; k <= LastUserKit; ++k) {
        const std::size_t pos = 1 + DrumKitSize * static_cast<std::size_t>(k);
        Bytes kit = joined.mid(pos, DrumKitSize);
        kits += kit.size() == DrumKitSize ? kit : initial;
    }
    return kits;
}

bool MoveSetPartToWorking(AppState& app, const BankSet& set, int kind, int bank, int target,
                          const MovePartLinks& links) {
    // Shows any text that is not empty, also one that comes with a successful store.
    auto tell = [&](const std::string& text) {
        if (!text.empty() && links.ShowMessage) links.ShowMessage(text);
    };
    // Lives until the function returns, so it spans the checks, the stores and every early exit.
    const KeptChangeScope kept(app);
    // CheckSetPart reports its own findings through the sink. User GEs skip it and are tested by
    // their presence flag in their case below.
    if (kind != FileKind::SaveUserGEBank && CheckSetPart(set, kind, bank, links.ShowMessage) != 0) return false;
    BankSet& working = app.WorkingSet;
    switch (kind) {
        case FileKind::SaveProgramBank: {
            // `bank` is the source in `set` and `target` the destination in the working set; the
            // two may differ. The store can still refuse the data, and its answer becomes the
            // result.
            const BankStoreResult r = StoreProgramBank(working, target, JoinProgramBank(set, bank));
            tell(r.message);
            return r.stored;
        }
        case FileKind::SaveCombiBank: {
            const BankStoreResult r = StoreCombiBank(working, target, JoinCombiBank(set, bank));
            tell(r.message);
            return r.stored;
        }
        case FileKind::SaveGlobal:
            working.GlobalData = GetSetGlobal(set);
            // Runs after the assignment because it is handed the working set's new block, not the
            // source set's.
            ApplyGlobalData(app, working.GlobalData);
            return true;
        case FileKind::SaveUserGEBank:
            if (!set.UserGEPresent) return false;
            CopySetUserGEs(set, working);
            return true;
        case FileKind::SaveDrumKitBank: {
            // One block of kits feeds both the working set and the file, so the two hold the same
            // data, filler kits included.
            const Bytes kits = WorkingKitsFromSet(set);
            for (int k = 0; k <= LastUserKit && k < static_cast<int>(working.DrumKits.size()); ++k)
                working.DrumKits[k] = kits.mid(1 + DrumKitSize * static_cast<std::size_t>(k), DrumKitSize);
            working.LastKit = LastUserKit;
            if (links.ShowDrumKit) {
                // The scope closes before the file is written, so it covers the redraw alone.
                UpdatingScope updating(app);
                links.ShowDrumKit();
            }
            if (links.Write) {
                // A failed write is told but the move still returns true, because the working set
                // already holds the new kits.
                const WriteResult w = links.Write(DrumKitStorePath(app), kits);
                if (!w) tell("The drum kits could not be saved to " + DrumKitStorePath(app).string() + ": " +
                             w.message);
            }
            return true;
        }
        default:
            return false;
    }
}

std::string SendPartQuestion(int kind) {
    // Every kind except the global one is called a bank, drum kits and user GEs included.
    return std::string(kind == FileKind::SaveGlobal ? "Send Global to " : "Send bank to ") + ModelName + "?";
}

std::string DumpAllQuestion() { return std::string("Dump all Data to ") + ModelName + "?"; }

}  // namespace velmoray
