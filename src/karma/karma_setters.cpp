/*
 * Applies single KARMA parameter changes to the blocks of a program or combination and keeps the
 * copies in KarmaState in step. The two routers choose a setter by page and parameter range, the
 * setters add the owner, and shared helpers find the field and store the value. StoreKarmaValue
 * must accept the value before a switch state or GE number is touched, and the windows are told
 * last, so a refused change leaves no trace.
 */
#include "karma/karma_setters.h"

#include "core/par_pages.h"

namespace velmoray {

namespace {

// A block holds data only when it is whole; an empty one stays empty.
bool isWhole(const Bytes& block, std::size_t size) { return block.size() >= size; }

// Six switch states mirror parameters 1..4 and 6..7, packed without a gap: parameter 4 goes to
// index 3, parameter 6 to index 4. Parameter 5 has no state; it is only stored and reported.
bool applySwitch(KarmaState& st, KarmaOwner owner, Bytes& block, int parameter, int high, int low) {
    const KarmaField* f = KarmaSwitchField(parameter);
    if (f == nullptr || !isWhole(block, KarmaSwitchSize) || !StoreKarmaValue(block, *f, high, low)) return false;
    auto& states = owner == KarmaOwner::Program ? st.PrgSwitchStates : st.CmbSwitchStates;
    if (parameter >= 1 && parameter <= 4) states[static_cast<std::size_t>(parameter - 1)] = low;
    if (parameter == 6 || parameter == 7) states[static_cast<std::size_t>(parameter - 2)] = low;
    if (st.Views) st.Views->switchChanged(owner, parameter);
    return true;
}

bool applyCommon(KarmaState& st, KarmaOwner owner, Bytes& block, int first, int last, int parameter, int high,
                 int low) {
    // KarmaCommonField covers 34..162, so this range is what keeps the Dynamic MIDI setter from
    // writing a real-time row, and the other way round.
    if (parameter < first || parameter > last) return false;
    const KarmaField* f = KarmaCommonField(parameter);
    if (f == nullptr || !isWhole(block, KarmaCommonSize) || !StoreKarmaValue(block, *f, high, low)) return false;
    if (st.Views) st.Views->commonChanged(owner, parameter);
    return true;
}

// Stores one module change; true when it was taken. `ge` receives the new GE
// number for parameter 0.
bool applyModule(Bytes& block, int parameter, int high, int low, int& ge) {
    const KarmaField* f = KarmaModuleField(parameter);
    if (f == nullptr || !isWhole(block, KarmaModuleSize) || !StoreKarmaValue(block, *f, high, low)) return false;
    // Read back from the block because the number spans two bytes and KarmaModuleGE turns an
    // invalid one into NoGE. High 11 and low 101 give 11 * 128 + 101 = 1509, the last valid GE.
    if (parameter == KarmaModuleGEPar) ge = KarmaModuleGE(block);
    return true;
}

}  // namespace

bool SetPrgKarmaSwitchPar(KarmaState& st, Bytes& switchBlock, int parameter, int high, int low) {
    return applySwitch(st, KarmaOwner::Program, switchBlock, parameter, high, low);
}

bool SetPrgKarmaDMidiPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low) {
    return applyCommon(st, KarmaOwner::Program, commonBlock, KarmaFirstDMidiPar, KarmaLastDMidiPar, parameter,
                       high, low);
}

bool SetPrgKarmaRtpPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low) {
    return applyCommon(st, KarmaOwner::Program, commonBlock, KarmaFirstRtpPar, KarmaTimeSigPar, parameter, high,
                       low);
}

bool SetPrgKarmaModulePar(KarmaState& st, Bytes& moduleBlock, int parameter, int high, int low) {
    if (!applyModule(moduleBlock, parameter, high, low, st.PrgModuleGE)) return false;
    if (st.Views) st.Views->moduleChanged(KarmaOwner::Program, 0, parameter, low);
    return true;
}

