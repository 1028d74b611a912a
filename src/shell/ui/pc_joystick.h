#pragma once
// The PC joystick: SDL2's first joystick, read on the window thread. Its axes
// come as 0..65535 (x to the right, y downwards) and its buttons from 1.

#include <memory>
#include <vector>

#include "shell/ui/joystick_logic.h"

namespace velmoray {

class JoystickDevice {
public:
    struct Event {
        enum Kind { Press, Release, Move } kind = Move;
        int button = 0;  // Press, Release
        int x = 0, y = 0;  // Move
    };
    virtual ~JoystickDevice() = default;
    virtual bool Present() const = 0;
    virtual JoyAxes Axes() const = 0;
    // What happened since the last call, in order.
    virtual std::vector<Event> Poll() = 0;
};

// SDL2's first joystick; Present() is false when there is none (or no SDL).
std::unique_ptr<JoystickDevice> OpenPcJoystick();

}  // namespace velmoray
