/*
 * Turns an effect or EQ edit into an address by arithmetic alone, with no shared state and no
 * required call order. The functions first refuse a mode other than the two edit modes, then pick
 * a page by mode and add the slot to either the page or the parameter number. Master slots are
 * counted again from zero.
 */
#include "midi/fx_addressing.h"

#include "core/model.h"
#include "midi/value_range.h"
#include "core/par_pages.h"

namespace velmoray {

namespace {

// Once this passes, a mode that is not ModeProgramEdit must be ModeCombiEdit, so later code tests
// only one.
bool IsEditMode(int mode) { return mode == ModeProgramEdit || mode == ModeCombiEdit; }

// Program Edit pages that move for a MOSS program.
constexpr int PrgIFXPages[2] = {PrgIFXPage, MossIFXPage};
// Indexed by the moss flag: false reads element 0, true element 1, so the order matters.
constexpr int PrgMFXPages[2] = {PrgMFXPage, MossMFXPage};

}  // namespace

std::optional<ParAddress> EQParAddress(int mode, int parameter) {
    if (!IsEditMode(mode)) return std::nullopt;
    return ParAddress{mode == ModeProgramEdit ? PrgEQPage : CmbEQPage, parameter};
}

std::optional<ParAddress> MFXCommonParAddress(int mode, bool moss, int parameter) {
    if (!IsEditMode(mode)) return std::nullopt;
    return ParAddress{mode == ModeProgramEdit ? PrgMFXPages[moss] : CmbMFXPage, parameter};
}

std::optional<ParAddress> MFXSlotParAddress(int mode, bool moss, int slot, int which) {
    if (!IsEditMode(mode) || !InRange(slot, FirstMasterFXSlot, LastFXSlot) || !InRange(which, 0, 1)) return std::nullopt;
    const int n = slot - FirstMasterFXSlot;
    if (mode == ModeProgramEdit) {
        // A program has no control-channel entry for its master effects: only the
        // on/off switch is addressed (parameters 2 and 3).
        if (which == 0) return std::nullopt;
        return ParAddress{PrgMFXPages[moss], 2 + n};
    }
    // Slot 6 gives n = 1: on/off is parameter 3, control channel 11.
    return ParAddress{CmbMFXPage, which == 1 ? 2 + n : 10 + n};
}

std::optional<ParAddress> MFXParAddress(int mode, int slot, int parameter) {
    if (!IsEditMode(mode) || !InRange(slot, 0, LastFXSlot)) return std::nullopt;
    const bool prg = mode == ModeProgramEdit;
    // Here the slot selects the page, not the parameter: slot 3 is the third page after the base.
    if (slot < FirstMasterFXSlot) return ParAddress{(prg ? PrgIFXParPage : CmbIFXParPage) + slot, parameter};
    return ParAddress{(prg ? PrgMFXParPage : CmbMFXParPage) + slot - FirstMasterFXSlot, parameter};
}

std::optional<ParAddress> MFXTypeAddress(int mode, bool moss, int slot) {
    if (!IsEditMode(mode) || !InRange(slot, 0, LastFXSlot)) return std::nullopt;
    const bool prg = mode == ModeProgramEdit;
    if (slot < FirstMasterFXSlot) return ParAddress{prg ? PrgIFXPages[moss] : CmbIFXPage, slot};
    return ParAddress{prg ? PrgMFXPages[moss] : CmbMFXPage, slot - FirstMasterFXSlot};
}

std::optional<ParAddress> IFXRoutingAddress(int mode, bool moss, int slot, int kind) {
    if (!IsEditMode(mode) || !InRange(slot, 0, FirstMasterFXSlot - 1)) return std::nullopt;
    // Stays negative for a kind the mode lacks or an unknown one, such as 4.
    int offset = -1;
    switch (kind) {
    case IFXKind::ControlChannel: offset = mode == ModeCombiEdit ? 35 : -1; break;
    case IFXKind::OnOff: offset = 5; break;
    case IFXKind::Chain2: offset = mode == ModeCombiEdit ? 30 : -1; break;
    case IFXKind::Chain: offset = 30; break;
    case IFXKind::Pan: offset = 10; break;
    case IFXKind::Bus: offset = 15; break;
    case IFXKind::Send1: offset = 20; break;
    case IFXKind::Send2: offset = 25; break;
    default: break;
    }
    if (offset < 0) return std::nullopt;
    // Offsets lie five apart, one number per insert slot: Pan on slot 3 is 13.
    return ParAddress{mode == ModeProgramEdit ? PrgIFXPages[moss] : CmbIFXPage, slot + offset};
}

}  // namespace velmoray
