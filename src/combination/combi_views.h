#pragma once
// The views of the current combination as its model tells them. The model
// writes every load and every change into CmbRec first and then tells each
// view that shows it; a view never writes the record (its edits go out as
// parameter changes and come back through UpdateCombi).
//
// "moveSlider" / "moveKnob" is set while received or loaded data is applied
// (IsUpdating): a control the user is moving is left where the user put it.
// Every member has an empty default, so a view overrides what it shows.
// The combination's own windows are told only while their CmbWinOpen flag
// says they are open (CombiState); the editor page always.

#include <string>

#include "combination/combi_record.h"

namespace velmoray {

// The editor page TritonLE_Cmb (Karma_EditCmb on the Combination bank window).
class CombiEditorListener {
public:
    virtual ~CombiEditorListener() = default;
    // A block was stored by a load (one CP_*_Par property); `index` is the
    // insert slot, KARMA module or timbre, else 0. Told after the block's own
    // refreshes below.
    virtual void CombiBlockStored(CombiBlock /*block*/, int /*index*/) {}
    // PrGrid: cell (row, column); row 1..8 is timbre 0..7, columns 1..43
    // (TimbreGridText). Column 0 and the header row never change.
    virtual void ShowGridCell(int /*row*/, int /*column*/, const std::string& /*text*/) {}
    // PartLab(0..4): a blank and the text of columns 0..4 of CurTimbre's row.
    virtual void ShowPartLab(int /*index*/, const std::string& /*text*/) {}
    // The key strip: limit LorH (0 bottom, 1 top) of `timbre` at `note`.
    virtual void SetZoneLines(int /*LorH*/, int /*timbre*/, int /*note*/) {}
    // The velocity strip: limit BorT (0 bottom, 1 top) of `timbre`.
    virtual void SetVelLines(int /*BorT*/, int /*timbre*/, int /*velocity*/) {}
    // Effect row. ParV(32..36) insert type names, ParV(56) and ParV(76) the
    // master type names.
    virtual void ShowParV(int /*index*/, const std::string& /*text*/) {}
    // ParS(33..37) insert on/off (magenta), ParS(57), ParS(77) master on/off (green); 0/1.
    virtual void ShowParS(int /*index*/, int /*on*/) {}
    // InsertV(i) shows `value`, InsertS(i) moves to it: send 1 (even i) or
    // send 2 (odd i) of insert slot i div 2.
    virtual void ShowInsertS(int /*i*/, int /*value*/, bool /*moveSlider*/) {}
    // ParV(80/81) shows return level 1/2, TPs(80/81) moves to it.
    virtual void ShowTPs(int /*index*/, int /*value*/, bool /*moveSlider*/) {}
    // ModS(module): the KARMA module's on/off LED (red), 0/1.
    virtual void ShowModS(int /*module*/, int /*on*/) {}
    // ParMV(module): the name of the module's GE ("" for none).
    virtual void ShowParMV(int /*module*/, const std::string& /*name*/) {}
    // Cat on the Combination bank window: the category 0..15 (the low four
    // bits of common byte 1) and its name.
    virtual void ShowCategory(int /*category*/, const std::string& /*name*/) {}
};

// The combination Common window Cmb_Common, addressed by common parameter number.
class CombiCommonView {
public:
    virtual ~CombiCommonView() = default;
    // The value label of the parameter.
    virtual void ShowCommonText(int parameter, const std::string& text) = 0;
    // Move the parameter's slider (only called while received data is applied).
    virtual void SetCommonSlider(int parameter, int value) = 0;
    // The on/off picture of assignable switch 1 (parameter 6) or 2 (parameter 7).
    virtual void ShowCommonSwitch(int parameter, int on) = 0;
    // A whole common block was loaded: refill from the record.
    virtual void UpDateMe() {}
};

// The program of a timbre as the grid shows it (columns 1..4).
struct TimbreProgramText {
    std::string Bank;      // column 1: "A".."F", "GM", "x- C"
    std::string Number;    // column 2: "005"; GM programs counted from 1
    std::string Name;      // column 3: the program's name, "" when the set holds none
    std::string Category;  // column 4: its category's name, "" when the set holds none
};

// The controls of the Signal Flow and Mixer windows that the appliers
// refresh, by the windows' control names. `index` is the timbre 0..7, the
// effect slot 0..6 (insert slot 0..4) or the return 0..1.
enum class RoutingItem {
    iLev,       // timbre level: text, Mixer slider iLevVs
    iPan,       // timbre pan: PanText, Mixer knob iPanKn
    iBus,       // timbre bus: TimbreBusText (SetBusLines follows)
    iSend1,     // timbre send 1: number, Mixer knob iSend1Kn
    iSend2,     // timbre send 2: number, Mixer knob iSend2Kn
    PartCh,     // Mixer only: "Ch.1".."Ch.16" or "GBL"
    iIFX,       // effect slot 0..6: the type name
    ParS,       // effect slot 0..6: on/off LED, 0/1
    ParChJ,     // insert slot: chain LED, 0/1
    iPanIFX1,   // insert slot pan: PanText, Mixer knob iPanIFX1Kn
    iBusIFX,    // insert slot output: BusText (SetIFXLines follows)
    iSendI1,    // insert slot send 1: number, Mixer knob iSendI1Kn
    iSendI2,    // insert slot send 2: number, Mixer knob iSendI2Kn
    iReturn,    // return 0..1: number, Mixer knob iReturnKn
    ParCH,      // chain on/off LED (magenta), 0/1; its tag holds the number
    iChainSig,  // chain signal output: ChainOutText
    iChainLev,  // chain level: number, Mixer knob iChainLevKn
};

// What the Signal Flow (Cmb_Flow) and Mixer (Cmb_Mix) windows have in common.
class CombiRoutingView {
public:
    virtual ~CombiRoutingView() = default;
    // iInst(timbre): the Flow caption " " + bank + number + "  " + name with
    // the category as tool tip; the Mixer's iInst, PartBn and PartCat.
    virtual void ShowInst(int /*timbre*/, const TimbreProgramText& /*program*/) {}
    virtual void ShowItem(RoutingItem /*item*/, int /*index*/, int /*value*/, const std::string& /*text*/,
                          bool /*moveKnob*/) {}
    // The drawn connections: timbre bus select 0..13, insert output 0..7.
    virtual void SetBusLines(int /*timbre*/, int /*bus*/) {}
    virtual void SetIFXLines(int /*slot*/, int /*output*/) {}
    // The chain link shown (on) or hidden, and its direction 0 / 1.
    virtual void SetChainOn(bool /*on*/) {}
    virtual void SetChainValue(int /*direction*/) {}
};

// Cmb_Flow "Combination Signal Flow".
class CombiFlowView : public CombiRoutingView {
public:
    // Refill the whole window from the record (a combination was loaded).
    virtual void UpdateCMBFlow() {}
};

// Cmb_Mix "Combination Mixer", with its EQ section.
class CombiMixerView : public CombiRoutingView {
public:
    // EQ parameter 0..6: PGain/KGain, PFrq/KFrq, PQ/KQ as MasterEQListener::EQPar.
    virtual void EQPar(int /*parameter*/, int /*value*/, const std::string& /*text*/, bool /*moveSlider*/) {}
};

// The KARMA windows as a combination load refreshes them (their single
// changes arrive through KarmaViews).
enum class KarmaWindow { Krm_Sw, Krm_Com, Krm_Mod, Krm_GE };

class CombiKarmaWindows {
public:
    virtual ~CombiKarmaWindows() = default;
    // EditWinOpen(11..14): the window is open. A window that keeps no such
    // flag is told always and ignores what it is told while closed.
    virtual bool EditWinOpen(KarmaWindow /*window*/) const { return true; }
    // Refill the window from the record.
    virtual void UpDateMe(KarmaWindow /*window*/) {}
};

}  // namespace velmoray
