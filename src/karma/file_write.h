#pragma once
// Writing a whole file so that it is either replaced completely or left as it
// was: the bytes go to a temporary file in the same folder, which is then
// renamed over the old one.

#include <filesystem>
#include <string>

#include "core/bytes.h"

namespace velmoray {

// Returns an empty text on success, else a short reason (the old file, if
// any, is intact and no temporary file is left behind).
std::string WriteFileReplacing(const std::filesystem::path& path, const Bytes& data);

}  // namespace velmoray
