#pragma once
// What an effect window shows of one row: after a change of one parameter the
// one row (or wet/dry control) that shows it follows, with the same text that
// showing the whole block would give. No window code here: the window applies
// what these return.

#include <string>

namespace velmoray {

// The value a change message gives back for a row of range min..max:
//   min >= 0, max <= 127          plain        low
//   min <  0, within -128..127    signed       low - 128 when high > 0, else low
//   min >= 0, max > 127           wide         high x 128 + low
//   min <  0, beyond -128..127    wide signed  high x 128 + low, less 16384 when high >= 64
int MFXRowValue(int min, int max, int high, int low);

// The tick count of a row's slider: max - min + 1 when the span is below 20, else 13.
int MFXTickCount(int min, int max);

// The refresh of one change of parameter `index` of a block of `type`.
struct MFXRowShow {
    enum class Target {
        None,       // type 0, a type outside 0..102, or an index without row or gap key
        Row,        // MFXV(index) gets `text`; MFXS(index) moves to `value` while data is applied
        WetDry,     // WFXP gets `text` when hasText; WFXH moves to `value` while data is applied
        WetSource,  // WFXL gets `text` (always)
        WetAmount,  // WFXV gets `text`; WFXS moves to `value` while data is applied
    };
    Target target = Target::None;
    int index = 0;
    int value = 0;
    bool hasText = false;
    std::string text;
};
MFXRowShow MFXRowRefresh(int type, int index, int high, int low, char decimalSeparator = '.');

}  // namespace velmoray
