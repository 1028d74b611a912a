/*
 * Turns parameter addresses and program parameter changes into reads and writes of single fields
 * in the 400-byte MOSS block held by MossState. A change runs through MossChangeValue for its
 * value, then through the static index or the model page to a table row, and ends in WriteField,
 * where the clamping is done. Groups 40 to 61 have fixed rows, while groups 62 to 74 use the
 * layout of their model page plus the base of the oscillator addressed. The panel is told last,
 * with the value read back from the block, so it shows what was stored.
 */
#include "moss/moss_block.h"

#include <algorithm>
#include <array>

#include "core/par_pages.h"

namespace velmoray {

namespace {

constexpr int FirstStaticGroup = MossFirstPage;
constexpr int LastStaticGroup = 61;
constexpr int FirstModelGroup = 62;
constexpr int LastModelGroup = MossLastPage;
constexpr int MaxStaticNumber = 31;

bool HasBlock(const MossState& state) { return state.CurMossBlock.size() == MossBlockSize; }

// Filter types and amplifier "Mod.EG" sources are kept one up in the block.
bool StoredOneUp(const MossParDef& def) {
    return def.BitCount == 0 &&
           (def.ByteOffset == 303 || def.ByteOffset == 330 || def.ByteOffset == 362 || def.ByteOffset == 371);
}
bool IsAmpModEG(const MossParDef& def) { return def.ByteOffset == 362 || def.ByteOffset == 371; }

int FieldMax(const MossParDef& def) { return def.BitCount == 0 ? 255 : (1 << def.BitCount) - 1; }

int ReadField(const MossParDef& def, std::uint8_t raw) {
    // Negative values sit at the top of the byte: with a maximum of 99, raw 157 reads as -99,
    // while 99 stays 99.
    if (def.BitCount == 0) return raw > def.MaxValue ? raw - 256 : raw;
    return (raw >> def.BitPos) & FieldMax(def);
}

// Clamps to the row's range, writes the field at `offset` and says whether it clamped.
MossChange WriteField(Bytes& block, int offset, const MossParDef& def, int value, bool oneUp) {
    const int wanted = value;
    // Clamping to the row comes before encoding; otherwise 383 would only be cut to 255 below,
    // which a row with maximum 99 reads back as -1.
    value = std::clamp(value, def.MinValue, def.MaxValue);
    // Offsets count from 0 but positions in the block from 1: offset 399 is position 400.
    const std::size_t pos = static_cast<std::size_t>(offset) + 1;
    if (def.BitCount == 0) {
        int raw = value < 0 ? value + 256 : value;
        if (oneUp) raw += 1;
        block.set(pos, std::clamp(raw, 0, 255));
    } else {
        block.setBits(pos, def.BitPos + def.BitCount - 1, def.BitPos,
                      static_cast<unsigned>(std::clamp(value, 0, FieldMax(def))));
    }
    return value == wanted ? MossChange::Stored : MossChange::Clamped;
}

// Group and number of every static parameter -> its row; built once from the table.
struct StaticIndex {
    std::array<std::array<int, MaxStaticNumber + 1>, LastStaticGroup - FirstStaticGroup + 1> rows{};
    StaticIndex() {
        // Row 0 is left out because a 0 in the index means that no parameter has that address.
        for (int row = 1; row < MossStaticRowCount; ++row) {
            const MossParDef& def = MossStaticRow(row);
            if (!def.IsParameter() || def.Group < FirstStaticGroup || def.Group > LastStaticGroup) continue;
            if (def.Number < 0 || def.Number > MaxStaticNumber) continue;
            rows[static_cast<std::size_t>(def.Group - FirstStaticGroup)][static_cast<std::size_t>(def.Number)] = row;
        }
    }
};

int PageOfStaticRow(int row) {
    for (std::size_t p = 0; p < MossStaticPages.size(); ++p) {
        const MossStaticPage& page = MossStaticPages[p];
        // First itself lies outside its page: First 10 with 5 rows would cover rows 11 to 15.
        if (row > page.First && row <= page.First + page.Rows) return static_cast<int>(p);
    }
    return -1;
}

// The index within its model page of parameter `k` of OSC 1's numbering; -1 when none.
int ModelIndex(const MossModelPage& page, int k) {
    // Headings carry number 0 too, so without the IsParameter test a search for parameter 0 would
    // stop at the title.
    for (std::size_t i = 0; i < page.Defs.size(); ++i)
        if (page.Defs[i].IsParameter() && page.Defs[i].Number == k) return static_cast<int>(i);
    return -1;
}

// The model page of a group and the OSC 1 number of a parameter number.
struct ModelParameter {
    const MossModelPage* page = nullptr;
    int osc = 0;
    int index = -1;
};
ModelParameter FindModelParameter(int group, int number) {
    ModelParameter p;
    // Groups outside the model range leave the index at -1, which callers take as no parameter;
    // inside it a page exists, so it can be dereferenced below.
    if (group < FirstModelGroup || group > LastModelGroup) return p;
    p.page = MossModelPageOf(group - FirstModelGroup);
    p.osc = MossModelOsc(group, number) ? 1 : 0;
    // With 22 parameters per oscillator, number 25 becomes 3 and shares the row of OSC 1's number
    // 3.
    const int k = p.osc ? number - p.page->ParCount : number;
    p.index = ModelIndex(*p.page, k);
    return p;
}

}  // namespace

int GetMossPar(const MossState& state, int row) {
    const MossParDef& def = MossRow(state, row);
    if (!def.IsParameter() || !HasBlock(state)) return 0;
    const std::uint8_t raw = state.CurMossBlock.at(static_cast<std::size_t>(def.ByteOffset) + 1);
    if (!StoredOneUp(def)) return ReadField(def, raw);
    // These rows are never negative: taking the byte as signed first would
    // read the stored 5 of "DualBP ( A/B )" as -252.
    const int value = raw - 1;
    // A stored 0 gives -1 here and a stored 6 gives 5; both read as 4.
    if (IsAmpModEG(def) && (value < 0 || value > 4)) return 4;
    return value;
}

MossChange PutMossPar(MossState& state, int row, int value) {
    const MossParDef& def = MossRow(state, row);
    if (!def.IsParameter()) return MossChange::NoParameter;
    if (!HasBlock(state)) return MossChange::NoBlock;
    return WriteField(state.CurMossBlock, def.ByteOffset, def, value, StoredOneUp(def));
}

MossChange PutMossRaw(MossState& state, int offset, int value) {
    if (offset < 0 || offset >= static_cast<int>(MossBlockSize)) return MossChange::NoParameter;
    if (!HasBlock(state)) return MossChange::NoBlock;
    MossParDef whole;
    // The range admits signed and unsigned bytes, so -1 and 255 both store 255.
    whole.MinValue = -128;
    whole.MaxValue = 255;
    return WriteField(state.CurMossBlock, offset, whole, value, false);
}

MossRecord FindMossRecord(int group, int number) {
    static const StaticIndex index;
    if (group < FirstStaticGroup || group > LastStaticGroup || number < 0 || number > MaxStaticNumber) return {};
    if (group == 40 && number == 0) return {};  // the program category
    const int row =
        index.rows[static_cast<std::size_t>(group - FirstStaticGroup)][static_cast<std::size_t>(number)];
    if (row == 0) return {};
    return {row, PageOfStaticRow(row)};
}

bool MossModelOsc(int group, int number) {
    if (group < FirstModelGroup || group > LastModelGroup) return false;
    const MossModelPage* page = MossModelPageOf(group - FirstModelGroup);
    return page->ParCount > 0 && number >= page->ParCount;
}

int MossModelRecord(int group, int number) {
    const ModelParameter p = FindModelParameter(group, number);
    return p.index < 0 ? 0 : MossModelFirstRow + p.index;
}

std::optional<int> MossChangeValue(int msb, int lsb) {
    if (lsb < 0 || lsb > 127) return std::nullopt;
    if (msb == 0) return lsb;
    if (msb == 1 || msb == 2) return msb * 128 + lsb;
    // Carries -128 to -1: lsb 29 gives -99.
    if (msb == 127) return lsb - 128;
    return std::nullopt;
}

MossChange UpdateMossPar(MossState& state, int group, int number, int msb, int lsb) {
    // Decoded first but judged after the address, so an unknown parameter with bad value bytes
    // reports NoParameter, not BadValue.
    const std::optional<int> value = MossChangeValue(msb, lsb);
    if (group >= FirstStaticGroup && group <= LastStaticGroup) {
        const MossRecord rec = FindMossRecord(group, number);
        if (rec.Row == 0) return MossChange::NoParameter;
        if (!value) return MossChange::BadValue;
        const MossChange result = PutMossPar(state, rec.Row, *value);
        if (result != MossChange::Stored && result != MossChange::Clamped) return result;
        // A clamped write reaches the panel too, with the stored value: Hold sent as 2 is shown as
        // 1.
        if (state.Panel != nullptr && state.MossPageShown == rec.Page)
            state.Panel->ChangeMossPar(rec.Row, GetMossPar(state, rec.Row));
        return result;
    }

    const ModelParameter p = FindModelParameter(group, number);
    if (p.index < 0) return MossChange::NoParameter;
    if (!value) return MossChange::BadValue;
    if (!HasBlock(state)) return MossChange::NoBlock;
    // The field comes from the model's own layout, whatever page is shown.
    const MossParDef& def = p.page->Defs[static_cast<std::size_t>(p.index)];
    const int offset = (p.osc ? MossModelBaseOsc2 : MossModelBaseOsc1) + def.ByteOffset;
    const MossChange result = WriteField(state.CurMossBlock, offset, def, *value, false);
    // Both oscillators share one page layout, so the oscillator must match as well, or a change to
    // OSC 2 would alter the display of OSC 1.
    if (state.Panel != nullptr && state.MossPageShown == MossModelPageBase + p.page->Type &&
        p.osc == state.MossPageOsc) {
        const std::uint8_t raw = state.CurMossBlock.at(static_cast<std::size_t>(offset) + 1);
        state.Panel->ChangeMossMltPar(MossModelFirstRow + p.index, p.osc, ReadField(def, raw));
    }
    return result;
}

}  // namespace velmoray
