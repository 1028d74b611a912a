/*
 * Applies effect and master EQ changes to the current combination and shows them, and shows
 * freshly loaded effect blocks. Slots 0..4 are the inserts, 5 and 6 the master effects. The Update
 * functions turn a parameter number into a slot and field, check the block's size, write to CmbRec
 * and then tell the views, returning false when nothing was stored. The ShowLoaded functions only
 * read, so their block must be in CmbRec before the call. CmbFXOn and FXChainOn mirror bits of
 * byte 18 and have to follow each write to it.
 */
#include "combination/combi_effects.h"

#include <string>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/value_names.h"
#include "effects/effect_block.h"
#include "effects/effect_texts.h"
#include "effects/effect_views.h"

namespace velmoray {

namespace {

constexpr int InsertSlots = 5;

// Turns the int slot and byte numbers used here into the unsigned index that the arrays and Bytes
// take.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The slot's effect window while it is shown, else null.
EffectSlotListener* ShownWindow(CombiContext c, int slot) {
    // The window pointer alone is not enough: one object serves all slots, and FXWinOpen tells
    // whether this slot is on show.
    EffectSlotListener* w = c.Cmb.Effects;
    return w && w->FXWinOpen(slot) ? w : nullptr;
}

void TellSlot(CombiContext c, int slot, SlotItem item, int value, const std::string& text) {
    if (EffectSlotListener* w = ShownWindow(c, slot)) w->SlotPar(slot, item, value, text, c.App.IsUpdating);
}

// The open Signal Flow and Mixer windows.
template <class F>
void EachRoutingView(CombiContext c, F&& tell) {
    // Only the value 1 in CmbWinOpen counts as open here. The casts to the common base let one
    // callable serve both window types.
    CombiState& s = c.Cmb;
    if (s.Flow && s.CmbWinOpen[CmbWinFlow] == 1) tell(*static_cast<CombiRoutingView*>(s.Flow));
    if (s.Mixer && s.CmbWinOpen[CmbWinMixer] == 1) tell(*static_cast<CombiRoutingView*>(s.Mixer));
}

// ParV / ParS of the editor page's effect row for a slot.
int TypeLabel(int slot) { return slot < InsertSlots ? 32 + slot : slot == 5 ? 56 : 76; }
// LED numbers overlap the type label numbers: 33 is the LED of slot 0 and also the type label of
// slot 1. They stay apart because LEDs go to ShowParS and labels to ShowParV.
int OnLed(int slot) { return slot < InsertSlots ? 33 + slot : slot == 5 ? 57 : 77; }

// The size a slot's block must have before a change may write to it; a record without that block
// fails the comparison and is left alone.
std::size_t SlotSize(int slot) { return slot < InsertSlots ? InsertSlotSize : MFXBlockSize; }

// The on and chain state of a slot's byte 18 into CmbFXOn / FXChainOn.
void TakeFlags(CombiState& s, int slot) {
    const Bytes& fx = s.CmbRec.MFX[At(slot)];
    s.CmbFXOn[At(slot)] = fx.bit(18, 6) ? 1 : 0;
    if (slot < InsertSlots) s.FXChainOn[At(slot)] = fx.bit(18, 7) ? 1 : 0;
}

bool ChangeType(CombiContext c, int slot, int type) {
    CombiState& s = c.Cmb;
    Bytes& fx = s.CmbRec.MFX[At(slot)];
    // The size is tested first, so ApplyMFXType never sees a block of the wrong length. A refused
    // type returns before any view is told.
    if (fx.size() != SlotSize(slot) || !ApplyMFXType(fx, type)) return false;
    // The default block has just replaced byte 18, so the mirrored flags must be taken again
    // before they are shown below.
    TakeFlags(s, slot);
    const int on = s.CmbFXOn[At(slot)];
    const std::string& name = MFXTypeNames()[type];
    if (s.Panel) {
        s.Panel->ShowParV(TypeLabel(slot), name);
        s.Panel->ShowParS(OnLed(slot), on);
    }
    if (EffectSlotListener* w = ShownWindow(c, slot)) {
        w->SlotPar(slot, SlotItem::On, on, {}, c.App.IsUpdating);
        if (slot < InsertSlots) w->SlotPar(slot, SlotItem::Chain, s.FXChainOn[At(slot)], {}, c.App.IsUpdating);
        w->ShowMFX(fx, slot, type);
    }
    TellRouting(c, RoutingItem::iIFX, slot, type, name);
    TellRouting(c, RoutingItem::ParS, slot, on, {});
    if (slot < InsertSlots) TellRouting(c, RoutingItem::ParChJ, slot, s.FXChainOn[At(slot)], {});
    return true;
}

bool SwitchOn(CombiContext c, int slot, int v) {
    CombiState& s = c.Cmb;
    Bytes& fx = s.CmbRec.MFX[At(slot)];
    if (fx.size() != SlotSize(slot)) return false;
    // Only the lowest bit counts: 127 switches on, 2 switches off.
    const int on = v & 1;
    SetMFXOn(fx, on != 0);
    s.CmbFXOn[At(slot)] = on;
    if (s.Panel) s.Panel->ShowParS(OnLed(slot), on);
    TellSlot(c, slot, SlotItem::On, on, {});
    TellRouting(c, RoutingItem::ParS, slot, on, {});
    return true;
}

bool ChangeChannel(CombiContext c, int slot, int v) {
    Bytes& fx = c.Cmb.CmbRec.MFX[At(slot)];
    // The channel name below is looked up only after SetMFXControlChannel has accepted the number,
    // which keeps 18 and above away from the list.
    if (fx.size() != SlotSize(slot) || !SetMFXControlChannel(fx, v)) return false;
    TellSlot(c, slot, SlotItem::ControlChannel, v, MidiChannelNames()[v]);
    return true;
}

// The chain controls of both master-effect windows.
void TellMasters(CombiContext c, SlotItem item, int value, const std::string& text) {
    // The chain settings belong to the common block, not to one slot, so both windows get them;
    // TellSlot skips the one that is not shown.
    TellSlot(c, 5, item, value, text);
    TellSlot(c, 6, item, value, text);
}

}  // namespace

void TellRouting(CombiContext c, RoutingItem item, int index, int value, const std::string& text) {
    EachRoutingView(c, [&](CombiRoutingView& v) { v.ShowItem(item, index, value, text, c.App.IsUpdating); });
}

void ShowLoadedInsertFX(CombiContext c, int slot) {
    CombiState& s = c.Cmb;
    // Has to come first, because the on state shown below is read back from CmbFXOn.
    TakeFlags(s, slot);
    const Bytes& fx = s.CmbRec.MFX[At(slot)];
    // Drops bit 7 of the type byte: 133 gives type 5.
    const int type = fx.at(17) % 128;
    const int on = s.CmbFXOn[At(slot)];
    if (s.Panel) {
        s.Panel->ShowParV(TypeLabel(slot), MFXTypeNames()[type]);
        s.Panel->ShowParS(OnLed(slot), on);
        // Two send controls per slot, numbered in a row: slot 3 has 6 for send 1 and 7 for send 2.
        s.Panel->ShowInsertS(2 * slot, fx.at(23), c.App.IsUpdating);
        s.Panel->ShowInsertS(2 * slot + 1, fx.at(24), c.App.IsUpdating);
    }
    if (EffectSlotListener* w = ShownWindow(c, slot)) {
        w->SlotPar(slot, SlotItem::On, on, {}, c.App.IsUpdating);
        w->ShowMFX(fx, slot, type);
    }
}

void ShowLoadedMasterFX(CombiContext c, int slot) {
    CombiState& s = c.Cmb;
    TakeFlags(s, slot);
    const Bytes& fx = s.CmbRec.MFX[At(slot)];
    const int type = fx.at(17) % 128;
    const int on = s.CmbFXOn[At(slot)];
    if (s.Panel) {
        s.Panel->ShowParV(TypeLabel(slot), MFXTypeNames()[type]);
        s.Panel->ShowParS(OnLed(slot), on);
    }
    if (EffectSlotListener* w = ShownWindow(c, slot)) {
        w->SlotPar(slot, SlotItem::On, on, {}, c.App.IsUpdating);
        w->ShowMFX(fx, slot, type);
    }
}

void ShowLoadedMFXCommon(CombiContext c) {
    const Bytes& common = c.Cmb.CmbRec.MFXCommon;
    if (c.Cmb.Panel) {
        c.Cmb.Panel->ShowTPs(80, common.at(1), c.App.IsUpdating);
        c.Cmb.Panel->ShowTPs(81, common.at(2), c.App.IsUpdating);
    }
    // Byte 3 packs three chain settings. A value of 13 (binary 1101) gives chain on 1, direction 1
    // and signal 1.
    const int chainOn = static_cast<int>(common.bits(3, 3, 3));
    const int direction = static_cast<int>(common.bits(3, 2, 2));
    const int signal = static_cast<int>(common.bits(3, 1, 0));
    TellMasters(c, SlotItem::ChainOn, chainOn, std::to_string(chainOn));
    TellMasters(c, SlotItem::ChainDir, direction, ChainDirText(direction));
    TellMasters(c, SlotItem::ChainOut, signal, ChainOutText(signal));
    TellMasters(c, SlotItem::ChainLevel, common.at(4), std::to_string(common.at(4)));
}

void ShowLoadedMasterEQ(CombiContext c) {
    MasterEQListener* eq = c.Cmb.EQWindow;
    if (eq && eq->EQWinVisible()) eq->UpdateEQ();
}

bool UpdateIFX(CombiContext c, int /*page*/, int parameter, int /*high*/, int low) {
    // The lower bound also keeps the slot valid, since a negative number would leave a negative
    // remainder.
    if (parameter < 0 || parameter >= 40) return false;
    // The quotient picks the field and the remainder the slot: parameter 28 is group 5, slot 3, so
    // it sets send 2 in byte 24 and shows it on send control 7.
    const int s = parameter % InsertSlots;
    CombiState& st = c.Cmb;
    Bytes& fx = st.CmbRec.MFX[At(s)];
    const int v = low;
    switch (parameter / InsertSlots) {
        case 0: return ChangeType(c, s, v);
        case 1: return SwitchOn(c, s, v);
        case 7: return ChangeChannel(c, s, v);
        default: break;
    }
    // The three groups above check the size in their helpers; the groups below write to the block
    // directly and rely on this test.
    if (fx.size() != InsertSlotSize) return false;
    switch (parameter / InsertSlots) {
        case 2:
            fx.set(21, v);
            TellRouting(c, RoutingItem::iPanIFX1, s, v, PanText(v));
            TellSlot(c, s, SlotItem::Pan, v, PanText(v));
            return true;
        case 3:
            fx.set(22, v);
            TellRouting(c, RoutingItem::iBusIFX, s, v, BusText(v));
            EachRoutingView(c, [&](CombiRoutingView& view) { view.SetIFXLines(s, v); });
            TellSlot(c, s, SlotItem::Bus, v, BusText(v));
            return true;
        case 4:
        case 5: {
            const int send = parameter / InsertSlots - 4;  // 0 send 1, 1 send 2
            fx.set(23u + At(send), v);
            if (st.Panel) st.Panel->ShowInsertS(2 * s + send, v, c.App.IsUpdating);
            TellRouting(c, send == 0 ? RoutingItem::iSendI1 : RoutingItem::iSendI2, s, v, std::to_string(v));
            TellSlot(c, s, send == 0 ? SlotItem::Send1 : SlotItem::Send2, v, std::to_string(v));
            return true;
        }
        // Groups 0, 1 and 7 have already returned, so only 6 arrives here.
        default: {  // 6: the insert chain
            const int chain = v & 1;
            SetMFXChain(fx, chain != 0);
            st.FXChainOn[At(s)] = chain;
            TellSlot(c, s, SlotItem::Chain, chain, {});
            TellRouting(c, RoutingItem::ParChJ, s, chain, {});
            return true;
        }
    }
}

bool UpdateMasterFXs(CombiContext c, int /*page*/, int parameter, int /*high*/, int low) {
    CombiState& st = c.Cmb;
    const int v = low;
    // Each pair is shifted to slots 5 and 6 by its own offset: 0 + 5, 2 + 3 and 10 - 5 all give
    // slot 5.
    switch (parameter) {
        case 0:
        case 1: return ChangeType(c, 5 + parameter, v);
        case 2:
        case 3: return SwitchOn(c, 3 + parameter, v);
        case 10:
        case 11: return ChangeChannel(c, parameter - 5, v);
        case 12: {
            Bytes& eq = st.CmbRec.MasterEQ;
            // This channel lives in the EQ block, so it is handled ahead of the common block's
            // size test. UpdateCmbEQ reaches the same byte 10 with parameter 9, but shows nothing.
            if (eq.size() != CmbMasterEQSize) return false;
            eq.set(10, v);
            if (st.EQWindow && st.EQWindow->EQWinVisible()) st.EQWindow->ShowEQChannel(v);
            return true;
        }
        default: break;
    }
    Bytes& common = st.CmbRec.MFXCommon;
    if (parameter < 4 || parameter > 9 || common.size() != CmbMFXCommonSize) return false;
    switch (parameter) {
        case 4:
        case 5: {
            // Parameter 5 gives r = 1: common byte 2 and control 81, the same pairing
            // ShowLoadedMFXCommon uses.
            const int r = parameter - 4;
            common.set(At(r + 1), v);
            if (st.Panel) st.Panel->ShowTPs(80 + r, v, c.App.IsUpdating);
            TellRouting(c, RoutingItem::iReturn, r, v, std::to_string(v));
            return true;
        }
        case 6: {
            const int on = v & 1;
            // Replaces bit 3 alone, so direction and signal survive: 5 (0101) becomes 13 (1101).
            common.setBits(3, 3, 3, static_cast<unsigned>(on));
            TellRouting(c, RoutingItem::ParCH, 0, on, std::to_string(on));
            EachRoutingView(c, [&](CombiRoutingView& view) { view.SetChainOn(on != 0); });
            TellMasters(c, SlotItem::ChainOn, on, std::to_string(on));
            return true;
        }
        case 7: {
            const int direction = v & 1;
            common.setBits(3, 2, 2, static_cast<unsigned>(direction));
            EachRoutingView(c, [&](CombiRoutingView& view) { view.SetChainValue(direction); });
            TellMasters(c, SlotItem::ChainDir, direction, ChainDirText(direction));
            return true;
        }
        case 8: {
            const int signal = v & 3;
            common.setBits(3, 1, 0, static_cast<unsigned>(signal));
            TellRouting(c, RoutingItem::iChainSig, 0, signal, ChainOutText(signal));
            TellMasters(c, SlotItem::ChainOut, signal, ChainOutText(signal));
            return true;
        }
        default:  // 9
            common.set(4, v);
            TellRouting(c, RoutingItem::iChainLev, 0, v, std::to_string(v));
            TellMasters(c, SlotItem::ChainLevel, v, std::to_string(v));
            return true;
    }
}

bool UpdateCmbEQ(CombiContext c, int /*page*/, int parameter, int high, int low) {
    CombiState& st = c.Cmb;
    Bytes& eq = st.CmbRec.MasterEQ;
    if (parameter < 0 || parameter >= static_cast<int>(CmbMasterEQSize) || eq.size() != CmbMasterEQSize) return false;
    // A high part above 0 stands for bit 7 of the byte: parameter 3 with high 1 and low 5 stores
    // 133 in byte 4.
    eq.set(At(parameter + 1), high > 0 ? low + 128 : low);
    // Parameters 9..11 are stored without telling a view.
    if (parameter > 8) return true;
    const int value = MasterEQValue(parameter, high, low);
    const std::string text = MasterEQText(parameter, high, low);
    if (st.EQWindow && st.EQWindow->EQWinVisible()) st.EQWindow->EQPar(parameter, value, text, c.App.IsUpdating);
    // The Mixer gets parameters 0..6 only; 7 and 8 go to the EQ window alone.
    if (parameter <= 6 && st.Mixer && st.CmbWinOpen[CmbWinMixer] == 1)
        st.Mixer->EQPar(parameter, value, text, c.App.IsUpdating);
    return true;
}

}  // namespace velmoray
