#pragma once
// What the combination properties window PROP_CMB shows for one combination
// of a bank set: its name and the set's file, the program of each of its
// eight timbres, the types and on/off states of its five insert effects and
// two master effects, and its category. Text only: the window
// (combination/ui/prop_cmb.h) puts these into its controls.

#include <array>
#include <optional>
#include <string>

#include "bankmanager/bank_mgr_sets.h"
#include "core/app_state.h"

namespace velmoray {

struct CombiPropertyTexts {
    std::string Caption;                 // name (16) + "   " + the set's AllDataFile
    // CMBLab 0..7: "C:005 " + the program's name; nothing for a timbre the
    // record does not reach (its label stays as it was).
    std::array<std::optional<std::string>, 8> Timbre;
    std::array<std::string, 7> FXType;   // ParV 0..4 inserts, 5..6 master effects
    std::array<bool, 7> FXOn{};          // ParS: magenta (inserts) and green LEDs
    std::string Category;                // Cat
};

// The texts of combination (bank, slot) of `set`, or of its CurCombi when bank
// is -1; nothing when that record is shorter than its category byte (789).
// A timbre names its program by byte 1 and its bank by byte 2: banks A..F
// read "C:005 " and the first 16 characters of that program of `set`, the GM
// bank "GM:001 " (counted from 1) and the name from the editor's own set
// (`app`), a higher bank "x-" and its letter. A program the set does not hold
// gives the label and no name. The category name comes from the editor's
// combination category names; for a Bank Manager set (`manager` given) from
// row category + 19 of the Bank Manager's category list while it is shown.
std::optional<CombiPropertyTexts> CombiProperty(const AppState& app, const BankSet& set, int bank, int slot,
                                                const BankManagerSets* manager = nullptr);

}  // namespace velmoray
