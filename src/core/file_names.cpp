/*
 * Filters a caption byte by byte, then trims blanks, to get a file name to propose.
 */
#include "core/file_names.h"

namespace velmoray {

std::string ProposedFileName(const std::string& name) {
    std::string kept;
    kept.reserve(name.size());
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127 || c == '/' || c == '\\') continue;
        kept.push_back(c);
    }
    // Trimming follows the filtering, so "/ A" gives "A"; blanks alone give "".
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

}  // namespace velmoray
