#pragma once
// The effects of the current combination: five insert slots FX(0..4) (the
// 20-byte effect block + pan, bus, send 1, send 2), two master slots FX(5),
// FX(6), the effect common block and the master EQ. Loading them
// (CP_InsertFX_Par, CP_MasterFX1/2_Par, CP_MasterFXO_Par, CP_MasterEQ_Par)
// and applying the changes of page 14 (insert types and routing), page 20
// (master types, switches, common block, EQ channel) and page 23 (master EQ).
//
// Every applier writes only its field (a value wider than the field is masked
// to it, a field whose block the record does not hold is left alone) and then
// tells the views that show it: the editor page's effect row always, the
// Signal Flow and Mixer windows while CmbWinOpen says they are open, a slot's
// effect window while FXWinOpen(slot), the master EQ window while
// EQWinVisible. A type change writes the type's default block over bytes 1..20
// (an insert slot keeps pan, bus and sends), takes its on/off and chain state
// and shows its name at once on the open Flow and Mixer windows.

#include "combination/combi_state.h"

namespace velmoray {

// The loads, after the block was stored.
void ShowLoadedInsertFX(CombiContext c, int slot);  // slots 0..4
void ShowLoadedMasterFX(CombiContext c, int slot);  // slots 5, 6
void ShowLoadedMFXCommon(CombiContext c);
void ShowLoadedMasterEQ(CombiContext c);

// Page 14, parameter p, slot s = p mod 5:
//   0..4 type (0..102; another number changes nothing), 5..9 on/off (byte 18
//   bit 6), 10..14 pan (byte 21), 15..19 output bus (byte 22), 20..24 send 1
//   (byte 23), 25..29 send 2 (byte 24), 30..34 insert chain (byte 18 bit 7),
//   35..39 control channel 0..17 (byte 18 bits 4..0, bits 7..5 kept; 18 and
//   above change nothing). 40 and above change nothing.
bool UpdateIFX(CombiContext c, int page, int parameter, int high, int low);
// Page 20: 0, 1 type of master effect 1, 2; 2, 3 their on/off; 4, 5 return
// levels (common bytes 1, 2); 6 chain on (byte 3 bit 3); 7 chain direction
// (bit 2); 8 chain signal (bits 1..0); 9 chain level (byte 4); 10, 11 control
// channel of master effect 1, 2; 12 EQ control channel (EQ byte 10).
bool UpdateMasterFXs(CombiContext c, int page, int parameter, int high, int low);
// Page 23, parameter 0..11: EQ byte parameter + 1 := low, + 128 when high is
// above 0; 0..8 are shown (MasterEQText). 12 and above change nothing.
bool UpdateCmbEQ(CombiContext c, int page, int parameter, int high, int low);

}  // namespace velmoray
