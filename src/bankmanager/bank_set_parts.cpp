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

}  // namespace velmoray
