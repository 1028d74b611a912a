/*
 * Fills the 451-row parameter table from two fixed row lists, overlays rows 400 onward with the
 * page of one oscillator model, and answers lookups by row. Selecting a page records its first
 * row, row count and height in MossState. A model page is also built there for the oscillator in
 * MossPageOsc, so that field must be set first. The address of an edit then comes from the table
 * and the per-oscillator count left by that selection.
 */
#include "moss/moss_rows.h"
#include "moss/moss_state.h"

namespace velmoray {

namespace {
const MossParDef EmptyRow{};
}

const MossParDef& MossStaticRow(int row) {
    if (row >= 0 && row < static_cast<int>(moss_rows::CommonRows.size()))
        return moss_rows::CommonRows[static_cast<std::size_t>(row)];
    // The lists are laid end to end, so a row past the common ones is found by its distance from
    // their end. A negative row stays negative and falls through to the empty row.
    const int voice = row - static_cast<int>(moss_rows::CommonRows.size());
    if (voice >= 0 && voice < static_cast<int>(moss_rows::VoiceRows.size()))
        return moss_rows::VoiceRows[static_cast<std::size_t>(voice)];
    return EmptyRow;
}

MossState::MossState() { BuildMossTable(*this); }

void BuildMossTable(MossState& state) {
    state.MossParTable.assign(MossTableSize, MossParDef{});
    for (std::size_t i = 0; i < moss_rows::CommonRows.size(); ++i) state.MossParTable[i] = moss_rows::CommonRows[i];
    BuildMossTable2(state);
}

void BuildMossTable2(MossState& state) {
    if (state.MossParTable.size() != MossTableSize) state.MossParTable.resize(MossTableSize);
    const std::size_t first = moss_rows::CommonRows.size();
    for (std::size_t i = 0; i < moss_rows::VoiceRows.size(); ++i)
        state.MossParTable[first + i] = moss_rows::VoiceRows[i];
}

bool BuildMossModelPage(MossState& state, int type) {
    const MossModelPage* page = MossModelPageOf(type);
    if (page == nullptr) return false;
    if (state.MossParTable.size() != MossTableSize) BuildMossTable(state);
    const int base = state.MossPageOsc != 0 ? MossModelBaseOsc2 : MossModelBaseOsc1;
    for (std::size_t i = 0; i < page->Defs.size(); ++i) {
        MossParDef def = page->Defs[i];
        // The copy is moved and the shared definition stays relative: an offset of 4 becomes 163
        // for OSC 1 and 215 for OSC 2.
        if (def.IsParameter()) def.ByteOffset += base;
        state.MossParTable[MossModelFirstRow + i] = def;
    }
    // A count of 0 leaves the field alone; SelectMossPage has zeroed it, so such a page adds
    // nothing to its numbers.
    if (page->ParCount > 0) state.MossOscParCount = page->ParCount;
    state.MossPageRows = page->Rows;
    state.MossPageHeight = page->Height;
    return true;
}

bool SelectMossPage(MossState& state, int page) {
    if (page >= 0 && page < static_cast<int>(MossStaticPages.size())) {
        const MossStaticPage& p = MossStaticPages[static_cast<std::size_t>(page)];
        state.MossPageShown = page;
        state.MossOscParCount = 0;
        state.MossPageFirst = p.First;
        state.MossPageRows = p.Rows;
        state.MossPageHeight = p.Height;
        return true;
    }
    const int type = page - MossModelPageBase;
    // The type is checked before the state is touched, so a bad page leaves the old one in place.
    if (MossModelPageOf(type) == nullptr) return false;
    state.MossPageShown = page;
    state.MossOscParCount = 0;
    state.MossPageFirst = MossModelFirstRow;
    return BuildMossModelPage(state, type);
}

const MossParDef& MossRow(const MossState& state, int row) {
    if (row < 0 || row >= static_cast<int>(state.MossParTable.size())) return EmptyRow;
    return state.MossParTable[static_cast<std::size_t>(row)];
}

MossAddress MossParAddress(const MossState& state, int row) {
    const MossParDef& def = MossRow(state, row);
    if (!def.IsParameter()) return {};
    int number = def.Number;
    // With a count of 20, number 3 goes out as 3 for OSC 1 and as 23 for OSC 2.
    if (row >= MossModelFirstRow) number += state.MossOscParCount * state.MossPageOsc;
    return {def.Group, number};
}

}  // namespace velmoray
