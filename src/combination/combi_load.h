#pragma once
// A whole combination made current: the packed 1024-byte combination is cut
// into its blocks, and each block is handed to its property (CP_*_Par), which
// stores it in CmbRec and shows it on every view that shows it. A load never
// sends anything (the receive road raises IsUpdating around it).

#include "combination/combi_state.h"
#include "core/bytes.h"

namespace velmoray {

// One property: stores one block of the current combination unchanged, then
//   Name           nothing shown here (the host shows the name)
//   InsertFX(s)    type name, on/off LED, sends (editor page); the shown effect window
//   MasterFX1/2    the same for slots 5, 6 (no sends)
//   MasterFXO      return levels; the chain controls of the shown master windows
//   MasterEQ       the visible master EQ window refills
//   KarmaSwitch    Krm_Sw refills; KarmaCommon Krm_Com refills
//   KarmaModule(m) Krm_Mod and Krm_GE refill when m is CurCmbModule; the
//                  module's on/off (bit 7 of byte 20, CmbModuleSwitches entry
//                  13) on ModS(m), its GE (bytes 1..2) and the GE's name on ParMV(m)
//   Common         the host's category; the open Common window refills
//   Channel(t)     grid row t + 1, the zones, the part labels when t is CurTimbre
// and tells the editor page that the block was stored. `index` is the insert
// slot (0..4), KARMA module (0..3) or timbre (0..7) and 0 otherwise. A block of
// another length or a bad index is refused (false) and nothing changes.
bool StoreCombiBlock(CombiContext c, CombiBlock block, int index, const Bytes& data);

// Makes a packed combination the current one: every block is stored in the
// instrument's order (name, insert effects 0..4, master effects 1 and 2,
// effect common, master EQ, KARMA switches, KARMA common, modules A..D,
// common, timbres 0..7); then the Signal Flow window refills when it is open
// (the Mixer is not refilled by a load). A record that is not 1024 bytes long
// is refused (false) and the current combination stays as it was.
bool UnpackCombi(CombiContext c, const Bytes& combination);

}  // namespace velmoray
