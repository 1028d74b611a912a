/*
 * Turns an open PCG image back into file bytes. It starts from a copy of the bytes read and writes
 * over them those programs, combinations and kits that still have the length the file gives them,
 * so headers, patterns and the global block pass through as they stand in FileData. Items with no
 * place in the file are not written but named in Left, whose lines PcgLeftMessage joins into one
 * text for the user.
 */
#include "bankmanager/pcg_save.h"

#include <algorithm>

#include "core/model.h"

namespace velmoray {

namespace {

struct Bank {
    const char* kind;  // "Program Bank", "Combination Bank"
    // A reference into the image, so a Bank must not outlive the image it was built from.
    const std::vector<PcgItem>& items;
    std::uint64_t dataPos, dataEnd, itemSize;
    bool pasted;
};

std::string SlotName(const char* kind, std::size_t slot) {
    // Slots 0..5 are A..F and slot 6 is H, with G skipped; slot 22 gives X. PcgBankLetter numbers
    // differently: there 7 is H.
    const std::string letter = slot < 6 ? std::string(1, static_cast<char>('A' + slot))
                                        : std::string(1, static_cast<char>('H' + slot - 6));
    return std::string(kind) + " " + letter;
}

// Writes the items of one bank back over the file's items of the same length.
void WriteBank(Bytes& out, const Bank& b, std::size_t slot, std::vector<std::string>& left) {
    // Counts whole items by the chunk's data, not its count field: 3000 bytes of 812-byte items
    // hold 3, so only n = 0..2 may be written.
    const std::uint64_t held = std::min<std::uint64_t>(PcgItemsCut, PcgChunkItems(b.dataPos, b.dataEnd, b.itemSize));
    bool otherLayout = false, pastHeld = false;
    for (std::uint64_t n = 0; n < PcgItemsCut; ++n) {
        const PcgItem& item = b.items[static_cast<std::size_t>(n)];
        if (item.empty()) continue;
        if (n >= held) {
            // Cutting leaves items past the chunk's data empty, so a filled one here was put in
            // later; the pasted flag need not be asked.
            pastHeld = true;
        } else if (item.size() == b.itemSize) {
            out.put(static_cast<std::size_t>(b.dataPos + n * b.itemSize), item.bytes());
        } else if (b.pasted) {
            // Converted from another layout: the file's own item stands for it,
            // unless something was pasted over it.
            otherLayout = true;
        }
    }
    if (otherLayout)
        left.push_back(SlotName(b.kind, slot) + ": this PCG file keeps its sounds in another layout, so the ones "
                       "pasted into it cannot be saved in it.");
    if (pastHeld)
        left.push_back(SlotName(b.kind, slot) + ": this PCG file holds only " + std::to_string(held) +
                       " of them, so the ones pasted after those cannot be saved in it.");
}

}  // namespace

PcgFileToSave PcgSaveBytes(const PcgImage& image, const PcgPastedSlots& pasted) {
    PcgFileToSave out;
    out.Data = image.FileData.bytes();
    for (std::size_t s = 0; s < PcgSlotCount; ++s) {
        if (image.PrgPresent[s])
            WriteBank(out.Data,
                      {"Program Bank", image.PrgItems[s], image.PrgDataPos[s], image.PrgDataEnd[s], image.PrgItemSize[s],
                       pasted.Programs[s]},
                      s, out.Left);
        if (image.CmbPresent[s])
            WriteBank(out.Data,
                      {"Combination Bank", image.CmbItems[s], image.CmbDataPos[s], image.CmbDataEnd[s],
                       image.CmbItemSize[s], pasted.Combis[s]},
                      s, out.Left);
    }
    // The kits, in the order they were cut: each present drum slot's in turn.
    std::size_t k = 0;
    for (std::size_t s = 0; s < PcgSlotCount; ++s) {
        const std::uint64_t held = PcgHeldKits(image, s);
        // k runs on across slots while e restarts: with 144 kits in slot 0, kit 150 is e = 6 of
        // the next present slot.
        for (std::uint64_t e = 0; e < held && k < static_cast<std::size_t>(image.KitCount); ++e, ++k) {
            const PcgItem& kit = image.Kits[k];
            if (kit.size() == DrumKitSize) out.Data.put(static_cast<std::size_t>(image.DrmDataPos[s] + e * DrumKitSize), kit.bytes());
        }
    }
    for (std::size_t n = static_cast<std::size_t>(std::max(image.KitCount, 0)); n < image.Kits.size(); ++n)
        if (!image.Kits[n].empty()) {
            out.Left.push_back("Drum Kits: this PCG file holds only " + std::to_string(image.KitCount) +
                               ", so the ones pasted after those cannot be saved in it.");
            // One line covers all surplus kits.
            break;
        }
    return out;
}

// An empty list still yields the "not saved" text, so check Left first.
std::string PcgLeftMessage(const std::vector<std::string>& left) {
    std::string text = "The PCG file was not saved:";
    for (const std::string& line : left) text += "\r\n" + line;
    return text + "\r\nSave those banks with their menus' Save As Bank.";
}

}  // namespace velmoray
