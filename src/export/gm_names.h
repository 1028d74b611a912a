#pragma once
// The fixed GM names the DAW patch-name files carry: the 128 GM programs (the
// instrument's own short names, not the names held in the GM bank) and the nine
// GM drum kits with the program numbers that call them up.

#include <array>

namespace velmoray {

// GM program names 1..128, index 0 = "Piano".
const std::array<const char*, 128>& GMProgramNames();

struct GMDrumKit {
    int program;       // program change number (ROOM Kit is 10)
    const char* name;  // "STANDART Kit" .. "SFX Kit"
};
// The nine GM drum kits, numbered 00..08 in this order.
const std::array<GMDrumKit, 9>& GMDrumKits();

}  // namespace velmoray
