/*
 * Turns a fixed list of 175 parameter addresses into two lookup tables. One joins each row with
 * the value range of its field in the program layout; the other runs the opposite way, from
 * parameter and page to row number, and covers both oscillators. Both are function-local statics
 * filled from the same constant rows by the first call that needs them and only read afterwards. A
 * lookup therefore works even before BuildPrgParTable has run; that function merely moves the work
 * to an earlier moment.
 */
#include "program/prg_par_table.h"

#include "program/program_layout.h"

namespace velmoray {

namespace {

// An address and a caption, without a range: BuiltRows fetches the range from the field tables, so
// a range changed there reaches the catalogue by itself. The position in kRows is the row number,
// so inserting or moving a row renumbers the rows behind it in both tables.
struct CatalogueRow {
    const char* caption;
    std::int16_t page;
    // Second half of the address, after the page: {"KEY HIGH", 10, 2} is parameter 2 of page 10.
    std::int16_t parameter;
};

// The rows, captions character for character (the odd ones included); the
// ranges are those of the fields.
constexpr std::array<CatalogueRow, PrgParCount> kRows = {{
    {"HI START OFFSET", 2, 2},  // 0
    {"HI REVERSE", 2, 3},  // 1
    {"HI SAMPLE NO.(MSB)", 2, 1},  // 2
    {"HI BANK", 2, 0},  // 3
    {"HI LEVEL", 2, 4},  // 4
    {"LOW START OFFSET", 2, 7},  // 5
    {"LOW REVERSE", 2, 8},  // 6
    {"LOW SAMPLE NO.(MSB))", 2, 6},  // 7
    {"LOW BANK", 2, 5},  // 8
    {"LOW LEVEL", 2, 9},  // 9
    {"DELAY START", 2, 10},  // 10
    {"VEL M.SAMPLE SW", 2, 11},  // 11
    {"VEL ZONE BOTTOM", 2, 12},  // 12
    {"VEL ZONE TOP", 2, 13},  // 13
    {"WAVEFORM", 3, 0},  // 14
    {"KEY SYNC.", 3, 1},  // 15
    {"FREQUENCY", 3, 2},  // 16
    {"OFFSET", 3, 3},  // 17
    {"DELAY", 3, 4},  // 18
    {"FADE", 3, 5},  // 19
    {"MIDI/TEMPO SYNC.", 3, 10},  // 20
    {"SYNC BASE NOTE", 3, 11},  // 21
    {"TIMES", 3, 12},  // 22
    {"A.M.SOURCE (TIME1)", 3, 6},  // 23
    {"INT BY A.M.(TIME1)", 3, 7},  // 24
    {"A.M.SOURCE (TIME2)", 3, 8},  // 25
    {"INT BY A.M.(TIME2)", 3, 9},  // 26
    {"WAVEFORM", 4, 0},  // 27
    {"KEY SYNC.", 4, 1},  // 28
    {"FREQUENCY", 4, 2},  // 29
    {"OFFSET", 4, 3},  // 30
    {"DELAY", 4, 4},  // 31
    {"FADE", 4, 5},  // 32
    {"MIDI/TEMPO SYNC.", 4, 10},  // 33
    {"SYNC BASE NOTE", 4, 11},  // 34
    {"TIMES", 4, 12},  // 35
    {"A.M.SOURCE (TIME1)", 4, 6},  // 36
    {"INT BY A.M.(TIME1)", 4, 7},  // 37
    {"A.M.SOURCE (TIME2)", 4, 8},  // 38
    {"INT BY A.M.(TIME2)", 4, 9},  // 39
    {"OCTAVE", 5, 0},  // 40
    {"TRANSPOSE", 5, 1},  // 41
    {"TUNE (MSB", 5, 2},  // 42
    {"A.M.SOURCE (PITCH)", 5, 3},  // 43
    {"INT BY A.M.(PITCH)", 5, 4},  // 44
    {"PITCH SLOPE", 5, 5},  // 45
    {"INT BY PITCH EG", 5, 6},  // 46
    {"A.M.SOURCE (P.EG)", 5, 7},  // 47
    {"INT BY A.M.(P.EG)", 5, 8},  // 48
    {"INT BY OSC-1 LFO 1", 5, 9},  // 49
    {"INT BY OSC-1 LFO", 5, 10},  // 50
    {"PORTAMENTO", 5, 11},  // 51
    {"PORTAMENTO FINGERED", 5, 12},  // 52
    {"PORTAMENTO TIME", 5, 13},  // 53
    {"PITCH BY JS(+X)", 5, 14},  // 54
    {"PITCH BY JS(-X)", 5, 15},  // 55
    {"PITCH BY RIBBON(X)", 5, 16},  // 56
    {"LFO1 INT BY JS(+Y)", 5, 17},  // 57
    {"LFO2 INT BY JS(+Y)", 5, 18},  // 58
    {"A.M.SOURCE(LFO1INT)", 5, 19},  // 59
    {"INT BY A.M.(LFO1INT)", 5, 20},  // 60
    {"A.M.SOURCE(LFO2INT)", 5, 21},  // 61
    {"INT BY A.M.(LFO2INT)", 5, 22},  // 62
    {"TYPE", 6, 0},  // 63
    {"TRIM", 6, 1},  // 64
    {"RESONANCE", 6, 2},  // 65
    {"A.M.SOURCE(RESO.)", 6, 3},  // 66
    {"INT BY A.M.(RESO.)", 6, 4},  // 67
    {"A.M.SOURCE(EG)", 6, 5},  // 68
    {"A.M.SOURCE(LFO1)", 6, 6},  // 69
    {"A.M.SOURCE(LFO2)", 6, 7},  // 70
    {"FREQUENCY", 7, 0},  // 71
    {"KBD TRACK INTENSITY", 7, 1},  // 72
    {"A.M.SOURCE(MOD1)", 7, 2},  // 73
    {"INT BY A.M.(MOD1)", 7, 3},  // 74
    {"A.M.SOURCE(MOD2)", 7, 4},  // 75
    {"INT BY A.M.(MOD2)", 7, 5},  // 76
    {"EG INTENSITY", 7, 6},  // 77
    {"EG VELOCITY", 7, 7},  // 78
    {"INT BY LFO 1", 7, 8},  // 79
    {"INT BY LFO 2", 7, 9},  // 80
    {"LFO 1 BY JS(-Y)", 7, 10},  // 81
    {"LFO 2 BY JS(-Y)", 7, 11},  // 82
    {"INT BY A.M.(EG)", 7, 12},  // 83
    {"INT BY A.M.(LFO1)", 7, 13},  // 84
    {"INT BY A.M.(LFO2)", 7, 14},  // 85
    {"FREQUENCY", 8, 0},  // 86
    {"KBD TRACK INTENSITY", 8, 1},  // 87
    {"A.M.SOURCE(MOD1)", 8, 2},  // 88
    {"INT BY A.M.(MOD1)", 8, 3},  // 89
    {"A.M.SOURCE(MOD2)", 8, 4},  // 90
    {"INT BY A.M.(MOD2)", 8, 5},  // 91
    {"EG INTENSITY", 8, 6},  // 92
    {"EG VELOCITY", 8, 7},  // 93
    {"INT BY LFO 1", 8, 8},  // 94
    {"INT BY LFO 2", 8, 9},  // 95
    {"LFO 1 BY JS(-Y)", 8, 10},  // 96
    {"LFO 2 BY JS(-Y)", 8, 11},  // 97
    {"INT BY A.M.(EG)", 8, 12},  // 98
    {"INT BY A.M.(LFO1)", 8, 13},  // 99
    {"INT BY A.M.(LFO2)", 8, 14},  // 100
    {"START LEVEL", 9, 0},  // 101
    {"ATTACK TIME", 9, 1},  // 102
    {"ATTACK LEVEL", 9, 2},  // 103
    {"DECAY TIME", 9, 3},  // 104
    {"BREAK POINT LEVEL", 9, 4},  // 105
    {"SLOPE TIME", 9, 5},  // 106
    {"SUSTAIN LEVEL", 9, 6},  // 107
    {"RELEASE TIME", 9, 7},  // 108
    {"RELEASE LEVEL", 9, 8},  // 109
    {"ATTACK (A.M.TIME1)", 9, 15},  // 110
    {"DECAY (A.M.TIME1)", 9, 16},  // 111
    {"SLOPE (A.M.TIME1)", 9, 17},  // 112
    {"RELEASE (A.M.TIME1)", 9, 18},  // 113
    {"ATTACK (A.M.TIME2)", 9, 19},  // 114
    {"DECAY (A.M.TIME2)", 9, 20},  // 115
    {"SLOPE (A.M.TIME2)", 9, 21},  // 116
    {"RELEASE (A.M.TIME2)", 9, 22},  // 117
    {"START (A.M.LEVEL)", 9, 23},  // 118
    {"ATTACK (A.M.LEVEL)", 9, 24},  // 119
    {"BREAK (A.M.LEVEL)", 9, 25},  // 120
    {"A.M.SOURCE(TIME1)", 9, 9},  // 121
    {"INT BY A.M.(TIME1)", 9, 10},  // 122
    {"A.M.SOURCE(TIME2)", 9, 11},  // 123
    {"INT BY A.M.(TIME2)", 9, 12},  // 124
    {"A.M.SOURCE(LEVEL)", 9, 13},  // 125
    {"INT BY A.M.(LEVEL)", 9, 14},  // 126
    {"KEY LOW", 10, 0},  // 127
    {"RAMP LOW", 10, 1},  // 128
    {"KEY HIGH", 10, 2},  // 129
    {"RAMP HIGH", 10, 3},  // 130
    {"LEVEL", 11, 0},  // 131
    {"INT BY VELOCITY", 11, 1},  // 132
    {"A.M.SOURCE", 11, 2},  // 133
    {"INT BY A.M.", 11, 3},  // 134
    {"INT BY LFO 1", 11, 4},  // 135
    {"INT BY LFO 2", 11, 5},  // 136
    {"A.M.SOURCE(LFO1)", 11, 6},  // 137
    {"INT BY A.M.(LFO1)", 11, 7},  // 138
    {"A.M.SOURCE(LFO2)", 11, 8},  // 139
    {"INT BY A.M.(LFO2)", 11, 9},  // 140
    {"START LEVEL", 12, 0},  // 141
    {"ATTACK TIME", 12, 1},  // 142
    {"ATTACK LEVEL", 12, 2},  // 143
    {"DECAY TIME", 12, 3},  // 144
    {"BREAK POINT LEVEL", 12, 4},  // 145
    {"SLOPE TIME", 12, 5},  // 146
    {"SUSTAIN LEVEL", 12, 6},  // 147
    {"RELEASE TIME", 12, 7},  // 148
    {"A.M.SOURCE(TIME1)", 12, 8},  // 149
    {"INT BY A.M.(TIME1)", 12, 9},  // 150
    {"A.M.SOURCE(TIME2)", 12, 10},  // 151
    {"INT BY A.M.(TIME2)", 12, 11},  // 152
    {"A.M.SOURCE(LEVEL)", 12, 12},  // 153
    {"INT BY A.M.(LEVEL)", 12, 13},  // 154
    {"ATTACK (A.M.TIME1)", 12, 14},  // 155
    {"DECAY (A.M.TIME1)", 12, 15},  // 156
    {"SLOPE (A.M.TIME1)", 12, 16},  // 157
    {"RELEASE (A.M.TIME1)", 12, 17},  // 158
    {"ATTACK (A.M.TIME2)", 12, 18},  // 159
    {"DECAY (A.M.TIME2)", 12, 19},  // 160
    {"SLOPE (A.M.TIME2)", 12, 20},  // 161
    {"RELEASE (A.M.TIME2)", 12, 21},  // 162
    {"START (A.M.LEVEL)", 12, 22},  // 163
    {"ATTACK (A.M.LEVEL)", 12, 23},  // 164
    {"BREAK (A.M.LEVEL)", 12, 24},  // 165
    {"KEY LOW", 13, 0},  // 166
    {"RAMP LOW", 13, 1},  // 167
    {"KEY HIGH", 13, 2},  // 168
    {"RAMP HIGH", 13, 3},  // 169
    {"PAN", 14, 0},  // 170
    {"A.M.SOURCE(PAN)", 14, 1},  // 171
    {"INT BY A.M.(PAN)", 14, 2},  // 172
    {"SEND1 (TO MFX1)", 14, 3},  // 173
    {"SEND2 (TO MFX2)", 14, 4},  // 174
}};

// Builds the public rows once and hands out the same array on every call, so a reference to it
// stays valid. The language guarantees that the initializer of the local static runs a single
// time, even if several threads arrive together.
const std::array<PrgParDef, PrgParCount>& BuiltRows() {
    static const std::array<PrgParDef, PrgParCount> rows = [] {
        std::array<PrgParDef, PrgParCount> built{};
        for (std::size_t r = 0; r < kRows.size(); ++r) {
            const CatalogueRow& c = kRows[r];
            // The lookup uses the oscillator 1 page, which is enough because both oscillators
            // share one field layout. Row 40 (page 5, parameter 0) finds the octave field and
            // takes over its range -2..1.
            const PrgField* f = FindPrgField(c.page, c.parameter);
            // A row without a field would keep its place with the range 0..0. Dropping it would
            // shift the rows behind it and break the match with the row numbers in the index.
            built[r] = {c.caption, f ? f->minimum : std::int16_t{0}, f ? f->maximum : std::int16_t{0}, c.page,
                        c.parameter};
        }
        return built;
    }();
    return rows;
}

// The highest parameter in the catalogue is 25, on page 9. A new row has to stay below this limit,
// because BuiltIndex uses the parameter directly as an array subscript.
constexpr int IndexParams = 32;                  // parameters 0..31
// The index has to reach the oscillator 2 copy of the last catalogue page: 14 + 13 = 27, hence 28
// columns.
constexpr int IndexPages = PrgLastPcmPage + 1;   // pages 0..27

struct Index {
    // Subscripts are [parameter][page], in that order. The braces zero every cell first, so a pair
    // no row fills reads 0, the same number as the genuine row 0.
    std::array<std::array<std::int16_t, IndexPages>, IndexParams> cell{};
};

// Builds the reverse table on first use. It reads kRows rather than the finished rows, so it does
// not depend on BuiltRows having run.
const Index& BuiltIndex() {
    static const Index index = [] {
        Index built;
        for (int r = 0; r < PrgParCount; ++r) {
            const CatalogueRow& d = kRows[static_cast<std::size_t>(r)];
            // Each row fills two cells, one per oscillator. Row 170 (page 14, parameter 0) goes
            // into cell[0][14] here and into cell[0][27] below. If two rows ever had the same
            // address, the later one would replace the earlier.
            built.cell[static_cast<std::size_t>(d.parameter)][static_cast<std::size_t>(d.page)] =
                static_cast<std::int16_t>(r);
            built.cell[static_cast<std::size_t>(d.parameter)][static_cast<std::size_t>(d.page + PrgOscPageStep)] =
                static_cast<std::int16_t>(r);
        }
        return built;
    }();
    return index;
}

}  // namespace

const std::array<PrgParDef, PrgParCount>& PrgParTable() { return BuiltRows(); }

// The result 0 has two meanings: no such row, or the real row 0, which is parameter 2 on page 2 or
// 15. A caller that must tell them apart has to know beforehand that its pair is in the catalogue.
// For example, (2, 15) gives 0 as a true hit, while (31, 2) gives 0 as a miss.
int PrgParIndex(int parameter, int page) {
    // Tested on the signed values, before the casts below: a negative number cast to size_t would
    // become a huge subscript.
    if (parameter < 0 || parameter >= IndexParams || page < 0 || page >= IndexPages) return 0;
    return BuiltIndex().cell[static_cast<std::size_t>(parameter)][static_cast<std::size_t>(page)];
}

// The returned references are dropped on purpose; the calls matter for the construction they
// trigger. Neither table needs the other, so their order is free.
void BuildPrgParTable() {
    BuiltRows();
    BuiltIndex();
}

}  // namespace velmoray
