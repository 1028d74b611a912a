#include "core/sample_names.h"

#include <algorithm>
#include <cstdio>

#include "core/list_files.h"
#include "core/model.h"
#include "core/single_files.h"

namespace velmoray {

namespace {

const std::string kEmpty;

// Writes the digits from the right into a field of zeros: 7 in three digits gives "007". Digits
// that do not fit are lost, 1234 in three giving "234", so callers must pass a wide enough field.
std::string numbered(int n, int digits, const std::string& rest) {
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && n > 0; --i, n /= 10) out[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
    out += rest;
    return out;
}

// A built-in list: known entries where the instrument's names are given, and a
// numbered stand-in name for every other number, so every number has its entry.
struct BuiltInList {
    int column;
    int count;
    const char* fill;  // stand-in name stem
    std::vector<std::pair<int, const char*>> known;
};

void buildList(SampleNameTable& table, const BuiltInList& list) {
    for (int n = 0; n < list.count; ++n)
        table.setName(n, list.column, numbered(n, 3, std::string(" ") + list.fill + " " + numbered(n, 3, "")));
    for (const auto& [n, text] : list.known) table.setName(n, list.column, numbered(n, 3, std::string(" ") + text));
    table.setBound(list.column, list.count - 1);
}

// A generated run of the expansion boards' drum lists: n, the word, a run number.
void buildRun(SampleNameTable& table, int column, int from, int to, const char* word, int offset, int digits) {
    // The offset turns the sample number into the run's own count: n = 40 with offset -39 and two
    // digits ends in "01".
    for (int n = from; n <= to; ++n) table.setName(n, column, numbered(n, 3, word + numbered(n + offset, digits, "")));
}

void fillUserColumn(SampleNameTable& table, const std::string& text, int last) {
    const std::vector<std::string> lines = SplitTextLines(text, static_cast<std::size_t>(last) + 1);
    int n = 0;
    for (; n < static_cast<int>(lines.size()) && n <= last; ++n) {
        // Below 1000: three digits and a blank; from 1000 on the number runs straight into the name.
        table.setName(n, 1, n < 1000 ? numbered(n, 3, " " + lines[n]) : numbered(n, 4, lines[n]));
    }
    for (; n <= last; ++n) table.setName(n, 1, numbered(n, n < 1000 ? 3 : 4, ""));
    table.setBound(1, last);
}

// A list is read up to the room its column's lines take: the lines of a longer
// file that end within it are its entries (a line it cuts is none), so a file
// whose first line runs past it gives bare numbers, as a missing file does.
void readUserColumn(SampleNameTable& table, const std::filesystem::path& file, int last) {
    std::string text;
    if (ReadTextHead(file, SampleListLargest(last + 1), text).status == BoundedRead::TooLarge) {
        // Keeps everything up to the last line end: "AB\nCD\nE" becomes "AB\nCD\n". A cut between
        // CR and LF loses no line, because a lone CR ends one too.
        const std::size_t lineEnd = text.find_last_of("\r\n");
        text.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    }
    fillUserColumn(table, text, last);
}

}  // namespace

// A negative count is taken as 0 before the conversion, which would otherwise turn -1 into a huge
// unsigned size.
std::uintmax_t SampleListLargest(int names) {
    return ListFileLargest(static_cast<std::size_t>(names < 0 ? 0 : names));
}

// A column holds cells up to the highest number named in it: most columns name
// far fewer than SampleNumberCount samples, and some none at all.
SampleNameTable::SampleNameTable() = default;

// The result refers into the column's storage, so do not hold it across a setName on that column,
// which may move the cells.
const std::string& SampleNameTable::name(int number, int column) const {
    if (column < 0 || column >= SampleColumnCount || number < 0 || number >= SampleNumberCount) return kEmpty;
    const std::vector<std::string>& cells = cells_[column];
    return static_cast<std::size_t>(number) < cells.size() ? cells[number] : kEmpty;
}

void SampleNameTable::setName(int number, int column, std::string text) {
    if (column < 0 || column >= SampleColumnCount || number < 0 || number >= SampleNumberCount) return;
    std::vector<std::string>& cells = cells_[column];
    if (static_cast<std::size_t>(number) >= cells.size()) {
        // A cell past the end already reads as empty, so there is no need to grow the column for
        // it.
        if (text.empty()) return;
        // Doubles the room, so filling a column in ascending order seldom moves its strings, but
        // asks for no more than the table can use: from 2048 cells it goes to 4000, not 4096.
        // Since number is below that cap, the new cell fits.
        if (cells.capacity() <= static_cast<std::size_t>(number))
            cells.reserve(std::min<std::size_t>(SampleNumberCount, std::max<std::size_t>(cells.size() * 2, number + 1)));
        cells.resize(static_cast<std::size_t>(number) + 1);
    }
    cells[number] = std::move(text);
}

int SampleNameTable::bound(int column) const {
    return (column >= 0 && column < SampleColumnCount) ? bounds_[column] : 0;
}

void SampleNameTable::setBound(int column, int last) {
    if (column >= 0 && column < SampleColumnCount) bounds_[column] = last;
}

std::vector<std::string> SplitTextLines(const std::string& text, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string line;
    // Tells an unfinished last line from text that stopped at a line end: "a\nb" gives two lines,
    // "a\n" only one.
    bool pending = false;
    for (std::size_t i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before the next line
            // is gathered.
            line.clear();
            pending = false;
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line after
            // each real one.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending && lines.size() < maxLines) lines.push_back(std::move(line));
    return lines;
}

void ReadMultisampleNames(SampleNames& names, const std::filesystem::path& file) {
    // The count is passed as the highest number, not as a number of names, so the column has one
    // entry more than its value.
    readUserColumn(names.MultisampleNames, file, MultisampleCount[1]);
}

void ReadDrumSampleNames(SampleNames& names, const std::filesystem::path& file) {
    readUserColumn(names.DrumSampleNames, file, DrumSampleCount[1]);
}

void SetMultisampleNamesFromText(SampleNames& names, const std::string& text) {
    fillUserColumn(names.MultisampleNames, text, MultisampleCount[1]);
}

void SetDrumSampleNamesFromText(SampleNames& names, const std::string& text) {
    fillUserColumn(names.DrumSampleNames, text, DrumSampleCount[1]);
}

// Of the expansion columns only 9 is filled here; the others stay empty with bound 0, and so give
// no rows, until BuildEXBSampleNames runs.
void BuildSampleNames(SampleNames& names, const std::filesystem::path& folder) {
    names.MultisampleNames.setBound(0, MultisampleCount[0]);
    names.DrumSampleNames.setBound(0, DrumSampleCount[0]);
    buildList(names.MultisampleNames, {0, MultisampleCount[0] + 1, "Multisample", {{0, "A.Piano"}, {424, "Chinese Gong"}}});
    buildList(names.MultisampleNames, {9, 4, "", {{0, "A.Piano-BD ff L"}, {1, "A.Piano-BD ff R"},
                                                   {2, "A.Piano-BD mf L"}, {3, "A.Piano-BD mf R"}}});
    ReadMultisampleNames(names, folder / "mltsampl.txt");
    buildList(names.DrumSampleNames, {0, DrumSampleCount[0] + 1, "Drum Sample", {{0, "BD-Dry 1"}, {412, "Amp Noise"}}});
    buildList(names.DrumSampleNames, {9, 4, "", {{0, "Vox-Wah Gtr 1"}, {1, "Vox-Wah Gtr 2"},
                                                 {2, "Vox-Wah Gtr 3"}, {3, "Vox-Wah Gtr 4"}}});
    ReadDrumSampleNames(names, folder / "samples.txt");
}

void BuildEXBSampleNames(SampleNames& names) {
    auto& ms = names.MultisampleNames;
    auto& ds = names.DrumSampleNames;
    // Vintage Archives
    buildList(ms, {6, 158, "Vintage MS", {{0, "SawUp-MG"}, {157, "SynArpg-Pro5"}}});
    buildList(ds, {6, 56, "Vintage DS", {{0, "BD-EXB05 000"}, {55, "Clave-EXB05 01"}}});
    // Orchestral S
    buildList(ms, {7, 113, "Orch S MS", {{0, "14 Violins L"}, {112, "Cl SoloArp-Maj"}}});
    buildList(ds, {7, 37, "Orch S DS", {{0, "Vi Ens. Arp-dim"}, {36, "Vi Solo Hit-maj"}}});
    // Orchestral B
    buildList(ms, {8, 80, "Orch B MS", {{0, "3 Trumpets L"}, {79, "Harp Glis Up Mi4"}}});
    buildList(ds, {8, 35, "Orch B DS", {{0, "Timpani ff Hi"}, {34, "Harp-Chord-maj 2"}}});
    // Piano: the same four multisamples as at start-up.
    buildList(ms, {9, 4, "", {{0, "A.Piano-BD ff L"}, {1, "A.Piano-BD ff R"},
                              {2, "A.Piano-BD mf L"}, {3, "A.Piano-BD mf R"}}});
    // Synth
    buildList(ms, {10, 78, "Synth MS", {{0, "Detuned-Synth 1"}, {77, "Big Break Down 2"}}});
    buildList(ds, {10, 240, "Synth DS", {{239, "Vo-09 Go"}}});
    buildRun(ds, 10, 0, 36, " BD-EXB09 ", 1, 2);
    buildRun(ds, 10, 40, 55, " SD-EXB09 ", -39, 2);
    buildRun(ds, 10, 57, 63, " Clap-EXB09 ", -56, 2);
    // Best
    buildList(ms, {11, 47, "Best MS", {{0, "SG Piano"}, {46, "Band Hit 11"}}});
    buildList(ds, {11, 390, "Best DS", {{81, "BD-EXB04 082"}, {82, "BD-EXB04 086"}, {389, "Industry-142"}}});
    struct Run { int from, to; const char* word; };
    // With -r.from as the offset each run counts from 000, so sample 101 reads "101 SD-EXB04 000".
    // The known names at 81, 82 and 389 lie outside the runs and survive them.
    for (Run r : {Run{0, 80, " BD-EXB04 "}, {101, 170, " SD-EXB04 "}, {171, 212, " H.H.Cl-EXB04 "},
                  {213, 229, " H.H.Ho-EXB04 "}, {230, 238, " H.H.Op-EXB04 "}, {239, 252, " H.H.Ana-EXB04 "},
                  {262, 267, " Hit-EXB04 "}, {268, 276, " Tamb-EXB04 "}, {289, 293, " PercSE-EXB04 "},
                  {334, 348, " Guitar Chord "}, {349, 353, " Guitar Wah "}, {358, 364, " Metal Hit "}})
        buildRun(ds, 11, r.from, r.to, r.word, -r.from, 3);
    // New 2 and New 1 have multisamples only.
    buildList(ms, {12, 49, "New 2 MS", {{0, "E.Organ-CX Jazz1"}, {48, "E.Bass2-Slap7"}}});
    buildList(ms, {13, 8, "New 1 MS", {{0, "Concert Grand-L"}, {7, "Voice-F Wuu REV"}}});
}

std::string EXBBoardName(int column) {
    static const char* const boards[] = {"Vintage Archives", "Orchestral S", "Orchestral B", "Piano",
                                         "Synth", "Best", "New 2", "New 1"};
    return (column >= 6 && column <= 13) ? boards[column - 6] : std::string();
}

}  // namespace velmoray
