#include "core/list_files.h"

#include "core/bytes.h"
#include "core/sample_names.h"

namespace velmoray {

WriteResult WriteLinesFile(const std::filesystem::path& path, const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) {
        text += item;
        text += "\r\n";
    }
    return WriteWholeFile(path, Bytes::fromText(text));
}

BoundedRead ReadLinesFile(const std::filesystem::path& path, std::vector<std::string>& list, std::size_t maxLines) {
    list.clear();
    std::string text;
    const BoundedRead read = ReadTextUpTo(path, ListFileLargest(maxLines), text);
    if (!read) return read;
    list = SplitTextLines(text, maxLines);
    return read;
}

}  // namespace velmoray
