#pragma once
// What the MOSS editor owns: the MOSS block of the current program, the
// parameter table with the model page built last, and the state of the page
// the panel shows. One instance per run (tests make their own).

#include <string>
#include <vector>

#include "core/bytes.h"
#include "moss/moss_table.h"

namespace velmoray {

// The MOSS panel, told of every change it may be showing. The model never
// depends on a window: the panel registers itself in MossState::Panel.
class MossPanelListener {
public:
    virtual ~MossPanelListener() = default;
    // A parameter of a static page changed; `value` is what the block now holds.
    virtual void ChangeMossPar(int row, int value) = 0;
    // A parameter of the model page shown changed, for oscillator `osc` (0 or 1).
    virtual void ChangeMossMltPar(int row, int osc, int value) = 0;
    // The text of an EG level or time was made: EG `eg` (1..4) is to be redrawn.
    virtual void EGenvel(int /*eg*/) {}
    // The same for the amp EG.
    virtual void AmpEenvel() {}
};

struct MossState {
    MossState();  // builds the parameter table

    // The 400-byte MOSS block of the current MOSS program (program bytes
    // 477..876); empty until a MOSS program or the initial block is loaded.
    Bytes CurMossBlock;

    // Rows 0..450; see moss_table.h.
    std::vector<MossParDef> MossParTable;

    // The page the panel shows: 0..8 static, 100 + type a model page; -1 none.
    int MossPageShown = -1;
    int MossPageFirst = 0;
    int MossPageRows = 0;
    int MossPageHeight = 0;
    int MossPageOsc = 0;       // oscillator of the model page: 0 OSC 1, 1 OSC 2
    int MossOscParCount = 0;   // per-oscillator count of the model page shown; 0 on static pages

    MossPanelListener* Panel = nullptr;
};

// Fills rows 0..186 and then, through BuildMossTable2, rows 187..392; rows
// 393..450 are left empty. Running it again rebuilds the same rows.
void BuildMossTable(MossState& state);
void BuildMossTable2(MossState& state);

// Writes the page of oscillator type `type` into rows 400.. for the oscillator
// MossPageOsc, and sets MossPageRows, MossPageHeight and (types 0..8)
// MossOscParCount. A type outside 0..12 changes nothing and gives false.
bool BuildMossModelPage(MossState& state, int type);

// The model-side part of showing a page: MossPageShown, MossPageFirst,
// MossPageRows, MossPageHeight, MossOscParCount (and the model rows for pages
// 100..112). A page outside 0..8 and 100..112 changes nothing and gives false.
bool SelectMossPage(MossState& state, int page);

// The address a panel edit of `row` is sent under: the row's group, and its
// number, moved past OSC 1's numbers when the row is on a model page shown for
// OSC 2. {0, 0} for a row that is no parameter.
struct MossAddress {
    int Group = 0;
    int Number = 0;
};
MossAddress MossParAddress(const MossState& state, int row);

// The row `row` of the table, or an empty row for an index outside 0..450.
const MossParDef& MossRow(const MossState& state, int row);

}  // namespace velmoray
