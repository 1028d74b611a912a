/*
 * Reads fixed byte positions of one program record and turns them into the window's texts, and
 * searches a set's combinations for timbres that play a given program. ProgramProperty finds its
 * record through ProgramOf, then fills one result struct from effects, mode, oscillators and
 * category in turn. CombisUsingProgram works alone and compares raw timbre bytes. Both only read
 * the set, and lookups of names go through the sources the caller passes.
 */
#include "bankmanager/program_properties.h"

#include <algorithm>
#include <cstdio>

#include "core/formatters.h"
#include "core/model.h"
#include "core/records.h"
#include "core/value_names.h"

namespace velmoray {

namespace {

constexpr std::size_t kCategoryPos = 479;
constexpr std::size_t kModePos = 477;
// Start of each effect block: the type is read 16 bytes on and the on/off flag 17 bytes on, so the
// first effect uses bytes 33 and 34. The step is 24 bytes except before the last block, where it
// is 20, which is why the starts are listed and not computed.
constexpr std::size_t kFXPos[7] = {17, 41, 65, 89, 113, 137, 157};
constexpr std::size_t kOscPos[2] = {503, 657};
constexpr std::size_t kTimbrePos = 801;
constexpr std::size_t kTimbreSize = 28;
constexpr std::size_t kCombiCategoryPos = 789;

// Returns a pointer into the set, valid only while the set's banks stay as they are. Bank -1 gives
// the current program whatever the slot; any other bank or slot outside the set gives null.
const Bytes* ProgramOf(const BankSet& set, int bank, int slot) {
    if (bank == -1) return &set.CurProgram;
    if (bank < 0 || bank >= static_cast<int>(set.PrgData.size())) return nullptr;
    const auto& slots = set.PrgData[static_cast<std::size_t>(bank)];
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    return &slots[static_cast<std::size_t>(slot)];
}

std::string Three(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

}  // namespace

std::optional<ProgramPropertyTexts> ProgramProperty(const BankSet& set, int bank, int slot, int type,
                                                    const ProgramPropertySources& sources) {
    const Bytes* found = ProgramOf(set, bank, slot);
    if (!found || found->size() < kCategoryPos) return std::nullopt;
    const Bytes& record = *found;

    ProgramPropertyTexts t;
    t.CombiPanelVisible = bank != -1;
    t.Bank = bank;
    t.Slot = slot;
    t.Type = type;
    t.Caption = record.text(1, 16) + "   " + set.AllDataFile;

    for (std::size_t i = 0; i < 7; ++i) {
        t.FXType[i] = MFXTypeNames()[record.at(kFXPos[i] + 16) % 128];
        t.FXOn[i] = record.bit(kFXPos[i] + 17, 6);
    }

    t.Mode = record.at(kModePos) % 4;
    t.ModeText = OscModeText(t.Mode);
    switch (t.Mode) {
        case 0:
            t.DrumNameVisible = false;
            t.OscVisible = {true, false};
            break;
        case 1:
            t.DrumNameVisible = false;
            t.OscVisible = {true, true};
            break;
        case 2:
            t.DrumNameVisible = true;
            t.OscVisible = {false, false};
            break;
        default: break;  // a MOSS program leaves the labels as they were
    }

    for (int i = 0; i < 2; ++i) {
        const std::size_t s = kOscPos[i];
        for (int layer = 0; layer < 2; ++layer) {
            const std::size_t at = s + (layer == 0 ? 0 : 4);
            // The number is 14 bits, high byte first, and the top two bits of the first byte are
            // dropped: bytes 65 and 2 give (65 % 64) * 256 + 2 = 258.
            const int number = (record.at(at) % 64) * 256 + record.at(at + 1);
            const int column = record.at(at + 2);
            std::optional<std::string>& label = layer == 0 ? t.VoiceH[static_cast<std::size_t>(i)]
                                                           : t.VoiceL[static_cast<std::size_t>(i)];
            // Without a name table the bound is -1, which no number can be at or below, so the
            // table is used below only when there is one.
            const int bound = sources.Multisamples ? sources.Multisamples->bound(column) : -1;
            if (number <= bound) {
                if (t.Mode == 0 || t.Mode == 1) {
                    label = SampleBankText(column) + sources.Multisamples->name(number, column);
                } else if (t.Mode == 2) {
                    label = std::string();
                    if (i == 0 && layer == 0 && sources.DrumKitName) t.DrumName = sources.DrumKitName(number);
                }
            } else {
                label = SampleBankText(column) + std::to_string(number);
            }
        }
    }

    // The low four bits give 0..15, a valid index into the 16 names; the grid is asked for row
    // 1..16 instead. A visible grid cell wins over the names.
    const int category = record.at(kCategoryPos) % 16;
    std::optional<std::string> cell;
    if (type == 1 && sources.BankManagerCategoryCell) cell = sources.BankManagerCategoryCell(category + 1);
    if (cell) {
        t.Category = *cell;
    } else if (sources.PrgCategoryNames) {
        t.Category = (*sources.PrgCategoryNames)[static_cast<std::size_t>(category)];
    }
    return t;
}

CombisUsingProgramList CombisUsingProgram(const BankSet& set, int bank, int slot) {
    CombisUsingProgramList list;
    const int banks = std::min<int>(CmbBankCount, static_cast<int>(set.CmbData.size()));
    for (int j = 0; j < banks; ++j) {
        const auto& slots = set.CmbData[static_cast<std::size_t>(j)];
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            const Bytes& combi = slots[static_cast<std::size_t>(s)];
            if (combi.size() < kCombiCategoryPos) continue;
            std::string text = " Chn";
            bool used = false;
            for (int t = 1; t <= 8; ++t) {
                const std::size_t at = kTimbrePos + kTimbreSize * static_cast<std::size_t>(t - 1);
                // The size check above does not cover the timbres, whose last bytes are 997 and
                // 998 for timbre 8, so each pair is checked before it is read.
                if (combi.has(at + 1) && combi.at(at) == slot && combi.at(at + 1) == bank) {
                    text += " . " + std::to_string(t);
                    used = true;
                }
            }
            if (!used) continue;
            // A combination in bank 0, slot 5, with timbres 1 and 3 on the program gives "A005 ",
            // its name, then " Chn . 1 . 3".
            list.Rows.push_back(std::string(1, static_cast<char>('A' + j)) + Three(s) + " " + combi.text(1, 16) + text);
            ++list.Count;
        }
    }
    return list;
}

}  // namespace velmoray
