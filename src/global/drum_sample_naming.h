#pragma once
// The drum-sample names of the editor's name tables, as the drum views read them.

#include "core/sample_names.h"
#include "global/drum_links.h"

namespace velmoray {

class SampleTableNaming : public DrumSampleNaming {
public:
    explicit SampleTableNaming(const SampleNames& names) : names_(names) {}
    std::string SampleBankText(int bank) const override;
    // The column's entry for numbers up to its last named one; "" beyond it.
    std::string DrumSampleName(int bank, int number) const override;

private:
    const SampleNames& names_;
};

}  // namespace velmoray
