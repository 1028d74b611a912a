#pragma once
// What the joystick window computes, apart from its widgets: the controller
// names of its assignment list (joycnt.ini) and the pad values of a PC joystick.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/working_store.h"

namespace velmoray {

inline constexpr int JoyControllerNameCount = 100;
inline constexpr std::size_t JoyNamesReadLimit = 2000;  // bytes of joycnt.ini that are read

// The built-in names: entry n is controller n.
std::vector<std::string> BuiltInJoyControllerNames();

// The assignment list from joycnt.ini in `folder`. A missing or empty file gets
// the built-in list written into it (each name ended by CR LF) and the built-in
// list is used; otherwise the lines of its first 2000 bytes (any line end) take
// the places of the built-in names in order. A file that cannot be read or
// written leaves the built-in names.
std::vector<std::string> LoadJoyControllerNames(const std::filesystem::path& folder,
                                                const FileWriter& write = WriteWholeFile);

// The PC joystick's axes: x grows to the right, y downwards.
struct JoyAxes {
    int xMin = 0, xMax = 65535, yMin = 0, yMax = 65535;
    int ScaleX() const { return (xMax - xMin) / 127; }
    int ScaleY() const { return (yMax - yMin) / 127; }
};

// The pad values h (horizontal) and v (vertical, up is more) of a joystick
// position with button 1 or 2 held (button 2 works the upper right quarter at
// double resolution). Either is absent when the button gives no value there or
// its axis has no span; both are limited to 0..127.
struct JoyPadValues {
    std::optional<int> h, v;
    bool any() const { return h || v; }
};
JoyPadValues PcJoystickPad(int x, int y, int button, const JoyAxes& axes);

}  // namespace velmoray
