#include "bankmanager/bank_set_parts.h"

#include "core/bank_store.h"
#include "core/model.h"
#include "core/working_store.h"

namespace velmoray {
namespace {

bool InBankRange(int index) { return index >= 0 && index < BankIndexCount; }

std::string Letter(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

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

std::string SetPartMessage(int kind, int index) {
    switch (kind) {
        case FileKind::SaveProgramBank:
            if (index == GMBankIndex) return "Cannot send to GM Bank";
            if (index > GMBankIndex) return "There is no Program Bank EXP-" + Letter(index - PrgBankCount + 64) + " Loaded!";
            return "There is no Program Bank " + Letter(65 + index) + " Loaded!";
        case FileKind::SaveCombiBank:
            if (index >= CmbBankCount)
                return "There is no Combination Bank EXP-" + Letter(65 + index - CmbBankCount) + "  Loaded!";
            return "There is no Combination Bank " + Letter(65 + index) + "  Loaded!";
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

Bytes JoinDrumKits(const BankSet& set) {
    if (set.LastKit < 0 || set.LastKit >= KitSlotCount) return {};
    return JoinUserDrumKits(set);
}

Bytes JoinUserGEs(const BankSet& set) {
    Bytes out;
    out.reserve(UserGEBankSize);
    for (int ge = FirstUserGE; ge <= LastUserGE && ge < static_cast<int>(set.GEData.size()); ++ge)
        out.append(set.GEData[static_cast<std::size_t>(ge)]);
    return out;
}

Bytes GetSetGlobal(const BankSet& set) { return set.GlobalData; }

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
    if (!sysexForm) return data;
    if (kind == FileKind::SaveProgramBank || kind == FileKind::SaveMossBank)
        return BuildBankDump(header, ProgramBankDumpFunction, data);
    if (kind == FileKind::SaveCombiBank) return BuildBankDump(header, CombiBankDumpFunction, data);
    return data;
}

}  // namespace velmoray
