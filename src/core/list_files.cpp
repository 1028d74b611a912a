#include "core/list_files.h"

#include <fstream>
#include <iterator>

#include "core/bytes.h"

namespace velmoray {

WriteResult WriteLinesFile(const std::filesystem::path& path, const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) {
        text += item;
        text += "\r\n";
    }
    return WriteWholeFile(path, Bytes::fromText(text));
}

void ReadLinesFile(const std::filesystem::path& path, std::vector<std::string>& list) {
    list.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line;
    bool open = false;  // a line has begun and not ended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            list.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) list.push_back(line);
}

}  // namespace velmoray
