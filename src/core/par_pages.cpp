/*
 * Picks the KARMA page by mode, and swaps program pages 28 and 29 for 75 and 76 when the program
 * is a MOSS one.
 */
#include "core/par_pages.h"

#include "core/model.h"

namespace velmoray {

int KarmaParPage(int mode, bool modulePage, int module) {
    if (mode == ModeProgramEdit) return modulePage ? PrgKarmaModulePage : PrgKarmaPage;
    // Module 2 gives 10 + 2 = 12.
    if (mode == ModeCombiEdit) return modulePage ? CmbKarmaModulePage + module : CmbKarmaPage;
    return -1;
}

int ProgramParPage(int page, bool mossProgram) {
    if (!mossProgram) return page;
    if (page == PrgKarmaPage) return MossKarmaPage;
    if (page == PrgKarmaModulePage) return MossKarmaModulePage;
    return page;
}

}  // namespace velmoray
