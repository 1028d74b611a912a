#pragma once
// Applying one parameter change of the current combination: every change the
// user makes in a combination window (after it was sent) and every change the
// instrument reports arrives here as one parameter-change body, is written
// into its field of CmbRec and is told to every open view that shows it.
//
// Pages (mode 1): 0 common, 1..8 timbres 1..8, 9 KARMA switches, Dynamic MIDI
// and real-time parameters (0..162), 10..13 KARMA modules A..D, 14 insert-
// effect types and routing, 15..19 the parameters of insert effects 1..5,
// 20 master-effect types, switches, common block and EQ control channel,
// 21, 22 the parameters of master effects 1, 2, 23 master EQ. Any other page,
// and any parameter number that names no field, changes nothing and tells no
// view; the result is then false.

#include "combination/combi_state.h"
#include "core/bytes.h"

namespace velmoray {

// The 7-byte parameter-change body: mode, 00, page, parameter div 128,
// parameter mod 128, high part, low part. The mode is not looked at (the
// change road calls this for Combination Edit only). A body of another length
// or with a byte of 80h or more is refused.
bool UpdateCombi(CombiContext c, const Bytes& body);
bool UpdateCombi(CombiContext c, int page, int parameter, int high, int low);

// The editor page's PartSet(Index, Par, Value): does nothing.
void PartSet(CombiContext c, int index, int parameter, int value);

}  // namespace velmoray
