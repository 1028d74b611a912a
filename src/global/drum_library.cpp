/*
 * Keeps a numbered list of fixed-size drum sound items and edits it for the library window.
 * Callers pass row numbers from 1, which the methods turn into vector positions, and edits raise
 * Changed. Copy fills the shared clipboard and, for several rows, a separate list; PasteAdd
 * chooses between them. File data comes in through ReadDrumLibraryFile and ItemsOf and leaves
 * through Joined, which lays the items end to end again.
 */
#include "global/drum_library.h"

#include <algorithm>
#include <cctype>

#include "core/clipboards.h"
#include "core/list_files.h"
#include "core/model.h"
#include "core/single_files.h"
#include "global/drum_kit_edits.h"

namespace velmoray {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, so characters above 127 go
        // through unsigned char first.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string DrumLibrary::Name(int n) const {
    if (n < 1 || n > Count()) return {};
    return Items[static_cast<std::size_t>(n - 1)].text(DrumSoundBlockSize + 1, DrumLibNameLength);
}

int DrumLibrary::Add(const Bytes& item, int current) {
    Changed = true;
    if (Items.empty()) {
        Items.push_back(item);
        return 1;
    }
    const int at = current >= 1 && current <= Count() ? current : 1;
    Items.insert(Items.begin() + (at - 1), item);
    return at;
}

int DrumLibrary::PasteAdd(const AppState& app, int& current) {
    const Clipboards& clips = app.Clips;
    if (clips.DrumSoundClip.size() < DrumLibItemSize) return 0;
    Changed = true;
    // Items are pasted one by one from a copy of the source. With rows X, Y and current 2, pasting
    // A and B gives X, A, B, Y and leaves current at 4, still on Y.
    std::vector<Bytes> adding = CopyItems.size() < 2 ? std::vector<Bytes>{clips.DrumSoundClip} : CopyItems;
    for (const Bytes& item : adding) {
        const int at = Add(item.mid(1, DrumLibItemSize), current);
        // The row that was current moves down with its item.
        current = Count() == 1 ? 1 : at + 1;
    }
    return static_cast<int>(adding.size());
}

bool DrumLibrary::Copy(AppState& app, int current, int end) {
    if (current < 1 || current > Count()) return false;
    CopyDrumSound(app, Items[static_cast<std::size_t>(current - 1)]);
    CopyItems.clear();
    if (end < 1) end = 1;
    // A one-row copy leaves CopyItems empty, which makes PasteAdd fall back to the clipboard.
    if (end != current) CopyCollectionRange(current, end, Items, CopyItems);
    return true;
}

bool DrumLibrary::Delete(int a, int b) {
    if (a < 1 || a > Count()) return false;
    if (b < 1) b = 1;
    const int first = std::min(a, b);
    // Of five items, a = 2 with b = 9 removes 2 to 5, and a = 4 with b = 0 removes 1 to 4.
    const int last = std::min(std::max(a, b), Count());
    Items.erase(Items.begin() + (first - 1), Items.begin() + last);
    Changed = true;
    return true;
}

bool DrumLibrary::Swap(int p, int q) {
    if (Count() < 2 || p == q || p < 1 || q < 1 || p > Count() || q > Count()) return false;
    std::swap(Items[static_cast<std::size_t>(p - 1)], Items[static_cast<std::size_t>(q - 1)]);
    Changed = true;
    return true;
}

void DrumLibrary::Sort() {
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(Items.size());
    // The zero-based position is appended as text, so equal names are ordered by its digits:
    // position 10 comes before position 2.
    for (int n = 0; n < Count(); ++n) keys.push_back({Name(n + 1).substr(0, 10) + std::to_string(n), n});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
    std::vector<Bytes> sorted;
    sorted.reserve(Items.size());
    for (const auto& key : keys) sorted.push_back(Items[static_cast<std::size_t>(key.second)]);
    // Sorting a list that is already in order does not count as a change.
    if (sorted != Items) Changed = true;
    Items = std::move(sorted);
}

bool DrumLibrary::Rename(int n, const std::string& name) {
    if (n < 1 || n > Count()) return false;
    Items[static_cast<std::size_t>(n - 1)].put(DrumSoundBlockSize + 1, Bytes::fromText(FitText(name, DrumLibNameLength)));
    Changed = true;
    return true;
}

void DrumLibrary::Clear() {
    // CopyItems is kept, so rows copied earlier are still there for the next library.
    Items.clear();
    Path.clear();
    Changed = false;
}

bool DrumLibrary::ItemsOf(const Bytes& file, std::vector<Bytes>& items) {
    // The length is tested before clearing, so a refused file leaves the caller's items as they
    // were. For 224 bytes the items start at 1 and 113.
    if (file.size() % DrumLibItemSize != 0) return false;
    items.clear();
    for (std::size_t at = 1; at <= file.size(); at += DrumLibItemSize) items.push_back(file.mid(at, DrumLibItemSize));
    return true;
}

Bytes DrumLibrary::Joined() const {
    Bytes out;
    out.reserve(Items.size() * DrumLibItemSize);
    for (const Bytes& item : Items) out += item;
    return out;
}

bool ReadDrumLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& items, std::string& problem) {
    Bytes data;
    const BoundedRead read = ReadFileUpTo(path, DrumLibraryLargest, data);
    if (read.status == BoundedRead::Unreadable) {
        problem = "The drum sound library could not be read:\r\n" + path.string();
        return false;
    }
    if (read.status == BoundedRead::TooLarge) {
        problem = "Not a drum sound library (it is larger than a library of " + std::to_string(LibraryItemLimit) +
                  " sounds):\r\n" + path.string();
        return false;
    }
    if (!DrumLibrary::ItemsOf(data, items)) {
        problem = "Not a drum sound library (its length is not a whole number of sounds):\r\n" + path.string();
        return false;
    }
    return true;
}

std::string DrumLibraryCaption(const std::string& path) {
    const std::string base = std::string(ModelName) + " Drum Sound Library";
    return path.empty() ? base : base + " - " + path;
}

}  // namespace velmoray
