#pragma once
// The effect-slot windows and the master EQ window as the program and the
// combination editors tell them. One window serves both modes: the editor of
// the current mode tells it what changed, and the window reads the block it
// was handed (or the current mode's record) when it refills.
//
// "moveSlider" is set while received or loaded data is applied (IsUpdating):
// a slider the user is moving is left where the user put it.

#include <string>

#include "core/bytes.h"

namespace velmoray {

// What an effect-slot window shows besides its parameter rows.
enum class SlotItem {
    On,              // on/off LED S_Ci (value 0/1)
    Pan,             // InsPanV text PanText, slider InsPanS
    Bus,             // InsBusV text BusText, slider InsBusS
    Send1, Send2,    // InsertV(0) / InsertV(1) number, sliders InsertS(0) / InsertS(1)
    Chain,           // insert chain picture InsChain (0/1)
    ChainOn,         // master chain switch CHainON (0/1)
    ChainDir,        // ChainDir: "MFX 1 -> MFX 2" / "MFX 2 -> MFX 1"
    ChainOut,        // CHainOutV text ChainOutText, slider CHainOutS
    ChainLevel,      // CHainLvV number, slider CHainLvS
    ControlChannel,  // MidiCnt: MidiChannelNames(value), 0..17 (Combination Edit only)
};

// The seven effect-slot windows (0..4 insert, 5 and 6 master).
class EffectSlotListener {
public:
    virtual ~EffectSlotListener() = default;
    // FXWinOpen(slot): the slot's window is shown. The combination editor
    // tells a slot's window only while this holds; a window that keeps no such
    // flag is told always and ignores what it is told while it is not shown.
    virtual bool FXWinOpen(int /*slot*/) const { return true; }
    // The slot's block or type changed: decode it into the window's rows.
    virtual void ShowMFX(const Bytes& /*block*/, int /*slot*/, int /*type*/) {}
    virtual void SlotPar(int /*slot*/, SlotItem /*item*/, int /*value*/, const std::string& /*text*/,
                         bool /*moveSlider*/) {}
};

// The master EQ window A_Cnt_EQ as the combination editor tells it.
class MasterEQListener {
public:
    virtual ~MasterEQListener() = default;
    // EQWinVisible: the window is visible; it is told nothing otherwise.
    virtual bool EQWinVisible() const { return true; }
    // A whole EQ block was loaded: refill from the record.
    virtual void UpdateEQ() {}
    // One parameter 0..8 changed: PGain(0..2)/KGain, PFrq(0..2)/KFrq, PQ/KQ,
    // PMv(0..1) for 7, 8. `value` is the slider value (signed gain, high
    // frequency high x 128 + low), `text` the label (MasterEQText).
    virtual void EQPar(int /*parameter*/, int /*value*/, const std::string& /*text*/, bool /*moveSlider*/) {}
    // The control channel (EQ byte 10) changed: PMv(2) shows the caption of
    // the channel menu's entry `channel`.
    virtual void ShowEQChannel(int /*channel*/) {}
};

}  // namespace velmoray
