#pragma once
// Applying one parameter change of the current program: every change the user
// makes in an editor window (after it was sent) and every change the
// instrument reports arrives here as one parameter-change body and is written
// into its field of the record; then every view that shows it is told.
//
// Pages: 0 common, 1 pitch EG, 2..14 / 15..27 the blocks of oscillator 1 / 2,
// 28 / 29 KARMA switch and common / KARMA module (75 / 76 for a MOSS program),
// 30 insert-effect common (77), 31..35 the parameters of insert effects 1..5,
// 36 master-effect common (78), 37, 38 master effects 1, 2, 39 master EQ,
// 40..74 MOSS. Any other page is ignored.
//
// Every applier writes only the bits of its field, masked to it: a value wider
// than the field never changes a neighbouring bit. A parameter number that
// names no field, a block the record does not hold (e.g. a PCM page while a
// MOSS program is held) and value bytes outside 0..127 change nothing and
// tell no view; the result is then false.

#include "core/bytes.h"
#include "program/program_state.h"

namespace velmoray {

// The 7-byte parameter-change body: mode, 00, page, parameter div 128,
// parameter mod 128, MSB, LSB. The mode is not looked at (the change road
// calls this for Program Edit only). A body of another length is refused.
bool UpdateProgram(ProgramContext c, const Bytes& body);
bool UpdateProgram(ProgramContext c, int page, int parameter, int high, int low);

// Insert-effect common (page 30 / 77), s = parameter mod 5: 0..4 type (bytes
// 1..20 of the slot become the type's default block, 21..24 kept), 5..9 on/off
// (byte 18 bit 6), 10..14 pan (byte 21), 15..19 bus (22), 20..24 send 1 (23),
// 25..29 send 2 (24), 30..34 chain (byte 18 bit 7).
bool UpdateIFX(ProgramContext c, int page, int parameter, int high, int low);
// Master-effect common (page 36 / 78): 0, 1 type of master effect 1, 2 (the
// whole 20-byte block becomes the default block); 2, 3 on/off; 4, 5 return
// levels (effect common bytes 1, 2); 6 chain on (byte 3 bit 3); 7 chain
// direction (bit 2); 8 chain output (bits 0..1); 9 chain level (byte 4).
bool UpdateMasterFXs(ProgramContext c, int page, int parameter, int high, int low);
// Master EQ (page 39), parameter n 0..9: byte n + 1 <- low, plus 128 when high > 0.
bool UpdatePrgEQ(ProgramContext c, int page, int parameter, int high, int low);

}  // namespace velmoray
