/*
 * Turns one changed parameter, received as a high and a low part, into the control to refresh, its
 * number and its text. MFXRowRefresh looks up the row, has MFXRowValue join the two parts by the
 * row's range, then picks target and text by the row's kind. Nothing is kept between calls, and a
 * result still at Target::None tells the window to do nothing.
 */
#include "effects/encoders/mfx_rows.h"

#include "effects/catalogue.h"
#include "effects/encoders/mfx_encoders.h"
#include "effects/value_text.h"

namespace velmoray {

int MFXRowValue(int min, int max, int high, int low) {
    // A range such as 0..100 would also pass the signed test below, so it has to be caught first.
    if (min >= 0) return max <= 127 ? low : high * 128 + low;
    // For -100..100, high 1 with low 28 gives -100.
    if (min >= -128 && max <= 127) return high > 0 ? low - 128 : low;
    return MFXMessageValue(high, low);
}

// 0..19 gives 20 ticks, while 0..20 already falls back to 13.
int MFXTickCount(int min, int max) { return max - min < 20 ? max - min + 1 : 13; }

MFXRowShow MFXRowRefresh(int type, int index, int high, int low, char decimalSeparator) {
    MFXRowShow show;
    show.index = index;
    if (type == 0 || !MFXType(type)) return show;
    const MFXParamDef* row = FindMFXParam(type, index);
    if (!row) {
        // A few types format a gap's value into the hidden row of its index.
        const char* key = MFXGapKey(type, index);
        if (!key) return show;
        show.target = MFXRowShow::Target::Row;
        show.value = low;
        show.hasText = true;
        show.text = MFXValueText(key, low, decimalSeparator);
        return show;
    }
    show.value = MFXRowValue(row->min, row->max, high, low);
    switch (row->kind()) {
        case MFXRowKind::Ordinary:
            show.target = MFXRowShow::Target::Row;
            show.hasText = true;
            show.text = MFXValueText(row->key, show.value, decimalSeparator);
            break;
        case MFXRowKind::WetDry:
            show.target = MFXRowShow::Target::WetDry;
            // Without a text the target and value are still set, so the slider moves and the old
            // text stays.
            if (auto text = WetDryRowText(row->key, show.value)) {
                show.hasText = true;
                show.text = *text;
            }
            break;
        case MFXRowKind::WetSource:
            show.target = MFXRowShow::Target::WetSource;
            show.value = low;
            show.hasText = true;
            show.text = DmodSourceText(low);
            break;
        case MFXRowKind::WetAmount:
            show.target = MFXRowShow::Target::WetAmount;
            show.hasText = true;
            show.text = std::to_string(show.value);
            break;
    }
    return show;
}

}  // namespace velmoray
