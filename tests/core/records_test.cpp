/*
 * Compares the records that the builders hand out for new programs, combis, global data, effects,
 * drum kits and user GEs with a table of expected bytes. Each row names a record, a position
 * counted from 1 and its bytes in a short notation, which a helper expands before the comparison.
 * One test compares the content and another checks that the rows leave no gap, so together they
 * pin whole records. The later tests cover what is read from or written into a record: names,
 * categories, size and the bank it fits.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/app_state.h"
#include "core/records.h"

using namespace velmoray;

namespace {

// "0 100 0x4 8" -> 0 100 0 0 0 0 8: decimal bytes, "vxn" for n bytes of value v.
Bytes Expand(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        // Split at the 'x': "0x4" is value 0, count 4, not a hex number. Without an 'x', find
        // gives npos, so the substr below takes the whole token and the count is 1.
        const auto x = tok.find('x');
        const int value = std::stoi(tok.substr(0, x));
        const int count = x == std::string::npos ? 1 : std::stoi(tok.substr(x + 1));
        // The cast keeps the low eight bits, so a value above 255 in a row would wrap without
        // notice.
        for (int i = 0; i < count; ++i) out.append(static_cast<std::uint8_t>(value));
    }
    return out;
}

Bytes Padded(const std::string& name, std::size_t width) {
    std::string s = name;
    // Fills up with blanks, but also cuts a name longer than the width.
    s.resize(width, ' ');
    return Bytes::fromText(s);
}

// One stretch of a record. The position counts from 1, as in Bytes, and the text is in the
// notation of Expand. Rows of one record have to stand in ascending order, because the tiling test
// walks them as they are listed.
struct Row {
    const char* record;
    std::size_t pos;
    const char* bytes;
};

// The initial records as the instrument's factory data lists them, block by block.
const Row kRows[] = {
    {"prg", 1, "75 65 82 77 65 32 80 82 79 71 82 65 77 32 32 32"},  // name
    {"prg", 17, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},  // insert slot 1
    {"prg", 41, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},  // insert slot 2
    {"prg", 65, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},  // insert slot 3
    {"prg", 89, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},  // insert slot 4
    {"prg", 113, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},  // insert slot 5
    {"prg", 137, "20 6 115 110 61 38 0 4 18 81 57 74 36 200 120 4 16 64 0 15"},  // master effect 1
    {"prg", 157, "23 26 60 20 0 0 54 0 0 8 19 25 0x4 53 64 0 0"},  // master effect 2
    {"prg", 177, "0 0 0 127"},  // MFXCommonBlock
    {"prg", 181, "0 0 1 24 0x8"},  // MasterEQBlock
    {"prg", 193, "0x284"},  // KARMA switch, common and module blocks
    {"prg", 477, "0x6 3 7 144 2 3 4"},  // common
    {"prg", 489, "0 20 0 20 20 0 38 0 15 0 14 0 0 0"},  // pitch EG
    {"prg", 503, "0 0 0 127 0 0 0 127 0 1 2 127"},  // oscillator 1 OSC
    {"prg", 515, "130 31 0 0 9 0 5 36 14 254"},  // oscillator 1 LFO 1
    {"prg", 525, "130 65 0 0 8 0 14 6 19 20"},  // oscillator 1 LFO 2
    {"prg", 535, "0x4 27 115 10 0 15 0x4 22 2 254 0 0 10 0 17 0 17 0"},  // oscillator 1 pitch
    {"prg", 559, "0 99 0 20 45 20 17 17"},  // oscillator 1 filter
    {"prg", 567, "0 34 27 0 18 250 32 59 0x4 208 0 0"},  // oscillator 1 filter A
    {"prg", 582, "0 0 18 0 17 0x10"},  // oscillator 1 filter B
    {"prg", 597, "99 73 95 98 47 99 18 88 53 212 5 16 6 49 15 234 15 5"},  // oscillator 1 filter EG
    {"prg", 615, "59 48 77 157"},  // oscillator 1 filter key track
    {"prg", 619, "127 57 0x4 20 0 39 70"},  // oscillator 1 amp
    {"prg", 629, "98 83 99 64 49 96 0 41 8 199 15 239 15 17 124 29 16 0"},  // oscillator 1 amp EG
    {"prg", 647, "48 8 70 4"},  // oscillator 1 amp key track
    {"prg", 651, "0 64 14 0 127 127"},  // oscillator 1 output
    {"prg", 657, "0 0 0 127 0 0 0 127 0 1 1 127"},  // oscillator 2 OSC
    {"prg", 669, "0 70 0x4 14 0 19 0"},  // oscillator 2 LFO 1
    {"prg", 679, "0 70 0x4 14 0 19 0"},  // oscillator 2 LFO 2
    {"prg", 689, "0x4 17 0 10 0 15 0x4 22 2 254 0x4 17 0 17 0"},  // oscillator 2 pitch
    {"prg", 713, "0 99 0 15 0 24 17 17"},  // oscillator 2 filter
    {"prg", 721, "99 0 18 0 17 0x10"},  // oscillator 2 filter A
    {"prg", 736, "0 0 18 0 17 0x10"},  // oscillator 2 filter B
    {"prg", 751, "0 0 99 20 99 20 99 20 0x4 6 0 15 0 15 0"},  // oscillator 2 filter EG
    {"prg", 769, "48 0 72 0"},  // oscillator 2 filter key track
    {"prg", 773, "127 0 17 0 0 0 20 0 20 0"},  // oscillator 2 amp
    {"prg", 783, "0 0 99 20 99 20 99 20 10 0 15 0 15 0x5"},  // oscillator 2 amp EG
    {"prg", 801, "48 0 72 0"},  // oscillator 2 amp key track
    {"prg", 805, "0 64 14 0 127 127"},  // oscillator 2 output
    {"prg", 811, "0 0"},  // end
    {"cmb", 1, "75 65 82 77 65 32 67 79 77 66 73 32 73 78 73 84"},  // name
    {"cmb", 17, "10 0x5 12 178 156 200 0 50 0 174 74 128 0 208 0 0 64 0 0 0"},  // insert slot 1
    {"cmb", 41, "22 21 4 50 101 180 101 50 49 50 140 138 237 60 0 156 0 80 0 0 64 0 0 0"},  // insert slot 2
    {"cmb", 65, "0x17 80 0 0 64 0 0 0"},  // insert slot 3
    {"cmb", 89, "10 0x5 12 178 156 200 0 50 0 182 75 0 0 208 0 0 64 0 0 0"},  // insert slot 4
    {"cmb", 113, "38 20 3 18 0 242 65 67 4 8 36 113 4 24 100 0 0 80 0 0 64 0 0 0"},  // insert slot 5
    {"cmb", 137, "34 0 115 100 58 0 0 50 0x4 34 200 120 4 0 80 0 0"},  // master effect 1
    {"cmb", 157, "25 28 62 51 0 0 32 0 253 20 15 241 0x5 80 0 0"},  // master effect 2
    {"cmb", 177, "0 0 0 127"},  // MFXCommonBlock
    {"cmb", 181, "0 0 0 24 50 98 0 0 0 16 0 31"},  // MasterEQBlock
    {"cmb", 193, "120 3 0x36"},  // KarmaSwitchBlock
    {"cmb", 231, "0 0 0 64 127 0x4 64 127 0x4 64 127 0x4 64 127 0x4 255 0x9 255 0x9 255 0x9 255 0x9 255 0x9 255 0x9 255 0x9 255 0x6 60 72 67 64 36 48 255 255 52 71 62 64 68 40 255 255 72 69 64 60 45 255 255 255 71 67 65 62 43 255 255 255 75 75 75 83 0 0"},  // KarmaCommonBlock
    {"cmb", 373, "0 0 16 1 0 127 0 0 176 127 0x5 50 0 0 0 13 160 0 192 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 3 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 255 0 255 0 255 0 128 0x5"},  // KARMA module A
    {"cmb", 477, "0 0 16 2 0 127 0 32 176 127 0x5 50 67 51 51 47 160 85 213 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 3 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 73 41 72 76 7 127 255 0 128 0x5"},  // KARMA module B
    {"cmb", 581, "0 0 16 3 12 127 0 24 176 127 0x5 50 0 0 0 43 160 170 234 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 3 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 7 86 255 0 255 0 255 0 128 0x5"},  // KARMA module C
    {"cmb", 685, "0 0 16 4 244 127 0 24 176 127 0x5 48 0 0 0 15 160 255 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 3 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 0 0 255 0 0 0 255 0 0 0 255 0 0 1 255 0 255 0 255 0 255 0 128 0x5"},  // KARMA module D
    {"cmb", 789, "0x4 1 1 129 2 3 10 0 0"},  // CmbCommonBlock and the 2 zero bytes
    {"cmb", 801, "0 0 16 0 0 100 231 0x4 64 0 0 70 136 0 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 1
    {"cmb", 829, "0x5 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 2
    {"cmb", 857, "0 0 1 0 0 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 3
    {"cmb", 885, "0 0 2 0 0 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 4
    {"cmb", 913, "0 0 3 0 0 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 5
    {"cmb", 941, "0 0 4 0 0 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 6
    {"cmb", 969, "0 0 6 0 0 100 231 0x4 64 0 0 70 136 1 127 128 8 255 127 0 0 127 1 0 0"},  // timbre 7
    {"cmb", 997, "0 0 7 0 0 100 231 0x4 64 0 0 70 136 1 127 128 0 255 127 0 0 127 1 0 0"},  // timbre 8
    {"glb", 1, "0 0 3 2 24 0 0 0"},
    {"glb", 9, "0x320"},
    {"glb", 841, "127 0 0 0 12 127 127 0 0 12"},
    {"ifx", 1, "0 100 14 8 8 8 8 8 16 100 0 40 0 0 10 0 8 64 0 0 64 0 127 127"},
    {"moss", 1, "73 78 73 84 73 65 76 32 77 79 83 83 32 80 82 71 0x860"},
    {"mossblock", 1, "3 0x13 4 0x286 15 0x61 99 0x36"},
    {"kit", 1, "0x4112"},
    {"ge", 1, "85 115 101 114 32 71 69 32 32 32 45 45 45 45 45 45 45 45 45 45 32 45 45 45 45 45 45 45 45 45 45 0x2778"},
};

// Turns the id used in the rows into a newly built record. A mistyped id fails the test here and
// gives an empty record, so a new kind of row needs its line in this list.
Bytes Record(const std::string& id) {
    if (id == "prg") return InitialPcmPrg();
    if (id == "cmb") return InitialCmb();
    if (id == "glb") return InitialGlobal();
    if (id == "ifx") return InitialIFX();
    if (id == "moss") return InitialMossPrg();
    if (id == "mossblock") return InitialMossBlock();
    if (id == "kit") return InitialDrumKit();
    if (id == "ge") return InitialUserGE();
    ADD_FAILURE() << "no record " << id;
    return {};
}

}  // namespace

TEST(InitialRecords, EveryBlockHoldsItsListedBytes) {
    for (const Row& row : kRows) {
        const Bytes want = Expand(row.bytes);
        // The expanded row decides how many bytes are compared; a row that is too short would pass
        // here and is caught by the tiling test instead.
        const Bytes got = Record(row.record).mid(row.pos, want.size());
        EXPECT_EQ(got, want) << row.record << " from byte " << row.pos;
    }
}

// These names fill the part of the global record that its rows leave out. Sixteen program names of
// 16 bytes take positions 329 to 584, and the sixteen combi names follow from 585 to 840, just
// before the row at 841.
TEST(InitialRecords, CategoryNamesOfTheGlobalBlock) {
    const char* prg[] = {"Keyboard", "Organ", "Bell/Mallet", "Strings", "Vocal/Airy", "Brass",
                         "Woodwind/Reed", "Guitar/Plucked", "Bass", "SlowSynth", "FastSynth", "LeadSynth",
                         "MotionSynth", "SE", "Hit/Arpg", "Drums"};
    const char* cmb[] = {"Keyboard", "Organ", "Bell/Mallet/Perc", "Strings", "BrassReed", "Orchestral",
                         "World", "Guitar/Plucked", "Pads", "Motion Synth", "Synth", "LeadSplits",
                         "BassSplits", "Complex & SE", "User", "Ds/Hits"};
    const Bytes g = InitialGlobal();
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(g.mid(329 + 16 * c, 16), Padded(prg[c], 16)) << c;
        EXPECT_EQ(g.mid(585 + 16 * c, 16), Padded(cmb[c], 16)) << c;
        // The lookup has to return the full 16 characters, blanks included, so "Organ" comes back
        // with 11 blanks.
        EXPECT_EQ(PrgCategoryNameIn(g, c), Padded(prg[c], 16).text()) << "names stay untrimmed";
    }
}

// The rows of each record tile it exactly: no block left out, none overlapping,
// and the record is exactly as long as its kind.
TEST(InitialRecords, RowsCoverEachRecordWhole) {
    struct Kind { const char* id; std::size_t size; };
    // The global record is not in this list, since its rows leave room for the category names;
    // only its length is checked, at the end.
    for (Kind k : {Kind{"prg", 812}, {"cmb", 1024}, {"ifx", 24}, {"moss", 876}, {"mossblock", 400},
                   {"kit", 4112}, {"ge", 2809}}) {
        // The position where the next row has to start. For the program record the name fills 1 to
        // 16, so insert slot 1 must start at 17, and its 24 bytes put slot 2 at 41.
        std::size_t next = 1;
        for (const Row& row : kRows) {
            // Both sides are C strings, so one is made a std::string to compare the text and not
            // the pointers.
            if (std::string(row.record) != k.id) continue;
            EXPECT_EQ(row.pos, next) << k.id;
            next = row.pos + Expand(row.bytes).size();
        }
        // Positions count from 1, so a complete record ends one past its size: the last program
        // row is 2 bytes at 811, which gives 813 for a size of 812.
        EXPECT_EQ(next, k.size + 1) << k.id;
        EXPECT_EQ(Record(k.id).size(), k.size) << k.id;
    }
    EXPECT_EQ(InitialGlobal().size(), 850u);
}

TEST(InitialRecords, BankFGetsTheMossProgram) {
    for (int bank = 0; bank <= 6; ++bank) {
        const Bytes p = InitialPrg(bank);
        // Banks count from 0, so F is 5. It alone among 0 to 6 takes the longer record, 64 bytes
        // more than the others.
        EXPECT_EQ(p.size(), bank == 5 ? 876u : 812u) << bank;
        EXPECT_EQ(ProgramName(p), bank == 5 ? "INITIAL MOSS PRG" : "KARMA PROGRAM   ") << bank;
    }
    AppState state;
    // This overload takes the bank from the state, so the bank has to be set before the call.
    state.CurPrgBank = 5;
    EXPECT_EQ(InitialPrg(state), InitialMossPrg());
    state.CurPrgBank = 4;
    EXPECT_EQ(InitialPrg(state), InitialPcmPrg());
}

TEST(InitialRecords, CategoriesAndModes) {
    EXPECT_EQ(PrgCategory(InitialPcmPrg()), 0);
    EXPECT_EQ(InitialPcmPrg().at(477), 0) << "single oscillator mode";
    EXPECT_EQ(CmbCategory(InitialCmb()), 0);
    EXPECT_EQ(CombiName(InitialCmb()), "KARMA COMBI INIT");
    // The text is 31 characters long and position 32 is the first of the zero bytes after it. The
    // zero is added as a char, because a C string literal would end before it.
    EXPECT_EQ(InitialUserGE().text(1, 32), std::string("User GE   ---------- ----------") + '\0');
    // Builders hand out fresh copies.
    Bytes a = InitialCmb();
    // Overwrites the first letter in this copy; the next call must still start with 'K', which it
    // would not if the builders shared one record.
    a.set(1, 0);
    EXPECT_EQ(InitialCmb().at(1), 'K');
}

TEST(ProgramRecords, SizeByContentAndFitByLength) {
    Bytes moss = InitialMossPrg();
    // Position 477 holds the mark, and the block starts with 3 there. Its 400 bytes run from 477
    // to 876, exactly to the end of the record, so the length stays as it was.
    moss.put(477, InitialMossBlock());
    struct Case { const char* what; Bytes rec; int size; bool fitsA; bool fitsF; };
    // The two functions may disagree, and the cases show where. The size follows the mark at 477:
    // 3 means 876, while 0 and 2 mean 812. The fit follows the real length alone. So the initial
    // MOSS program, 876 bytes with mark 0, reads as 812 yet fits bank F, and 812 bytes of 7 read
    // as 876 yet fit bank A. The short record has no byte at 477 and reads as 812, but fits
    // neither; an empty one gives -1.
    const Case cases[] = {
        {"empty slot", Bytes{}, -1, false, false},
        {"initial PCM program", InitialPcmPrg(), 812, true, false},
        {"initial MOSS program, no mark", InitialMossPrg(), 812, false, true},
        {"MOSS program with its block", moss, 876, false, true},
        {"mark 7 reads as 3", Bytes(812, 7), 876, true, false},
        {"drums mode", Bytes(812, 2), 812, true, false},
        {"short record", Bytes(100, 3), 812, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramRecordSize(c.rec), c.size) << c.what;
        // Banks 0 and 6 stand for those that take 812 bytes, and 5 is the one that takes 876.
        EXPECT_EQ(FitsProgramBank(c.rec, 0), c.fitsA) << c.what;
        EXPECT_EQ(FitsProgramBank(c.rec, 6), c.fitsA) << c.what << " (GM bank)";
        EXPECT_EQ(FitsProgramBank(c.rec, 5), c.fitsF) << c.what;
    }
}

TEST(ProgramRecords, CategoryWritesOnlyTheLowFourBits) {
    Bytes p = InitialPcmPrg();
    // Sets the upper half to A, so that a write to the whole byte would show: category 12 has to
    // turn A5 into AC, not 0C.
    p.set(479, 0xA5);
    SetPrgCategory(p, 12);
    EXPECT_EQ(p.at(479), 0xAC);
    EXPECT_EQ(PrgCategory(p), 12);
    // 1F keeps only its low half, F, so the bit above it does not reach the upper half of the
    // byte.
    SetPrgCategory(p, 0x1F);  // out of range: masked to the field
    EXPECT_EQ(p.at(479), 0xAF);

    Bytes c = InitialCmb();
    // Combis keep the category at 789 instead of 479, under the same rule: F0 with category 3
    // becomes F3.
    c.set(789, 0xF0);
    SetCmbCategory(c, 3);
    EXPECT_EQ(c.at(789), 0xF3);
    EXPECT_EQ(CmbCategory(c), 3);

    Bytes empty;  // an empty slot has nothing to change and reads category 0
    SetPrgCategory(empty, 5);
    // The write must not make the record grow, as the slot would then no longer count as empty.
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(PrgCategory(empty), 0);
    EXPECT_EQ(ProgramName(empty), "");
}
