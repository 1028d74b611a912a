#pragma once
// The editor follows the instrument's mode: ChangeMode hides the windows of the
// mode being left, tells the instrument (unless the change came from it), shows
// the new mode's window and sets the toolbar and the Mode menu.

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class WindowRegistry;

// How the toolbar and the Mode menu look in one mode.
struct ModeLook {
    int mode;
    const char* pressed;                 // the mode button shown pressed
    std::array<const char*, 4> tooltips;  // of "Open", "Save", "GETdump", "SENDdump"
    int checkedItem;                     // Mode menu item 0, 1 or 2
};
// The look of modes 0..4; null for any other mode (the toolbar stays as it was).
const ModeLook* ModeLookOf(int mode);
// The four mode buttons, in toolbar order.
inline constexpr std::array<const char*, 4> ModeButtonKeys = {"PRGmode", "CMBmode", "SEQmode", "DRMmode"};
// The buttons whose tooltip follows the mode, in the order of ModeLook::tooltips.
inline constexpr std::array<const char*, 4> ModeTooltipKeys = {"Open", "Save", "GETdump", "SENDdump"};

// A window hidden (or closed) when a mode is left.
struct ModeWindow {
    QString name;
    bool close = false;  // closed rather than hidden
};
// The windows hidden when `mode` is left, in hiding order; leaving Global or an
// unknown mode hides nothing.
std::vector<ModeWindow> WindowsOfMode(int mode);

// What ChangeMode shows: the main window's toolbar and Mode menu.
class ModeView {
public:
    virtual ~ModeView() = default;
    virtual void ShowModeLook(const ModeLook& look) = 0;
};

class ModeSwitcher {
public:
    ModeSwitcher(AppState& state, WindowRegistry& windows);

    MIDI_Transmit* Transmit = nullptr;  // none: nothing is sent
    ModeView* View = nullptr;
    // The edit panel of the program bank window (its "SSSPan"), shown in Program Edit.
    std::function<void(bool visible)> ShowEditPanel;

    void ChangeMode(int mode);
    // A window asks the instrument for `mode` (the Master EQ window asks for the
    // edit mode of the mode it was opened in): the mode change is sent and the
    // editor follows when the instrument reports it; off line the editor
    // changes at once. The window named `keep` is not hidden by that change (the
    // next one, whatever its mode, hides as usual).
    void RequestMode(int mode, const QString& keep);
    // Told after every change of CurrentMode (Global mode leaves it unchanged).
    std::vector<std::function<void(int mode)>> ModeChanged;
    // Hides the windows of `mode`, all but the one named `stays`.
    void HideWindowsOfMode(int mode, const QString& stays = {});
    // The Mode menus and the mode buttons: 0 Program, 1 Combination, 2 Sequencer.
    void ModeMenuItem(int index);
    // F3, F4, F5 of the PC-keyboard piano: the same, but F3 in Program and F5 in
    // Sequencer mode do nothing.
    void ModeKey(int n);

private:
    void ShowBankWindow(const QString& name, int mode);

    AppState& state_;
    WindowRegistry& windows_;
    // The window that asked for the next mode change, and for which mode.
    QString keepName_;
    int keepMode_ = -1;
    // The Snapshots window belongs to the Program modes: it was open when they
    // were left, and is shown again on the return.
    bool snapshotsLeftOpen_ = false;
};

}  // namespace velmoray
