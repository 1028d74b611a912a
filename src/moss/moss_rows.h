#pragma once
// The fixed rows of the MOSS parameter table, split over several files.

#include "moss/moss_table.h"

namespace velmoray::moss_rows {

// Rows 0..186: common parameters, EG 1..4, LFO 1..4, pitch and portamento.
extern const std::array<MossParDef, 187> CommonRows;
// Rows 187..392: oscillators, sub oscillator, noise, mixer, output, filters, amplifiers, amp EG.
extern const std::array<MossParDef, 206> VoiceRows;

}  // namespace velmoray::moss_rows
