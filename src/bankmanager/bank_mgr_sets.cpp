#include "bankmanager/bank_mgr_sets.h"

#include <utility>

namespace velmoray {

void CopyGEToClipboard(GEClipboard& clip, const Bytes& data) {
    clip.Record = data;
    clip.Name = data.text(1, 32);
    clip.HoldsData = true;
}

namespace {

// The parts a set holds, whatever file they came from or were saved to and
// whichever banks the window shows.
bool SameParts(const BankSet& a, const BankSet& b) {
    return a.PrgBankPresent == b.PrgBankPresent && a.CmbBankPresent == b.CmbBankPresent &&
           a.KitsPresent == b.KitsPresent && a.UserGEPresent == b.UserGEPresent && a.GlobalPresent == b.GlobalPresent &&
           a.LastKit == b.LastKit && a.PrgData == b.PrgData && a.CmbData == b.CmbData && a.DrumKits == b.DrumKits &&
           a.GEData == b.GEData && a.GENames == b.GENames && a.GlobalData == b.GlobalData;
}

}  // namespace

void BankManagerState::KeepSet(int i) {
    if (i <= FirstBankMgrSet || i > LastBankMgrSet) return;
    kept_[i] = std::as_const(Sets)[i];
}

bool BankManagerState::SetChanged(int i) const {
    if (i <= FirstBankMgrSet || i > LastBankMgrSet) return false;
    return !SameParts(Sets[i], kept_[i]);
}

}  // namespace velmoray
