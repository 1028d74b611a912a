#pragma once
// The category lists: every program (or combination) of the working set whose
// category (the low 4 bits of program byte 479, of combination byte 789) is the
// one chosen, in bank and slot order. The bank lists and the combination
// editor's program chooser show them in a category grid (widgets/grid_routines.h).

#include <string>
#include <vector>

#include "core/app_state.h"

namespace velmoray {

struct CategoryMatch {
    std::string Label;         // "A000".."F127", "GM000".."GM127"
    std::string Name;          // the record's first 16 characters
    std::string CategoryName;  // 16 characters as the global block stores them
    int Bank = 0;              // 0..5, 6 the GM bank
};

// Program banks A..F, then the GM bank. Empty slots never match; a category
// outside 0..15 matches nothing.
std::vector<CategoryMatch> PrgCategoryMatches(const AppState& app, int category);
// Combination banks A..F (there is no GM bank of combinations).
std::vector<CategoryMatch> CmbCategoryMatches(const AppState& app, int category);

}  // namespace velmoray
