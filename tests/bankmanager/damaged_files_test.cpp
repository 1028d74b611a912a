// Damaged all-data and PCG files: what is taken equals the saved records byte
// for byte, what is not taken is absent and named, nothing else changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/all_data_file.h"
#include "bankmanager/pcg_commands.h"
#include "bankmanager/pcg_image.h"
#include "core/model.h"
#include "core/records.h"
#include "pcg_fixtures.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

const AllDataStamp SavedStamp{0, 1, 0, "14/12/2026", "15:04:05"};

// `size` bytes no other record of the set shares, the tag text `name` first.
Bytes Unique(std::size_t size, int kind, int bank, int slot, const std::string& name = {}) {
    // The seed mixes kind, bank and slot, so a record that ends up in the wrong place differs from
    // the one expected there. Kind 2, bank 0, slot 1 gives 2000006 + 104729 + 1 = 2104736.
    Bytes out(size);
    std::uint32_t x = static_cast<std::uint32_t>(kind * 1000003 + bank * 7919 + slot * 104729 + 1);
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential step; the unsigned 32-bit arithmetic wraps, which is well defined.
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest byte alone has a period of at most 256.
        out.data()[i] = static_cast<std::uint8_t>(x >> 24);
    }
    // The name goes in last, over the first bytes of the filled record, so the length stays
    // `size`.
    if (!name.empty()) out.put(1, Bytes::fromText(name));
    return out;
}

// Tag texts a record may begin with (as a name); every kind of section's tag.
const std::vector<std::string> TagNames = {"GlobI850  ", std::string("PrgBank I\x01", 10), std::string("CmbBank I\x02", 10),
                                           "DrmKitI63 ", "KarmaUsrGE", "EndDataI",
                                           "ProgKarma", "CombKarma"};

// A whole set, every record its own; with `tagNames` every record is named with a tag text.
BankSet WholeSet(bool tagNames) {
    int n = 0;
    // The counter runs on over all kinds of records. Programs and combinations draw in turn, so
    // programs get entries 0, 2, 4 and 6 of TagNames and combinations 1, 3, 5 and 7; kits and GEs
    // then go through all eight.
    const auto name = [&]() { return tagNames ? TagNames[static_cast<std::size_t>(n++) % TagNames.size()] : std::string(); };
    BankSet set;
    PutSetGlobal(set, Unique(850, 1, 0, 0));
    for (int b = 0; b < 6; ++b) {
        Bytes programs, combis;
        for (int k = 0; k < 128; ++k) {
            // Bank 5 holds the longer MOSS programs, 876 bytes against 812.
            programs += Unique(b == 5 ? 876 : 812, 2, b, k, name());
            combis += Unique(1024, 3, b, k, name());
        }
        EXPECT_TRUE(StoreSetProgramBank(set, b, programs));
        EXPECT_TRUE(StoreSetCombiBank(set, b, combis));
    }
    Bytes kits, ges;
    for (int k = 0; k < 64; ++k) kits += Unique(4112, 4, 0, k, name());
    for (int g = 0; g < 320; ++g) ges += Unique(2809, 5, 0, g, name());
    set.KitsPresent = true;
    // The last argument is the index of the last kit, not the count: 63 for 64 kits.
    StoreSetDrumKits(set, kits, 63);
    StoreSetUserGEs(set, ges);
    return set;
}

// One section of the file as written: its 1-based start, its length, the part it holds.
struct Sec {
    std::size_t start, length;
    std::string part;  // as the reader names it; empty for the headings
};

// The sections in the order the writer puts them, 17 in all. Other code picks them by index: 0 is
// the global block, 2 to 7 the program banks, 9 to 14 the combination banks, 15 the kits and 16
// the GEs; 1 and 8 are headings. A change of order here must be carried over to those uses.
std::vector<Sec> Layout() {
    std::vector<Sec> out;
    // The first 50 bytes belong to no section, so the first one starts at 51. With the global
    // block and a heading behind it, program bank A starts at 51 + 860 + 9 = 920.
    std::size_t pos = 51;
    const auto add = [&](std::size_t length, const std::string& part) {
        out.push_back({pos, length, part});
        pos += length;
    };
    // 860 is a 10-byte tag and 850 bytes of data; the banks, kits and GEs below also count 10
    // bytes for their tag.
    add(860, "the global block");
    add(9, "");
    for (int b = 0; b < 6; ++b) add(10 + 128 * (b == 5 ? 876 : 812), "program bank " + std::string(1, char('A' + b)));
    add(9, "");
    for (int b = 0; b < 6; ++b) add(10 + 128 * 1024, "combination bank " + std::string(1, char('A' + b)));
    add(10 + 64 * 4112, "the drum kits");
    add(10 + 320 * 2809, "the user GEs");
    return out;
}

