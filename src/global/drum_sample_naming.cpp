/*
 * Answers bank prefixes and drum sample names from the shared name tables, with an empty text for
 * numbers outside a bank's column.
 */
#include "global/drum_sample_naming.h"

#include "core/formatters.h"

namespace velmoray {

std::string SampleTableNaming::SampleBankText(int bank) const { return velmoray::SampleBankText(bank); }

std::string SampleTableNaming::DrumSampleName(int bank, int number) const {
    const SampleNameTable& table = names_.DrumSampleNames;
    if (number < 0 || number > table.bound(bank)) return {};
    return table.name(number, bank);
}

}  // namespace velmoray
