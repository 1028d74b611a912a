/*
 * Routes one parameter change to the code that owns its page and reports whether it was accepted.
 * The body form checks and unpacks seven bytes, then calls the numeric form, which checks ranges
 * and picks the target by page. Effect and KARMA changes are written to the record through local
 * helpers that also refresh the affected views.
 */
#include "combination/combi_update.h"

#include "combination/combi_common.h"
#include "combination/combi_effects.h"
#include "combination/combi_timbre.h"
#include "core/app_state.h"
#include "core/par_pages.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/ge_defs.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"

namespace velmoray {

namespace {

constexpr int LastCommonPar = 15;

bool UpdateKarmaPar(CombiContext c, int page, int parameter, int high, int low) {
    CombiRecord& r = c.Cmb.CmbRec;
    if (!ApplyCmbKarmaPar(c.Karma, KarmaBlocksRef{r.KarmaSwitch, r.KarmaCommon, r.KarmaModule}, page, parameter,
                          high, low))
        return false;
    // The KARMA page below the module pages has no module display to refresh.
    if (page < CmbKarmaModulePage) return true;
    // The module display of the editor page.
    const int m = page - CmbKarmaModulePage;
    const auto mi = static_cast<std::size_t>(m);
    CombiEditorListener* panel = c.Cmb.Panel;
    if (parameter == KarmaModuleGEPar) {
        // The GE number is taken from the KARMA state, not from high and low, so this must follow
        // ApplyCmbKarmaPar.
        if (panel) panel->ShowParMV(m, ModuleGEName(c.App, c.Karma.CmbModuleGE[mi]));
    } else if (parameter == 2 && (low == 0 || low == 1)) {
        // Any other low leaves the switch and LED alone, yet the change still counts as applied.
        c.Karma.CmbModuleSwitches[mi][CmbModuleOnSwitch] = low;
        if (panel) panel->ShowModS(m, low);
    }
    return true;
}

bool UpdateEffectPar(CombiContext c, int slot, int parameter, int high, int low) {
    CombiState& s = c.Cmb;
    Bytes& block = s.CmbRec.MFX[static_cast<std::size_t>(slot)];
    if (block.size() != (slot < 5 ? InsertSlotSize : MFXBlockSize)) return false;
    // With no effect listener the slot counts as shown. A closed window only drops the row
    // updates; the block is written either way.
    const bool shown = !s.Effects || s.Effects->FXWinOpen(slot);
    return UpdateMFXParam(block, slot, parameter, high, low, shown ? s.EffectRows : nullptr) == MFXWrite::Written;
}

}  // namespace

bool UpdateCombi(CombiContext c, int page, int parameter, int high, int low) {
    if (high < 0 || high > 127 || low < 0 || low > 127 || parameter < 0 || page < CmbCommonPage || page > CmbLastPage)
        return false;
    if (page == CmbCommonPage) {
        if (parameter < 1 || parameter > LastCommonPar || c.Cmb.CmbRec.Common.size() != CmbCommonSize) return false;
        SetCmbCommonPar(c.App, c.Cmb, page, parameter, high, low);
        return true;
    }
    // These comparisons run in ascending page order, and each relies on the earlier ones having
    // returned.
    if (page < CmbKarmaPage) return UpdateChnPar(c, page, parameter, high, low);  // the timbres 1..8
    if (page < CmbIFXPage) return UpdateKarmaPar(c, page, parameter, high, low);  // KARMA and modules A..D
    switch (page) {
        case CmbIFXPage: return UpdateIFX(c, page, parameter, high, low);
        case CmbMFXPage: return UpdateMasterFXs(c, page, parameter, high, low);
        case CmbEQPage: return UpdateCmbEQ(c, page, parameter, high, low);
        default: break;
    }
    // The parameters of insert effects 1..5 (slots 0..4), then of master effects 1 and 2 (slots 5 and 6).
    if (page < CmbMFXPage) return UpdateEffectPar(c, page - CmbIFXParPage, parameter, high, low);
    // Page 21 gives 20 - 15 + 21 - 21 = slot 5, and page 22 gives slot 6.
    return UpdateEffectPar(c, CmbMFXPage - CmbIFXParPage + page - CmbMFXParPage, parameter, high, low);
}

bool UpdateCombi(CombiContext c, const Bytes& body) {
    if (body.size() != 7) return false;
    for (std::uint8_t b : body)
        if (b > 127) return false;
    // Positions count from 1. Parameter bytes 1 and 34 give 1 x 128 + 34 = 162.
    return UpdateCombi(c, body.at(3), body.at(4) * 128 + body.at(5), body.at(6), body.at(7));
}

void PartSet(CombiContext /*c*/, int /*index*/, int /*parameter*/, int /*value*/) {}

}  // namespace velmoray
