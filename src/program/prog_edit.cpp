/*
 * Computes slider values for the envelope masters and pushes one oscillator's program blocks to
 * the detail panel. The masters work from a snapshot: EGMasterStart must run at the press, before
 * any of the value functions is asked during the drag. The refresh walks constant section
 * descriptions; for each one ShowSection takes the block from the record, hands it to the block
 * edit menu's bookkeeping, then reads, formats and shows its fields one at a time.
 */
#include "program/prog_edit.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/app_state.h"
#include "program/prg_par_table.h"
#include "program/program_layout.h"
#include "program/program_state.h"

namespace velmoray {

// --- Envelope masters ----------------------------------------------------------------

void EGMasterStart(EGMasterState& state, int master, const std::array<int, 5>& values) {
    // Targets are later computed from these values, not from the current sliders. A target that
    // ran into its limit therefore gets its old distance back when the master returns.
    state.EGMasterSnapshot = values;
    state.EGMasterStartValue = master;
}

namespace {

int MasterSum(const EGMasterState& state, int master, int k) {
    // An index outside the five snapshot entries yields 0, which both clamps below let through
    // unchanged.
    if (k < 0 || k > 4) return 0;
    // With a snapshot of 80 and a press at 50, moving the master to 60 gives 80 + 60 - 50 = 90. At
    // 90 the sum is 120, which the callers cut to 99.
    return state.EGMasterSnapshot[static_cast<std::size_t>(k)] + master - state.EGMasterStartValue;
}

}  // namespace

int EGMasterTime(const EGMasterState& state, int master, int k) {
    return std::clamp(MasterSum(state, master, k), 0, 99);
}

int EGMasterLevel(const EGMasterState& state, int master, int k) {
    return std::clamp(MasterSum(state, master, k), -99, 99);
}

int EGMasterLevel2(const EGMasterState& state, int master, int k) { return EGMasterLevel(state, master, k); }

// --- Refresh ---------------------------------------------------------------------------

namespace {

// One section: its block, its oscillator-1 page and start, and its parameters
// in the order they are shown.
struct Section {
    OscBlock block;
    int page;
    int start;
    // Section has to stay an aggregate: the array behind this list lives as long as the section
    // only because the list is initialized in place. A constructor taking the list would leave it
    // pointing at a dead array.
    std::initializer_list<int> params;
};

const Section kAmpSection{OscBlock::Amp, 11, ProgEditAmpStart, {0, 1, 2, 6, 8, 3, 4, 5, 7, 9}};
const Section kAmpKTSection{OscBlock::AmpKT, 13, ProgEditAmpKTStart, {0, 2, 1, 3}};
const Section kAmpEGSection{OscBlock::AmpEG,
                     12,
                     ProgEditAmpEGStart,
                     {0, 1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 8, 10, 12, 9, 11, 13}};
const Section kFilterSection{OscBlock::Filter, 6, ProgEditFilterStart, {0, 1, 2, 3, 4, 5, 6, 7}};
const Section kFilterKTSection{OscBlock::FilterKT, 10, ProgEditFilterKTStart, {0, 2, 1, 3}};
const Section kFilterASection{OscBlock::FilterA, 7, ProgEditFilterAStart, {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
const Section kFilterBSection{OscBlock::FilterB, 8, ProgEditFilterBStart, {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
const Section kFilterEGSection{OscBlock::FilterEG,
                        9,
                        ProgEditFilterEGStart,
                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 9, 11, 13, 10, 12, 14}};
const Section kLfo1Section{OscBlock::LFO1, 3, ProgEditLfo1Start, {0, 2, 3, 4, 5, 6, 8, 7, 9, 11, 12, 1, 10}};
const Section kLfo2Section{OscBlock::LFO2, 4, ProgEditLfo2Start, {0, 2, 3, 4, 5, 6, 8, 7, 9, 11, 12, 1, 10}};
const Section kOscSection{OscBlock::Osc, 2, ProgEditOscStart, {4, 9, 10, 11, 12, 13, 2, 3, 7, 8}};
const Section kOutputSection{OscBlock::Output, 14, ProgEditOutputStart, {0, 1, 2, 3, 4}};
const Section kPitchSection{OscBlock::Pitch,
                     5,
                     ProgEditPitchStart,
                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22}};

// Chooses the call that receives the block: Select goes to ShowBlockWhole, Remember to
// RememberShownBlock. The two keyboard track sections use Remember, the others Select.
enum class Menu { Select, Remember };

// Shows the rows of one section. Values are read as the parameter appliers read
// them (one field layout for both), so a refresh and an echo always agree.
void ShowSection(ProgramState& prg, ProgEditRows& panel, const Section& s, Menu menu, bool evenEmpty = false) {
    const int o = prg.CurOsc;
    const Bytes& block = OscBlockOf(prg.PrgRec, s.block, o);
    // Output is the one section passing evenEmpty; the others return here before any row or menu
    // state is touched.
    if (block.empty() && !evenEmpty) return;
    // Amp of oscillator 2, for instance, starts at 619 + 154 = 773.
    const int start = s.start + static_cast<int>(PrgOscStride) * o;
    if (menu == Menu::Select) prg.ShowBlockWhole(start, block);
    else prg.RememberShownBlock(start, block);
    // The page of the shown oscillator is needed for SwitchState alone. The field lookup and the
    // row number below use the oscillator 1 page, as the panel's rows are shared by both
    // oscillators.
    const int page = s.page + PrgOscPageStep * o;
    for (int param : s.params) {
        const PrgField* f = FindPrgField(s.page, param);
        if (!f) continue;
        const int v = ReadPrgField(block, *f);
        if (f->text == PrgText::Led || f->text == PrgText::Sign)
            prg.SwitchState[static_cast<std::size_t>(page)][static_cast<std::size_t>(param)] =
                static_cast<std::int8_t>(v);
        panel.UpdateCon(PrgParIndex(param, s.page), v, PrgFieldText(*f, v, true));
    }
}

}  // namespace

void RefreshProgEdit(AppState& app, ProgramState& prg, ProgEditRows& panel, bool panelShown) {
    // All refusals come before the scope object below, so a refused refresh leaves the updating
    // flag untouched.
    if (app.IsMossProgram || prg.Held == HeldProgram::Moss || !panelShown) return;
    if (prg.CurOsc < 0 || prg.CurOsc >= PrgOscCount) return;
    // Must outlive every ShowSection call, so that whatever UpdateCon sets off still finds the
    // flag raised.
    UpdatingScope updating(app);
    ShowSection(prg, panel, kAmpSection, Menu::Select);
    // The keyboard track needs two blocks: the amp block tested here, and its own, tested inside
    // ShowSection. The filter's track below follows the same rule.
    if (!OscBlockOf(prg.PrgRec, OscBlock::Amp, prg.CurOsc).empty()) ShowSection(prg, panel, kAmpKTSection, Menu::Remember);
    ShowSection(prg, panel, kAmpEGSection, Menu::Select);
    ShowSection(prg, panel, kFilterSection, Menu::Select);
    if (!OscBlockOf(prg.PrgRec, OscBlock::Filter, prg.CurOsc).empty())
        ShowSection(prg, panel, kFilterKTSection, Menu::Remember);
    ShowSection(prg, panel, kFilterASection, Menu::Select);
    ShowSection(prg, panel, kFilterBSection, Menu::Select);
    ShowSection(prg, panel, kFilterEGSection, Menu::Select);
    ShowSection(prg, panel, kLfo1Section, Menu::Select);
    ShowSection(prg, panel, kLfo2Section, Menu::Select);
    ShowSection(prg, panel, kOscSection, Menu::Select);
    ShowSection(prg, panel, kOutputSection, Menu::Select, true);
    ShowSection(prg, panel, kPitchSection, Menu::Select);
}

}  // namespace velmoray
