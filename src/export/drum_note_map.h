#pragma once
// The Cakewalk drum note-name map of the kit shown in the Drum Kits window: one
// note name per key (the key's low sample), as a drum instrument.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "export/patch_names.h"
#include "export/shown_drum_kit.h"

namespace velmoray {

// The kit caption without its trailing blanks ("003 MyKit").
std::string DrumMapKitName(const std::string& caption);

// The whole text for a caption and the key texts (one line per entry).
std::string BuildDrumMapIns(const std::string& caption, const std::vector<DrumKeyTexts>& keys);

// Asks for the file to write: gets the proposed name, gives the chosen path or
// nothing when the user cancelled.
using ChooseSavePathFn = std::function<std::optional<std::string>(const std::string& proposed)>;

// Proposes the kit name as a clean file name (ProposedFileName) and writes the map
// to the chosen file. Nothing is written on Cancel; a failed write is told.
// Returns whether a file was written.
bool WriteDrumMapIns(const ShownDrumKit& kit, const ChooseSavePathFn& choose, const FileWriter& write,
                     const ExportMessageFn& show);

}  // namespace velmoray
