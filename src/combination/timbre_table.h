#pragma once
// The 39 timbre parameters that the timbre grid and the mixer show: where each
// one lives in the 28-byte timbre block, its number in a timbre page's
// parameter change, and the mixer's slider limits. One reader and one writer
// serve every row.
//
// Timbre block fields outside the table have their own parameter numbers:
// 0 program (low part the program number, high part the bank index), 31 key
// zone top (byte 22), 34 key zone bottom (byte 23), 35 velocity zone top (byte
// 25), 38 velocity zone bottom (byte 26). Bytes 15 and 28 are never written.

#include <array>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/value_names.h"

namespace velmoray {

enum class TimbreFieldKind {
    Bits,        // unsigned bit field hi..lo of one byte
    SignedByte,  // whole byte; stored values above the maximum read as value - 256
    Detune,      // bytes 9..10, 16-bit two's complement, high byte first
};

struct TimbreParField {
    int number;  // parameter number in the combination's timbre page
    int byte;    // 1-based position in the timbre block
    int hi, lo;  // bits of that byte
    int min, max;
    TimbreFieldKind kind;
};

// The table by index m (0..38); names in TimbreParLongNames / TimbreParShortNames.
const std::array<TimbreParField, TimbreParCount>& TimbreParDef();

// The mixer slider's settings for parameter m: its minimum and maximum (the
// table's), its tick count and the slider's second setting (1 or 3). 0 for m
// outside 0..38.
int TimbreParMin(int m);
int TimbreParMax(int m);
int TimbreParTicks(int m);
int TimbreParStyle(int m);

// Parameter number of timbre parameter m; no value for m outside 0..38.
std::optional<int> TimbreParNumber(int m);
// The index m that a parameter number belongs to; no value for numbers
// outside the table (program, key and velocity zones, unknown numbers).
std::optional<int> TimbreParIndex(int number);

// Timbre parameter m of a timbre block in its signed meaning (transpose -24..24,
// bend range -25..24 with -25 the program's own, portamento -1..127 with -1 the
// program's own, detune -1200..1200). No value for a bad m or a short block.
std::optional<int> TimbreValue(const Bytes& timbre, int m);
// Writes timbre parameter m; only its own bits change. A value outside the
// row's minimum..maximum, a bad m or a block that is not 28 bytes is refused
// (false) and nothing is written.
bool SetTimbreValue(Bytes& timbre, int m, int value);

// The value text of parameter m as the grid and the mixer show it (the field
// as stored): "G" for channel 16, "PRG" for a bend range byte of 231 or a
// portamento byte of 255, the velocity slopes as value x 8. "" for a bad m or
// a block that is not 28 bytes.
std::string TimbreValueText(const Bytes& timbre, int m);

}  // namespace velmoray
