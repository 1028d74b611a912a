#pragma once
// What the oscillator detail panel needs besides its controls, free of any
// window: the envelope master routines (shared with the MOSS panel's masters)
// and the refresh of the whole panel from the program record, one refresher
// per program block.

#include <array>
#include <string>

namespace velmoray {

struct AppState;
struct ProgramState;

// --- Envelope masters ------------------------------------------------------------
// A master slider moves several envelope sliders together: its press takes a
// snapshot of their values and of its own, and each move gives every target
// its snapshot value plus the distance the master moved since the press.
struct EGMasterState {
    std::array<int, 5> EGMasterSnapshot{};
    int EGMasterStartValue = 0;
};

void EGMasterStart(EGMasterState& state, int master, const std::array<int, 5>& values);
// Target k's value for the master at `master`, held to 0..99 (a time).
int EGMasterTime(const EGMasterState& state, int master, int k);
// The same held to -99..99 (a level).
int EGMasterLevel(const EGMasterState& state, int master, int k);
// The filter envelope's level master: the same as EGMasterLevel.
int EGMasterLevel2(const EGMasterState& state, int master, int k);

// --- Refresh ----------------------------------------------------------------------
// The rows of the panel, by catalogue row (see prg_par_table.h).
class ProgEditRows {
public:
    virtual ~ProgEditRows() = default;
    virtual void UpdateCon(int row, int value, const std::string& text) = 0;
};

// Packed start of each oscillator-1 block the refreshers show (oscillator 2:
// 154 later). The refreshers make each the block edit menu's block in turn.
inline constexpr int ProgEditAmpStart = 619;
inline constexpr int ProgEditAmpKTStart = 647;
inline constexpr int ProgEditAmpEGStart = 629;
inline constexpr int ProgEditFilterStart = 559;
inline constexpr int ProgEditFilterKTStart = 615;
inline constexpr int ProgEditFilterAStart = 567;
inline constexpr int ProgEditFilterBStart = 582;
inline constexpr int ProgEditFilterEGStart = 597;
inline constexpr int ProgEditLfo1Start = 515;
inline constexpr int ProgEditLfo2Start = 525;
inline constexpr int ProgEditOscStart = 503;
inline constexpr int ProgEditOutputStart = 651;
inline constexpr int ProgEditPitchStart = 535;

// Fills every row of the shown oscillator (ProgramState::CurOsc) from the
// record, section by section: amp (with its keyboard track), amp EG, filter
// (with its keyboard track), filter A, filter B, filter EG, LFO 1, LFO 2,
// oscillator, output, pitch. Each section with a block sets CurBlockStart to
// it and keeps it as the block's shown version; a section whose block is empty
// is left as it was, except the output section, which then shows 0 in every
// row. Switch and sign values go into SwitchState before they are shown.
// Nothing happens for a MOSS program or while the panel is not shown.
// IsUpdating is raised meanwhile and given back as it was found.
void RefreshProgEdit(AppState& app, ProgramState& prg, ProgEditRows& panel, bool panelShown);

}  // namespace velmoray
