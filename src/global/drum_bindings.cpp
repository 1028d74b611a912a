#include "global/drum_bindings.h"

#include <system_error>

#include "core/records.h"
#include "global/drum_kit.h"

namespace velmoray {

Bytes JoinUserDrumKits(const BankSet& set) {
    Bytes all;
    all.reserve(DrumKitSize * static_cast<std::size_t>(set.LastKit + 1));
    for (int k = 0; k <= set.LastKit; ++k) {
        const Bytes& kit = set.DrumKits[static_cast<std::size_t>(k)];
        all += HasDrumKitData(kit) ? kit : InitialDrumKit();
    }
    return all;
}

bool WorkingDrumKitStore::done(const WriteResult& result) {
    problem_ = result.ok ? std::string() : result.message;
    return result.ok;
}

bool WorkingDrumKitStore::SaveDrumKitStore(int kit) {
    if (kit < 0 || kit > state_.WorkingSet.LastKit) {
        problem_ = "kit " + std::to_string(kit) + " is not a user kit.";
        return false;
    }
    const std::filesystem::path path = DrumKitStorePath(state_);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size == DrumKitBankSize) return done(velmoray::SaveDrumKitStore(state_, kit, write_));
    return done(write_(path, JoinUserDrumKits(state_.WorkingSet)));
}

bool WorkingDrumKitStore::WriteDrumKitFile(const Bytes& allUserKits) {
    if (allUserKits.size() != DrumKitBankSize) {
        problem_ = "the user kits are not " + std::to_string(DrumKitBankSize) + " bytes.";
        return false;
    }
    return done(write_(DrumKitStorePath(state_), allUserKits));
}

}  // namespace velmoray
