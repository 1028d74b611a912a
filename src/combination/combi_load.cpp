/*
 * Makes a packed combination the current one, block by block. UnpackCombi cuts the record and
 * passes each piece to StoreCombiBlock, which copies it into CmbRec and then calls the display
 * routine for that kind of block. Those routines read from CmbRec and not from the incoming data,
 * so storing must come before showing.
 */
#include "combination/combi_load.h"

#include "combination/combi_effects.h"
#include "combination/combi_timbre.h"
#include "core/app_state.h"
#include "core/model.h"
#include "karma/ge_defs.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"

namespace velmoray {

namespace {

void Refill(CombiContext c, KarmaWindow window) {
    CombiKarmaWindows* w = c.Cmb.KarmaWindows;
    if (w && w->EditWinOpen(window)) w->UpDateMe(window);
}

void ShowLoadedModule(CombiContext c, int m) {
    const Bytes& block = c.Cmb.CmbRec.KarmaModule[static_cast<std::size_t>(m)];
    KarmaState& k = c.Karma;
    // The KARMA state takes the new block before the windows refill and before CmbModuleGE is read
    // for the name below.
    KarmaModuleLoaded(k, KarmaOwner::Combination, m, block);
    // The two windows refill for the current module only, while the switch and GE name further
    // down are updated for whichever module was loaded.
    if (m == k.CurCmbModule) {
        Refill(c, KarmaWindow::Krm_Mod);
        Refill(c, KarmaWindow::Krm_GE);
    }
    const int on = block.bit(20, 7) ? 1 : 0;
    k.CmbModuleSwitches[static_cast<std::size_t>(m)][CmbModuleOnSwitch] = on;
    if (CombiEditorListener* page = c.Cmb.Panel) {
        page->ShowModS(m, on);
        page->ShowParMV(m, ModuleGEName(c.App, k.CmbModuleGE[static_cast<std::size_t>(m)]));
    }
}

void ShowLoadedCommon(CombiContext c) {
    CombiState& s = c.Cmb;
    const int category = CombiCategory(s.CmbRec);
    if (s.Panel) s.Panel->ShowCategory(category, c.App.CmbCategoryNames[static_cast<std::size_t>(category)]);
    if (s.CommonWindow && s.CmbWinOpen[CmbWinCommon] > 0) s.CommonWindow->UpDateMe();
}

}  // namespace

bool StoreCombiBlock(CombiContext c, CombiBlock block, int index, const Bytes& data) {
    Bytes* field = CombiBlockField(c.Cmb.CmbRec, block, index);
    // Both tests stand before the copy, so a refused block leaves the record and the views
    // untouched.
    if (field == nullptr || data.size() != CombiBlockSize(block)) return false;
    *field = data;
    switch (block) {
        case CombiBlock::Name: break;
        case CombiBlock::InsertFX: ShowLoadedInsertFX(c, index); break;
        case CombiBlock::MasterFX1: ShowLoadedMasterFX(c, 5); break;
        case CombiBlock::MasterFX2: ShowLoadedMasterFX(c, 6); break;
        case CombiBlock::MasterFXO: ShowLoadedMFXCommon(c); break;
        case CombiBlock::MasterEQ: ShowLoadedMasterEQ(c); break;
        case CombiBlock::KarmaSwitch: Refill(c, KarmaWindow::Krm_Sw); break;
        case CombiBlock::KarmaCommon: Refill(c, KarmaWindow::Krm_Com); break;
        case CombiBlock::KarmaModule: ShowLoadedModule(c, index); break;
        case CombiBlock::Common: ShowLoadedCommon(c); break;
        case CombiBlock::Channel: ShowLoadedTimbre(c, index); break;
    }
    // The page hears of the block last, when the record and the other views already hold it.
    if (c.Cmb.Panel) c.Cmb.Panel->CombiBlockStored(block, index);
    return true;
}

bool UnpackCombi(CombiContext c, const Bytes& packed) {
    // With the full length assured here, each piece is cut to its block's own size, which is why
    // store can ignore StoreCombiBlock's result.
    if (packed.size() != CombiSize) return false;
    auto store = [&](CombiBlock block, int index, std::size_t pos) {
        StoreCombiBlock(c, block, index, packed.mid(pos, CombiBlockSize(block)));
    };
    // Positions count from 1, so the name starts at the first byte.
    store(CombiBlock::Name, 0, 1);
    for (int k = 0; k < 5; ++k) store(CombiBlock::InsertFX, k, CmbIFXPos[static_cast<std::size_t>(k)]);
    store(CombiBlock::MasterFX1, 0, CmbMFXPos[0]);
    store(CombiBlock::MasterFX2, 0, CmbMFXPos[1]);
    store(CombiBlock::MasterFXO, 0, CmbMFXCommonPos);
    store(CombiBlock::MasterEQ, 0, CmbMasterEQPos);
    store(CombiBlock::KarmaSwitch, 0, CmbKarmaSwitchPos);
    store(CombiBlock::KarmaCommon, 0, CmbKarmaCommonPos);
    for (int m = 0; m < CmbModuleCount; ++m)
        store(CombiBlock::KarmaModule, m, CmbKarmaModulePos + CmbKarmaModuleSize * static_cast<std::size_t>(m));
    store(CombiBlock::Common, 0, CmbCommonPos);
    for (int t = 0; t < TimbreCount; ++t)
        store(CombiBlock::Channel, t, TimbrePos + TimbreSize * static_cast<std::size_t>(t));
    // Waits until all blocks are in, so the window is drawn once from the complete combination and
    // not from a mix of old and new.
    if (c.Cmb.Flow && c.Cmb.CmbWinOpen[CmbWinFlow] == 1) c.Cmb.Flow->UpdateCMBFlow();
    return true;
}

}  // namespace velmoray
