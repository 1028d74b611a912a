#pragma once
// The names behind a sample reference: multisamples of the oscillators and drum
// samples of the drum keys, by (sample number, column), where the column is the
// sample bank exactly as records carry it (0 the instrument's memory, 1 the
// user's lists, 6..13 the eight EXB-PCM expansion boards).

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoray {

inline constexpr int SampleColumnCount = 14;
inline constexpr int SampleNumberCount = 4000;

class SampleNameTable {
public:
    SampleNameTable();
    // "" for a cell no list fills, and for any number or column outside the table.
    const std::string& name(int number, int column) const;
    void setName(int number, int column, std::string text);
    // The last sample number that has a name in a column (0 for a column nothing fills).
    int bound(int column) const;
    void setBound(int column, int last);

private:
    std::array<std::vector<std::string>, SampleColumnCount> cells_;
    std::array<int, SampleColumnCount> bounds_{};
};

struct SampleNames {
    SampleNameTable MultisampleNames;
    SampleNameTable DrumSampleNames;
};

// The largest user list of `names` names that is read (and imported): one line
// of a list file each. A larger file is left unread, as a missing one is.
std::uintmax_t SampleListLargest(int names);

// Columns 0 and 9 from the built-in lists, then column 1 from the user's lists
// mltsampl.txt and samples.txt in `folder`.
void BuildSampleNames(SampleNames& names, const std::filesystem::path& folder);
// Column 1 from a text file, one name per line; every number without a line reads
// as the bare number. A missing file is not an error: the whole column is numbers.
void ReadMultisampleNames(SampleNames& names, const std::filesystem::path& file);
void ReadDrumSampleNames(SampleNames& names, const std::filesystem::path& file);
// The same from a list's text already read.
void SetMultisampleNamesFromText(SampleNames& names, const std::string& text);
void SetDrumSampleNamesFromText(SampleNames& names, const std::string& text);
// Columns 6..13, the expansion boards.
void BuildEXBSampleNames(SampleNames& names);
// "Vintage Archives" .. "New 1" for columns 6..13, "" for any other.
std::string EXBBoardName(int column);

// Splits text into lines at CR LF, a lone CR or a lone LF; a last line without an
// end counts, an empty file has no lines. Lines after the first `maxLines` are left out.
std::vector<std::string> SplitTextLines(const std::string& text, std::size_t maxLines = SIZE_MAX);

}  // namespace velmoray
