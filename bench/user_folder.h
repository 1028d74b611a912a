#pragma once
// A returning user's data folder: settings that start in Combination mode with
// the MIDI setup already seen, and banks of named sounds. The on-screen
// benchmarks start the editor in one (make_user_folder writes one for the
// editor program itself).

#include <filesystem>
#include <string>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"
#include "widgets/settings.h"

namespace velmoray {

inline bool MakeUserFolder(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    Settings settings;
    settings.CurrentMode = ModeCombi;
    settings.SetupShown = 1;
    settings.PlayVelocity = 100;
    if (!WriteWholeFile(home / "velmoray.ini", Bytes::fromText(FormatSettings(settings)))) return false;
    static const char* const words[] = {"Stereo Piano", "Warm Pad", "Strings", "Fretless Bass", "Saw Lead",
                                        "Drawbar Organ", "Brass Section", "Choir Aahs", "Bell Tree", "Sync Lead"};
    AppState state;
    state.DataDir = home;
    const auto named = [&](Bytes record, int bank, int slot) {
        std::string name = std::string(words[(bank * 7 + slot) % 10]) + " " + std::to_string(slot);
        name.resize(16, ' ');
        record.put(1, Bytes::fromText(name));
        return record;
    };
    for (int b = 0; b < PrgBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s)
            state.WorkingSet.PrgData[b][s] = named(b == MossBankIndex ? InitialMossPrg() : InitialPcmPrg(), b, s);
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) state.WorkingSet.CmbData[b][s] = named(InitialCmb(), b, s);
    return SaveBanksAtExit(state).ok();
}

}  // namespace velmoray
