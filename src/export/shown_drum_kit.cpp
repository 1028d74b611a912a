/*
 * Reads the caption and the key texts afresh from the application state at every call, so a change
 * of kit shows at once.
 */
#include "export/shown_drum_kit.h"

#include "core/records.h"
#include "global/drum_kit.h"

namespace velmoray {

std::string WorkingDrumKit::Caption() const { return DrumKitName(app_.WorkingSet, app_.CurDrumKit); }

std::vector<DrumKeyTexts> WorkingDrumKit::KeyTexts() const {
    const BankSet& set = app_.WorkingSet;
    const int kit = app_.CurDrumKit;
    Bytes shown;
    // A kit number outside the list leaves the bytes empty instead of reading past it.
    if (kit >= 0 && static_cast<std::size_t>(kit) < set.DrumKits.size())
        shown = set.DrumKits[static_cast<std::size_t>(kit)];
    if (!HasDrumKitData(shown)) shown = InitialDrumKit();
    std::vector<DrumKeyTexts> rows;
    rows.reserve(DrumKeyCount);
    for (int key = 0; key < DrumKeyCount; ++key) rows.push_back(DrumKeyText(shown, key, names_));
    return rows;
}

}  // namespace velmoray