// Whether `back` holds the part of `src`; when it does, the part must equal it byte for byte.
bool Holds(const BankSet& back, const BankSet& src, const std::string& part) {
    if (part == "the global block") {
        if (back.GlobalPresent) { EXPECT_EQ(back.GlobalData, src.GlobalData) << "global built from other bytes"; }
        return back.GlobalPresent;
    }
    if (part == "the drum kits") {
        if (!back.KitsPresent) return false;
        EXPECT_EQ(back.LastKit, 63);
        for (int k = 0; k <= 63; ++k) EXPECT_EQ(back.DrumKits[k], src.DrumKits[k]) << "kit " << k;
        return true;
    }
    if (part == "the user GEs") {
        if (!back.UserGEPresent) return false;
        for (int g = FirstUserGE; g <= LastUserGE; ++g) EXPECT_EQ(back.GEData[g], src.GEData[g]) << "GE " << g;
        return true;
    }
    const bool programs = part.rfind("program bank ", 0) == 0;
    // The letter at the end gives the bank: "program bank C" becomes 2.
    const int b = part.back() - 'A';
    if (programs) {
        // EXPECT_TRUE on the comparison prints the part's name on a mismatch instead of the
        // contents of the whole bank.
        if (back.PrgBankPresent[b]) { EXPECT_TRUE(back.PrgData[b] == src.PrgData[b]) << part << " built from other bytes"; }
        return back.PrgBankPresent[b];
    }
    if (back.CmbBankPresent[b]) { EXPECT_TRUE(back.CmbData[b] == src.CmbData[b]) << part << " built from other bytes"; }
    return back.CmbBankPresent[b];
}

// One damaged file with what the reader must make of it. An empty `named` means that no part has
// to be named; it does not demand silence.
struct Damage {
    std::string what;
    Bytes file;
    std::vector<std::string> absent;  // the parts that must be absent; all others present
    std::string named;                // a part the summary must name
};

