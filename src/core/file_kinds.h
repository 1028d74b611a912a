#pragma once
// The numbered file kinds of the shared open/save dialog. Each kind fixes the
// dialog's default extension (without the dot), its filter (description and
// pattern pairs, each ended by "|") and its title; a title ending in "[" is
// shown with the model word and "]" ("Load Single Program [Karma]").
//
// The dialog is one shared object: a kind the table does not know leaves the
// extension, filter and title of the previous run in place (FileDialogSettings).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmoray {

// The kinds callers pass by name.
namespace FileKind {
inline constexpr int LoadProgram = 1;
inline constexpr int SaveProgram = 2;
inline constexpr int LoadCombi = 3;
inline constexpr int SaveCombi = 4;
inline constexpr int LoadProgramBank = 5;
inline constexpr int SaveProgramBank = 6;
inline constexpr int LoadCombiBank = 7;
inline constexpr int SaveCombiBank = 8;
inline constexpr int LoadProgramLibrary = 9;
inline constexpr int SaveProgramLibrary = 10;
inline constexpr int LoadCombiLibrary = 11;
inline constexpr int SaveCombiLibrary = 12;
inline constexpr int LoadMFX = 13;
inline constexpr int SaveMFX = 14;
inline constexpr int LoadMFXLibrary = 15;
inline constexpr int SaveMFXLibrary = 16;
inline constexpr int LoadGlobal = 17;
inline constexpr int SaveGlobal = 18;
inline constexpr int LoadPatternLibrary = 19;
inline constexpr int SavePatternLibrary = 20;
inline constexpr int LoadUserGEBank = 21;
inline constexpr int SaveUserGEBank = 22;
inline constexpr int LoadDrumKit = 23;
inline constexpr int SaveDrumKit = 24;
inline constexpr int LoadDrumLibrary = 25;
inline constexpr int SaveDrumLibrary = 26;
inline constexpr int LoadDrumKitBank = 27;
inline constexpr int SaveDrumKitBank = 28;
inline constexpr int LoadAllData = 29;
inline constexpr int SaveAllData = 30;
inline constexpr int LoadPcg = 31;
inline constexpr int SavePcg = 32;
inline constexpr int LoadText = 33;
inline constexpr int SaveText = 34;
inline constexpr int SaveCakewalkIns = 37;
inline constexpr int LoadMossProgram = 38;
inline constexpr int SaveMossProgram = 39;
inline constexpr int LoadMossBank = 40;
inline constexpr int SaveMossBank = 41;
inline constexpr int LoadMossLibrary = 42;
inline constexpr int SaveMossLibrary = 43;
// Not a dialog kind: the system-exclusive form of a drum-kit or user GE bank,
// which the part check always refuses.
inline constexpr int SysexForm = 100;
}  // namespace FileKind

// One row of the table.
struct FileKindEntry {
    std::string extension;  // default extension without the dot; empty: none
    std::string filter;     // " Desc (*.ext)|*.ext| ..." as the dialog is given it
    std::string title;      // as stored: "Load Single Program [" or "Load Text File"
};

// The entry of a kind (1..43), or nothing for any other number.
std::optional<FileKindEntry> FileKindOf(int kind);

// The title as the dialog shows it: a stored title ending in "[" gets the model
// word and "]"; kinds 33, 34 and 37 keep theirs unchanged.
std::string FileKindTitle(const FileKindEntry& entry);

// The filter's (description, pattern) pairs in order. Descriptions and patterns
// are kept exactly, blanks included.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter);

// What the shared dialog holds between runs.
struct FileDialogSettings {
    std::string DefaultExt;
    std::string Filter;
    std::string DialogTitle;
    std::string FileName;  // the name of the last run (proposed or chosen)

    // Sets extension, filter and title for `kind`; an unknown kind changes nothing.
    // Returns whether the kind was known.
    bool SetKind(int kind);
};

// "open" or "save", compared without regard to case: true for "open".
bool IsOpenAction(const std::string& action);

// True when `path` ends in ".syx" in any letter case.
bool EndsWithSyx(const std::string& path);

}  // namespace velmoray
