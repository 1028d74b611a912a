#pragma once
// The value texts the program's effect, master EQ and KARMA module views show.

#include <string>

namespace velmoray {

struct AppState;

// Master-effect chain output 0..2: "L/R MIX", "L ONLY", "R ONLY"; "" otherwise.
std::string ChainOutText(int v);
// Chain direction 0 "MFX 1 -> MFX 2", 1 "MFX 2 -> MFX 1"; "" otherwise.
std::string ChainDirText(int v);

// The master EQ window's text of parameter 0..8 for a received value:
//   0..2 gains: (signed value x 0.5) with one decimal, then " dB " (-2 gives "-1.0 dB ")
//   3 low frequency v x 20 + 20, 4 mid v x 100 + 300, 5 high (high x 128 + low) x 100 + 500,
//     each followed by " Hz "
//   6 mid Q 0.5 + v x 0.1, shortest form ("0.5", "1", "1.1", "10")
//   7, 8 the modulation source's name
// "" for any other parameter.
std::string MasterEQText(int parameter, int high, int low);

// The GE name the module label shows: the working bank set's name of `ge`,
// "" for no GE or a number outside the table.
std::string ModuleGEName(const AppState& app, int ge);

}  // namespace velmoray