// Builds 51 damaged files from one whole file: a cut before each of the 17 sections, a cut inside
// and a hole in each of the 15 parts, and four files with sections repeated, moved or imitated.
// The positions come from Layout, so `whole` must be laid out exactly as it says.
std::vector<Damage> Damages(const Bytes& whole) {
    const Bytes end = Bytes::fromText("EndDataI");
    const std::vector<Sec> secs = Layout();
    std::vector<Damage> out;
    std::vector<std::string> parts;
    for (const Sec& s : secs)
        if (!s.part.empty()) parts.push_back(s.part);
    // A cut at section k loses every part from k on; for the heading at k = 1 that is all but the
    // global block.
    const auto from = [&](std::size_t k) {
        std::vector<std::string> later;
        for (std::size_t j = k; j < secs.size(); ++j)
            if (!secs[j].part.empty()) later.push_back(secs[j].part);
        return later;
    };
    for (std::size_t k = 0; k < secs.size(); ++k) {
        const Sec& s = secs[k];
        // The end tag is put back behind every cut, so the file still ends as a whole one does and
        // the gap has to be found from the sections. A cut on a boundary leaves no broken part,
        // hence no name to expect.
        out.push_back({"cut before section " + std::to_string(k), whole.mid(1, s.start - 1) + end, from(k), ""});
        if (s.part.empty()) continue;
        const std::size_t middle = s.start + s.length / 2;
        out.push_back({"cut inside " + s.part, whole.mid(1, middle - 1) + end, from(k), s.part});
        // Bytes middle to middle + 99 are dropped and all later sections move 100 bytes forward.
        // For bank A, middle is 920 + 51973 = 52893. Only the part with the hole may be lost, so
        // the reader has to find the next section at its shifted place.
        out.push_back({"a hole in " + s.part, whole.mid(1, middle - 1) + whole.from(middle + 100), {s.part}, s.part});
    }
    // Bank C repeated; banks A and B swapped; the global block after the combinations.
    const Sec& c = secs[4];
    // start + length - 1 is the last byte of bank C, so the copy follows it directly and bank D
    // comes after the copy. Both copies are equal, so nothing may be lost whichever of them is
    // kept.
    out.push_back({"bank C repeated", whole.mid(1, c.start + c.length - 1) + whole.mid(c.start, c.length) +
                                          whole.from(c.start + c.length), {}, ""});
    const Sec &a = secs[2], &b = secs[3];
    // Banks A and B lie next to each other, so the rest of the file resumes at b.start + b.length.
    // Each bank must land in its own place by its tag, not by its position in the file.
    out.push_back({"banks A and B swapped", whole.mid(1, a.start - 1) + whole.mid(b.start, b.length) +
                                                whole.mid(a.start, a.length) + whole.from(b.start + b.length), {}, ""});
    // The 50 leading bytes stay, sections 1 to 14 move forward, and the global block goes in
    // directly before the kits.
    const Sec &g = secs[0], &kits = secs[15];
    out.push_back({"global after the combinations", whole.mid(1, g.start - 1) + whole.mid(g.start + g.length, kits.start - g.start - g.length) +
                                                        whole.mid(g.start, g.length) + whole.from(kits.start), {}, ""});
    // A hole in bank A and, behind it, a combination bank tag whose 131072 bytes
    // end exactly at bank C's tag: a combination bank out of the writer's order is
    // no section, and bank B after the hole loads.
    Bytes tagged = whole;
    // The tag lands at 208812 - 10 - 131072 = 77730, inside bank A. The explicit length 10 is
    // needed because the tag ends in a zero byte, at which a plain C string would stop.
    tagged.put(c.start - 10 - 128 * 1024, Bytes::fromText(std::string("CmbBank I\x00", 10)));
    // Byte 400 of program 30 of bank A, at 25690. That is before the false tag, so removing 100
    // bytes moves the tag and bank C alike and the distance between them stays exact.
    const std::size_t hole = a.start + 10 + 30 * 812 + 400;
    out.push_back({"a hole in program bank A, a combination bank tag in it ending at bank C",
                   tagged.mid(1, hole - 1) + tagged.from(hole + 100), {"program bank A"}, "program bank A"});
    return out;
}

}  // namespace

// Runs every damage twice, the second time with records whose names look like section tags, so a
// reader that merely searches for tags would be caught. The undamaged file is read first and must
// load whole without a message.
TEST(DamagedAllDataFiles, NeverASectionBuiltFromAnotherSectionsBytes) {
    for (const bool tagNames : {false, true}) {
        SCOPED_TRACE(tagNames ? "every record named with a tag text" : "plain names");
        const BankSet src = WholeSet(tagNames);
        const Bytes whole = BuildAllDataFile(src, SavedStamp);
        // Ties Layout to the writer: 50 leading bytes, 2581306 bytes of sections and 8 bytes of
        // end tag. If the format changes, this stops the test before positions that no longer fit
        // are used.
        ASSERT_EQ(whole.size(), 2581364u);
        {
            std::vector<std::string> shown;
            BankSet back;
            ASSERT_TRUE(ReadDataFileIntoSet(back, whole, BankSet{}, [&](const std::string& m) { shown.push_back(m); }));
            for (const Sec& s : Layout())
                if (!s.part.empty()) { EXPECT_TRUE(Holds(back, src, s.part)) << s.part; }
            EXPECT_TRUE(shown.empty());
        }
        for (const Damage& d : Damages(whole)) {
            SCOPED_TRACE(d.what);
            std::vector<std::string> shown;
            BankSet back;
            const bool read =
                ReadDataFileIntoSet(back, d.file, BankSet{}, [&](const std::string& m) { shown.push_back(m); });
            // Refusing the file is accepted as an outcome, provided that the set is still as it
            // was created.
            if (!read) {
                EXPECT_TRUE(back == BankSet{}) << "a refused file leaves the set as it was";
                continue;
            }
            for (const Sec& s : Layout()) {
                if (s.part.empty()) continue;
                const bool absent = std::find(d.absent.begin(), d.absent.end(), s.part) != d.absent.end();
                // Checks both directions: a damaged part must be missing and an undamaged one must
                // be there.
                EXPECT_EQ(Holds(back, src, s.part), !absent) << s.part;
            }
            EXPECT_LE(shown.size(), 3u);
            if (!d.named.empty()) {
                ASSERT_FALSE(shown.empty());
                // The part's name is searched only behind "Not loaded: ", since the same message
                // can also list parts that were loaded.
                const std::size_t notLoaded = shown.back().find("Not loaded: ");
                ASSERT_NE(notLoaded, std::string::npos) << shown.back();
                EXPECT_NE(shown.back().find(d.named, notLoaded), std::string::npos) << shown.back();
            }
        }
    }
}

