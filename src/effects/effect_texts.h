#pragma once
// The value texts of an effect slot's routing and chain controls and of the
// master EQ, shared by the program and combination editors and their windows.

#include <string>

namespace velmoray {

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

// The slider value of master EQ parameter 0..8 for a received value: the
// signed gain (low, less 128 when high is above 0) for 0..2, high x 128 + low
// for the high frequency (5), the low part otherwise.
int MasterEQValue(int parameter, int high, int low);

}  // namespace velmoray
