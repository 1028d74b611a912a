#pragma once
// The song setup of Sequencer mode: sixteen MIDI channels (tracks), each with
// a program, a volume, a pan, two effect sends, an attack time, a release time
// and a brightness, sent to the instrument as bank select, program change and
// control changes on the channel, and kept in a song setup file (.tsq).
//
// A track's program is stored as a code, bank index x 100 + program number
// (bank 0..5 = A..F, 6 = the GM bank); the code alone cannot tell program 107
// of bank A from program 7 of bank B, so each track also holds its bank and
// program apart, and only the file keeps the code.
//
// The .tsq file: 128 lines, one number each, channel 1 first within each
// group of sixteen: program codes, volumes, pans, sends 1, sends 2, attack,
// release and brightness.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoray {

struct AppState;

inline constexpr int SongTrackCount = 16;

// The seven quantities the slider window shows, in its list's order.
enum class SongQuantity { Volume = 0, Pan, Send1, Send2, Attack, Release, Brightness };
inline constexpr int SongQuantityCount = 7;

struct SongQuantityDef {
    const char* ListText;  // "Level"
    const char* Tag;       // "Vol"
    int Controller;        // 7
    int ResetValue;        // 100
};
// Quantity q (0..6); null outside.
const SongQuantityDef* SongQuantityOf(int q);
// The quantity of a tag ("Vol" 0 .. "BT" 6), -1 for any other text.
int SongQuantityOfTag(const std::string& tag);

struct SongSetup {
    std::array<int, SongTrackCount> ProgramCode{};
    // The track's program held apart from its code (programs 100..127 too).
    std::array<int, SongTrackCount> Bank{};
    std::array<int, SongTrackCount> Program{};
    // Volume, Pan, Send1, Send2, Attack, Release, Brightness, by SongQuantity.
    std::array<std::array<int, SongTrackCount>, SongQuantityCount> Level{};

    SongSetup() { Reset(); }
    // Every track on program A000, volume 100, pan, attack, release and
    // brightness 64, sends 0.
    void Reset();
    int& Value(SongQuantity q, int channel) {
        return Level[static_cast<std::size_t>(q)][static_cast<std::size_t>(channel)];
    }
    int Value(SongQuantity q, int channel) const {
        return Level[static_cast<std::size_t>(q)][static_cast<std::size_t>(channel)];
    }
    // Sets the track's program and its code (bank x 100 + program).
    void SetProgram(int channel, int bank, int program);
    // Sets the code as a file gives it; bank and program are read from it.
    void SetProgramCode(int channel, int code);
};

// What the windows keep of the song setup for the whole run.
struct SongState {
    SongSetup CurSongSetup;
    int SongTrack = 0;  // the track Program Select chooses for, 0..15
    // Entry 0 Song Setup, entry 1 its slider window: 1 while shown.
    std::array<int, 2> SongWinOpen{};
};

// A program code read back: the GM bank from 600 on (program = code - 600),
// else bank = code / 100 and program = code mod 100 (both truncated as the
// code's sign gives them).
struct SongProgram {
    int Bank = 0;
    int Program = 0;
};
SongProgram DecodeProgramCode(int code);

// A track's program as its panel shows it: " A:" .. " F:" or " G:" for the
// GM bank, the number with a leading 0 below 10, a blank and the program's
// name from the working set. A program the set does not hold (outside
// 0..127, a bank past GM, an empty slot) shows no name.
std::string SongProgramText(const AppState& app, int bank, int program);

// The slider window's texts: pan "L64".."CNT".."R63" (0 reads L64), and for
// attack, release and brightness the value - 64.
std::string SongPanText(int value);
std::string SongValueText(SongQuantity q, int value);

// The 128 lines of a .tsq file: each number with one blank before it (a minus
// sign instead for a negative one) and one blank after it.
std::vector<std::string> SongSetupLines(const SongSetup& setup);

// Reads the lines of a .tsq file into the setup: line (group start + channel)
// gives its field as its leading decimal number (blanks skipped; no number
// reads 0). A number outside the 16-bit range leaves its field as it was; a
// missing line leaves its field; lines after 128 are ignored. Returns the
// number of lines used (0: nothing changed).
int LoadSongSetupLines(SongSetup& setup, const std::vector<std::string>& lines);

// The lines a .tsq file holds.
inline constexpr std::size_t SongSetupLineCount = 128;
// Reads a .tsq file into the setup as LoadSongSetupLines does. A file larger
// than 128 lines of a list file can be is refused from its length without
// being read, like a missing one: 0, nothing changed.
int LoadSongSetupFile(SongSetup& setup, const std::filesystem::path& path);

}  // namespace velmoray
