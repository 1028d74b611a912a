#include "global/drum_bindings.h"

#include <system_error>

#include "core/records.h"
#include "global/drum_kit.h"

namespace velmoray {

bool WorkingDrumKitStore::done(const WriteResult& result) {
    problem_ = result.ok ? std::string() : result.message;
    return result.ok;
}

bool WorkingDrumKitStore::SaveDrumKitStore(int kit) {
    if (kit < 0 || kit > state_.WorkingSet.LastKit) {
        problem_ = "kit " + std::to_string(kit) + " is not a user kit.";
        return false;
    }
    if (HandedToKeeper()) return true;
    return done(velmoray::SaveDrumKitStore(state_, kit, write_));
}

bool WorkingDrumKitStore::HandedToKeeper() {
    // While the editor keeps its store, its keeper writes the kits a moment
    // later on its own thread (a receive of 64 kits one by one makes one write)
    // and tells what it could not write.
    if (!state_.KeptChanged) return false;
    state_.KeptChanged();
    problem_.clear();
    return true;
}

bool WorkingDrumKitStore::WriteDrumKitFile(const Bytes& allUserKits) {
    if (allUserKits.size() != DrumKitBankSize) {
        problem_ = "the user kits are not " + std::to_string(DrumKitBankSize) + " bytes.";
        return false;
    }
    if (allUserKits == JoinUserDrumKits(state_.WorkingSet) && HandedToKeeper()) return true;
    return done(write_(DrumKitStorePath(state_), allUserKits));
}

}  // namespace velmoray
