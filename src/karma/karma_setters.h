#pragma once
// The setters that apply one KARMA parameter change to the blocks of the
// current program or combination. They are the only code that changes a single
// field of these blocks: a KARMA window sends a parameter change, and the
// change comes back through the program's or combination's change handler to
// these setters, exactly as a change sent by the instrument does.
//
// Arguments as in the parameter-change body: parameter number and the
// value's high and low 7-bit parts. Parameter numbers of 128 and more (the
// real-time rows 5..8 and the time signature) are taken like any other. Each
// setter returns whether the change was taken; a change that does not fit its
// field, a parameter without a field and any change to a block that holds no
// data leave everything as it was and tell no window.

#include <span>

#include "core/bytes.h"
#include "karma/karma_state.h"

namespace velmoray {

// Program (page 28 and 29; 75 and 76 for a MOSS program).
bool SetPrgKarmaSwitchPar(KarmaState& st, Bytes& switchBlock, int parameter, int high, int low);
bool SetPrgKarmaDMidiPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low);
bool SetPrgKarmaRtpPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low);
bool SetPrgKarmaModulePar(KarmaState& st, Bytes& moduleBlock, int parameter, int high, int low);

// Combination (page 9; pages 10..13 for modules A..D).
bool SetCmbKarmaSwitchPar(KarmaState& st, Bytes& switchBlock, int parameter, int high, int low);
bool SetCmbKarmaDMidiPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low);
bool SetCmbKarmaRtpPar(KarmaState& st, Bytes& commonBlock, int parameter, int high, int low);
// `modules` are the combination's four module blocks; `module` 0..3 names the one to change.
bool SetCmbKarmaModulePar(KarmaState& st, std::span<Bytes> modules, int module, int parameter,
                          int high, int low);

// The KARMA blocks of one record, for the routers below.
struct KarmaBlocksRef {
    Bytes& Switch;
    Bytes& Common;
    std::span<Bytes> Modules;  // one for a program, four for a combination
};

// Chooses the setter by page and parameter range as the program's change
// handler does: pages 28 and 29, which a MOSS program uses as 75 and 76.
// False for any other page.
bool ApplyPrgKarmaPar(KarmaState& st, KarmaBlocksRef blocks, int page, int parameter, int high, int low);
// The same for the combination's pages 9..13.
bool ApplyCmbKarmaPar(KarmaState& st, KarmaBlocksRef blocks, int page, int parameter, int high, int low);

// A whole module block was loaded into the program (module 0) or into a
// combination module: keeps its GE number (NoGE when bytes 1-2 hold no valid
// GE, e.g. FF FF).
void KarmaModuleLoaded(KarmaState& st, KarmaOwner owner, int module, const Bytes& moduleBlock);

}  // namespace velmoray
