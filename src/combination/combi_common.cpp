#include "combination/combi_common.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/formatters.h"
#include "core/value_names.h"

namespace velmoray {

namespace {

struct CommonField {
    int byte, hi, lo;
};

// Field of common parameters 1..15, by parameter number.
constexpr std::array<CommonField, 16> kCommonFields = {{
    {0, 0, 0},                                                  // 0: none
    {2, 7, 0}, {3, 7, 0}, {4, 7, 0},                            // scale type, key, random
    {5, 5, 0}, {6, 5, 0},                                       // switch 1/2 assignment
    {5, 7, 7}, {6, 7, 7},                                       // switch 1/2 on
    {5, 6, 6}, {6, 6, 6},                                       // switch 1/2 mode
    {7, 6, 0}, {8, 6, 0}, {9, 7, 0}, {10, 7, 0},                // knobs 1..4
    {7, 7, 7}, {8, 7, 7},                                       // realtime controls bits
}};

}  // namespace

void SetCmbCommonPar(const AppState& app, CombiState& state, int /*page*/, int parameter, int /*high*/,
                     int low) {
    if (parameter < 1 || parameter > 15) return;
    const int v = low;
    if (parameter == 15) {
        // The realtime-control mode 0..3 as the window's slider sends it: the
        // low bit in bit 7 of byte 7, the high bit in bit 7 of byte 8.
        state.CmbRec.Common.setBits(7, 7, 7, static_cast<unsigned>(v & 1));
        state.CmbRec.Common.setBits(8, 7, 7, static_cast<unsigned>((v >> 1) & 1));
    } else {
        const CommonField& f = kCommonFields[static_cast<std::size_t>(parameter)];
        state.CmbRec.Common.setBits(static_cast<std::size_t>(f.byte), f.hi, f.lo, static_cast<unsigned>(v));
    }

    CombiCommonView* view = state.CommonWindow;
    if (state.CmbWinOpen[CmbWinCommon] == 0 || view == nullptr) return;
    switch (parameter) {
        case 1: view->ShowCommonText(1, ScaleTypeNames()[v]); break;
        case 2:
            view->ShowCommonText(2, NoteText(v));
            if (app.IsUpdating) view->SetCommonSlider(2, v);
            break;
        case 3: view->ShowCommonText(3, v == 0 ? std::string("NORM") : std::to_string(v)); break;
        case 4:
        case 5: view->ShowCommonText(parameter, SwitchAssignNames()[v]); break;
        case 6:
        case 7:
            state.CmbCommonSwitches[static_cast<std::size_t>(parameter)] = v;
            view->ShowCommonSwitch(parameter, v);
            break;
        case 8:
        case 9:
            view->ShowCommonText(parameter, SwModeText(v));
            if (app.IsUpdating) view->SetCommonSlider(parameter, v);
            break;
        case 10:
        case 11:
        case 12:
        case 13: view->ShowCommonText(parameter, KnobAssignNames()[v]); break;
        case 14:
        case 15: {
            // The letter "A".."D" of both bits; the slider stops at 2 ("C").
            const int mode = CmbRealtimeControls(state.CmbRec.Common);
            view->ShowCommonText(15, std::string(1, static_cast<char>('A' + mode)));
            if (app.IsUpdating) view->SetCommonSlider(15, std::min(mode, 2));
            break;
        }
        default: break;
    }
}

int CmbRealtimeControls(const Bytes& common) {
    return static_cast<int>(common.bits(7, 7, 7) + 2 * common.bits(8, 7, 7));
}

}  // namespace velmoray
