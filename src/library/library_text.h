#pragma once
// Small text forms the libraries share: numbers as the lists show them, file-name
// endings and search keys compared without regard to case.

#include <cstdio>
#include <string>

namespace velmoray {

// "007": a number as three digits.
inline std::string Digits3(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// 'A'..'Z' as 'a'..'z'; every other byte (Latin-1 names included) unchanged.
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace velmoray
