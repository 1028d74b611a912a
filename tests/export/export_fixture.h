#pragma once
// A working set whose every program and combination has a name of its own
// ("Prg C005", "Cmb A127", "GM 003", blank-padded to 16) and a category, and
// sixteen category names "PCat 00".."PCat 15" / "CCat 00".."CCat 15".

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"

namespace velmoray::testing {

inline std::string Padded16(const std::string& s) {
    std::string out = s.substr(0, 16);
    out.resize(16, ' ');
    return out;
}

inline std::string SlotName(const char* kind, int bank, int slot) {
    char text[32];
    if (bank == GMBankIndex) std::snprintf(text, sizeof text, "GM %03d", slot);
    else std::snprintf(text, sizeof text, "%s %c%03d", kind, 'A' + bank, slot);
    return Padded16(text);
}

// Every record in category `category` (0..15).
inline void FillNamedBanks(AppState& app, int category = 0) {
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            Bytes p(b == MossBankIndex ? MossProgramSize : PcmProgramSize);
            p.put(1, Bytes::fromText(SlotName("Prg", b, s)));
            SetPrgCategory(p, category);
            app.WorkingSet.PrgData[b][s] = p;
        }
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            Bytes c(CombiSize);
            c.put(1, Bytes::fromText(SlotName("Cmb", b, s)));
            SetCmbCategory(c, category);
            app.WorkingSet.CmbData[b][s] = c;
        }
    for (int i = 0; i < 16; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "PCat %02d", i);
        app.PrgCategoryNames[i] = Padded16(text);
        std::snprintf(text, sizeof text, "CCat %02d", i);
        app.CmbCategoryNames[i] = Padded16(text);
    }
}

// The text's lines without their CR LF; the text must end in CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

inline int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return static_cast<int>(i);
    return -1;
}

}  // namespace velmoray::testing
