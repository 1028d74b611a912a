/*
 * Builds the display texts for one combination by reading fixed byte positions of its record.
 * CombiProperty picks the record, either the set's current combination or a bank slot, and gives
 * nothing when it is missing or too short. It then reads timbres, effects and category in turn;
 * TimbreText and ProgramNameIn turn a timbre's bank and program numbers into a label and a name.
 * Nothing is changed in the set or the editor state.
 */
#include "bankmanager/combi_properties.h"

#include <cstdio>

#include "core/model.h"
#include "core/records.h"
#include "core/value_names.h"

namespace velmoray {

namespace {

// Pads with zeros to at least three digits, so 5 gives "005"; a longer number is not cut.
std::string ThreeDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", n);
    return buffer;
}

// The first 16 characters of program (bank, program) of a set; "" when the set
// holds none there.
std::string ProgramNameIn(const BankSet& set, int bank, int program) {
    if (bank < 0 || bank >= static_cast<int>(set.PrgData.size()) || program < 0 || program >= SlotsPerBank)
        return {};
    const auto& slots = set.PrgData[static_cast<std::size_t>(bank)];
    // The bank may hold fewer slots than SlotsPerBank, so its own size is tested as well before
    // the slot is read.
    if (program >= static_cast<int>(slots.size())) return {};
    const Bytes& record = slots[static_cast<std::size_t>(program)];
    return record.empty() ? std::string() : ProgramName(record);
}

std::string TimbreText(const AppState& app, const BankSet& set, int bank, int program) {
    if (bank < PrgBankCount)
        return std::string(1, static_cast<char>('A' + bank)) + ":" + ThreeDigits(program) + " " +
               ProgramNameIn(set, bank, program);
    // The label counts from 1 but the lookup stays 0-based: program 0 reads "GM:001".
    if (bank == GMBankIndex)
        return "GM:" + ThreeDigits(program + 1) + " " + ProgramNameIn(app.WorkingSet, GMBankIndex, program);
    // The extra 1 steps over the GM bank, so bank PrgBankCount + 1 reads "x-A".
    return std::string("x-") + static_cast<char>('A' + bank - PrgBankCount - 1) + ":" + ThreeDigits(program) + " " +
           ProgramNameIn(set, bank, program);
}

}  // namespace

std::optional<CombiPropertyTexts> CombiProperty(const AppState& app, const BankSet& set, int bank, int slot,
                                                const BankManagerSets* manager) {
    // Stays null when bank or slot is out of range, which the test below treats like a record that
    // is too short.
    const Bytes* record = nullptr;
    if (bank == -1) {
        record = &set.CurCombi;
    } else if (bank >= 0 && bank < static_cast<int>(set.CmbData.size()) && slot >= 0 &&
               slot < static_cast<int>(set.CmbData[static_cast<std::size_t>(bank)].size())) {
        record = &set.CmbData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }
    if (!record || record->size() < CmbCategoryPos) return std::nullopt;
    const Bytes& r = *record;

    CombiPropertyTexts texts;
    for (int t = 0; t < 8; ++t) {
        // Record positions are 1-based. Timbre 0 has its program at 801 and its bank at 802,
        // timbre 7 at 997 and 998. A record that just reaches the category byte at 789 has no
        // timbres, so the loop skips them.
        const std::size_t pos = 801 + 28 * static_cast<std::size_t>(t);
        if (!r.has(pos + 1)) continue;
        texts.Timbre[static_cast<std::size_t>(t)] = TimbreText(app, set, r.at(pos + 1), r.at(pos));
    }
    texts.Caption = r.text(1, 16) + "   " + set.AllDataFile;
    for (std::size_t i = 0; i < 7; ++i) {
        // Texts 5 and 6 take master effect positions 0 and 1.
        const std::size_t pos = i < 5 ? CmbIFXPos[i] : CmbMFXPos[i - 5];
        // The remainder keeps the index within 0..127 whatever the byte holds.
        texts.FXType[i] = MFXTypeNames()[r.at(pos + 16) % 128];
        texts.FXOn[i] = r.bit(pos + 17, 6);
    }
    // The low four bits are the category: a byte of 35 gives 3, which is row 22 of the manager's
    // list.
    const int category = r.at(CmbCategoryPos) % 16;
    const std::optional<std::string> cell = manager ? manager->CategoryCell(category + 19) : std::nullopt;
    texts.Category = cell ? *cell : app.CmbCategoryNames[static_cast<std::size_t>(category)];
    return texts;
}

}  // namespace velmoray
