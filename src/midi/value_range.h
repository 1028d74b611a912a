#pragma once

namespace velmoray {

// Whether a value the editor is about to put in a message lies in lo..hi, both included.
constexpr bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace velmoray
