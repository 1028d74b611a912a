#pragma once
// Saving the PCG Manager's open file as a PCG file of its own: the file's bytes
// as they are in memory (inserts already wrote into them) with every program,
// combination and kit the image now holds written back over the item it stands
// for, so that pasted items are saved too. The file keeps its layout: an item
// is written only where the file holds items of its length, and never past the
// items a bank holds.

#include <string>
#include <vector>

#include "bankmanager/pcg_image.h"
#include "core/bytes.h"

namespace velmoray {

// The bank slots items were pasted into since the file was opened.
struct PcgPastedSlots {
    PcgSlots<bool> Programs{};
    PcgSlots<bool> Combis{};
};

struct PcgFileToSave {
    Bytes Data;
    // What the file cannot hold, one line each ("Program Bank A: ..."): when any,
    // nothing is to be saved.
    std::vector<std::string> Left;
};

PcgFileToSave PcgSaveBytes(const PcgImage& image, const PcgPastedSlots& pasted);

// The message for what a file cannot hold.
std::string PcgLeftMessage(const std::vector<std::string>& left);

}  // namespace velmoray
