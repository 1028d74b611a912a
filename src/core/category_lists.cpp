/*
 * Scans the banks of the working set and copies out label, name and category name for each record
 * in the chosen category. The results are copies, so they do not follow later changes to the bank
 * set and the scan must be run again.
 */
#include "core/category_lists.h"

#include <cstdio>

#include "core/records.h"

namespace velmoray {
namespace {

std::string SlotLabel(const char* bank, int slot) {
    char digits[8];
    // Zero padding keeps labels at equal width: bank "A" and slot 7 give "A007".
    std::snprintf(digits, sizeof digits, "%03d", slot);
    return std::string(bank) + digits;
}

}  // namespace

std::vector<CategoryMatch> PrgCategoryMatches(const AppState& app, int category) {
    std::vector<CategoryMatch> out;
    // This test must come before the lookup below, which uses the category as an index.
    if (category < 0 || category > 15) return out;
    const std::string categoryName = app.PrgCategoryNames[static_cast<std::size_t>(category)];
    for (int b = 0; b <= GMBankIndex; ++b) {
        // Bank indexes 0 to 5 become the letters A to F by offset; index 6 would give "G", so the
        // GM bank gets its name separately.
        const std::string bank = b == GMBankIndex ? std::string("GM") : std::string(1, static_cast<char>('A' + b));
        for (int s = 0; s < SlotsPerBank; ++s) {
            const Bytes& p = app.WorkingSet.PrgData[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)];
            // Bytes reads as 0 past its end, so without the empty test a vacant slot could pass
            // for category 0.
            if (p.empty() || PrgCategory(p) != category) continue;
            out.push_back({SlotLabel(bank.c_str(), s), ProgramName(p), categoryName, b});
        }
    }
    return out;
}

std::vector<CategoryMatch> CmbCategoryMatches(const AppState& app, int category) {
    std::vector<CategoryMatch> out;
    if (category < 0 || category > 15) return out;
    const std::string categoryName = app.CmbCategoryNames[static_cast<std::size_t>(category)];
    for (int b = 0; b < CmbBankCount; ++b) {
        const std::string bank(1, static_cast<char>('A' + b));
        for (int s = 0; s < SlotsPerBank; ++s) {
            const Bytes& c = app.WorkingSet.CmbData[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)];
            // Empty slots are skipped before the category is read, for the same reason as in the
            // program list.
            if (c.empty() || CmbCategory(c) != category) continue;
            out.push_back({SlotLabel(bank.c_str(), s), CombiName(c), categoryName, b});
        }
    }
    return out;
}

}  // namespace velmoray
