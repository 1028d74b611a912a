#pragma once
// Name lists of the named formatter keys (used by value_text.cpp).

#include <span>
#include <string_view>

namespace velmoray::fxnames {

struct NamedKey {
    std::string_view key;
    std::span<const std::string_view> names;  // by value from 0
    bool zeroOrNot = false;  // value 0 the first name, any other value the second
};

// Every name-list key, "TEMPO" and "RHMP" included.
std::span<const NamedKey> NamedKeys();
// The 32 modulation-source names.
std::span<const std::string_view> ModSourceNames();

}  // namespace velmoray::fxnames
