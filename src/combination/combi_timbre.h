#pragma once
// The eight timbres of the current combination: the texts of the timbre grid
// PrGrid (9 rows x 44 columns: header row, one row per timbre), loading one
// timbre block (CP_Channel_Par) and applying one change of a timbre page
// (UpdateChnPar).
//
// Grid columns: 0 "01".."08", 1 bank ("A".."F", "GM", "x- " and the letter of
// bank - 7), 2 program number in three digits (GM programs counted from 1),
// 3 the program's name, 4 its category's name, 5..43 the value text of timbre
// parameter m = column - 5 (TimbreValueText).

#include <string>

#include "combination/combi_state.h"
#include "core/app_state.h"

namespace velmoray {

inline constexpr int TimbreGridColumns = 44;

// Row 0 of the grid: "", "Bn", "Prg", "Patch Name", "Category", then the short
// names of the 39 timbre parameters. "" outside 0..43.
std::string TimbreGridHeader(int column);

// The bank label of column 1: 0..5 "A".."F", 6 "GM", 7 and above "x- "
// followed by the letter of bank - 7.
std::string TimbreBankText(int bank);

// Columns 1..4 of a timbre whose program is `number` of `bank`. The name and
// category come from the working bank set; a bank it does not hold (above 20),
// a slot past its end or an empty slot give "" for both, never a look-up past
// the set.
TimbreProgramText TimbreProgram(const AppState& app, int bank, int number);

// The text of grid cell (timbre n, column 0..43) from a timbre block as a load
// shows it: a bank byte above 6 is shown as GM. "" for a bad column or a block
// that is not 28 bytes.
std::string TimbreGridText(const AppState& app, const Bytes& timbre, int n, int column);

// The mixer strip's reading of parameter m of timbre n (TimbreValue); 0 for an
// empty block or a bad m or n.
int TimbreParValue(const CombiState& state, int m, int n);

// What a load of timbre `index` shows (CP_Channel_Par, after the block was
// stored): grid row index + 1, both zones, and the part labels when it is
// CurTimbre.
void ShowLoadedTimbre(CombiContext c, int index);

// The part labels PartLab(0..4) of CurTimbre from the record.
void ShowPartLabels(CombiContext c);

// Applies one change of a timbre page 1..8 (timbre page - 1), parameter
// 0..43 (any other number changes nothing, false). Each number writes only
// its field, a value wider than the field masked to it:
//   0 byte 1 := low (program), byte 2 := high (bank), stored as sent
//   9 portamento byte 21 := low, or 255 when high is 127
//   10 transpose byte 8, 12 bend range byte 7 := low, + 128 when high is 127
//   11 detune bytes 9..10 := high x 128 + low as a signed 14-bit number
//      (negative from high 64 on), kept as 16-bit two's complement
//   31, 34 key zone top / bottom (bytes 22, 23), 35, 38 velocity zone top /
//   bottom (bytes 25, 26) := low
//   the other numbers: their field of the timbre table := low
// Then grid row page shows the new text; the Signal Flow and Mixer windows
// follow level, pan, channel (Mixer), bus and sends, and a program change
// when the timbre is CurTimbre.
bool UpdateChnPar(CombiContext c, int page, int parameter, int high, int low);

}  // namespace velmoray
