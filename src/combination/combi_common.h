#pragma once
// The combination's common block (10 bytes, packed bytes 789..798) and the
// routine that applies a common-page parameter change to it.
//
//   byte 1   bits 0..3 category (written by the category menus, not the common page)
//   byte 2   scale type            byte 3  key of the scale (0..11)
//   byte 4   random intensity (0 shown "NORM")
//   byte 5   bits 0..5 switch 1 assignment, bit 6 mode (0 toggle, 1 momentary), bit 7 on
//   byte 6   switch 2, as byte 5
//   byte 7   bits 0..6 knob 1 assignment, bit 7 realtime controls low bit
//   byte 8   bits 0..6 knob 2 assignment, bit 7 realtime controls high bit
//   byte 9   knob 3 assignment     byte 10 knob 4 assignment

#include "combination/combi_state.h"
#include "core/app_state.h"

namespace velmoray {

// Applies one common-page (page 0) parameter change of the current
// combination; only `parameter` and `low` are used. Each parameter replaces
// its own bits of the common block, the other bits of the byte stay:
//   1..3 bytes 2..4; 4, 5 bits 0..5 of bytes 5, 6; 6, 7 bit 7 of bytes 5, 6;
//   8, 9 bit 6 of bytes 5, 6; 10, 11 bits 0..6 of bytes 7, 8; 12, 13 bytes 9, 10;
//   14 bit 7 of byte 7; 15 the realtime-control mode 0..3: its low bit in bit 7
//   of byte 7, its high bit in bit 7 of byte 8.
// A value wider than its field is masked to it; other parameters store nothing.
// While the Common window is open it shows the value: the label's text, the
// switch picture (6, 7), the letter of the realtime-control mode (14, 15),
// and for 2, 8, 9 and 15 the slider too, but only while received data is
// being applied (`IsUpdating`); a mode of 3 ("D") puts that slider at 2.
void SetCmbCommonPar(const AppState& app, CombiState& state, int page, int parameter, int high, int low);

// The realtime-control mode 0..3 ("A".."D"): bit 7 of byte 7 + 2 x bit 7 of byte 8.
int CmbRealtimeControls(const Bytes& common);

}  // namespace velmoray
