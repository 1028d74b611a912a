#pragma once
// Names of the instrument's 1190 preset GEs and the KARMA name-ID texts.

#include <string>
#include <vector>

#include "core/app_state.h"

namespace velmoray {

inline constexpr int PresetGECount = 1190;
inline constexpr int KarmaNameIDCount = 408;

// The preset name of GE 0..1189, "" for any other number.
std::string PresetGEName(int ge);
// Stores the preset names into set.GENames 0..1189. The user GEs' names come from
// their records when those are loaded.
void BuildPresetGENames(BankSet& set);
// Entry i is i in decimal followed by " ID", for i = 0..407.
std::vector<std::string> BuildIDNames();

}  // namespace velmoray
