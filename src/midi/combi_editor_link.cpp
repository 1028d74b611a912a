/*
 * Brings received combination data into the editor's state, either as a whole record or as a
 * single parameter change. KARMA state is optional, and without it the KARMA steps are left out.
 */
#include "midi/combi_editor_link.h"

#include "combination/combi_common.h"
#include "karma/karma_setters.h"

namespace velmoray {

void CombiStateEditor::UnpackCombi(const Bytes& combination) {
    if (!velmoray::UnpackCombi(combi_, combination) || !karma_) return;
    for (int m = 0; m < CmbModuleCount; ++m)
        KarmaModuleLoaded(*karma_, KarmaOwner::Combination, m, combi_.CmbRec.KarmaModule[m]);
}

void CombiStateEditor::UpdateCombi(const Bytes& body) {
    // Positions count from 1, so 7 bytes are just enough for at(7).
    if (body.size() < 7) return;
    // The parameter number comes in two 7-bit halves: 1 and 5 make 133.
    const int page = body.at(3), parameter = body.at(4) * 128 + body.at(5);
    const int high = body.at(6), low = body.at(7);
    if (page == 0) {
        SetCmbCommonPar(app_, combi_, page, parameter, high, low);
        return;
    }
    if (karma_ && page >= CmbKarmaPage && page <= CmbKarmaModulePage + CmbModuleCount - 1) {
        CombiRecord& r = combi_.CmbRec;
        ApplyCmbKarmaPar(*karma_, KarmaBlocksRef{r.KarmaSwitch, r.KarmaCommon, r.KarmaModule}, page, parameter,
                         high, low);
    }
}

}  // namespace velmoray
