#pragma once
// The settings file velmoray.ini: one value per line, known only by its line
// number, always written back as 53 lines. Lines the editor does not use are
// carried from reading to writing byte for byte.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoray {

inline constexpr int SettingsLineCount = 53;
inline constexpr const char* SettingsHeader = "[Karma-Quorvane]";

struct Settings {
    std::vector<std::string> SettingsLines;  // every line as read, index = line number

    int MidiInPort = 0;         // 3
    int SpareNumber4 = 0;       // 4: kept and written back
    int MidiOutPort = 0;        // 5
    std::array<int, 4> MainWindowTwips{};  // 6..9: top, left, width, height at exit
    int JoyLeftCC = 0;          // 22
    int JoyRightCC = 0;         // 23
    int PlayVelocity = 0;       // 24
    int JoyAutoResetOff = 0;    // 25
    int GlobalChannel = 0;      // 26
    int CurrentMode = 0;        // 27
    int KbdInPort = 0;          // 28
    int KbdRelayOn = 0;         // 29
    int PlayChannel = 0;        // 31
    int KbdControlCC = 0;       // 32
    int SetupShown = 0;         // 33
    int SpareNumber34 = 0;      // 34: kept and written back
    int UpdateCubaseScript = 0; // 35
    std::string CubaseScriptPath;  // 36
    int BankMap = 0;            // 37: 1 Korg, 0 GM bank-select map
    std::array<int, 4> TransmitIntervals{};  // 38..41: function codes 114, 115, 82, 113
    int ScriptByCategory = 0;   // 42
    std::string CakewalkInsPath;  // 43
    int MossBoard = 0;          // 51
    int LocalThru = 0;          // 52

    // The chosen MIDI devices by their whole names as listed when chosen (the
    // numbers above name other devices once the lists change). They live in a
    // file of their own beside the settings file (PortNamesFileName); empty:
    // not chosen by name yet, the numbers decide.
    std::string MidiInName, MidiOutName, KbdInName;
};

// The file beside velmoray.ini that keeps the chosen devices' names: three
// lines (instrument input, instrument output, extra keyboard), CR LF after each.
inline constexpr const char* PortNamesFileName = "midiports.txt";
void ParsePortNames(const std::string& text, Settings& settings);
std::string FormatPortNames(const Settings& settings);

// The file beside velmoray.ini that keeps the folder of the last file chosen in
// a file dialog, where the first dialog of the next run starts: one line, CR LF.
inline constexpr const char* LastFolderFileName = "lastfolder.txt";
std::string FormatLastFolder(const std::filesystem::path& folder);

// A number at the start of a line after any blanks; a fraction goes to the nearest
// whole number (halves to even). A line with no number, or one outside
// -32768..32767, reads as 0 — and only that line.
int SettingsNumber(const std::string& line);

Settings ParseSettings(const std::string& text);
std::string FormatSettings(const Settings& settings);  // 53 lines, CR LF after each

// The most the settings file, the port names file or files.log is read up to;
// a larger one is not read at all.
inline constexpr std::uintmax_t SettingsFileLargest = 64 * 1024;

// Reads the file and the port names beside it; a missing file gives the
// defaults. A file that is there but cannot be read (a folder, a device, one
// larger than SettingsFileLargest) gives the defaults too, is set aside as
// name.bad so that nothing is written over it, and a line telling so goes to
// `problems`.
Settings LoadSettings(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);

// The folder the last-folder file names; empty when the file is missing or the
// folder is not there any more. Read and set aside as LoadSettings does.
std::filesystem::path LoadLastFolder(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);

// files.log: one path per line, newest first; every line is kept when reading.
// Read and set aside as LoadSettings does.
std::vector<std::string> LoadRecentFiles(const std::filesystem::path& file,
                                         std::vector<std::string>* problems = nullptr);

}  // namespace velmoray
