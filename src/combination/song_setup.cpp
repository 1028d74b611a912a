/*
 * Keeps the song settings of sixteen tracks, turns them into display texts and stores them as
 * lines of numbers. The setters keep a track's program in three fields together, code, bank and
 * program; the other quantities sit in Level, in the order of the constant table that supplies
 * their tags and reset values. Saving writes the codes and then the Level groups; loading walks
 * the same order back through SetProgramCode, so bank and program follow the code.
 */
#include "combination/song_setup.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/app_state.h"
#include "core/list_files.h"
#include "core/model.h"
#include "core/records.h"

namespace velmoray {

namespace {

// The order must match SongQuantity, since one index serves this table and Level. Moving an entry
// would give a group another quantity's tag and reset value.
constexpr std::array<SongQuantityDef, SongQuantityCount> kQuantities = {{
    {"Level", "Vol", 7, 100},
    {"Pan", "Pan", 10, 64},
    {"Send 1", "S-1", 91, 0},
    {"Send 2", "S-2", 93, 0},
    {"Attack Time", "AT", 73, 64},
    {"Release Time", "RT", 72, 64},
    {"Brightness", "BT", 74, 64},
}};

// The leading decimal number of a line, blanks skipped; no digits read 0.
// Nothing when the number does not fit 16 bits.
std::optional<int> LeadingNumber(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        value = value * 10 + (line[i] - '0');
        // Stops before a long run of digits can overflow; the sign is not applied yet, but past
        // 100000 the number is out of range with either one.
        if (value > 100000) return std::nullopt;
        ++i;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

const SongQuantityDef* SongQuantityOf(int q) {
    return q >= 0 && q < SongQuantityCount ? &kQuantities[static_cast<std::size_t>(q)] : nullptr;
}

int SongQuantityOfTag(const std::string& tag) {
    for (int q = 0; q < SongQuantityCount; ++q)
        if (tag == kQuantities[static_cast<std::size_t>(q)].Tag) return q;
    return -1;
}

void SongSetup::Reset() {
    ProgramCode.fill(0);
    Bank.fill(0);
    Program.fill(0);
    for (int q = 0; q < SongQuantityCount; ++q)
        Level[static_cast<std::size_t>(q)].fill(kQuantities[static_cast<std::size_t>(q)].ResetValue);
}

void SongSetup::SetProgram(int channel, int bank, int program) {
    if (channel < 0 || channel >= SongTrackCount) return;
    const auto c = static_cast<std::size_t>(channel);
    Bank[c] = bank;
    Program[c] = program;
    // Bank and program are stored as given, not decoded from the code: bank 0 with program 107
    // makes code 107, which DecodeProgramCode would split into bank 1, program 7.
    ProgramCode[c] = bank * 100 + program;
}

void SongSetup::SetProgramCode(int channel, int code) {
    if (channel < 0 || channel >= SongTrackCount) return;
    const auto c = static_cast<std::size_t>(channel);
    const SongProgram p = DecodeProgramCode(code);
    ProgramCode[c] = code;
    Bank[c] = p.Bank;
    Program[c] = p.Program;
}

SongProgram DecodeProgramCode(int code) {
    // Tested first because programs of this last bank may pass 99: code 705 is bank 6, program
    // 105, where plain division would give bank 7, program 5.
    if (code >= 100 * PrgBankCount) return {PrgBankCount, code - 100 * PrgBankCount};
    return {code / 100, code % 100};
}

std::string SongProgramText(const AppState& app, int bank, int program) {
    std::string text = " ";
    text += bank == GMBankIndex ? 'G' : static_cast<char>('A' + bank);
    text += ':';
    if (program >= 0 && program <= 9) text += '0';
    text += std::to_string(program) + " ";
    const auto& banks = app.WorkingSet.PrgData;
    // A loaded code can decode to a program no bank holds, such as 350 from code 950, so both
    // indexes are checked before the lookup; the number is shown all the same.
    if (bank >= 0 && bank <= GMBankIndex && program >= 0 && program < SlotsPerBank) {
        const Bytes& record = banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(program)];
        if (!record.empty()) text += ProgramName(record);
    }
    return text;
}

std::string SongPanText(int value) {
    if (value < 64) return "L" + std::to_string(64 - value);
    if (value == 64) return "CNT";
    return "R" + std::to_string(value - 64);
}

std::string SongValueText(SongQuantity q, int value) {
    switch (q) {
        case SongQuantity::Pan: return SongPanText(value);
        case SongQuantity::Attack:
        case SongQuantity::Release:
        case SongQuantity::Brightness: return std::to_string(value - 64);
        default: return std::to_string(value);
    }
}

std::vector<std::string> SongSetupLines(const SongSetup& setup) {
    std::vector<std::string> lines;
    lines.reserve(128);
    const auto line = [&](int v) { lines.push_back((v < 0 ? "" : " ") + std::to_string(v) + " "); };
    for (int v : setup.ProgramCode) line(v);
    for (const auto& group : setup.Level)
        for (int v : group) line(v);
    return lines;
}

int LoadSongSetupLines(SongSetup& setup, const std::vector<std::string>& lines) {
    // The cap also bounds the indexing below: n = 127 gives group 7, channel 15, the last element
    // of Level.
    const int used = static_cast<int>(std::min<std::size_t>(lines.size(), 128));
    for (int n = 0; n < used; ++n) {
        const std::optional<int> value = LeadingNumber(lines[static_cast<std::size_t>(n)]);
        if (!value) continue;
        // For example, n = 37 gives group 2, channel 5, which is Level[1][5], the pan of the sixth
        // channel; group 0 holds the program codes.
        const int group = n / SongTrackCount, channel = n % SongTrackCount;
        if (group == 0) setup.SetProgramCode(channel, *value);
        else setup.Level[static_cast<std::size_t>(group - 1)][static_cast<std::size_t>(channel)] = *value;
    }
    return used;
}

int LoadSongSetupFile(SongSetup& setup, const std::filesystem::path& path) {
    std::vector<std::string> lines;
    if (!ReadLinesFile(path, lines, SongSetupLineCount)) return 0;
    return LoadSongSetupLines(setup, lines);
}

}  // namespace velmoray
