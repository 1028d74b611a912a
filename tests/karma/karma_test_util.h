#pragma once
// Lets test failures print byte strings as hexadecimal.

#include <ostream>

#include "core/bytes.h"

namespace velmoray {
inline void PrintTo(const Bytes& b, std::ostream* os) { *os << '"' << b.hex() << '"'; }
}  // namespace velmoray
