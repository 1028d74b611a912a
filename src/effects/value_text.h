#pragma once
// Value texts of effect parameters: each row carries a formatter key, and the
// key's rule turns the row's value into the text its window shows ("1.98 Hz",
// "9.9:1", "L3", "+180º", "Gate1"...). The rules hold no state.
//
// Decimals round half away from zero and use the separator passed in (the
// user's number settings; '.' by default). The angle mark is "º" (U+00BA),
// kept as UTF-8.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmoray {

// The text of `value` under `key`; an unknown key (compared whole and
// case-sensitively) gives " ?", a value the rule does not cover the empty text.
std::string MFXValueText(std::string_view key, int value, char decimalSeparator = '.');
bool IsMFXValueKey(std::string_view key);
// Every key that has a rule.
std::span<const std::string_view> MFXValueKeys();

// The wet/dry balance: 0 "DRY", 100 "WET", otherwise "30:70".
std::string DryWetText(int value);
// The signed balance -100..100: -100 "-WET", -30 "-30:70"; outside the range empty.
std::string SignedDryWetText(int value);
// The text under the wet/dry slider by the "WL" row's key: "D~W" DryWetText,
// "-Wet~Wet" SignedDryWetText, "N" the number; any other key: no text (nullopt),
// the caption stays as it is.
std::optional<std::string> WetDryRowText(std::string_view key, int value);

// Names of the dynamic-modulation sources 0..31 ("Off" .. "Tempo"); empty past them.
std::string DmodSourceText(int value);

}  // namespace velmoray
