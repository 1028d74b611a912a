/*
 * Finds the blocks of a program record, either by name and oscillator or by packed start position.
 * Pick maps a name to its field, FindOscBlock turns a position into a name, and BlockAt joins the
 * two and adds the common block and the pitch EG. The functions that read, store and clear blocks
 * work through these helpers, while MirrorPrgBlock uses the positions as clipboard keys.
 */
#include "program/program_record.h"

#include <optional>

namespace velmoray {

namespace {

// The & 1 keeps the index in range for other oscillator numbers too: 2 is taken as 0. In the
// four-entry arrays, LFO 2 and filter B begin at index 2.
Bytes& Pick(ProgramRecord& rec, OscBlock block, int osc) {
    const auto o = static_cast<std::size_t>(osc & 1);
    switch (block) {
        case OscBlock::Osc: return rec.Osc[o];
        case OscBlock::LFO1: return rec.LFO[o];
        case OscBlock::LFO2: return rec.LFO[2 + o];
        case OscBlock::Pitch: return rec.Pitch[o];
        case OscBlock::Filter: return rec.Filter[o];
        case OscBlock::FilterA: return rec.FilterAB[o];
        case OscBlock::FilterB: return rec.FilterAB[2 + o];
        case OscBlock::FilterEG: return rec.FilterEG[o];
        case OscBlock::FilterKT: return rec.FilterKT[o];
        case OscBlock::Amp: return rec.Amp[o];
        case OscBlock::AmpEG: return rec.AmpEG[o];
        case OscBlock::AmpKT: return rec.AmpKT[o];
        case OscBlock::Output: return rec.Output[o];
    }
    return rec.Output[o];
}

struct OscBlockAddress {
    OscBlock block;
    int osc;
};

// The start must match exactly: 669 = 657 + 12 is LFO 1 of oscillator 2, while 670 finds nothing.
std::optional<OscBlockAddress> FindOscBlock(std::size_t start) {
    for (int osc = 0; osc < PrgOscCount; ++osc)
        for (int b = 0; b < OscBlockCount; ++b)
            if (start == PrgOscBase[osc] + OscBlockPlaces[static_cast<std::size_t>(b)].offset)
                return OscBlockAddress{static_cast<OscBlock>(b), osc};
    return std::nullopt;
}

Bytes* BlockAt(ProgramRecord& rec, std::size_t start) {
    if (start == PrgCommonPos) return &rec.Common;
    if (start == PrgPitchEGPos) return &rec.PitchEG;
    if (auto a = FindOscBlock(start)) return &Pick(rec, a->block, a->osc);
    return nullptr;
}

}  // namespace

Bytes& OscBlockOf(ProgramRecord& rec, OscBlock block, int osc) { return Pick(rec, block, osc); }

const Bytes& OscBlockOf(const ProgramRecord& rec, OscBlock block, int osc) {
    // The const_cast lets both forms share Pick, which changes nothing itself; the result is const
    // again.
    return Pick(const_cast<ProgramRecord&>(rec), block, osc);
}

void ClearPcmPart(ProgramRecord& rec) {
    rec.Common.clear();
    rec.PitchEG.clear();
    for (int osc = 0; osc < PrgOscCount; ++osc)
        for (int b = 0; b < OscBlockCount; ++b) Pick(rec, static_cast<OscBlock>(b), osc).clear();
    rec.EndRes.clear();
}

Bytes GetPrgBlock(const ProgramRecord& rec, std::size_t start) {
    // BlockAt merely looks the block up, and the caller receives a copy.
    const Bytes* block = BlockAt(const_cast<ProgramRecord&>(rec), start);
    return block ? *block : Bytes{};
}

bool SetPrgBlock(ProgramRecord& rec, std::size_t start, const Bytes& text) {
    Bytes* block = BlockAt(rec, start);
    if (!block) return false;
    *block = text;
    return true;
}

void MirrorPrgBlock(PrgBlockClipboard& clipboard, std::size_t start) {
    const auto a = FindOscBlock(start);
    if (!a) return;
    // Copy has to fill this entry first: on a missing key the map's [] creates an empty one, which
    // would then be spread.
    const Bytes copied = clipboard[start];
    auto spread = [&](OscBlock block) {
        for (int osc = 0; osc < PrgOscCount; ++osc)
            clipboard[PrgOscBase[osc] + OscBlockPlaces[static_cast<std::size_t>(block)].offset] = copied;
    };
    // A copy from 525 (LFO 2 of oscillator 1) ends up at 515, 525, 669 and 679.
    switch (a->block) {
        case OscBlock::LFO1:
        case OscBlock::LFO2:
            spread(OscBlock::LFO1);
            spread(OscBlock::LFO2);
            break;
        case OscBlock::FilterA:
        case OscBlock::FilterB:
            spread(OscBlock::FilterA);
            spread(OscBlock::FilterB);
            break;
        default: spread(a->block); break;
    }
}

}  // namespace velmoray
