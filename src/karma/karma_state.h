#pragma once
// What the KARMA editor keeps between calls, and the small interfaces through
// which it reaches its windows, the bulk receive window and the MIDI sender.
// One instance per run, passed to every routine (tests make their own).

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "karma/karma_blocks.h"

namespace velmoray {

enum class KarmaOwner { Program, Combination };

// One GE real-time parameter of a GE definition, as the GE window shows it.
struct GEParamEntry {
    std::string Name;  // 36 characters
    int Lower = 0;
    int Upper = 0;
    int Value = 0;
};

inline constexpr int GEParamCount = 16;

// The switch pictures of a module as last shown (module window and
// combination editor page); entry 13 is the module's on/off.
inline constexpr int KarmaModuleSwitchCount = 31;
inline constexpr int CmbModuleOnSwitch = 13;

// The switch pictures of the common window: 0..19 the Dynamic MIDI switches
// (modules A..D and latch of rows 1..4), 20..51 the module flags A..D of the
// eight real-time parameter rows.
inline constexpr int KarmaCommonSwitchCount = 52;

// What the GE window shows of a definition.
struct GEDefShown {
    int GE = 0;
    std::optional<std::string> Caption;  // empty outside Program Edit and Combination Edit: the caption stays
    std::array<GEParamEntry, GEParamCount> Params;
};

// The KARMA windows, told after a change was stored. Each window decides
// itself whether it is open; a closed window refills from the block when it is
// next shown. Module changes of a combination arrive only for the module the
// module and GE windows show (CurCmbModule).
class KarmaViews {
public:
    virtual ~KarmaViews() = default;
    // Switch block parameter 0..33 changed.
    virtual void switchChanged(KarmaOwner, int /*parameter*/) {}
    // Common block parameter 34..162 changed.
    virtual void commonChanged(KarmaOwner, int /*parameter*/) {}
    // Module parameter 0..118 changed (module 0 for a program). `low` is the
    // value's low part, which the solo (parameter 1, never stored) shows.
    virtual void moduleChanged(KarmaOwner, int /*module*/, int /*parameter*/, int /*low*/) {}
    // The GE window's content (filled whether or not the window is open).
    virtual void showGEDef(const GEDefShown&) {}
    // Another combination module was chosen: the open module and GE windows
    // refill themselves (IsUpdating is raised meanwhile).
    virtual void moduleSelected(int /*module*/) {}
};

// The bulk receive window while it fetches all user GEs one by one.
class UserGEReceiveWindow {
public:
    virtual ~UserGEReceiveWindow() = default;
    virtual bool receiving() const = 0;                 // a bulk receive is running
    virtual void showStatus(const std::string& text) = 0;
    virtual void setProgress(int value) = 0;            // 0..320
    virtual void close() = 0;                           // ends the bulk receive
};

struct KarmaState {
    // GE numbers of the program's module and of the combination modules A..D,
    // kept with bytes 1-2 of their blocks; NoGE when the block holds no valid GE.
    int PrgModuleGE = NoGE;
    std::array<int, KarmaModuleCount> CmbModuleGE{NoGE, NoGE, NoGE, NoGE};

    // On/off of the six switch pictures (parameters 1..4, latch, KARMA on/off).
    std::array<int, 6> PrgSwitchStates{};
    std::array<int, 6> CmbSwitchStates{};
    // On/off of the common window's 52 switch pictures as last shown, for the
    // program and for the combination; a click sends 1 - state.
    std::array<int, KarmaCommonSwitchCount> PrgCommonSwitchStates{};
    std::array<int, KarmaCommonSwitchCount> CmbCommonSwitchStates{};

    // The module window's switch pictures as last shown for the program's module.
    std::array<int, KarmaModuleSwitchCount> PrgModuleSwitches{};
    // Per combination module A..D its switch states (0/1); entry 13 is the
    // module's on/off, which the editor page's ModS LED toggles and sends.
    std::array<std::array<int, KarmaModuleSwitchCount>, KarmaModuleCount> CmbModuleSwitches{};

    // The combination module (0..3 = A..D) that the module and GE windows show.
    int CurCmbModule = 0;

    // Wiring; any of them may be left empty.
    KarmaViews* Views = nullptr;
    UserGEReceiveWindow* Receive = nullptr;
    std::function<void(int ge)> RequestUserGE;               // asks the instrument for one user GE
    std::function<void(const std::string& text)> ShowMessage;  // the modal message box
};

}  // namespace velmoray