namespace {

// Works on a copy and overwrites only the first bytes, so the record keeps its length and the rest
// of its content.
Bytes Named(Bytes record, const std::string& name) {
    record.put(1, Bytes::fromText(name));
    return record;
}

// Reads `file` into `set` and returns the messages in the order shown. What `set` held before
// stays the starting point; `read`, if given, receives whether the file was accepted.
std::vector<std::string> ReadInto(BankSet& set, const Bytes& file, bool* read = nullptr) {
    std::vector<std::string> shown;
    const bool ok = ReadDataFileIntoSet(set, file, BankSet{}, [&](const std::string& m) { shown.push_back(m); });
    if (read) *read = ok;
    return shown;
}

}  // namespace

// Programs A005..A009 named with tag texts, the file cut after A019 with the end
// tag put back: none of those names is taken as a section; only the global block
// before bank A is loaded, and bank A is named.
TEST(DamagedAllDataFiles, TagTextsInACutBankAreNoSections) {
    // Plain names everywhere else, so the five tag texts set below are the only false tags in the
    // records.
    BankSet src = WholeSet(false);
    const char* names[] = {"PrgBank I\x03", "GlobI850  ", "DrmKitI63 ", "KarmaUsrGE", "CmbBank I\x02"};
    // Each of the five texts is exactly 10 bytes long, the length of a real section tag, and
    // starts its record.
    for (int k = 0; k < 5; ++k)
        src.PrgData[0][5 + k] = Named(src.PrgData[0][5 + k], std::string(names[k], 10));
    const Bytes whole = BuildAllDataFile(src, SavedStamp);
    const Sec a = Layout()[2];  // a copy: the list is a temporary
    // Keeps 920 + 10 + 16240 - 1 = 17169 bytes, up to the last byte of A019. The cut falls between
    // two programs, so no half record gives the damage away.
    const Bytes file = whole.mid(1, a.start + 10 + 20 * 812 - 1) + Bytes::fromText("EndDataI");
    bool read = false;
    BankSet back;
    const auto shown = ReadInto(back, file, &read);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Holds(back, src, "the global block"));
    for (const Sec& s : Layout())
        if (!s.part.empty() && s.part != "the global block") { EXPECT_FALSE(Holds(back, src, s.part)) << s.part; }
    // The summary names bank A alone as not loaded: of the later parts the file holds nothing, not
    // even a tag.
    EXPECT_EQ(shown, (std::vector<std::string>{"Invalid Program bank data!",
                                               "This file is damaged and was loaded only in part.\r\nLoaded: the "
                                               "global block.\r\nNot loaded: program bank A."}));
}

// 100 bytes missing inside A030: bank A is damaged and named, bank B and every
// later part load whole.
TEST(DamagedAllDataFiles, AHoleInBankALeavesBankBWhole) {
    const BankSet src = WholeSet(false);
    const Bytes whole = BuildAllDataFile(src, SavedStamp);
    // Byte 400 of program A030, the tag's 10 bytes counted in.
    const std::size_t hole = Layout()[2].start + 10 + 30 * 812 + 400;
    BankSet back;
    const auto shown = ReadInto(back, whole.mid(1, hole - 1) + whole.from(hole + 100));
    for (const Sec& s : Layout())
        if (!s.part.empty()) { EXPECT_EQ(Holds(back, src, s.part), s.part != "program bank A") << s.part; }
    // Stops the test on any other count, as shown[1] is read below.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Invalid Program bank data!");
    EXPECT_NE(shown[1].find("Not loaded: program bank A."), std::string::npos) << shown[1];
}

