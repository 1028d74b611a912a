// Any user name list fills the whole user column: every number has an entry that
// begins with that number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/sample_names.h"

using namespace velmoray;

static SampleNames& names() {
    static SampleNames n;
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SampleNames& n = names();
    SetMultisampleNamesFromText(n, text);
    SetDrumSampleNamesFromText(n, text);
    for (int k : {0, 999}) {
        const std::string want = std::string(k == 0 ? "000" : "999");
        if (n.MultisampleNames.name(k, 1).compare(0, 3, want) != 0) std::abort();
    }
    if (n.DrumSampleNames.name(3999, 1).compare(0, 4, "3999") != 0) std::abort();
    return 0;
}
