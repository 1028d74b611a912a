/*
 * Supplies the controller names for the joystick settings and converts a PC joystick position into
 * pad values. The names start from a built-in list, which the lines of joycnt.ini replace one by
 * one; when nothing can be read from that file, the built-in list is written out through the
 * caller's writer. The pad conversion stands apart and keeps no state.
 */
#include "shell/ui/joystick_logic.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/single_files.h"

namespace velmoray {

std::vector<std::string> BuiltInJoyControllerNames() {
    static const std::map<int, const char*> named = {
        {0, "0:Bank Change"},   {1, "1:Modulation Wh\""}, {2, "2:Breth Control\""}, {3, "3:Early DX7 Aft"},
        {4, "4:Foot Control"},  {5, "5:Portamento Tm"},   {6, "6:Data Slider"},     {7, "7:Main Volume"},
        {8, "8:BALANCE"},       {10, "10:Panpot"},        {11, "11:Expression"},    {32, "32: BankSelLSB"},
        {64, "64:Sustain Ped\""}, {65, "65:Portamento"},  {66, "66:Sustenuto P"},   {67, "67:Soft Pedal"},
        {69, "69:Hold 2"},      {92, "92:Tremolo Depth"}, {93, "93:Chorus Depth"},  {94, "94:Celeste Depth"},
        {95, "95:Phase Depth"}, {96, "96:Data Incr"},     {97, "97:Data Decr"},
    };
    std::vector<std::string> names;
    // Numbers missing from the table get a generic name, for example "9: CC", so the position in
    // the list always equals the controller number.
    for (int n = 0; n < JoyControllerNameCount; ++n) {
        const auto it = named.find(n);
        names.push_back(it != named.end() ? it->second : std::to_string(n) + ": CC");
    }
    return names;
}

namespace {

// Lines ended by CR LF, a lone CR or a lone LF; a last line without its end counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one line end, so its LF is skipped. Two in a row still give an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> LoadJoyControllerNames(const std::filesystem::path& folder, const FileWriter& write) {
    std::vector<std::string> names = BuiltInJoyControllerNames();
    const std::filesystem::path file = folder / "joycnt.ini";
    std::string head;
    ReadTextHead(file, JoyNamesReadLimit, head);
    // A file that is absent or empty ends here alike, and the defaults are returned even if
    // writing them fails.
    if (head.empty()) {
        std::string text;
        for (const std::string& name : names) text += name + "\r\n";
        if (write) (void)write(file, Bytes::fromText(text));
        return names;
    }
    const std::vector<std::string> lines = Lines(head);
    // A short file leaves the built-in names for the remaining numbers; surplus lines are ignored.
    for (std::size_t i = 0; i < lines.size() && i < names.size(); ++i) names[i] = lines[i];
    return names;
}

// Button 1 maps the whole travel, button 2 only the upper right quarter at double resolution. With
// a scale of 8 and xMax 1023, x = 400 gives 50 for button 1, and x = 767 gives (767 - 511) / 4 =
// 64 for button 2. y is flipped, so pushing up raises v. Values not set here keep their
// JoyPadValues defaults.
JoyPadValues PcJoystickPad(int x, int y, int button, const JoyAxes& axes) {
    const auto limit = [](int v) { return std::clamp(v, 0, 127); };
    const int sx = axes.ScaleX(), sy = axes.ScaleY();
    JoyPadValues out;
    if (button == 1) {
        if (sx != 0) out.h = limit(x / sx);
        if (sy != 0) out.v = limit((axes.yMax - y) / sy);
    } else if (button == 2) {
        const int halfX = axes.xMax / 2, halfY = axes.yMax / 2;
        if (!(x > halfX && y < halfY)) return out;
        // Halving a scale of 1 gives 0, so the divisor is tested after the halving.
        if (sx / 2 != 0) out.h = limit((x - halfX) / (sx / 2));
        if (sy / 2 != 0) out.v = limit(((axes.yMax - y) - halfY) / (sy / 2));
    }
    return out;
}

}  // namespace velmoray
