// Any settings file (or recent-files list) reads without harm, and what the
// editor writes back is always 53 lines that read back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/sample_names.h"
#include "widgets/settings.h"

using namespace velmoray;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Settings settings = ParseSettings(text);
    const std::string written = FormatSettings(settings);
    const auto lines = SplitTextLines(written);
    if (lines.size() != SettingsLineCount || lines[0] != SettingsHeader) std::abort();
    if (FormatSettings(ParseSettings(written)) != written) std::abort();
    (void)SplitTextLines(text);  // files.log goes through the same line reader
    return 0;
}
