#pragma once
// Lists kept as text files of lines (the library index files, the song setup),
// and the range copy the drum and effect libraries use.
//
// A list file holds one item per line, each ended by CR LF; no header, no count.
// Lines are read back whether they end in CR LF, a lone CR or a lone LF.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/single_files.h"
#include "core/working_store.h"

namespace velmoray {

// Writes every item in order, each as one line ended by CR LF, replacing the
// file only once the new content is written (a failed write keeps the old file
// and says why).
[[nodiscard]] WriteResult WriteLinesFile(const std::filesystem::path& path, const std::vector<std::string>& list);

// The room a list file gives each of its lines: the text and its line end.
inline constexpr std::uintmax_t ListLineAllowance = 256;
// The largest list file of `lines` lines.
constexpr std::uintmax_t ListFileLargest(std::size_t lines) { return lines * ListLineAllowance; }
// The lines an index file beside the program keeps (the libraries write back
// exactly what they read, so the file never grows past what it was).
inline constexpr std::size_t IndexFileLineCount = 1024;

// Empties the list and appends each line of the file in order, at most
// `maxLines` (later lines are left out). A file larger than
// ListFileLargest(maxLines) is refused from its length without being read, and
// so is a missing or unreadable one: the list stays empty and the result says
// why. A last line without its line end still counts; a line end at the very
// end adds no empty item.
BoundedRead ReadLinesFile(const std::filesystem::path& path, std::vector<std::string>& list, std::size_t maxLines);

// Reads an index file beside the program into `lines` (none when it is missing
// or cannot be taken). True when the file is there but was not taken (too large,
// or no file that can be read): it is then left as it is, never written over.
bool ReadIndexFile(const std::filesystem::path& path, std::vector<std::string>& lines);

// At start-up: an index file that is there but is no file the editor can read
// (a named pipe, a folder, a link to a device, a file without read permission)
// is set aside, so the library starts with an empty index and writes a new one.
// Returns the line that tells so; empty when the file is fine or missing.
std::string SetAsideOddIndexFile(const std::filesystem::path& path);

// Empties `target`, then appends items min(a, b) .. max(a, b) of `source` in
// order (items numbered from 1; numbers outside the list are skipped).
template <class T>
void CopyCollectionRange(int a, int b, const std::vector<T>& source, std::vector<T>& target) {
    target.clear();
    const int first = std::max(std::min(a, b), 1);
    const int last = std::min(std::max(a, b), static_cast<int>(source.size()));
    for (int i = first; i <= last; ++i) target.push_back(source[static_cast<std::size_t>(i - 1)]);
}

}  // namespace velmoray
