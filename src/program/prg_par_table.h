#pragma once
// The catalogue of the 175 per-oscillator parameters of a PCM program, as the
// oscillator detail panel shows them. A row names one parameter by its address
// for oscillator 1 (page 2..14, parameter) and carries the range its control
// covers, which is the range of the parameter's field (program_layout.h); the
// row number is the parameter's identity inside the editor (the index of the
// panel's slider, value label, LED or sign switch). Oscillator 2 uses the same
// parameter numbers on the page 13 higher.

#include <array>
#include <cstdint>

#include "core/par_pages.h"

namespace velmoray {

struct PrgParDef {
    const char* caption;   // the parameter's name in capitals (not shown)
    std::int16_t minimum;  // the range of the row's control
    std::int16_t maximum;
    std::int16_t page;     // 2..14, the page for oscillator 1
    std::int16_t parameter;
};

inline constexpr int PrgParCount = 175;

// The rows 0..174, grouped by page; within a page in the panel's order.
const std::array<PrgParDef, PrgParCount>& PrgParTable();

// The row of (parameter, page) for either oscillator (page 2..27). A pair that
// is not in the catalogue, or lies outside parameters 0..31 and pages 0..27,
// reads 0.
int PrgParIndex(int parameter, int page);

// Builds both tables; called once at start-up (later calls change nothing).
void BuildPrgParTable();

}  // namespace velmoray