// ---- PCG files ----------------------------------------------------------------------------

namespace {

// The size counts `inner` only, without the tag and the size field. Containers are therefore built
// from the inside out, each one complete before it is wrapped.
Bytes Container(const char* tag, const Bytes& inner) {
    return Bytes::fromText(tag) + Be32(static_cast<std::uint32_t>(inner.size())) + inner;
}

// A KARMA PCG file as the instrument writes it: containers PRG1 (banks A..E and
// the MOSS bank), CMB1 (banks A..E), DKT1 (40 kits) and the global chunk, all in PCG1.
Bytes ContainedPcg() {
    Bytes programs, combis;
    for (std::uint32_t b = 0; b < 5; ++b) {
        programs += PcgChunk("PBK1", 128, 812, b, PcgItems(812, std::string(1, char('A' + b)), 10 * static_cast<int>(b)));
        combis += PcgChunk("CBK1", 128, 1024, b, PcgItems(1024, "c" + std::string(1, char('A' + b)), 5 * static_cast<int>(b)));
    }
    // The MOSS bank has its own chunk tag and counts from 0 again, yet loads into program slot 5.
    // It follows banks A to E, so a cut inside it leaves five whole slots.
    programs += PcgChunk("MBK1", 128, 876, 0, PcgItems(876, "F", 77));
    Bytes kits;
    for (int k = 0; k < 40; ++k) kits += NamedRecord(4112, "Kit " + Num3(k), k);
    const Bytes body = Container("PRG1", programs) + Container("CMB1", combis) +
                       Container("DKT1", PcgChunk("DBK1", 40, 4112, 0, kits)) + PcgGlobalChunk(PcgGlobalBlock());
    return PcgFile(0x5D, {Container("PCG1", body)});
}

// The position (1-based) of the n-th occurrence of `tag`.
std::size_t TagPos(const Bytes& data, const char* tag, int n = 1) {
    const std::string text = data.text();
    std::size_t at = std::string::npos;
    for (int k = 0; k < n; ++k) at = text.find(tag, at == std::string::npos ? 0 : at + 1);
    return at + 1;
}

// One opened PCG file with the messages of its opening. Open clears them first, so they tell about
// the latest call alone.
struct PcgOpen {
    PcgImage image;
    std::vector<std::string> shown;
    bool Open(const Bytes& file) {
        shown.clear();
        return OpenPcgData(image, file, BankSet{}, [this](const std::string& m) { shown.push_back(m); });
    }
};

}  // namespace

