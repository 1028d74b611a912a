/*
 * Turns one column of a sample-name table into the rows of a chooser, and a chosen row back into
 * its sample number. SampleListRows collects the entries that are not empty and, for A to Z, moves
 * each number behind its name and sorts. SampleRowNumber undoes either form, so it must be given
 * the same order the rows were built with.
 */
#include "core/sample_list.h"

#include <algorithm>
#include <cctype>

namespace velmoray {

std::vector<std::string> SampleEntries(const SampleNameTable& table, int column) {
    std::vector<std::string> rows;
    const int last = table.bound(column);
    for (int n = 0; n <= last; ++n) {
        const std::string& entry = table.name(n, column);
        if (!entry.empty()) rows.push_back(entry);
    }
    return rows;
}

// The first four characters are the number field: three digits and a blank, or four digits from
// 1000 on, so "1000Name" becomes "Name [1000]".
std::string AToZRow(const std::string& entry) {
    const std::string number = entry.substr(0, 4);
    const std::string name = entry.size() > 4 ? entry.substr(4) : std::string();
    return name + " [" + number + "]";
}

namespace {

std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<std::string> SortAToZ(const std::vector<std::string>& entries) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(entries.size());
    for (const std::string& e : entries) {
        std::string row = AToZRow(e);
        keyed.emplace_back(Folded(row), std::move(row));
    }
    // The key includes the bracketed number, so entries with the same name are ordered by its
    // digits.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> rows;
    rows.reserve(keyed.size());
    for (auto& k : keyed) rows.push_back(std::move(k.second));
    return rows;
}

std::vector<std::string> SampleListRows(const SampleNameTable& table, int column, SampleOrder order) {
    std::vector<std::string> entries = SampleEntries(table, column);
    return order == SampleOrder::ByNumber ? entries : SortAToZ(entries);
}

namespace {

int DigitsAt(const std::string& text, std::size_t from) {
    int n = 0;
    std::size_t i = from;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        n = n * 10 + (text[i] - '0');
        // Stops long before n can overflow: 99999 passes, a sixth significant digit gives -1, and
        // leading zeros do not count.
        if (n > 99999) return -1;
    }
    return i == from ? -1 : n;
}

}  // namespace

int SampleRowNumber(const std::string& row, SampleOrder order) {
    if (order == SampleOrder::ByNumber) return DigitsAt(row, 0);
    // The last bracket is the one AToZRow added; a name may hold a '[' of its own.
    const std::size_t open = row.rfind('[');
    if (open == std::string::npos) return -1;
    return DigitsAt(row, open + 1);
}

const std::vector<InstrumentGroup>& MultisampleGroups() {
    static const std::vector<InstrumentGroup> groups = {
        {"Piano", 0},    {"Organs", 23},    {"Kalimba", 50},   {"Bells", 64},       {"Wind", 75},
        {"Brass", 87},   {"Voice", 113},    {"Strings", 123},  {"Guitar", 133},     {"Bass", 154},
        {"Sitar", 180},  {"Syn Bass", 195}, {"Syn Pad", 208},  {"Noise", 251},      {"Saw / Pulse", 260},
        {"DWGS", 280},   {"Hit", 310},      {"SFX", 341},      {"Rhythm", 388},
    };
    return groups;
}

}  // namespace velmoray
