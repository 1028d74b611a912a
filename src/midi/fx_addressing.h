#pragma once
// Where an effect or master-EQ edit goes: the page and parameter number of the
// parameter change, by mode (Program Edit or Combination Edit) and, in Program
// Edit, by program kind (a MOSS program keeps its effect pages elsewhere).
// In any other mode, and for an argument outside the table, there is nowhere
// to send: the functions return nothing.

#include <optional>

namespace velmoray {

struct ParAddress {
    int page = 0;
    int parameter = 0;
    friend bool operator==(const ParAddress&, const ParAddress&) = default;
};

// Effect slots: 0..4 insert effects, 5 and 6 the two master effects.
inline constexpr int FirstMasterFXSlot = 5;
inline constexpr int LastFXSlot = 6;

// Kinds of an insert-effect routing edit.
namespace IFXKind {
inline constexpr int ControlChannel = 0;
inline constexpr int OnOff = 1;
inline constexpr int Chain2 = 2;
inline constexpr int Chain = 3;
inline constexpr int Pan = 5;
inline constexpr int Bus = 6;
inline constexpr int Send1 = 7;
inline constexpr int Send2 = 8;
}  // namespace IFXKind

std::optional<ParAddress> EQParAddress(int mode, int parameter);
std::optional<ParAddress> MFXCommonParAddress(int mode, bool moss, int parameter);
// Master slot 5 or 6; which: 0 control channel, 1 on/off.
std::optional<ParAddress> MFXSlotParAddress(int mode, bool moss, int slot, int which);
std::optional<ParAddress> MFXParAddress(int mode, int slot, int parameter);
std::optional<ParAddress> MFXTypeAddress(int mode, bool moss, int slot);
std::optional<ParAddress> IFXRoutingAddress(int mode, bool moss, int slot, int kind);

}  // namespace velmoray
