#pragma once
// The rows of a sample chooser: the entries of one column of a sample-name
// table, by number ("000 A.Piano") or A to Z ("A.Piano [000 ]"), and the
// sample number read back from a chosen row. The multisample chooser and the
// drum sample picker share these (with MultisampleNames and DrumSampleNames).

#include <string>
#include <vector>

#include "core/sample_names.h"

namespace velmoray {

enum class SampleOrder { ByNumber, AToZ };

// The entries 0 .. table.bound(column) of the column, in number order as they
// stand; an entry the table leaves empty (a board without drum samples) gives
// no row.
std::vector<std::string> SampleEntries(const SampleNameTable& table, int column);
// An entry in its A to Z form: the text from its fifth character, " [", its
// first four characters and "]" ("000 A.Piano" -> "A.Piano [000 ]").
std::string AToZRow(const std::string& entry);
// Rows of AToZRow ordered alphabetically without regard to case; rows that
// differ only in case keep their order.
std::vector<std::string> SortAToZ(const std::vector<std::string>& entries);
// The rows of the column in the given order.
std::vector<std::string> SampleListRows(const SampleNameTable& table, int column, SampleOrder order);

// The sample number a row names: the digits that begin it in number order, the
// digits inside its last brackets in A to Z order; -1 when there are none.
int SampleRowNumber(const std::string& row, SampleOrder order);

// An entry of an instrument-group menu: its caption and the first ROM sample of
// the group, which the list scrolls to.
struct InstrumentGroup {
    const char* caption;
    int start;
};
// The nineteen groups of the ROM multisamples, "Piano" (0) .. "Rhythm" (388).
const std::vector<InstrumentGroup>& MultisampleGroups();

}  // namespace velmoray
