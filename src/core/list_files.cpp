/*
 * Turns lists of strings into text files and back, and tells a missing index file from one that is
 * there but cannot be taken. ReadIndexFile goes through ReadLinesFile with the index line limit,
 * and SetAsideOddIndexFile tries to open the path. Both test presence without following a link, so
 * a dangling link counts as there.
 */
#include "core/list_files.h"

#include <system_error>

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
    // The size bound comes from the line limit: 1024 lines give 1024 x 256 = 262144 bytes.
    const BoundedRead read = ReadTextUpTo(path, ListFileLargest(maxLines), text);
    if (!read) return read;
    list = SplitTextLines(text, maxLines);
    return read;
}

bool ReadIndexFile(const std::filesystem::path& path, std::vector<std::string>& lines) {
    const BoundedRead read = ReadLinesFile(path, lines, IndexFileLineCount);
    if (read) return false;
    std::error_code ec;
    return read.status == BoundedRead::TooLarge || std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string SetAsideOddIndexFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    if (RegularFile(path).IsOpen()) return {};
    // Unlike the presence check above, this follows a link, so a dangling one comes out as not
    // existing and a link to a folder as a folder.
    const fs::file_status st = fs::status(path, ec);
    std::string what = "it cannot be opened for reading";
    if (!fs::exists(st)) what = "it is a link that leads nowhere";
    else if (fs::is_directory(st)) what = "it is a folder";
    else if (fs::is_fifo(st)) what = "it is a named pipe";
    else if (fs::is_character_file(st) || fs::is_block_file(st)) what = "it is a device";
    else if (fs::is_socket(st)) what = "it is a socket";
    else if (!fs::is_regular_file(st)) what = "it is not a file";
    return "The library index file " + path.filename().string() + " could not be read (" + what + ")." +
           SetFileAside(path, "is left as it is") + " The library starts with an empty index.";
}

}  // namespace velmoray
