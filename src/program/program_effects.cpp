/*
 * Applies single parameter changes for the insert effects, the master effects and the master EQ to
 * the program record, then tells the open views. The three entry points decode the parameter
 * number into a slot or byte, check that the target block has its full size, store the value and
 * pass it on. They return false when the number is unknown, the block has another size or the type
 * change is refused. FX slots 0 to 4 are the inserts, 5 and 6 the masters; views are optional and
 * skipped when null.
 */
#include "program/program_effects.h"

#include <string>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "effects/effect_block.h"
#include "program/program_update.h"

namespace velmoray {

namespace {

bool ChangeType(ProgramContext c, int slot, int type) {
    ProgramState& prg = c.Prg;
    Bytes& block = prg.PrgRec.FX[static_cast<std::size_t>(slot)];
    // A refused type ends the change here, before any switch state or view is touched.
    if (!ApplyMFXType(block, type)) return false;
    // The default block switches the effect on: the LED follows the record.
    prg.PrgFXOn[static_cast<std::size_t>(slot)] = block.bit(18, 6);
    // The chain bit is mirrored for the insert slots alone; the two masters keep their chain
    // settings in the common block.
    if (slot < 5) prg.FXChainOn[static_cast<std::size_t>(slot)] = block.bit(18, 7);
    if (prg.Overview) {
        prg.Overview->ShowFXType(slot, type);
        prg.Overview->ShowFXOn(slot, block.bit(18, 6));
    }
    if (prg.Effects) prg.Effects->ShowMFX(block, slot, type);
    return true;
}

void SwitchOn(ProgramContext c, int slot, int v) {
    ProgramState& prg = c.Prg;
    // Just the lowest bit of the value counts. Bit 6 of byte 18 is the switch, and its neighbour,
    // bit 7, the insert chain, so the bits are set one at a time.
    const bool on = (v & 1) != 0;
    prg.PrgRec.FX[static_cast<std::size_t>(slot)].setBit(18, 6, on);
    prg.PrgFXOn[static_cast<std::size_t>(slot)] = on;
    if (prg.Overview) prg.Overview->ShowFXOn(slot, on);
    if (prg.Effects) prg.Effects->SlotPar(slot, SlotItem::On, on ? 1 : 0, {}, c.App.IsUpdating);
}

void TellSlot(ProgramContext c, int slot, SlotItem item, int value, const std::string& text) {
    if (c.Prg.Effects) c.Prg.Effects->SlotPar(slot, item, value, text, c.App.IsUpdating);
}

}  // namespace

bool UpdateIFX(ProgramContext c, int /*page*/, int parameter, int /*high*/, int low) {
    if (parameter < 0 || parameter >= 35) return false;
    // Parameters come in groups of five, one per slot: the remainder is the slot, the quotient the
    // item. Parameter 27 is slot 2, item 5, which is the second send, stored in byte 24.
    const int s = parameter % 5;
    Bytes& slot = c.Prg.PrgRec.FX[static_cast<std::size_t>(s)];
    if (slot.size() != InsertSlotSize) return false;
    const int v = low;
    switch (parameter / 5) {
        case 0: return ChangeType(c, s, v);
        case 1: SwitchOn(c, s, v); return true;
        case 2:
            slot.set(21, v);
            TellSlot(c, s, SlotItem::Pan, v, PanText(v));
            return true;
        case 3:
            slot.set(22, v);
            TellSlot(c, s, SlotItem::Bus, v, BusText(v));
            return true;
        case 4:
        case 5: {
            const int send = parameter / 5 - 4;
            slot.set(23u + static_cast<std::size_t>(send), v);
            if (c.Prg.Overview) c.Prg.Overview->ShowFXSend(s, send, v, c.App.IsUpdating);
            TellSlot(c, s, send == 0 ? SlotItem::Send1 : SlotItem::Send2, v, std::to_string(v));
            return true;
        }
        default: {  // 6: the insert chain
            const bool chain = (v & 1) != 0;
            slot.setBit(18, 7, chain);
            c.Prg.FXChainOn[static_cast<std::size_t>(s)] = chain;
            TellSlot(c, s, SlotItem::Chain, chain ? 1 : 0, {});
            return true;
        }
    }
}

bool UpdateMasterFXs(ProgramContext c, int /*page*/, int parameter, int /*high*/, int low) {
    ProgramRecord& rec = c.Prg.PrgRec;
    const int v = low;
    if (parameter >= 0 && parameter <= 3) {
        // Parameters 0 and 1 are the types, 2 and 3 the switches, of slots 5 and 6. Parameter 3
        // gives 5 + 3 % 2 = 6, the switch of the second master.
        const int slot = 5 + parameter % 2;
        if (rec.FX[static_cast<std::size_t>(slot)].size() != MFXBlockSize) return false;
        if (parameter < 2) return ChangeType(c, slot, v);
        SwitchOn(c, slot, v);
        return true;
    }
    Bytes& common = rec.MFXCommon;
    // Checked apart from the master slots above, so types and switches can still change when the
    // common block is absent, and the other way round.
    if (common.size() != PrgMFXCommonSize) return false;
    // The chain settings exist once but belong to both masters, so each change is reported to both
    // slots.
    auto bothMasters = [&](SlotItem item, int value, const std::string& text) {
        TellSlot(c, 5, item, value, text);
        TellSlot(c, 6, item, value, text);
    };
    switch (parameter) {
        case 4:
        case 5:
            // Parameters 4 and 5 land in bytes 1 and 2.
            common.set(static_cast<std::size_t>(parameter - 3), v);
            if (c.Prg.Overview) c.Prg.Overview->ShowReturnLevel(parameter - 4, v, c.App.IsUpdating);
            return true;
        case 6:
            // Byte 3 is shared by three settings: bit 3 here, bit 2 for the direction and bits
            // 1..0 for the output. Each case writes its own bits and leaves the others alone.
            common.setBits(3, 3, 3, static_cast<unsigned>(v) & 1u);
            bothMasters(SlotItem::ChainOn, v & 1, std::to_string(v & 1));
            return true;
        case 7:
            common.setBits(3, 2, 2, static_cast<unsigned>(v) & 1u);
            bothMasters(SlotItem::ChainDir, v & 1, ChainDirText(v & 1));
            return true;
        case 8:
            common.setBits(3, 1, 0, static_cast<unsigned>(v) & 3u);
            bothMasters(SlotItem::ChainOut, v & 3, ChainOutText(v & 3));
            return true;
        case 9:
            common.set(4, v);
            bothMasters(SlotItem::ChainLevel, v, std::to_string(v));
            return true;
        default: return false;
    }
}

bool UpdatePrgEQ(ProgramContext c, int /*page*/, int parameter, int high, int low) {
    Bytes& eq = c.Prg.PrgRec.EQ;
    if (parameter < 0 || parameter > 9 || eq.size() != PrgEQSize) return false;
    // Byte 0 has no parameter, hence the + 1. A high half above 0 marks a negative value: -12
    // arrives as 127 and 116 and is stored as 116 + 128 = 244.
    eq.set(static_cast<std::size_t>(parameter) + 1, high > 0 ? low + 128 : low);
    // Parameter 9 is stored but not reported to the windows.
    if (parameter == 9 || !c.Prg.Windows) return true;
    const int value = MasterEQValue(parameter, high, low);
    const bool slider = parameter <= 6 && c.App.IsUpdating;
    c.Prg.Windows->EQPar(parameter, value, MasterEQText(parameter, high, low), slider);
    return true;
}

}  // namespace velmoray
