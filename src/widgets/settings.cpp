/*
 * Converts the editor's settings and its small companion text files between text and values. The
 * load functions fetch text through readText, which limits the size and sets an unreadable file
 * aside, then pick out values by line index. Missing lines read as empty text or 0, so a short
 * file still loads. The Format functions only build text and leave the saving to the caller. A
 * line index changed in ParseSettings must change in FormatSettings too.
 */
#include "widgets/settings.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <system_error>

#include "core/sample_names.h"
#include "core/single_files.h"
#include "core/working_store.h"

namespace velmoray {

namespace {

// Reads one of the small text files beside the program: true when it was read,
// false when it is missing or could not be read. One that is there but cannot
// be read (a folder, a device, a file far too large, no permission) is set
// aside, and `problems` gets a line naming it and what the editor does instead.
bool readText(const std::filesystem::path& file, std::string& text, std::vector<std::string>* problems,
              const char* instead) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as there and
    // goes on to the read, while a missing file returns false with no message.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
    const BoundedRead read = ReadTextUpTo(file, SettingsFileLargest, text);
    if (read) return true;
    std::string line = file.filename().string() + " could not be read";
    if (read.status == BoundedRead::TooLarge)
        line += " (it holds " + std::to_string(read.length) + " bytes, far more than it ever should)";
    else if (read.openError != 0)
        line += std::string(" (") + std::strerror(read.openError) + ")";
    else if (!std::filesystem::is_regular_file(file, ec))
        line += " (it is not a file)";
    line += ".";
    line += SetFileAside(file, "will be written over when the editor next saves it");
    line += std::string(" ") + instead;
    if (problems) problems->push_back(line);
    text.clear();
    return false;
}

// The result refers into lines, or to a static empty string past the end, so it is good only while
// the vector lives. Only the upper end is checked: i must not be negative.
const std::string& line(const std::vector<std::string>& lines, int i) {
    static const std::string empty;
    return i < static_cast<int>(lines.size()) ? lines[i] : empty;
}

}  // namespace

// Text after the number is ignored, so "12abc" gives 12. Of the halves, 2.5 gives 2 and 3.5 gives
// 4.
int SettingsNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        digits = true;
        // Ends long digit runs early; a value this large is out of range anyway.
        if (value > 1e9) return 0;
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10) {
            value += (text[i] - '0') * scale;
            digits = true;
        }
    }
    // A lone sign or point ends here, while ".5" has a digit and goes on to round to 0.
    if (!digits) return 0;
    if (negative) value = -value;
    const double whole = std::nearbyint(value);  // the default rounding mode rounds halves to even
    // The range is tested after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and so
    // gives 0.
    if (whole < -32768 || whole > 32767) return 0;
    return static_cast<int>(whole);
}

Settings ParseSettings(const std::string& text) {
    Settings s;
    s.SettingsLines = SplitTextLines(text);
    const auto& L = s.SettingsLines;
    auto num = [&](int i) { return SettingsNumber(line(L, i)); };
    s.MidiInPort = num(3);
    s.SpareNumber4 = num(4);
    s.MidiOutPort = num(5);
    s.JoyLeftCC = num(22);
    s.JoyRightCC = num(23);
    s.PlayVelocity = num(24);
    s.JoyAutoResetOff = num(25);
    s.GlobalChannel = num(26);
    s.CurrentMode = num(27);
    s.KbdInPort = num(28);
    s.KbdRelayOn = num(29);
    s.PlayChannel = num(31);
    s.KbdControlCC = num(32);
    s.SetupShown = num(33);
    s.SpareNumber34 = num(34);
    s.UpdateCubaseScript = num(35);
    s.CubaseScriptPath = line(L, 36);
    s.BankMap = num(37);
    for (int k = 0; k < 4; ++k) s.TransmitIntervals[k] = num(38 + k);
    s.ScriptByCategory = num(42);
    s.CakewalkInsPath = line(L, 43);
    s.MossBoard = num(51);
    s.LocalThru = num(52);
    return s;
}

std::string FormatSettings(const Settings& s) {
    std::vector<std::string> out(SettingsLineCount);
    const auto& L = s.SettingsLines;
    auto n = [](int v) { return std::to_string(v); };
    out[0] = SettingsHeader;
    // These lines have no field, so their text comes from SettingsLines as read; with default
    // settings they are written empty. Lines past 52 are not carried over.
    for (int i : {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30}) out[i] = line(L, i);
    out[3] = n(s.MidiInPort);
    out[4] = n(s.SpareNumber4);
    out[5] = n(s.MidiOutPort);
    for (int k = 0; k < 4; ++k) out[6 + k] = n(s.MainWindowTwips[k]);
    out[21] = "";
    out[22] = n(s.JoyLeftCC);
    out[23] = n(s.JoyRightCC);
    out[24] = n(s.PlayVelocity);
    out[25] = n(s.JoyAutoResetOff);
    out[26] = n(s.GlobalChannel);
    out[27] = n(s.CurrentMode);
    out[28] = n(s.KbdInPort);
    out[29] = n(s.KbdRelayOn);
    out[31] = n(s.PlayChannel);
    out[32] = n(s.KbdControlCC);
    out[33] = n(s.SetupShown);
    out[34] = n(s.SpareNumber34);
    out[35] = n(s.UpdateCubaseScript);
    out[36] = s.CubaseScriptPath;
    out[37] = n(s.BankMap);
    for (int k = 0; k < 4; ++k) out[38 + k] = n(s.TransmitIntervals[k]);
    out[42] = n(s.ScriptByCategory);
    out[43] = s.CakewalkInsPath;
    // Fixed text, whatever the file held on these lines.
    for (int i = 44; i <= 50; ++i) out[i] = "'(x)";
    out[51] = n(s.MossBoard);
    out[52] = n(s.LocalThru);
    std::string text;
    for (const auto& l : out) text += l + "\r\n";
    return text;
}

void ParsePortNames(const std::string& text, Settings& s) {
    const std::vector<std::string> lines = SplitTextLines(text);
    s.MidiInName = line(lines, 0);
    s.MidiOutName = line(lines, 1);
    s.KbdInName = line(lines, 2);
}

std::string FormatPortNames(const Settings& s) { return s.MidiInName + "\r\n" + s.MidiOutName + "\r\n" + s.KbdInName + "\r\n"; }

Settings LoadSettings(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::string text;
    Settings s = readText(file, text, problems, "The settings start from their defaults.") ? ParseSettings(text)
                                                                                          : Settings{};
    std::string names;
    // This has to follow ParseSettings, which returns a new Settings without names. The names are
    // read even when the settings file is missing.
    if (readText(file.parent_path() / PortNamesFileName, names, problems,
                 "The MIDI ports are chosen by their numbers in the settings."))
        ParsePortNames(names, s);
    return s;
}

std::string FormatLastFolder(const std::filesystem::path& folder) { return folder.string() + "\r\n"; }

std::filesystem::path LoadLastFolder(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::string text;
    if (!readText(file, text, problems, "The file dialogs start in the current folder.")) return {};
    const std::filesystem::path folder = line(SplitTextLines(text), 0);
    std::error_code ec;
    // A relative path is refused because its meaning would depend on the current folder. With the
    // error_code, a folder that cannot be reached counts as not there instead of throwing, and no
    // problem line is added.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) return {};
    return folder;
}

std::vector<std::string> LoadRecentFiles(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::string text;
    if (!readText(file, text, problems, "The list of recent files starts empty.")) return {};
    // The lines are returned as paths without checking that the files still exist.
    return SplitTextLines(text);
}

}  // namespace velmoray
