#include "combination/combi_update.h"

#include "combination/combi_common.h"
#include "combination/combi_effects.h"
#include "combination/combi_timbre.h"
#include "core/app_state.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/ge_defs.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"

namespace velmoray {

namespace {

constexpr int LastCommonPar = 15;
constexpr int LastCmbPage = 23;

bool UpdateKarmaPar(CombiContext c, int page, int parameter, int high, int low) {
    CombiRecord& r = c.Cmb.CmbRec;
    if (!ApplyCmbKarmaPar(c.Karma, KarmaBlocksRef{r.KarmaSwitch, r.KarmaCommon, r.KarmaModule}, page, parameter,
                          high, low))
        return false;
    if (page < CmbKarmaModulePage) return true;
    // The module display of the editor page.
    const int m = page - CmbKarmaModulePage;
    const auto mi = static_cast<std::size_t>(m);
    CombiEditorListener* panel = c.Cmb.Panel;
    if (parameter == KarmaModuleGEPar) {
        if (panel) panel->ShowParMV(m, ModuleGEName(c.App, c.Karma.CmbModuleGE[mi]));
    } else if (parameter == 2 && (low == 0 || low == 1)) {
        c.Karma.CmbModuleSwitches[mi][CmbModuleOnSwitch] = low;
        if (panel) panel->ShowModS(m, low);
    }
    return true;
}

bool UpdateEffectPar(CombiContext c, int slot, int parameter, int high, int low) {
    CombiState& s = c.Cmb;
    Bytes& block = s.CmbRec.MFX[static_cast<std::size_t>(slot)];
    if (block.size() != (slot < 5 ? InsertSlotSize : MFXBlockSize)) return false;
    const bool shown = !s.Effects || s.Effects->FXWinOpen(slot);
    return UpdateMFXParam(block, slot, parameter, high, low, shown ? s.EffectRows : nullptr) == MFXWrite::Written;
}

}  // namespace

bool UpdateCombi(CombiContext c, int page, int parameter, int high, int low) {
    if (high < 0 || high > 127 || low < 0 || low > 127 || parameter < 0 || page < 0 || page > LastCmbPage)
        return false;
    switch (page) {
        case 0: {
            if (parameter < 1 || parameter > LastCommonPar || c.Cmb.CmbRec.Common.size() != CmbCommonSize) return false;
            SetCmbCommonPar(c.App, c.Cmb, page, parameter, high, low);
            return true;
        }
        case 9: case 10: case 11: case 12: case 13: return UpdateKarmaPar(c, page, parameter, high, low);
        case 14: return UpdateIFX(c, page, parameter, high, low);
        case 15: case 16: case 17: case 18: case 19: return UpdateEffectPar(c, page - 15, parameter, high, low);
        case 20: return UpdateMasterFXs(c, page, parameter, high, low);
        case 21: case 22: return UpdateEffectPar(c, page - 16, parameter, high, low);
        case 23: return UpdateCmbEQ(c, page, parameter, high, low);
        default: return UpdateChnPar(c, page, parameter, high, low);  // 1..8
    }
}

bool UpdateCombi(CombiContext c, const Bytes& body) {
    if (body.size() != 7) return false;
    for (std::uint8_t b : body)
        if (b > 127) return false;
    return UpdateCombi(c, body.at(3), body.at(4) * 128 + body.at(5), body.at(6), body.at(7));
}

void PartSet(CombiContext /*c*/, int /*index*/, int /*parameter*/, int /*value*/) {}

}  // namespace velmoray
