/*
 * Polls SDL's first joystick and turns each difference from the previous poll into an event. If
 * SDL or the device cannot be opened, stick_ stays null, Present() is false and Poll() returns an
 * empty list.
 */
#include "shell/ui/pc_joystick.h"

#include <SDL.h>

namespace velmoray {

namespace {

class SdlJoystick : public JoystickDevice {
public:
    SdlJoystick() {
        // SDL's own quit-signal handlers would swallow SIGTERM and SIGINT (their
        // quit events are never read here): the editor handles those itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Without this, SDL ignores the joystick while the program has no SDL window in focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
        initialised_ = true;
        if (SDL_NumJoysticks() > 0) stick_ = SDL_JoystickOpen(0);
        // All buttons start as up, so one already held is reported as pressed by the first poll.
        // SDL gives a negative count on failure.
        if (stick_) buttons_.assign(static_cast<std::size_t>(std::max(SDL_JoystickNumButtons(stick_), 0)), false);
    }
    ~SdlJoystick() override {
        if (stick_) SDL_JoystickClose(stick_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    bool Present() const override { return stick_ != nullptr; }
    JoyAxes Axes() const override { return {}; }

    std::vector<Event> Poll() override {
        std::vector<Event> events;
        if (!stick_) return events;
        SDL_JoystickUpdate();
        // Buttons come before the move, so a press found in the same poll already applies to it.
        for (std::size_t b = 0; b < buttons_.size(); ++b) {
            const bool down = SDL_JoystickGetButton(stick_, static_cast<int>(b)) != 0;
            if (down != buttons_[b]) {
                buttons_[b] = down;
                events.push_back({down ? Event::Press : Event::Release, static_cast<int>(b) + 1, 0, 0});
            }
        }
        // SDL's axes run -32768..32767; the pad works on 0..65535.
        const int x = SDL_JoystickGetAxis(stick_, 0) + 32768;
        const int y = SDL_JoystickGetAxis(stick_, 1) + 32768;
        if (x != lastX_ || y != lastY_) {
            lastX_ = x;
            lastY_ = y;
            events.push_back({Event::Move, 0, x, y});
        }
        return events;
    }

private:
    bool initialised_ = false;
    SDL_Joystick* stick_ = nullptr;
    std::vector<bool> buttons_;
    // Outside the range 0..65535, so the first poll with a device reports its position.
    int lastX_ = -1, lastY_ = -1;
};

}  // namespace

std::unique_ptr<JoystickDevice> OpenPcJoystick() { return std::make_unique<SdlJoystick>(); }

}  // namespace velmoray
