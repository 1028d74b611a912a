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
    return done(velmoray::SaveDrumKitStore(state_, kit, write_));
}

bool WorkingDrumKitStore::WriteDrumKitFile(const Bytes& allUserKits) {
    if (allUserKits.size() != DrumKitBankSize) {
        problem_ = "the user kits are not " + std::to_string(DrumKitBankSize) + " bytes.";
        return false;
    }
    return done(write_(DrumKitStorePath(state_), allUserKits));
}

}  // namespace velmoray
