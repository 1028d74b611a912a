#pragma once
// The Compare state of one block of a sound: Text[0] the block as its window
// last showed it whole, Text[1] the other version; Toggle says which version
// the next Compare stores. The program editor keeps one per program block; the
// combination's common window keeps one for its common block.

#include <array>

#include "core/bytes.h"

namespace velmoray {

struct CompareSlot {
    std::array<Bytes, 2> Text;
    bool Toggle = false;
};

// The simple compare step: while Toggle is off, `text` (the edited block) goes
// into Text[1] and `text` becomes Text[0] (the stored block); while it is on,
// `text` becomes Text[1]. Then Toggle flips. The caller stores and sends `text`.
inline void CompareSwap(CompareSlot& slot, Bytes& text) {
    if (!slot.Toggle) {
        slot.Text[1] = text;
        text = slot.Text[0];
    } else {
        text = slot.Text[1];
    }
    slot.Toggle = !slot.Toggle;
}

}  // namespace velmoray
