#pragma once
// The name texts of the patch viewer and the DAW patch-name files, built from the
// working bank set: the list of one program or combination bank, the Cubase
// patch-name script (by banks or by categories) and the Cakewalk instrument
// definition file. Every text is a byte string, one byte per character: names go
// out exactly as stored (Latin-1 bytes), every line ends in CR LF.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/working_store.h"

namespace velmoray {

using ExportMessageFn = std::function<void(const std::string& text)>;

// ---- The patch viewer's bank lists --------------------------------------------------

// Program bank `bank` (0..5, 6 = GM): the caption, an empty line, then one line
// per slot: the slot number in three digits (GM: 001..128), two blanks, the
// 16-character name and, with `categories`, a blank and the category name of the
// low 4 bits of the category byte. The GM list ends with its eight kit lines
// "129  GM Kit" .. "136  Orch Kit". A zero byte shows as a blank. An unknown
// bank gives the caption and the empty line only.
std::string ProgramBankList(const AppState& app, int bank, const std::string& caption, bool categories);
// The same for combination bank 0..5, without a GM case.
std::string CombiBankList(const AppState& app, int bank, const std::string& caption, bool categories);

// ---- Cubase patch-name script -------------------------------------------------------

// In the by-category layout a category holds at most this many entries.
inline constexpr std::size_t ScriptCategoryCap = 384;

// `ScriptByCategory`: 0 by banks, 1 by categories, any other value neither.
inline constexpr int ScriptByBanks = 0;
inline constexpr int ScriptByCategories = 1;

struct CubaseScript {
    std::string text;
    // One warning per category that reached the cap (two lines each).
    std::vector<std::string> warnings;
};

// The whole script. `bankMap` 1 is the Korg bank map (bank select MSB 0 for the
// internal banks), anything else the GM map (MSB 63).
CubaseScript BuildCubaseScript(const AppState& app, int bankMap, int scriptByCategory);

// Builds the script (its warnings shown first), writes it to `path` when the path
// is longer than 9 characters and tells where it went, or "Invalid Path" when
// this write did not leave a non-empty file there. Returns the text built.
std::string WriteCubaseScript(const AppState& app, int bankMap, int scriptByCategory, const std::string& path,
                              const FileWriter& write, const ExportMessageFn& show);

// ---- Cakewalk instrument definition file --------------------------------------------

// The separator line: a semicolon, a blank and 70 dashes.
const std::string& CakewalkSeparator();

// The patch-name file: the six program banks, the six combination banks, the GM
// programs, the GM drum kits and the two instrument definitions. No category
// names and no bank-map dependence.
std::string BuildCakewalkIns(const AppState& app);

// As WriteCubaseScript, for the Cakewalk file.
std::string WriteCakewalkIns(const AppState& app, const std::string& path, const FileWriter& write,
                             const ExportMessageFn& show);

// The number of characters of a path as the user typed it (UTF-8 counted by
// characters, not bytes).
std::size_t PathLength(const std::string& path);

}  // namespace velmoray
