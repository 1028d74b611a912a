#pragma once
// What the combination editor keeps for the whole run: the edit record
// `CmbRec`, the display state derived from it, the open flags of its windows
// and the views it tells. A view left null is simply not told.

#include <array>

#include "combination/combi_record.h"
#include "combination/combi_views.h"
#include "core/bytes.h"

namespace velmoray {

struct AppState;
struct KarmaState;
class EffectSlotListener;
class MasterEQListener;
class MFXChangeListener;

// Open flags of the combination windows (CmbWinOpen).
enum CombiWindow { CmbWinCommon = 0, CmbWinProgramSelect = 1, CmbWinFlow = 2, CmbWinMixer = 5 };

struct CombiState {
    CombiRecord CmbRec;

    // The timbre 0..7 the mixer strip, the pick-list, the channel menu and
    // Program Select work on: the grid row - 1 of the last entered cell.
    int CurTimbre = 0;
    // On/off (0/1) of effect slots 0..6, bit 6 of each slot's byte 18, as last
    // shown; a click on an on/off LED toggles it and sends the new state.
    std::array<int, CmbFXSlotCount> CmbFXOn{};
    // Insert chain (0/1) of insert slots 0..4, bit 7 of byte 18.
    std::array<int, 5> FXChainOn{};
    // 1 while the window is activated, 0 after it was unloaded (see CombiWindow).
    std::array<int, 8> CmbWinOpen{};
    // Entries 6 and 7: the on state of assignable switches 1 and 2 as last shown.
    std::array<int, 8> CmbCommonSwitches{};
    // One copied timbre block; empty when nothing was copied.
    Bytes TimbreClipboard;

    CombiEditorListener* Panel = nullptr;       // the editor page
    CombiCommonView* CommonWindow = nullptr;    // Cmb_Common
    CombiFlowView* Flow = nullptr;              // Cmb_Flow
    CombiMixerView* Mixer = nullptr;            // Cmb_Mix
    EffectSlotListener* Effects = nullptr;      // FXWindows0..6
    MFXChangeListener* EffectRows = nullptr;    // their parameter rows (UpdateMFXParam)
    MasterEQListener* EQWindow = nullptr;       // A_Cnt_EQ
    CombiKarmaWindows* KarmaWindows = nullptr;  // Krm_Sw, Krm_Com, Krm_Mod, Krm_GE
};

// Everything one combination change or load works on: the shared flags and
// name tables, the combination editor's state and the KARMA editor's (module
// GE numbers and switches, CurCmbModule, the KARMA windows' changes).
struct CombiContext {
    const AppState& App;
    CombiState& Cmb;
    KarmaState& Karma;
};

// Tells the open Signal Flow and Mixer windows one value of theirs.
void TellRouting(CombiContext c, RoutingItem item, int index, int value, const std::string& text);

}  // namespace velmoray
