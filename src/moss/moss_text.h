#pragma once
// The text shown for a MOSS parameter value, beside its control and in its
// value menu. The rule is chosen by the row's group and number.

#include <string>

#include "moss/moss_state.h"

namespace velmoray {

// The text of `value` for table row `row`. Title and group rows, and groups
// outside 40..74, give "". List texts are shown in capitals ("MONO MULTI"),
// blanks kept; a value a list does not name (a filter type stored as 0 reads
// -1) shows the list's nearest text, its first below, its last above. Making
// the text of an EG level or time has the panel redraw that EG's graph.
std::string MossParText(const MossState& state, int row, int value);

}  // namespace velmoray