bool SetCmbKarmaSwitchPar(KarmaState& st, Bytes& switchBlock, int parameter, int high, int low) {
    return applySwitch(st, KarmaOwner::Combination, switchBlock, parameter, high, low);
}

bool SetCmbKarmaDMidiPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low) {
    return applyCommon(st, KarmaOwner::Combination, commonBlock, KarmaFirstDMidiPar, KarmaLastDMidiPar, parameter,
                       high, low);
}

bool SetCmbKarmaRtpPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low) {
    return applyCommon(st, KarmaOwner::Combination, commonBlock, KarmaFirstRtpPar, KarmaTimeSigPar, parameter,
                       high, low);
}

bool SetCmbKarmaModulePar(KarmaState& st, std::span<Bytes> modules, int module, int parameter, int high,
                          int low) {
    // The index is used on CmbModuleGE, which has four entries, and on the span, which may be
    // shorter, so it must fit both.
    if (module < 0 || module >= KarmaModuleCount || static_cast<std::size_t>(module) >= modules.size()) return false;
    const auto m = static_cast<std::size_t>(module);
    if (!applyModule(modules[m], parameter, high, low, st.CmbModuleGE[m])) return false;
    // A module that is not on display still has its block and GE number updated; only the notice
    // is held back.
    if (st.Views && module == st.CurCmbModule) st.Views->moduleChanged(KarmaOwner::Combination, module, parameter, low);
    return true;
}

bool ApplyPrgKarmaPar(KarmaState& st, KarmaBlocksRef blocks, int page, int parameter, int high, int low) {
    if (page == PrgKarmaPage || page == MossKarmaPage) {
        // A negative number also lands here and is refused for want of a field; one above 162
        // reaches the real-time setter, whose range check refuses it.
        if (parameter <= KarmaLastSwitchPar) return SetPrgKarmaSwitchPar(st, blocks.Switch, parameter, high, low);
        if (parameter <= KarmaLastDMidiPar) return SetPrgKarmaDMidiPar(st, blocks.Common, parameter, high, low);
        return SetPrgKarmaRtpPar(st, blocks.Common, parameter, high, low);
    }
    if (page == PrgKarmaModulePage || page == MossKarmaModulePage) {
        if (blocks.Modules.empty()) return false;
        return SetPrgKarmaModulePar(st, blocks.Modules[0], parameter, high, low);
    }
    return false;
}

bool ApplyCmbKarmaPar(KarmaState& st, KarmaBlocksRef blocks, int page, int parameter, int high, int low) {
    if (page == CmbKarmaPage) {
        if (parameter <= KarmaLastSwitchPar) return SetCmbKarmaSwitchPar(st, blocks.Switch, parameter, high, low);
        if (parameter <= KarmaLastDMidiPar) return SetCmbKarmaDMidiPar(st, blocks.Common, parameter, high, low);
        return SetCmbKarmaRtpPar(st, blocks.Common, parameter, high, low);
    }
    // Consecutive pages stand for modules A..D: with the first at page 10, page 12 gives module 2,
    // which is C.
    if (page >= CmbKarmaModulePage && page < CmbKarmaModulePage + KarmaModuleCount)
        return SetCmbKarmaModulePar(st, blocks.Modules, page - CmbKarmaModulePage, parameter, high, low);
    return false;
}

// A whole-block load bypasses applyModule, so the kept GE number would go stale without this call.
// No window is told, and a combination module outside 0..3 is ignored.
void KarmaModuleLoaded(KarmaState& st, KarmaOwner owner, int module, const Bytes& moduleBlock) {
    const int ge = KarmaModuleGE(moduleBlock);
    if (owner == KarmaOwner::Program) {
        st.PrgModuleGE = ge;
    } else if (module >= 0 && module < KarmaModuleCount) {
        st.CmbModuleGE[static_cast<std::size_t>(module)] = ge;
    }
}

}  // namespace velmoray