// Cuts the file at four places and compares what is left with the same file opened whole. Each cut
// must give exactly one message, which names what is missing.
TEST(DamagedPcgFiles, ACutIsToldWithWhatIsMissing) {
    const Bytes whole = ContainedPcg();
    PcgOpen ref;
    ASSERT_TRUE(ref.Open(whole));
    EXPECT_TRUE(ref.shown.empty());
    const std::string cut = PcgCutShortMessage;
    struct Case {
        const char* what;
        std::size_t length;
        int programSlots;  // slots 0.. whose 128 programs are whole
        std::string told;
    };
    // The length is the position of the last byte kept. TagPos - 1 therefore ends right before a
    // chunk, and the cut in bank C keeps its 20-byte header, seven whole programs and six bytes of
    // the eighth.
    const Case cases[] = {
        {"at the chunk boundary after bank A", TagPos(whole, "PBK1", 2) - 1, 1,
         cut + "the rest of the program banks and what follows them."},
        {"inside the MOSS bank's header", TagPos(whole, "MBK1") + 9, 5,
         cut + "the MOSS program bank, the rest of the program banks and what follows them."},
        {"inside bank C", TagPos(whole, "PBK1", 3) + 20 + 812 * 7 + 5, 2,
         cut + "the rest of program bank C, the rest of the program banks and what follows them."},
        {"before the global chunk", TagPos(whole, "GLB1") - 1, 6, cut + "the rest of the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcgOpen o;
        ASSERT_TRUE(o.Open(whole.mid(1, c.length)));
        EXPECT_EQ(o.shown, std::vector<std::string>{c.told});
        for (int s = 0; s < 6; ++s)
            for (int k = 0; k < 128; ++k)
                if (s < c.programSlots) {
                    ASSERT_EQ(o.image.PrgItems[s][k], ref.image.PrgItems[s][k]) << s << " " << k;
                } else if (!o.image.PrgItems[s][k].empty()) {
                    // A cut bank may keep the items that are complete, but an item the cut runs
                    // through must be left empty rather than filled in part.
                    ASSERT_EQ(o.image.PrgItems[s][k], ref.image.PrgItems[s][k]) << "whole items of a cut bank " << s;
                }
        // The global chunk is the last one in the file, so each of the cuts loses it.
        EXPECT_FALSE(o.image.GlobalPresent);
    }
}

// A bad count or item size in one chunk of a whole file: every other part loads
// as from the sound file, and the message names the chunk.
TEST(DamagedPcgFiles, ABadCountOrItemSizeStaysInsideItsChunk) {
    const Bytes whole = ContainedPcg();
    PcgOpen ref;
    ASSERT_TRUE(ref.Open(whole));
    // In a chunk the item count lies 8 bytes behind the start of the tag, after tag and size, and
    // the item size 12 bytes behind it.
    const std::size_t bankA = TagPos(whole, "PBK1"), kits = TagPos(whole, "DBK1");
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::string told;
        bool bankA;  // bank A still holds its 128 programs
    };
    // A wrong count alone does not cost the bank: the chunk's length and the item size still give
    // 103936 / 812 = 128 programs. With a wrong item size the items cannot be told apart, so the
    // bank is expected to be absent.
    const Case cases[] = {
        {"bank A count FFFFFFFFh", bankA + 8, 0xFFFFFFFF, "Program bank A: its item count does not fit its chunk.", true},
        {"bank A item size FFFFFFF0h", bankA + 12, 0xFFFFFFF0, "Program bank A: its item size does not fit its chunk.",
         false},
        {"kit count FFFFFFFFh", kits + 8, 0xFFFFFFFF, "Drum kit bank A: its item count does not fit its chunk.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the damages do not add up.
        Bytes file = whole;
        file.put(c.at, Be32(c.value));
        PcgOpen o;
        ASSERT_TRUE(o.Open(file));
        EXPECT_EQ(o.shown, std::vector<std::string>{c.told});
        EXPECT_EQ(o.image.PrgPresent[0], c.bankA);
        for (int s = 0; s < 6; ++s) {
            if (s == 0 && !c.bankA) continue;
            EXPECT_TRUE(o.image.PrgItems[s] == ref.image.PrgItems[s]) << s;
            // The file has only five combination banks, so for slot 5 this compares two empty
            // ones.
            EXPECT_TRUE(o.image.CmbItems[s] == ref.image.CmbItems[s]) << s;
        }
        EXPECT_EQ(o.image.KitCount, 40);
        EXPECT_TRUE(o.image.Kits == ref.image.Kits) << "no misaligned kits";
        EXPECT_EQ(o.image.GlobalData, ref.image.GlobalData);
    }
}

// The Bank Manager does not import a bank the file cuts short: the set keeps its
// own and the message names it; nothing else of the set changes.
TEST(DamagedPcgFiles, ABankTheFileCutsShortIsNotImported) {
    // A filled set, so that anything the import wrongly clears or replaces shows in the comparison
    // at the end.
    BankSet before = WholeSet(false);
    const Bytes whole = ContainedPcg();
    // Keeps the header of bank B, 40 whole programs and the first four bytes of the next. Though
    // 40 programs are complete, the bank must not be imported in part.
    const Bytes file = whole.mid(1, TagPos(whole, "PBK1", 2) + 20 + 812 * 40 + 3);
    PcgOpen ref;
    ASSERT_TRUE(ref.Open(whole));
    BankSet set = before;
    bool read = false;
    const auto shown = ReadInto(set, file, &read);
    ASSERT_TRUE(read);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Not loaded, as the file cuts them short (the set keeps what it held): program bank B.");
    for (int k = 0; k < 128; ++k) EXPECT_EQ(set.PrgData[0][k], ref.image.PrgItems[0][k]) << k;
    BankSet expected = before;
    // Bank A, checked above against the whole file, and KitDataSize are taken over from the
    // result; every other difference from `before` makes the comparison fail.
    expected.PrgData[0] = set.PrgData[0];
    expected.KitDataSize = set.KitDataSize;
    EXPECT_TRUE(set == expected) << "bank B, the combinations, kits, global block and GEs are as they were";
}

// Inserts a full bank into a file whose chunk holds fewer items. The write must stop at the end of
// the chunk, and the message must give the numbers written and left out, as in 128 - 2 = 126 and
// 64 - 3 = 61.
TEST(PcgInserts, ABankWritesOnlyTheItemsItsChunkHolds) {
    const Bytes programs = PcgItems(812, "INSERTED PRG", 3), combis = PcgItems(1024, "INSERTED CMB", 4);
    Bytes kitBank;
    for (int k = 0; k < 64; ++k) kitBank += NamedRecord(4112, "INSERTED KIT" + Num3(k), k);
    Bytes threeKits;
    for (int k = 0; k < 3; ++k) threeKits += NamedRecord(4112, "Kit " + Num3(k), 50 + k);
    struct Case {
        const char* what;
        Bytes file;
        const char* next;  // the chunk after the short one
        std::function<bool(PcgImage&, const MessageSink&)> insert;
        std::string told;
    };
    // Another chunk follows the short one directly in each file, so a write that ran on would
    // damage it.
    const auto cases = std::vector<Case>{
        {"programs", PcgFile(0x5D, {PcgChunk("PBK1", 2, 812, 0, PcgItems(812, "A", 1, 2)),
                                    PcgChunk("CBK1", 128, 1024, 0, PcgItems(1024, "cA", 2))}),
         "CBK1",
         [&](PcgImage& i, const MessageSink& m) { return InsertPcgProgramBank(i, programs, 0, BankSet{}, m); },
         "2 of the 128 programs were written: this bank of the PCG file holds only 2; 126 were left out."},
        {"combinations", PcgFile(0x5D, {PcgChunk("CBK1", 2, 1024, 0, PcgItems(1024, "cA", 1, 2)),
                                        PcgChunk("DBK1", 3, 4112, 0, threeKits)}),
         "DBK1",
         [&](PcgImage& i, const MessageSink& m) { return InsertPcgCombiBank(i, combis, 0, BankSet{}, m); },
         "2 of the 128 combinations were written: this bank of the PCG file holds only 2; 126 were left out."},
        {"drum kits", PcgFile(0x5D, {PcgChunk("DBK1", 3, 4112, 0, threeKits), PcgGlobalChunk(PcgGlobalBlock())}),
         "GLB1", [&](PcgImage& i, const MessageSink& m) { return InsertPcgKitBank(i, kitBank, 0, m); },
         "3 of the 64 drum kits were written: the drum kit banks of the PCG file hold no more; 61 were left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcgOpen o;
        ASSERT_TRUE(o.Open(c.file));
        const std::size_t next = TagPos(c.file, c.next);
        // Drops what opening the file may have shown, so that only the messages of the insert are
        // compared.
        o.shown.clear();
        ASSERT_TRUE(c.insert(o.image, [&](const std::string& m) { o.shown.push_back(m); }));
        EXPECT_EQ(o.shown, std::vector<std::string>{c.told});
        EXPECT_EQ(o.image.FileData.size(), c.file.size());
        // 52 bytes are the 32 of the file header and the 20 of the chunk header. The count in the
        // chunk header must stay as it was, as the chunk does not grow.
        EXPECT_EQ(o.image.FileData.mid(1, 52), c.file.mid(1, 52)) << "the header and the chunk's header stay";
        EXPECT_EQ(o.image.FileData.from(next), c.file.from(next)) << "the next chunk stays";
        // Reopened from its bytes, the file holds its next chunk as before.
        PcgOpen reopened, original;
        ASSERT_TRUE(reopened.Open(o.image.FileData));
        ASSERT_TRUE(original.Open(c.file));
        // The combination insert changes these very items, so that case is exempt; in the others
        // they must be equal.
        EXPECT_TRUE(reopened.image.CmbItems == original.image.CmbItems || std::string(c.what) == "combinations");
        EXPECT_EQ(reopened.image.GlobalData, original.image.GlobalData);
    }
    // The two items written are the data's first two.
    PcgOpen o;
    // The same insert on a newly opened file and without a message sink, which must work as well.
    ASSERT_TRUE(o.Open(cases[0].file));
    ASSERT_TRUE(cases[0].insert(o.image, nullptr));
    EXPECT_EQ(o.image.PrgItems[0][0], programs.mid(1, 812));
    EXPECT_EQ(o.image.PrgItems[0][1], programs.mid(813, 812));
}

// ---- Files larger than the format allows -------------------------------------------------

TEST(DataFileSizes, LargerThanTheFormatAllowsIsRefusedUnread) {
    // The process id in the name keeps test runs at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("velmoray_sizes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const Bytes& data) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    };
    // The largest all-data file: every part with 513 kits.
    BankSet largest = WholeSet(false);
    Bytes kits;
    for (int k = 0; k < KitSlotCount; ++k) kits += Unique(4112, 4, 0, k);
    StoreSetDrumKits(largest, kits, KitSlotCount - 1);
    const Bytes maxFile = BuildAllDataFile(largest, SavedStamp);
    // The 64-kit file of 2581364 bytes and 449 more kits of 4112 bytes give 4427652. The limit has
    // to equal the largest file the writer can produce; a lower one would refuse valid files.
    ASSERT_EQ(maxFile.size(), MaxAllDataFileSize);
    // The largest PCG file: a whole one padded with bytes no chunk claims.
    Bytes maxPcg = ContainedPcg();
    // Fills the file up to the limit exactly. The difference is unsigned, so the file must not be
    // longer than the limit beforehand.
    maxPcg += Bytes(static_cast<std::size_t>(MaxPcgFileSize) - maxPcg.size(), 0);

    struct Case {
        const char* what;
        std::string path;
        std::uintmax_t sparseSize;  // 0: as written
        bool loads;
    };
    // All the files are written here, before the loop starts. The second one has its extra byte in
    // front of the end tag, so it still ends correctly and is too long by just that byte. 4 GB is
    // 2^32, a size that would turn into 0 in 32 bits.
    const Case cases[] = {
        {"the largest all-data file", write("max.kar", maxFile), 0, true},
        {"one byte more", write("over.kar", maxFile.mid(1, maxFile.size() - 8) + Bytes(1, 0) + Bytes::fromText("EndDataI")),
         0, false},
        {"the largest PCG file", write("max.pcg", maxPcg), 0, true},
        {"a sparse file one byte over", write("over.pcg", ContainedPcg()), MaxDataFileSize + 1, false},
        {"a sparse 4 GB file", write("huge.kar", maxFile), std::uintmax_t{4} << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Growing a file this way writes no data, so where the file system supports sparse files
        // even 4 GB takes hardly any time or space.
        if (c.sparseSize) std::filesystem::resize_file(c.path, c.sparseSize);
        BankSet set;
        std::vector<std::string> shown;
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = LoadAllDataFile(set, c.path, BankSet{}, [&](const std::string& m) { shown.push_back(m); }, {});
        EXPECT_EQ(loaded, c.loads);
        if (c.sparseSize) {
            // The time limit shows that the size is checked before the content is read; reading 4
            // GB first would take far longer.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "refused at once";
            EXPECT_EQ(shown, std::vector<std::string>{DataFileTooLargeMessage(c.path)});
            EXPECT_NE(shown[0].find(c.path), std::string::npos);
        }
        if (!c.loads) { EXPECT_TRUE(set == BankSet{}); }
        std::filesystem::remove(c.path);
    }
    std::filesystem::remove_all(dir);

    // A file of the largest size made of "DrmKitI" tags is read fast and takes nothing.
    Bytes tags = Bytes::fromText("Zandolique ]");
    while (tags.size() < MaxAllDataFileSize - 8) tags += Bytes::fromText("DrmKitI");
    // The end tag closes the data as in a proper file, behind some 630000 repeated tags.
    tags += Bytes::fromText("EndDataI");
    BankSet set;
    std::vector<std::string> shown;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadDataFileIntoSet(set, tags, BankSet{}, [&](const std::string& m) { shown.push_back(m); }));
    // A reader that searched the rest of the data again from each tag would need time growing with
    // the square of the size and miss this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LE(shown.size(), 1u);
}
