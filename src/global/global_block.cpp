/*
 * Turns settings, scale notes and category names into byte positions of the global block, and
 * converts between stored bytes and signed values. Positions count from 1, which frees 0 to mean
 * that no such byte exists; callers have to test for it before they read or write. The functions
 * keep no state of their own beyond the fixed menu captions.
 */
#include "global/global_block.h"

#include <algorithm>

#include "core/model.h"

namespace velmoray {

int SignedGlobalByte(int byte) {
    byte &= 0xFF;
    // The split at 100 leaves room for detunes of -99 to 99: 206 reads as -50, 157 as -99, and 99
    // stays 99.
    return byte >= 100 ? byte - 256 : byte;
}

int GlobalByteOf(int value) { return value < 0 ? value + 256 : value; }

int GlobalSigned(const Bytes& global, std::size_t pos) { return SignedGlobalByte(global.at(pos)); }

void SetGlobalSigned(Bytes& global, std::size_t pos, int value) { global.set(pos, GlobalByteOf(value)); }

int MasterTuneCents(const Bytes& global) {
    return std::clamp(GlobalSigned(global, GlobalByte::MasterTune), -MasterTuneLimit, MasterTuneLimit);
}

const std::vector<std::string>& FootSwitchAssignNames() {
    static const std::vector<std::string> names = {
        "OFF",         "FOOT SW:CC#82", "PORTAMENTO SW:CC#65", "SOSTENUTO:CC#66",   "SOFT:CC#67",
        "ARPEGGIO SW", "PROGRAM UP",    "PROGRAM DOWN",        "SONG START/STOP",   "SONG PUNCH IN/OUT",
        "CUE REPEAT CONTROL"};
    return names;
}

const std::vector<std::string>& PedalAssignNames() {
    // Item 10 has two blanks before the 1, as the instrument shows it.
    static const std::vector<std::string> names = {
        "OFF",       "MASTER VOLUME",      "FOOT PEDAL:CC#04",   "PORTAMENTO TIME:CC#05",
        "VOLUME:CC#07", "POST IFX PAN:CC#08", "PAN:CC#10",        "EXPRESSION:CC#11",
        "FX CONTROL 1:CC#12", "FX CONTROL 2:CC#13", "MFX SEND  1:CC#93", "MFX SEND 2:CC#91"};
    return names;
}

int AssignItemShown(int stored, const std::vector<std::string>& names) {
    const int last = static_cast<int>(names.size()) - 1;
    return std::clamp(stored, 0, last);
}

std::size_t OctaveScaleByte(int scale, int note) {
    if (scale < 0 || scale >= UserOctaveScaleCount || note < 0 || note > 11) return 0;
    return GlobalByte::OctaveScales + 12 * static_cast<std::size_t>(scale) + static_cast<std::size_t>(note);
}

std::size_t AllNotesScaleByte(int note) {
    if (note < 0 || note >= AllNotesScaleNotes) return 0;
    return GlobalByte::AllNotesScale + static_cast<std::size_t>(note);
}

std::size_t AllNotesPageByte(int page, int slider) {
    if (page < 0 || page >= AllNotesPageCount || slider < 0 || slider > 11) return 0;
    // Page 10 with slider 7 is note 127, byte 328; slider 8 would be note 128, which
    // AllNotesScaleByte turns into 0.
    return AllNotesScaleByte(12 * page + slider);
}

std::size_t CategoryNameByte(int kind, int category) {
    if (category < 0 || category > 15) return 0;
    const std::size_t first = kind == 0 ? GlobalPrgCategoryNamesPos : kind == 1 ? GlobalCmbCategoryNamesPos : 0;
    if (first == 0) return 0;
    // Kind 1 with category 2 gives 585 + 32 = 617.
    return first + CategoryNameLength * static_cast<std::size_t>(category);
}

std::string FitCategoryName(const std::string& name) {
    std::string fitted = name.substr(0, CategoryNameLength);
    fitted.resize(CategoryNameLength, ' ');
    return fitted;
}

std::string SetCategoryName(Bytes& global, int kind, int category, const std::string& name) {
    const std::size_t pos = CategoryNameByte(kind, category);
    // An unknown kind or category writes nothing, and the empty result tells the caller so.
    if (pos == 0) return {};
    const std::string fitted = FitCategoryName(name);
    global.put(pos, Bytes::fromText(fitted));
    return fitted;
}

}  // namespace velmoray
