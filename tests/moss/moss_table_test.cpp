/*
 * Holds the parameter table of the MOSS editor against a second, hand-written account of it: which
 * row an address of group and number leads to, which page shows it, which bits of the block it
 * fills and where its control stands. Static rows have fixed byte offsets, while a model page is
 * built into the table from row 400 on, shifted for one of two oscillators. That shift follows
 * MossPageOsc as it stands when SelectMossPage runs, so the tests set it first.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "moss/moss_block.h"
#include "moss/moss_state.h"

namespace velmoray {
namespace {

// The documented address -> row map of the static groups, written out range by
// range, independent of the table, so that a slip in any row's group or number
// shows up here.
int DocumentedStaticRow(int g, int n) {
    // Both ends are included. An address without a row gives 0, which cannot be mistaken for a
    // parameter because row 0 is the title of the first page.
    auto in = [&](int lo, int hi) { return n >= lo && n <= hi; };
    switch (g) {
    case 40: {
        // The numbers of this group follow no order of rows, so they are listed singly: number 9
        // is row 4 and number 3 is row 1. Number 0 is absent on purpose and ends up as 0.
        static const std::map<int, int> m{{1, 3},   {2, 2},   {3, 1},   {4, 22},  {5, 23},  {6, 25},  {7, 26},
                                          {8, 27},  {9, 4},   {10, 6},  {11, 7},  {12, 8},  {13, 9},  {14, 12},
                                          {15, 11}, {16, 14}, {17, 10}, {18, 13}, {19, 15}, {20, 17}, {21, 19},
                                          {22, 20}, {23, 16}, {24, 18}};
        auto it = m.find(n);
        return it == m.end() ? 0 : it->second;
    }
    case 41: {
        static const std::map<int, int> m{{0, 188}, {1, 204}, {2, 179}, {3, 180}, {4, 174}, {5, 175}, {6, 177}, {7, 178}};
        // Numbers 8 to 12 run straight on as rows 182 to 186; the others are looked up in the map.
        if (in(8, 12)) return n + 174;
        auto it = m.find(n);
        return it == m.end() ? 0 : it->second;
    }
    // The added amount grows by one at number 4: number 3 is row 192 and number 4 is row 194,
    // which leaves row 193 without an address.
    case 42: return in(0, 3) ? n + 189 : in(4, 12) ? n + 190 : 0;
    case 43: return in(0, 3) ? n + 205 : in(4, 12) ? n + 206 : 0;
    case 44: return in(0, 3) ? n + 221 : in(4, 12) ? n + 222 : 0;
    // Number 0 lies apart from the rest, at row 220; numbers 1 to 8 are rows 236 to 243, just
    // after the noise generator's title in row 235.
    case 45: return n == 0 ? 220 : in(1, 8) ? n + 235 : 0;
    // The integer division skips one row after three numbers: number 17 is 17 + 246 + 5 = 268, and
    // number 18 is 18 + 246 + 6 = 270.
    case 46: return in(0, 29) ? n + 246 + n / 3 : 0;
    case 47: return n == 0 ? 293 : n == 1 ? 294 : 0;
    case 48: return in(0, 2) ? n + 296 : in(3, 15) ? n + 297 : 0;
    case 49: return in(0, 2) ? n + 326 : in(3, 15) ? n + 327 : 0;
    case 50: return in(0, 1) ? n + 313 : in(2, 10) ? n + 314 : 0;
    case 51: return in(0, 1) ? n + 343 : in(2, 10) ? n + 344 : 0;
    // Numbers 16 to 21 jump back to rows 286 to 291, which are on the mixer page. Row 365 and row
    // 367 are passed over around number 8.
    case 52: return n == 0 ? 356 : in(1, 7) ? n + 357 : n == 8 ? 366 : in(9, 15) ? n + 359 : in(16, 21) ? n + 270 : 0;
    case 53: return in(0, 16) ? n + 376 : 0;
    // The four groups lie 20 rows apart with 19 numbers apiece: group 54 covers rows 29 to 47 and
    // group 55 starts at 49.
    case 54: case 55: case 56: case 57: return in(0, 18) ? n + 20 * g - 1051 : 0;
    case 58: case 59: case 60: case 61:
        // The four groups lie 16 rows apart. For group 58, numbers 0 to 10 are rows 109 to 119,
        // but 11, 12 and 13 run backwards as rows 123, 122 and 121. For group 60, number 12 is 960
        // - 806 = row 154.
        if (in(0, 10)) return n + 16 * g - 819;
        if (n == 11) return 16 * g - 805;
        if (n == 12) return 16 * g - 806;
        if (n == 13) return 16 * g - 807;
        return 0;
    default: return 0;
    }
}

// The documented page of each static group (group 41 numbers 0, 1 and group 45
// number 0 stand on the oscillator page, group 52 numbers 16..21 on the mixer page).
int DocumentedPage(int g, int n) {
    // The result means something only for an address that has a row; a number past the end of its
    // group still gets a page here, so the caller tests the row first.
    if (g == 40) return 0;
    if (g == 41) return n <= 1 ? 4 : 3;
    if (g >= 42 && g <= 44) return 4;
    if (g == 45) return n == 0 ? 4 : 8;
    if (g == 46) return 5;
    if (g >= 47 && g <= 51) return 6;
    if (g == 52) return n >= 16 ? 5 : 7;
    if (g == 53) return 7;
    if (g >= 54 && g <= 57) return 1;
    return 2;
}

TEST(MossTable, EveryStaticAddressBelongsToExactlyOneRow) {
    std::map<std::pair<int, int>, int> seen;
    for (int row = 0; row < MossStaticRowCount; ++row) {
        const MossParDef& def = MossStaticRow(row);
        if (!def.IsParameter()) {
            // A row that holds no parameter must carry group 0 and number 0, or a title or label
            // could claim a real address.
            EXPECT_EQ(def.Group, 0) << row;
            EXPECT_EQ(def.Number, 0) << row;
            continue;
        }
        // emplace leaves an existing entry alone, so on a clash the iterator still points at the
        // earlier row and the message can name both.
        auto [it, fresh] = seen.emplace(std::make_pair(def.Group, def.Number), row);
        EXPECT_TRUE(fresh) << "rows " << it->second << " and " << row << " share group " << def.Group
                           << " number " << def.Number;
    }
    // The numbers run to 40, past 29, the largest one documented, so that an address beyond the
    // end of a group is also shown to give row 0.
    for (int g = 40; g <= 61; ++g)
        for (int n = 0; n <= 40; ++n) {
            const int want = DocumentedStaticRow(g, n);
            const MossRecord rec = FindMossRecord(g, n);
            EXPECT_EQ(rec.Row, want) << "group " << g << " number " << n;
            if (want != 0) { EXPECT_EQ(rec.Page, DocumentedPage(g, n)) << "group " << g << " number " << n; }
        }
    // The category lies in row 5 but is not the MOSS panel's to change.
    EXPECT_EQ(MossStaticRow(5).Caption, "Category");
    EXPECT_EQ(FindMossRecord(40, 0).Row, 0);
    // Addresses just outside: group 62 is the first model group and is looked up by
    // MossModelRecord instead, and 46/30 is one past the last mixer number.
    for (auto [g, n] : {std::pair{39, 0}, {62, 0}, {40, -1}, {46, 30}, {-5, 3}})
        EXPECT_EQ(FindMossRecord(g, n).Row, 0) << g << "/" << n;
}

TEST(MossTable, StaticPagesCoverTheRowsOnceWithTheirTitles) {
    // The rows figure leaves out the title, so the first page covers rows 0 to 27, which is 28
    // rows. The noise generator comes last although its rows, 235 to 243, lie between those of the
    // oscillator and mixer pages.
    const struct { const char* title; int first, rows, height; } want[] = {
        {"Common Parameters", 0, 27, 240}, {"EG 1", 28, 79, 536}, {"LFO 1", 108, 63, 320},
        {"Pitch", 172, 14, 126},          {"OSC 1", 187, 47, 330}, {"OSC Mixer", 244, 47, 430},
        {"Filter Routing", 292, 62, 608}, {"Amplifier 1", 355, 37, 410}, {"Noise Generator", 235, 8, 190}};
    // Holds the page that has claimed a row, or -1 while none has. The loop below finds a row
    // claimed twice, and the last loop finds one left out.
    std::vector<int> owner(MossStaticRowCount, -1);
    for (std::size_t p = 0; p < MossStaticPages.size(); ++p) {
        const MossStaticPage& page = MossStaticPages[p];
        EXPECT_EQ(page.Title, want[p].title);
        EXPECT_EQ(page.First, want[p].first);
        EXPECT_EQ(page.Rows, want[p].rows);
        EXPECT_EQ(page.Height, want[p].height);
        EXPECT_EQ(MossStaticRow(page.First).Caption, page.Title) << "page " << p;
        // The bound is inclusive because Rows does not count the title at First.
        for (int row = page.First; row <= page.First + page.Rows; ++row) {
            EXPECT_EQ(owner[static_cast<std::size_t>(row)], -1) << "row " << row << " on two pages";
            owner[static_cast<std::size_t>(row)] = static_cast<int>(p);
        }
    }
    for (int row = 0; row < MossStaticRowCount; ++row) { EXPECT_NE(owner[static_cast<std::size_t>(row)], -1) << row; }
}

TEST(MossTable, VoiceRowsHaveTheirKindsAndTheRestStaysEmpty) {
    MossState state;
    std::map<MossKind, int> kinds;
    // The expected counts add up to 206, which is the number of rows from 187 to 392, so a row
    // that changes kind upsets two of them.
    for (int row = 187; row <= 392; ++row) ++kinds[MossRow(state, row).Kind];
    EXPECT_EQ(kinds[MossKind::Title], 11);
    EXPECT_EQ(kinds[MossKind::Group], 20);
    EXPECT_EQ(kinds[MossKind::Menu], 41);
    EXPECT_EQ(kinds[MossKind::HSlider], 130);
    EXPECT_EQ(kinds[MossKind::VSlider], 3);
    EXPECT_EQ(kinds[MossKind::Switch], 1);
    EXPECT_EQ(kinds[MossKind::None], 0);
    for (int row = 0; row < 187; ++row) { EXPECT_NE(MossRow(state, row).Kind, MossKind::None) << row; }
    // Nothing has selected a model page in this fresh state, so the rows kept for one are still
    // empty.
    for (int row = 393; row < MossTableSize; ++row) { EXPECT_EQ(MossRow(state, row).Kind, MossKind::None) << row; }
    EXPECT_EQ(state.MossParTable.size(), static_cast<std::size_t>(MossTableSize));
    // A row number outside the table gives an empty row instead of failing, so callers may ask
    // without a range check.
    EXPECT_EQ(MossRow(state, -1).Kind, MossKind::None);
    EXPECT_EQ(MossRow(state, MossTableSize).Kind, MossKind::None);

    // Rows that are easy to mix up.
    const struct { int row; const char* caption; int min, max, group, number, offset, bitPos, bitCount; } rows[] = {
        {188, "OSC Type", 0, 12, 41, 0, 145, 0, 0},      {204, "OSC Type", 0, 8, 41, 1, 197, 0, 0},
        {194, "Center Key", 0, 127, 42, 4, 150, 0, 0},   {210, "Center key", 0, 127, 43, 4, 202, 0, 0},
        {297, "Input trim", 0, 99, 48, 1, 304, 0, 0},    {327, "Input Trim", 0, 99, 49, 1, 331, 0, 0},
        {343, "B:input trim", 0, 99, 51, 0, 346, 0, 0},  {320, "B:Freq. eg Intensity", -99, 99, 50, 6, 325, 0, 0},
        {243, "Filter Resonance", -50, 99, 45, 8, 270, 0, 0}, {195, "Ramp Low", -50, 100, 42, 5, 151, 0, 0},
        {293, "Routing", 0, 2, 47, 0, 302, 0, 2},        {294, "Link Switch", 0, 1, 47, 1, 302, 2, 1},
        {363, "AMS", 0, 41, 52, 6, 364, 0, 0},           {383, "Level AMS", 0, 41, 53, 7, 384, 0, 0},
        {154, "Base Note", 0, 7, 60, 12, 124, 4, 3},     {170, "Base note", 0, 7, 61, 12, 135, 4, 3},
        {23, "Threshold Vel", 1, 127, 40, 5, 13, 0, 0},  {111, "Frequency", 0, 199, 58, 2, 93, 0, 0},
    };
    for (const auto& w : rows) {
        const MossParDef& d = MossRow(state, w.row);
        EXPECT_EQ(d.Caption, w.caption) << w.row;
        EXPECT_EQ(std::tie(d.MinValue, d.MaxValue, d.Group, d.Number, d.ByteOffset, d.BitPos, d.BitCount),
                  std::tie(w.min, w.max, w.group, w.number, w.offset, w.bitPos, w.bitCount))
            << w.row;
    }
    for (int row : {377, 379, 381}) { EXPECT_EQ(MossRow(state, row).Kind, MossKind::VSlider) << row; }
}

// Every parameter's range fits its field, so that clamping to the range keeps a
// write inside its bits and its byte, and a signed whole byte reads back.
TEST(MossTable, EveryRangeFitsItsField) {
    auto check = [](const MossParDef& d, int row) {
        if (!d.IsParameter()) return;
        EXPECT_LT(d.MinValue, d.MaxValue) << row;
        if (d.Kind == MossKind::Menu || d.Kind == MossKind::Switch) { EXPECT_EQ(d.MinValue, 0) << row; }
        // A whole byte can be read as signed or unsigned but not both. If the minimum is negative,
        // a raw byte from 128 up stands for a negative value, as 157 does for -99, so the maximum
        // has to stay below 128.
        if (d.BitCount == 0) {
            EXPECT_GE(d.MinValue, -128) << row;
            EXPECT_LE(d.MaxValue, 255) << row;
            if (d.MinValue < 0) { EXPECT_LT(d.MaxValue, 128) << row; }
        } else {
            EXPECT_EQ(d.MinValue, 0) << row;
            EXPECT_LE(d.BitPos + d.BitCount, 8) << row;
            // A field of 3 bits holds 0 to 7, so its maximum must be below 1 << 3 = 8. A larger
            // one would survive the clamp and spill into the neighbouring bits.
            EXPECT_LT(d.MaxValue, 1 << d.BitCount) << row;
        }
    };
    for (int row = 0; row < MossStaticRowCount; ++row) {
        check(MossStaticRow(row), row);
        if (MossStaticRow(row).IsParameter()) {
            const int off = MossStaticRow(row).ByteOffset;
            // The two gaps, 159 to 196 and 211 to 248, are 38 bytes long and belong to the models
            // of OSC 1 and OSC 2. A static row there would overwrite model data.
            EXPECT_TRUE((off >= 0 && off <= 158) || (off >= 197 && off <= 210) || (off >= 249 && off <= 399)) << row;
        }
    }
    for (int t = 0; t < MossOscTypeCount; ++t)
        for (const MossParDef& d : MossModelPageOf(t)->Defs) {
            check(d, t);
            // Model offsets count from the start of the oscillator's own 38 bytes. At 38 or more,
            // an OSC 1 row would reach byte 197, which belongs to the static rows.
            if (d.IsParameter()) { EXPECT_LT(d.ByteOffset, 38) << "type " << t << " " << d.Caption; }
        }
}

// Every control stands inside the 828-pixel-wide panel and has what its kind
// needs: a coloured value text for menus, a slider for slider rows.
TEST(MossTable, ControlsHaveTheirPlaces) {
    auto check = [](const MossParDef& d, const std::string& where) {
        SCOPED_TRACE(where + " " + std::string(d.Caption));
        EXPECT_FALSE(d.Caption.empty());
        EXPECT_GT(d.LabelWidth, 0);
        EXPECT_LE(d.LabelLeft + d.LabelWidth, 828);
        switch (d.Kind) {
        case MossKind::Menu:
            // Menus and sliders share one field, ColorOrSliderLeft, as a colour or as a left edge
            // depending on the kind. ValueColor() must therefore give 0 for a slider row, or its
            // position would be taken for a colour.
            EXPECT_EQ(d.ValueColor(), MossValueColor);
            EXPECT_GT(d.ValueWidth, 0);
            EXPECT_LE(d.ValueLeft + d.ValueWidth, 828);
            break;
        case MossKind::HSlider:
        case MossKind::VSlider:
            EXPECT_GT(d.ValueWidth, 0);
            EXPECT_GT(d.SliderLength, 0);
            EXPECT_GT(d.SliderLeft(), 0);
            // Only a horizontal slider spends its length across the panel; for a vertical one the
            // left edge alone is held to the width.
            EXPECT_LE(d.SliderLeft() + (d.Kind == MossKind::HSlider ? d.SliderLength : 0), 828);
            EXPECT_EQ(d.ValueColor(), 0);
            break;
        case MossKind::Switch:
            EXPECT_EQ(d.ValueWidth, 23);
            EXPECT_GT(d.ValueLeft, 0);
            break;
        default: break;
        }
    };
    for (int row = 0; row < MossStaticRowCount; ++row) check(MossStaticRow(row), "row " + std::to_string(row));
    for (int t = 0; t < MossOscTypeCount; ++t)
        for (const MossParDef& d : MossModelPageOf(t)->Defs) check(d, "type " + std::to_string(t));
    // A few places given whole.
    EXPECT_EQ(std::tie(MossStaticRow(4).ValueLeft, MossStaticRow(4).ColorOrSliderLeft, MossStaticRow(4).SliderLength),
              std::tuple(111, 148, 119));
    EXPECT_EQ(std::tie(MossStaticRow(377).ValueTop, MossStaticRow(377).SliderTop, MossStaticRow(377).SliderLength),
              std::tuple(264, 136, 127));
    EXPECT_EQ(std::tie(MossStaticRow(294).ValueLeft, MossStaticRow(294).ValueTop), std::tuple(625, 62));
    EXPECT_EQ(MossStaticRow(5).LabelTop, -30);  // "Category" lies above the visible panel
}

// The documented row of each model parameter k (OSC 1 numbering) on its page.
int DocumentedModelRow(int g, int k) {
    // A triple is first number, last number and the amount to add. With {6, 10, 403}, number 6
    // becomes row 409, so row 408 has no number. What no range covers gives 0.
    auto r = [&](std::initializer_list<std::tuple<int, int, int>> ranges) {
        for (auto [lo, hi, add] : ranges)
            if (k >= lo && k <= hi) return k + add;
        return 0;
    };
    switch (g) {
    case 62: return r({{0, 5, 402}, {6, 10, 403}, {11, 21, 404}});
    case 63: return r({{0, 5, 402}, {6, 10, 403}, {11, 13, 404}});
    case 64: return r({{0, 12, 402}, {13, 24, 403}});
    // Numbers 30 and 31 sit out of order: 30 + 379 = row 409, right after number 5 in row 407 and
    // a skipped row, while number 6 is further down in row 412.
    case 65: return r({{0, 5, 402}, {6, 11, 406}, {12, 17, 407}, {18, 23, 408}, {24, 29, 409}, {30, 31, 379}});
    case 66: return r({{0, 1, 402}, {2, 8, 403}});
    case 67: return r({{0, 1, 402}, {2, 7, 403}});
    case 68: return r({{0, 2, 402}});
    case 69: return r({{0, 6, 402}, {7, 13, 403}, {14, 20, 404}, {21, 24, 405}});
    case 70: return r({{0, 3, 402}, {4, 5, 407}, {6, 8, 408}, {9, 11, 398}, {12, 13, 406}});
    case 71: return r({{0, 0, 401}, {1, 2, 402}, {3, 8, 403}, {9, 11, 404}, {12, 14, 405}, {15, 18, 406}});
    // Numbers 17 to 21 go to rows 420 to 424, ahead of 14 to 16 in rows 426 to 428. Number 19 is
    // 19 + 403 = row 422.
    case 72: return r({{0, 0, 401}, {1, 2, 402}, {3, 9, 403}, {17, 21, 403}, {10, 11, 404}, {12, 13, 405}, {14, 16, 412}});
    case 73: return r({{0, 7, 402}, {8, 20, 403}, {21, 23, 404}, {24, 27, 405}, {28, 30, 406}});
    case 74: return r({{0, 6, 402}, {7, 11, 403}, {12, 15, 404}, {16, 26, 405}, {27, 29, 406}});
    default: return 0;
    }
}

TEST(MossModelPages, EachTypeHasItsPageAndAddresses) {
    // The count is how many numbers one oscillator uses. It is 0 for the last four types, whose
    // numbers are not shifted for OSC 2.
    const struct { const char* title; int count, rows, height; } want[] = {
        {"0: Standard", 22, 25, 270},        {"1: Comb Filter", 14, 17, 170},   {"2: VPM", 25, 27, 310},
        {"3: Resonance", 32, 38, 310},       {"4: Ring Modulation", 9, 11, 190}, {"5: Cross Modulation", 8, 10, 170},
        {"6: Sync Modulation", 3, 4, 110},   {"7: Organ Model", 25, 29, 290},   {"8: E.Piano Model", 14, 19, 210},
        {"9: Brass Model", 0, 24, 250},      {"10: Reed Model", 0, 28, 270},    {"11: Plucked String Model", 0, 36, 310},
        {"12: Bowed String Model", 0, 35, 370}};
    for (int t = 0; t < MossOscTypeCount; ++t) {
        SCOPED_TRACE("type " + std::to_string(t));
        const MossModelPage& page = *MossModelPageOf(t);
        EXPECT_EQ(page.Defs.front().Caption, want[t].title);
        EXPECT_EQ(page.Defs.front().Kind, MossKind::Title);
        EXPECT_EQ(page.Group, 62 + t);
        EXPECT_EQ(page.ParCount, want[t].count);
        EXPECT_EQ(page.Rows, want[t].rows);
        EXPECT_EQ(page.Height, want[t].height);
        // Defs includes the title, which Rows leaves out.
        EXPECT_EQ(static_cast<int>(page.Defs.size()), page.Rows + 1);

        std::set<int> numbers;
        for (std::size_t i = 0; i < page.Defs.size(); ++i) {
            const MossParDef& d = page.Defs[i];
            if (!d.IsParameter()) continue;
            EXPECT_EQ(d.Group, 62 + t);
            EXPECT_TRUE(numbers.insert(d.Number).second) << d.Caption;
            // Types 0..8 hold whole bytes at offset = number.
            if (t <= 8) { EXPECT_EQ(std::pair(d.ByteOffset, d.BitCount), std::pair(d.Number, 0)) << d.Caption; }
        }
        // With a count of 0 there is no expected size to compare; those types are covered by the
        // address checks below.
        if (page.ParCount > 0) { EXPECT_EQ(static_cast<int>(numbers.size()), page.ParCount); }
        // A number at or past ParCount belongs to OSC 2 and leads to the same row as the number
        // less ParCount: in group 62, 23 - 22 = 1 gives row 403. Going up to 70 passes the largest
        // pair, 2 * 32 = 64, so numbers beyond both oscillators must give row 0.
        for (int k = -1; k <= 70; ++k) {
            const bool osc2 = page.ParCount > 0 && k >= page.ParCount;
            const int k1 = osc2 ? k - page.ParCount : k;
            EXPECT_EQ(MossModelRecord(62 + t, k), DocumentedModelRow(62 + t, k1)) << "number " << k;
            EXPECT_EQ(MossModelOsc(62 + t, k), osc2) << "number " << k;
        }
        // The loop above starts from the addresses; this one starts from the page, so a parameter
        // missing from the documented map is noticed too.
        for (int k : numbers) { EXPECT_NE(DocumentedModelRow(62 + t, k), 0) << "number " << k; }
    }
    EXPECT_EQ(MossModelPageOf(-1), nullptr);
    EXPECT_EQ(MossModelPageOf(13), nullptr);
    EXPECT_EQ(MossModelRecord(61, 0), 0);
    EXPECT_EQ(MossModelRecord(75, 0), 0);
}

TEST(MossModelPages, BuiltForEitherOscillator) {
    MossState state;
    // OSC 2, Standard: "Wave Edge" lies at 212 and is sent as 23.
    state.MossPageOsc = 1;
    // Page 100 + t shows model t. Building it adds the oscillator's base to the offsets, so number
    // 1 lies at 211 + 1 for OSC 2 and at 159 + 1 for OSC 1, and OSC 2 sends 22 + 1 = 23.
    ASSERT_TRUE(SelectMossPage(state, 100));
    EXPECT_EQ(state.MossPageFirst, 400);
    EXPECT_EQ(state.MossPageRows, 25);
    EXPECT_EQ(state.MossPageHeight, 270);
    EXPECT_EQ(state.MossOscParCount, 22);
    EXPECT_EQ(MossRow(state, 403).Caption, "Wave Edge");
    EXPECT_EQ(MossRow(state, 403).ByteOffset, 212);
    EXPECT_EQ(MossParAddress(state, 403).Group, 62);
    EXPECT_EQ(MossParAddress(state, 403).Number, 23);
    // The same page for OSC 1.
    state.MossPageOsc = 0;
    ASSERT_TRUE(SelectMossPage(state, 100));
    EXPECT_EQ(MossRow(state, 403).ByteOffset, 160);
    EXPECT_EQ(MossParAddress(state, 403).Number, 1);

    // Resonance for OSC 2 sends 32..63.
    state.MossPageOsc = 1;
    // One oscillator has 32 parameters, so OSC 2 sends 32 + 0 to 32 + 31. The set would come out
    // smaller than 32 if two rows sent the same number.
    ASSERT_TRUE(SelectMossPage(state, 103));
    std::set<int> sent;
    for (int row = 401; row <= 400 + state.MossPageRows; ++row)
        if (MossRow(state, row).IsParameter()) sent.insert(MossParAddress(state, row).Number);
    EXPECT_EQ(sent.size(), 32u);
    EXPECT_EQ(*sent.begin(), 32);
    EXPECT_EQ(*sent.rbegin(), 63);

    // The Reed model sends its own numbers for either oscillator.
    ASSERT_TRUE(SelectMossPage(state, 110));
    // MossPageOsc is still 1 here. The count of 0 keeps the sent number at 19, while the byte
    // offset still moves to OSC 2's base, 211.
    EXPECT_EQ(state.MossOscParCount, 0);
    EXPECT_EQ(MossRow(state, 422).Caption, "Shape");
    EXPECT_EQ(MossParAddress(state, 422).Number, 19);
    EXPECT_EQ(MossRow(state, 422).ByteOffset, 211 + 35);

    // Static pages send the row's own number.
    ASSERT_TRUE(SelectMossPage(state, 4));
    // Leaving a model page must reset the count, or the next static row would be sent with a
    // model's shift added.
    EXPECT_EQ(state.MossOscParCount, 0);
    EXPECT_EQ(MossParAddress(state, 204).Number, 1);
    EXPECT_EQ(MossParAddress(state, 187).Group, 0);  // a title sends nothing
}

TEST(MossModelPages, AnUnknownTypeOrPageChangesNothing) {
    MossState state;
    state.MossPageOsc = 1;
    ASSERT_TRUE(SelectMossPage(state, 103));
    // A copy is needed, since a refused build that had already begun would alter the table in
    // place.
    const std::vector<MossParDef> before = state.MossParTable;
    const auto page = std::tuple(state.MossPageShown, state.MossPageFirst, state.MossPageRows,
                                 state.MossPageHeight, state.MossOscParCount);
    for (int type : {-1, 13, 100}) { EXPECT_FALSE(BuildMossModelPage(state, type)) << type; }
    // 9 is just past the nine static pages, 99 just below the first model page, and 113 would be
    // type 13, one past the last.
    for (int p : {-1, 9, 99, 113}) { EXPECT_FALSE(SelectMossPage(state, p)) << p; }
    EXPECT_EQ(page, std::tuple(state.MossPageShown, state.MossPageFirst, state.MossPageRows, state.MossPageHeight,
                               state.MossOscParCount));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(state.MossParTable[i].Caption, before[i].Caption) << i;
    // Captions alone would not show a rebuild for the other oscillator, as they are the same for
    // both. Row 438 is the last of the Resonance page, 400 + 38, and its offset would differ.
    EXPECT_EQ(state.MossParTable[438].ByteOffset, before[438].ByteOffset);
}

}  // namespace
}  // namespace velmoray
