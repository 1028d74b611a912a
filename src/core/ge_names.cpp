#include "core/ge_names.h"

#include <cstdio>

namespace velmoray {

namespace {

// The names the instrument gives where they are known to us; the rest are stand-ins
// of the same form: a name, a slash and a reference (a letter with a number up to
// GE 936 and a few after, a category word from 937 on).
struct KnownName { int ge; const char* name; };
const KnownName kKnown[] = {
    {0, "Arp Model 01 Up/Dn"},   {1, "Arp Model 01A Dn/Up"}, {32, "Arp Model 13 Chrm Dn"},
    {33, "16th OrganPhrase/A87"}, {379, "TransposerPlus "},   {937, "16 Beat/House"},
    {1181, "Tablas 3/Orch"},      {1189, "Timpani Part/G48"},
};

// Category words of the later presets; the first ones end in a blank as some of the
// instrument's own names do.
const char* const kWords[] = {"Orch ", "Perc ", "Gtr ", "Bass ", "Pad ", "Synth", "Drum", "Comp", "Lead", "Orch"};

}  // namespace

std::string PresetGEName(int ge) {
    if (ge < 0 || ge >= PresetGECount) return {};
    for (const KnownName& k : kKnown)
        if (k.ge == ge) return k.name;
    char buf[32];
    if (ge <= 32) {
        std::snprintf(buf, sizeof buf, "Arp Model %02d", ge / 3 + 1);
    } else if (ge < 937 || ge >= 1187) {
        std::snprintf(buf, sizeof buf, "Preset GE %04d/%c%d", ge, 'A' + (ge / 100) % 26, ge % 100);
    } else {
        // 19 of the word references end in a blank, so that with "TransposerPlus "
        // twenty preset names end in one.
        const int i = ge - 938;
        const char* word = i < 19 ? kWords[i % 5] : kWords[5 + i % 5];
        std::snprintf(buf, sizeof buf, "Preset GE %04d/%s", ge, word);
    }
    return buf;
}

void BuildPresetGENames(BankSet& set) {
    for (int ge = 0; ge < PresetGECount; ++ge) set.GENames[ge] = PresetGEName(ge);
}

std::vector<std::string> BuildIDNames() {
    std::vector<std::string> ids;
    ids.reserve(KarmaNameIDCount);
    for (int i = 0; i < KarmaNameIDCount; ++i) ids.push_back(std::to_string(i) + " ID");
    return ids;
}

}  // namespace velmoray
