/*
 * Builds the window's texts by walking the set's presence flags in bank order, adding a line for
 * each part that is there.
 */
#include "bankmanager/set_contents.h"

#include "core/model.h"

namespace velmoray {

namespace {

constexpr char LineBreak = '\n';

std::string Letter(int n) { return std::string(1, static_cast<char>('A' + n)); }

// A bank number outside the flag array counts as absent, so callers may add offsets without
// checking them.
bool Present(const std::array<bool, BankIndexCount>& flags, int bank) {
    return bank >= 0 && bank < BankIndexCount && flags[static_cast<std::size_t>(bank)];
}

}  // namespace

BankSetContents ListBankSetContents(const BankSet& set) {
    BankSetContents c;
    for (int b = 0; b < PrgBankCount; ++b)
        if (Present(set.PrgBankPresent, b)) c.Programs += "Program Bank INT-" + Letter(b) + LineBreak;
    // Expansion program banks follow the GM bank; this instrument has none.
    for (int n = 0; n < ExbBankCount; ++n)
        if (Present(set.PrgBankPresent, PrgBankCount + 1 + n)) c.Programs += "Program Bank EXP-" + Letter(n) + LineBreak;
    c.Programs += LineBreak;
    // The literal is made a std::string first, because adding a char to a plain literal would move
    // the pointer and not append.
    if (set.KitsPresent) c.Programs += std::string("   Drum Kit Bank") + LineBreak;
    if (set.GlobalPresent) c.Programs += std::string("   Global Data") + LineBreak;

    for (int b = 0; b < CmbBankCount; ++b)
        if (Present(set.CmbBankPresent, b)) c.Combis += "Combi Bank INT-" + Letter(b) + LineBreak;
    for (int n = 0; n < ExbBankCount; ++n)
        if (Present(set.CmbBankPresent, CmbBankCount + n)) c.Combis += "Combi Bank EXP-" + Letter(n) + LineBreak;

    c.File = set.AllDataFile;
    return c;
}

}  // namespace velmoray
