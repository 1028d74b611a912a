#pragma once
// The drum sound library: single drum sounds kept on the PC, each a 112-byte
// item (the 32-byte sound block of one key and an 80-character name). Items are
// numbered from 1 in list order, as the library window's rows are. The library
// lives for the whole run; its file (.dtl) is the items back to back.

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/bytes.h"
#include "core/model.h"
#include "core/working_store.h"
#include "global/drum_kit_edits.h"

namespace velmoray {

class DrumLibrary {
public:
    std::vector<Bytes> Items;      // DrumLibItems
    std::vector<Bytes> CopyItems;  // CopyItemDrmSnd: a copy over several rows
    std::string Path;              // the file last loaded or saved; empty after New
    bool Changed = false;

    int Count() const { return static_cast<int>(Items.size()); }
    // The name of item n (characters 33..112), "" for no such item.
    std::string Name(int n) const;

    // Adds `item` before item `current` (1 when `current` names no item) and
    // returns the position it took; into an empty library it is appended.
    int Add(const Bytes& item, int current);
    // Paste Add: the several-row copy when it holds two items or more, else the
    // drum-sound clipboard. Returns how many items were added (0 when the
    // clipboard holds no whole item). `current` follows the item it was on.
    int PasteAdd(const AppState& app, int& current);
    // Copy of items current .. end to the drum-sound clipboard (item `current`)
    // and, for more than one row, to the several-row copy (emptied otherwise).
    // An `end` of 0 (the title row) reads as 1. False when `current` names no item.
    bool Copy(AppState& app, int current, int end);
    // Deletes items min(a, b) .. max(a, b); an end of 0 reads as 1.
    bool Delete(int a, int b);
    // Exchanges two items; nothing (false) when they are the same, either is
    // not an item, or the library holds only one item.
    bool Swap(int p, int q);
    // Orders the items by the first ten name characters without regard to
    // case, ties by the item number compared as text (10 before 2).
    void Sort();
    // Replaces the name of item n, cut or padded to 80 characters.
    bool Rename(int n, const std::string& name);
    void Clear();

    // The items of a library file, or false (items untouched) for a length that
    // is not a whole number of items. 0 bytes is an empty library.
    static bool ItemsOf(const Bytes& file, std::vector<Bytes>& items);
    Bytes Joined() const;
};

// The largest .dtl file read: a library of LibraryItemLimit items.
// The drum sound library's index file in the data folder.
inline constexpr const char* DrumLibraryIndexFile = "drm_lib.ini";
inline constexpr std::size_t DrumLibraryLargest = LibraryItemLimit * DrumLibItemSize;

// Reads a .dtl file: true with the items when the file could be read and its
// length is a whole number of items; otherwise false with `problem` naming the
// file. A file larger than DrumLibraryLargest is refused before it is read.
bool ReadDrumLibraryFile(const std::filesystem::path& path, std::vector<Bytes>& items, std::string& problem);

// The window's title for a library at `path` ("Karma Drum Sound Library - path",
// or without the path for a new library).
std::string DrumLibraryCaption(const std::string& path);

}  // namespace velmoray
