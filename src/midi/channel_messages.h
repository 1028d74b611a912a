#pragma once
// Channel messages that select a program or a combination: bank select
// (controller 0 = MSB, controller 32 = LSB) followed by the program change.
// Pure functions; MIDI_Transmit sends what they return.

#include <vector>

namespace velmoray {

struct ShortMsg {
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    friend bool operator==(const ShortMsg&, const ShortMsg&) = default;
};

// `BankMap` 1 is the Korg bank map, anything else the GM one.
inline constexpr int BankMapKorg = 1;
inline constexpr int BankMapGM = 0;
// Bank index the song setup uses for the GM drum programs.
inline constexpr int GMDrumBank = 100;

// Program select on `channel` (0..15). Banks 0..5: MSB 0 (Korg map) or 63 (GM map),
// LSB = bank. The GM bank (6): MSB 121, LSB 0, and program 128..255 goes as
// program - 128. Bank 100: MSB 120, LSB 0. Expansion banks 7..20 by
// ExbPrgSelectMessages. A negative program, a program the bank does not hold
// or a bank no rule covers gives nothing.
std::vector<ShortMsg> PrgSelectMessages(int channel, int bank, int program, int bankMap);
std::vector<ShortMsg> ExbPrgSelectMessages(int channel, int bank, int program, int bankMap);
// Combination select: banks below 6 or above 20 by IntCmbSelectMessages (LSB = bank),
// banks 6..20 with LSB = bank - 6 + 8.
std::vector<ShortMsg> CmbSelectMessages(int channel, int bank, int program, int bankMap);
std::vector<ShortMsg> IntCmbSelectMessages(int channel, int bank, int program, int bankMap);

// The other way: the bank a bank select from the instrument names. MSB 0 or 63
// (either map) with LSB 0..5 is that bank; for a program also MSB 121 LSB 0 the
// GM bank. Without a bank select (both -1) the bank stays `current`; anything
// else names no bank the editor lists (-1).
int SelectedPrgBank(int msb, int lsb, int current);
int SelectedCmbBank(int msb, int lsb, int current);

}  // namespace velmoray
