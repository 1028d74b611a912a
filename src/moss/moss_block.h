#pragma once
// Reading and writing the parameters of the current MOSS block through their
// table rows, and applying the program parameter changes of groups 40..74.
//
// Every write keeps to its field: a value outside the row's range is brought to
// the nearest end of the range before it is stored, so a change never touches
// the neighbouring bits of a shared byte and never wraps a byte (Hold = 2,
// Voice Assign = 4 or a whole byte given 383 are stored as 1, 2 and the row's
// maximum). The caller learns that the value was clamped.

#include <optional>

#include "core/model.h"
#include "moss/moss_state.h"

namespace velmoray {

// What became of one write.
enum class MossChange {
    Stored,       // the value was stored as given
    Clamped,      // the value lay outside the row's range; the nearest end was stored
    NoParameter,  // no parameter has that row or address: nothing stored
    BadValue,     // the value bytes are no value the instrument sends: nothing stored
    NoBlock,      // there is no 400-byte MOSS block to write into
};

// The value of table row `row` read from CurMossBlock. A whole byte above the
// row's maximum reads as a negative number (byte - 256); a bit field is never
// signed. The filter types (offsets 303, 330) are stored one up; the amplifier
// "Mod.EG" rows (362, 371) too, and a stored value outside 0..4 reads 4.
// A row that is no parameter, or a missing block, reads 0.
int GetMossPar(const MossState& state, int row);

// Writes `value` into the field of row `row`; the byte's other bits stay.
MossChange PutMossPar(MossState& state, int row, int value);

// Writes one whole byte at `offset` (0..399): the value, plus 256 when negative.
// A value outside -128..255 is clamped.
MossChange PutMossRaw(MossState& state, int offset, int value);

// The static row (0..392) of a parameter of groups 40..61 and the page (0..8)
// that shows it; row 0 when there is none. Group 40 number 0, the program
// category, gives row 0: the category is edited outside the MOSS panel.
struct MossRecord {
    int Row = 0;
    int Page = -1;
};
MossRecord FindMossRecord(int group, int number);

// True when a parameter number of a model group (62..74) belongs to OSC 2: it
// is at least the model's per-oscillator count. Groups 71..74 serve OSC 1 only.
bool MossModelOsc(int group, int number);

// The row (401..438) that shows a model parameter on its model page, for either
// oscillator; 0 when there is none.
int MossModelRecord(int group, int number);

// The value carried by a parameter change's two data bytes: msb 0 gives lsb,
// msb 1 or 2 give msb * 128 + lsb, msb 127 gives lsb - 128. Anything else is
// no value the instrument sends: nullopt.
std::optional<int> MossChangeValue(int msb, int lsb);

// Applies one program parameter change of groups 40..74 (sent and echoed, or
// received) to CurMossBlock, and tells the panel when it shows the parameter.
MossChange UpdateMossPar(MossState& state, int group, int number, int msb, int lsb);

}  // namespace velmoray
