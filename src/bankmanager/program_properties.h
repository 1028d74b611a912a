#pragma once
// What the program properties window PROP_PRG shows for one program of a bank
// set, and the combinations of a set that play a program. Text only: the
// window (program/ui/prop_prg.h) puts these into its controls.
//
// Entry points:
//   ProgramProperty       -> the texts of ShowProgramProperty (null: the record is
//                            shorter than its category byte; the window is not shown)
//   CombisUsingProgram    -> the rows and count of ListCombisUsingProgram

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bankmanager/bank_mgr_sets.h"
#include "core/app_state.h"
#include "core/sample_names.h"

namespace velmoray {

// The texts of the properties window. Every optional that holds nothing leaves
// its control as it was.
struct ProgramPropertyTexts {
    std::string Caption;                 // name (16) + "   " + the set's AllDataFile
    std::array<std::string, 7> FXType;   // ParV 0..4 inserts, 5..6 master effects
    std::array<bool, 7> FXOn{};          // ParS: magenta (inserts) and green LEDs
    int Mode = 0;                        // byte 477 mod 4
    std::string ModeText;                // ParV(10): OscModeText, "" for a MOSS program
    std::optional<bool> DrumNameVisible;
    std::array<std::optional<bool>, 2> OscVisible;          // VoiceH(i) and VoiceL(i)
    std::array<std::optional<std::string>, 2> VoiceH, VoiceL;
    std::optional<std::string> DrumName;
    std::string Category;                // Cat
    bool CombiPanelVisible = false;      // SSComb: hidden for the current program
    int Type = 0, Bank = -1, Slot = 0;   // ProP_TYPE, ProP_Bn, ProP_Pn
};

struct ProgramPropertySources {
    const SampleNameTable* Multisamples = nullptr;
    // The category names of the editor's global data (AppState::PrgCategoryNames).
    const std::array<std::string, 16>* PrgCategoryNames = nullptr;
    // DrumKitName of a kit number.
    std::function<std::string(int kit)> DrumKitName;
    // Type 1: the Bank Manager's category grid cell, when visible.
    std::function<std::optional<std::string>(int row)> BankManagerCategoryCell;
};

// The texts of program (bank, slot) of the set, or of its CurProgram when bank
// is -1; nothing when that record is shorter than 479 bytes.
std::optional<ProgramPropertyTexts> ProgramProperty(const BankSet& set, int bank, int slot, int type,
                                                    const ProgramPropertySources& sources);

// The combinations of the set that have a timbre on program (bank, slot): one
// row per combination, "A005 " + its first 16 characters + " Chn" and " . t"
// for each such timbre t (1..8). A timbre's byte 1 is its program, byte 2 its
// bank. Records shorter than 789 bytes are skipped.
struct CombisUsingProgramList {
    std::vector<std::string> Rows;
    int Count = 0;
};
CombisUsingProgramList CombisUsingProgram(const BankSet& set, int bank, int slot);

}  // namespace velmoray
