#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "karma/karma_setters.h"

using namespace velmoray;

namespace {

// Records what the windows were told.
struct RecordingViews : KarmaViews {
    std::vector<std::string> calls;
    void switchChanged(KarmaOwner o, int p) override { calls.push_back(tag(o) + "sw " + std::to_string(p)); }
    void commonChanged(KarmaOwner o, int p) override { calls.push_back(tag(o) + "com " + std::to_string(p)); }
    void moduleChanged(KarmaOwner o, int m, int p, int low) override {
        calls.push_back(tag(o) + "mod" + std::to_string(m) + " " + std::to_string(p) + "=" + std::to_string(low));
    }
    static std::string tag(KarmaOwner o) { return o == KarmaOwner::Program ? "P " : "C "; }
};

// A block whose bytes differ from one another, so a write in the wrong place shows.
Bytes patterned(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    for (std::size_t i = 1; i <= size; ++i) b.set(i, static_cast<int>((i * 37 + seed) & 0xFF));
    return b;
}

struct Change {
    int parameter, high, low;
    std::vector<std::pair<std::size_t, int>> bytes;  // expected (position, byte) after the change
    int shown;                                       // the value as the window shows it
};

// Applies each change to a fresh block and checks that exactly the listed bytes changed.
template <typename Setter, typename FieldOf>
void checkChanges(const std::vector<Change>& cases, std::size_t size, Setter set, FieldOf fieldOf) {
    for (const Change& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.parameter));
        Bytes block = patterned(size, 5);
        Bytes expected = block;
        for (auto [pos, value] : c.bytes) expected.set(pos, value);
        ASSERT_TRUE(set(block, c.parameter, c.high, c.low));
        EXPECT_EQ(block, expected);
        EXPECT_EQ(KarmaShownValue(block, *fieldOf(c.parameter)), c.shown);
    }
}

}  // namespace

TEST(KarmaSwitchSetter, StoresEachFieldAndNothingElse) {
    KarmaState st;
    // Patterned byte 2 is 0x4F: bit 4 is 0, bits 0..3 and 6 set.
    const std::vector<Change> cases = {
        {0, 0x01, 0x70, {{1, 0xF0}}, 240},  // tempo 240
        {0, 0x00, 0x28, {{1, 0x28}}, 40},
        {5, 0x00, 1, {{2, 0x6F}}, 1},  // scene: bit 5 only
        {1, 0x00, 0, {{2, 0x4E}}, 0},
        {4, 0x00, 0, {{2, 0x47}}, 0},
        {6, 0x00, 0, {{2, 0x0F}}, 0},
        {7, 0x00, 1, {{2, 0xCF}}, 1},
        {8, 0x03, 0x17, {{3, 0x01}, {4, 0x97}}, 407},  // switch 1 name ID
        {17, 0x00, 0x05, {{21, 0x00}, {22, 0x05}}, 5},  // knob 8 name ID
        {18, 0x00, 0x7F, {{23, 0x7F}}, 127},
        {33, 0x00, 0x00, {{38, 0x00}}, 0},
    };
    checkChanges(
        cases, KarmaSwitchSize,
        [&](Bytes& b, int p, int h, int l) { return SetPrgKarmaSwitchPar(st, b, p, h, l); }, KarmaSwitchField);

    Bytes block = patterned(KarmaSwitchSize, 5);
    SetPrgKarmaSwitchPar(st, block, 0, 1, 112);
    EXPECT_EQ(KarmaTempoText(block), "240 bpm");
}

TEST(KarmaSwitchSetter, SwitchStatesFollowTheirOwner) {
    KarmaState st;
    Bytes prg(KarmaSwitchSize), cmb(KarmaSwitchSize);
    SetPrgKarmaSwitchPar(st, prg, 3, 0, 1);
    SetPrgKarmaSwitchPar(st, prg, 7, 0, 1);
    SetCmbKarmaSwitchPar(st, cmb, 6, 0, 1);
    EXPECT_EQ(st.PrgSwitchStates, (std::array<int, 6>{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(st.CmbSwitchStates, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
}

TEST(KarmaCommonSetter, DynamicMidiAndRealTimeRows) {
    KarmaState st;
    const std::vector<Change> cases = {
        // Dynamic MIDI row 0: input in bits 0..2 of byte 1 (patterned 0x2A keeps bits 3..7).
        {34, 0, 3, {{1, 0x2B}}, 3},
        {35, 0, 3, {{1, 0x3A}}, 3},               // polarity, bits 3..4
        {38, 0x7F, 0, {{4, 0x98}}, 0},             // module A switch, bit 0: the high part is ignored
        {79, 0, 2, {{22, 0x53}}, 2},               // row 3 source action, bits 5..6 of byte 22
        {81, 0, 0x64, {{24, 0x64}}, 100},          // row 3 bottom
        {92, 0, 5, {{35, 5}}, 5},                  // row 1 group
        {108, 0, 127, {{48, 0xFF}}, 255},          // row 2 assign OFF
        {89, 0x7F, 0x7F, {{29, 0x3F}, {30, 0xFF}}, -1},  // row 0 minimum -1
        {91, 15, 80, {{33, 0x07}, {34, 0xD0}}, 2000},    // row 0 value 2000
        {90, 64, 0, {{31, 0x20}, {32, 0x00}}, -8192},    // row 0 maximum
        {132, 0, 4, {{75, 4}}, 4},                 // row 5 group: parameter numbers above 127
        {152, 0, 2, {{95, 2}}, 2},                 // row 7 group
        {161, 0x7F, 0x74, {{103, 0x3F}, {104, 0xF4}}, -12},  // row 7 value
        {162, 0, 30, {{141, 30}}, 30},             // time signature
    };
    checkChanges(
        cases, KarmaCommonSize,
        [&](Bytes& b, int p, int h, int l) {
            return p <= KarmaLastDMidiPar ? SetPrgKarmaDMidiPar(st, b, p, h, l)
                                          : SetPrgKarmaRtpPar(st, b, p, h, l);
        },
        KarmaCommonField);
}

TEST(KarmaModuleSetter, StoresEachEncoding) {
    KarmaState st;
    const std::vector<Change> cases = {
        {0, 0x0A, 0x14, {{1, 0x05}, {2, 0x14}}, 1300},  // GE 1300
        {3, 0, 16, {{3, 16}}, 16},
        {19, 0x7F, 0x74, {{5, 0xF4}}, -12},          // transpose -12
        {19, 0, 36, {{5, 36}}, 36},
        {29, 0x7F, 0x7F, {{91, 0xFF}}, -1},          // transmit CC OFF
        {21, 10, 108, {{11, 0x05}, {12, 0x6C}}, 1388},  // delay start fixed
        {45, 0, 2, {{8, 0xAD}}, 2},                  // clock advance mode, bits 6..7 (patterned 0x2D)
        {46, 0, 3, {{9, 0xD2}}, 3},                  // clock advance size (patterned 0x52)
        {52, 0, 1, {{14, 0x2B}}, 1},                 // cutoff module B, bit 5 (patterned 0x0B)
        {57, 0x7F, 0x7F, {{29, 0x3F}, {30, 0xFF}}, -1},  // GE parameter 1 value
        {72, 0, 100, {{89, 0x00}, {90, 100}}, 100},      // GE parameter 16 value
        {73, 0, 127, {{27, 0xFF}}, 255},             // GE parameter 1 assign OFF
        {104, 0, 3, {{88, 3}}, 3},                   // GE parameter 16 polarity
        {108, 0, 2, {{22, 0xB3}}, 2},                // cluster seed selection, bits 6..7 (patterned 0x33)
        {111, 0, 2, {{23, 0x68}}, 2},                // drum seed selection, bits 4..5 (patterned 0x58)
        {112, 1, 0x7F, {{101, 0xFF}}, 255},          // start seed, most significant byte
        {116, 0, 32, {{99, 0x60}}, 32},              // freeze loop length keeps bits 6..7 (patterned 0x54)
        {118, 0, 1, {{16, 0x75}}, 1},                // note transmit, bit 5 (patterned 0x55)
    };
    checkChanges(
        cases, KarmaModuleSize,
        [&](Bytes& b, int p, int h, int l) { return SetPrgKarmaModulePar(st, b, p, h, l); }, KarmaModuleField);
}

// Every parameter owns its own bits, and together they own every bit that is
// not carried unchanged. A slip in one row of a table shows here as an overlap
// or as a hole.
TEST(KarmaBlockLayout, FieldsCoverEveryBitButTheCarriedOnes) {
    struct Layout {
        const char* name;
        std::size_t size;
        int first, last;
        const KarmaField* (*fieldOf)(int);
        std::vector<std::pair<std::size_t, int>> carried;  // (position, mask of carried bits)
    };
    std::vector<std::pair<std::size_t, int>> commonCarried;
    for (int r = 0; r < 4; ++r) {
        commonCarried.push_back({static_cast<std::size_t>(1 + 6 * r), 0xE0});
        commonCarried.push_back({static_cast<std::size_t>(4 + 6 * r), 0x80});
    }
    for (int r = 0; r < 8; ++r) commonCarried.push_back({static_cast<std::size_t>(27 + 10 * r), 0xF0});
    for (std::size_t pos = 105; pos <= 140; ++pos) commonCarried.push_back({pos, 0xFF});  // chord triggers
    commonCarried.push_back({142, 0xFF});

    const std::vector<Layout> layouts = {
        {"switch", KarmaSwitchSize, 0, 33, KarmaSwitchField, {{2, 0x10}}},
        {"common", KarmaCommonSize, 34, 162, KarmaCommonField, commonCarried},
        {"module", KarmaModuleSize, 0, 118, KarmaModuleField,
         {{8, 0x06}, {9, 0x38}, {16, 0xCC}, {17, 0x8C}, {18, 0x8C}, {19, 0x8C}, {26, 0xFF}, {99, 0x40}, {100, 0xFF}}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        std::vector<int> owned(l.size + 1, 0);
        for (int p = l.first; p <= l.last; ++p) {
            const KarmaField* f = l.fieldOf(p);
            ASSERT_NE(f, nullptr) << p;
            // Storing 0 into a block of FF bytes clears exactly the bits the field owns.
            Bytes block(l.size, 0xFF);
            ASSERT_TRUE(StoreKarmaValue(block, *f, 0, 0)) << p;
            for (std::size_t pos = 1; pos <= l.size; ++pos) {
                const int mask = block.at(pos) ^ 0xFF;
                EXPECT_EQ(owned[pos] & mask, 0) << "parameter " << p << " shares byte " << pos;
                owned[pos] |= mask;
            }
        }
        std::vector<int> expected(l.size + 1, 0xFF);
        expected[0] = 0;
        for (auto [pos, mask] : l.carried) expected[pos] &= ~mask;
        for (std::size_t pos = 1; pos <= l.size; ++pos) EXPECT_EQ(owned[pos], expected[pos]) << "byte " << pos;
    }
}

TEST(KarmaModuleSetter, SoloLightsButIsNeverStored) {
    KarmaState st;
    RecordingViews views;
    st.Views = &views;
    Bytes block = patterned(KarmaModuleSize, 9);
    const Bytes before = block;
    EXPECT_TRUE(SetPrgKarmaModulePar(st, block, 1, 0, 1));
    EXPECT_EQ(block, before);
    EXPECT_EQ(views.calls, std::vector<std::string>{"P mod0 1=1"});
}

TEST(KarmaModuleSetter, GENumberIsKeptBesideTheBlock) {
    KarmaState st;
    Bytes block(KarmaModuleSize);
    SetPrgKarmaModulePar(st, block, 0, 11, 101);  // 1509, the last user GE
    EXPECT_EQ(st.PrgModuleGE, 1509);
    EXPECT_EQ(KarmaModuleGE(block), 1509);
}

// A change that cannot be taken leaves the block, the kept GE numbers and the
// windows as they were.
TEST(KarmaSetters, BadChangesChangeNothing) {
    struct Bad {
        const char* what;
        int parameter, high, low;
    };
    const std::vector<Bad> module = {
        {"parameter 119", 119, 0, 0},     {"parameter 127", 127, 0, 1},  {"negative parameter", -1, 0, 0},
        {"clock advance size 5", 46, 0, 5}, {"flag 2", 2, 0, 2},         {"freeze length 64", 116, 0, 64},
        {"GE 1510", 0, 11, 102},          {"GE 16383", 0, 127, 127},     {"seed byte 256", 112, 2, 0},
        {"low part 128", 3, 0, 128},      {"negative low part", 3, 0, -1}, {"high part 128", 21, 128, 0},
    };
    const std::vector<Bad> page = {
        {"tempo above 255", 0, 2, 0},  {"name ID 408", 8, 3, 24},      {"input 8", 34, 0, 8},
        {"polarity 4", 35, 0, 4},      {"source action 4", 43, 0, 4},  {"module flag 2", 84, 0, 2},
        {"parameter 163", 163, 0, 0},  {"low part 200", 92, 0, 200},
    };

    KarmaState st;
    st.PrgModuleGE = 7;
    RecordingViews views;
    st.Views = &views;
    const Bytes modBefore = patterned(KarmaModuleSize, 3);
    for (const Bad& b : module) {
        SCOPED_TRACE(b.what);
        Bytes block = modBefore;
        EXPECT_FALSE(SetPrgKarmaModulePar(st, block, b.parameter, b.high, b.low));
        EXPECT_EQ(block, modBefore);
    }
    EXPECT_EQ(st.PrgModuleGE, 7);

    const Bytes swBefore = patterned(KarmaSwitchSize, 3);
    const Bytes comBefore = patterned(KarmaCommonSize, 3);
    for (const Bad& b : page) {
        SCOPED_TRACE(b.what);
        Bytes sw = swBefore, com = comBefore;
        std::array<Bytes, 1> mods{modBefore};
        EXPECT_FALSE(ApplyPrgKarmaPar(st, {sw, com, mods}, 28, b.parameter, b.high, b.low));
        EXPECT_EQ(sw, swBefore);
        EXPECT_EQ(com, comBefore);
    }
    EXPECT_TRUE(views.calls.empty());
}

TEST(KarmaSetters, EachSetterKeepsToItsOwnRange) {
    KarmaState st;
    Bytes sw(KarmaSwitchSize), com(KarmaCommonSize);
    EXPECT_FALSE(SetPrgKarmaSwitchPar(st, sw, 34, 0, 1));
    EXPECT_FALSE(SetPrgKarmaDMidiPar(st, com, 33, 0, 1));
    EXPECT_FALSE(SetPrgKarmaDMidiPar(st, com, 82, 0, 1));
    EXPECT_FALSE(SetCmbKarmaRtpPar(st, com, 81, 0, 1));
    EXPECT_EQ(sw, Bytes(KarmaSwitchSize));
    EXPECT_EQ(com, Bytes(KarmaCommonSize));
}

TEST(KarmaSetters, ABlockWithoutDataStaysEmpty) {
    KarmaState st;
    RecordingViews views;
    st.Views = &views;
    Bytes empty;
    std::array<Bytes, 4> mods{};
    Bytes shortBlock(20);  // a foreign, short block holds no data either
    EXPECT_FALSE(SetPrgKarmaSwitchPar(st, empty, 0, 0, 100));
    EXPECT_FALSE(SetPrgKarmaDMidiPar(st, empty, 40, 0, 1));
    EXPECT_FALSE(SetPrgKarmaRtpPar(st, empty, 162, 0, 1));
    EXPECT_FALSE(SetPrgKarmaModulePar(st, empty, 0, 0, 5));
    EXPECT_FALSE(SetPrgKarmaModulePar(st, empty, 1, 0, 1));  // not even the solo lights
    EXPECT_FALSE(SetPrgKarmaModulePar(st, shortBlock, 3, 0, 5));
    EXPECT_FALSE(SetCmbKarmaSwitchPar(st, empty, 7, 0, 1));
    EXPECT_FALSE(SetCmbKarmaModulePar(st, mods, 2, 0, 0, 5));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(shortBlock, Bytes(20));
    EXPECT_TRUE(std::all_of(mods.begin(), mods.end(), [](const Bytes& b) { return b.empty(); }));
    EXPECT_EQ(st.PrgModuleGE, NoGE);
    EXPECT_EQ(st.CmbModuleGE[2], NoGE);
    EXPECT_TRUE(views.calls.empty());
}

TEST(KarmaCombinationModules, AChangeReachesOnlyItsModule) {
    KarmaState st;
    st.CmbModuleGE = {10, 20, 30, 40};
    RecordingViews views;
    st.Views = &views;
    std::array<Bytes, 4> mods{patterned(KarmaModuleSize, 1), patterned(KarmaModuleSize, 2),
                              patterned(KarmaModuleSize, 3), patterned(KarmaModuleSize, 4)};
    const auto before = mods;
    Bytes sw(KarmaSwitchSize), com(KarmaCommonSize);

    // Module B (page 11) changes while the windows show module A.
    ASSERT_TRUE(ApplyCmbKarmaPar(st, {sw, com, mods}, 11, 0, 10, 20));  // GE 1300
    ASSERT_TRUE(ApplyCmbKarmaPar(st, {sw, com, mods}, 11, 19, 127, 116));
    EXPECT_EQ(mods[0], before[0]);
    EXPECT_EQ(mods[2], before[2]);
    EXPECT_EQ(mods[3], before[3]);
    Bytes expectedB = before[1];
    expectedB.set(1, 0x05);
    expectedB.set(2, 0x14);
    expectedB.set(5, 0xF4);
    EXPECT_EQ(mods[1], expectedB);
    EXPECT_EQ(st.CmbModuleGE, (std::array<int, 4>{10, 1300, 30, 40}));
    EXPECT_TRUE(views.calls.empty());  // the windows show module A

    st.CurCmbModule = 1;
    ASSERT_TRUE(ApplyCmbKarmaPar(st, {sw, com, mods}, 11, 3, 0, 2));
    EXPECT_EQ(views.calls, std::vector<std::string>{"C mod1 3=2"});

    EXPECT_FALSE(SetCmbKarmaModulePar(st, mods, 4, 3, 0, 2));   // no module E
    EXPECT_FALSE(SetCmbKarmaModulePar(st, mods, -1, 3, 0, 2));
    EXPECT_FALSE(ApplyCmbKarmaPar(st, {sw, com, mods}, 14, 3, 0, 2));  // effect page, not KARMA
}

TEST(KarmaRouting, PagesReachTheirBlocks) {
    struct Route {
        bool combination;
        int page, parameter;
        const char* view;  // the window told, empty when the change is not KARMA's
    };
    const std::vector<Route> routes = {
        {false, 28, 0, "P sw 0"},    {false, 75, 33, "P sw 33"},   {false, 28, 34, "P com 34"},
        {false, 75, 162, "P com 162"}, {false, 29, 3, "P mod0 3=1"}, {false, 76, 3, "P mod0 3=1"},
        {false, 30, 3, ""},          {false, 9, 3, ""},             {true, 9, 7, "C sw 7"},
        {true, 9, 150, "C com 150"}, {true, 10, 3, "C mod0 3=1"},  {true, 28, 3, ""},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(std::to_string(r.page) + "/" + std::to_string(r.parameter));
        KarmaState st;
        RecordingViews views;
        st.Views = &views;
        Bytes sw(KarmaSwitchSize), com(KarmaCommonSize);
        std::array<Bytes, 4> mods{Bytes(KarmaModuleSize), Bytes(KarmaModuleSize), Bytes(KarmaModuleSize),
                                  Bytes(KarmaModuleSize)};
        KarmaBlocksRef blocks{sw, com, r.combination ? std::span<Bytes>(mods) : std::span<Bytes>(mods.data(), 1)};
        const bool taken = r.combination ? ApplyCmbKarmaPar(st, blocks, r.page, r.parameter, 0, 1)
                                         : ApplyPrgKarmaPar(st, blocks, r.page, r.parameter, 0, 1);
        EXPECT_EQ(taken, *r.view != '\0');
        EXPECT_EQ(views.calls, *r.view ? std::vector<std::string>{r.view} : std::vector<std::string>{});
    }
}

TEST(KarmaModuleGE, OutsideNumbersShowAsNoGE) {
    struct Case {
        Bytes block;
        int ge;
    };
    Bytes ffff(KarmaModuleSize), last(KarmaModuleSize), first(KarmaModuleSize);
    ffff.setBe16(1, 65535);
    last.setBe16(1, 1509);
    Bytes above = last;
    above.setBe16(1, 1510);
    const std::vector<Case> cases = {{ffff, NoGE}, {above, NoGE}, {last, 1509}, {first, 0}, {Bytes{}, NoGE},
                                     {Bytes{0x05}, NoGE}};
    for (const Case& c : cases) {
        KarmaState st;
        KarmaModuleLoaded(st, KarmaOwner::Program, 0, c.block);
        KarmaModuleLoaded(st, KarmaOwner::Combination, 3, c.block);
        EXPECT_EQ(st.PrgModuleGE, c.ge) << c.block.hex(2);
        EXPECT_EQ(st.CmbModuleGE[3], c.ge);
    }
}

TEST(KarmaStartSeed, ReadsAsOneSignedNumber) {
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0x00, 0x00, 0x00, 0x00}, "RANDOM"},       {{0x00, 0x01, 0x00, 0x05}, "65541"},
        {{0x00, 0x98, 0x96, 0x7F}, "9999999"},      {{0x00, 0x98, 0x96, 0x80}, "1E+07"},
        {{0x01, 0x00, 0x00, 0x00}, "1.677722E+07"}, {{0x7F, 0xFF, 0xFF, 0xFF}, "2.147484E+09"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "-1"},           {{0x80, 0x00, 0x00, 0x00}, "-2.147484E+09"},
    };
    for (const auto& [seed, text] : cases) {
        Bytes block(KarmaModuleSize);
        block.put(101, seed);
        EXPECT_EQ(KarmaStartSeedText(block), text) << seed.hex();
    }
}

// Chord notes and velocities have fields of their own: an edit never reaches
// the real-time parameter rows that share parameter numbers 92..131 with the
// chord window's old numbering.
TEST(KarmaChordTriggers, EditsTouchOnlyTheirOwnByte) {
    Bytes common = patterned(KarmaCommonSize, 7);
    Bytes expected = common;
    ASSERT_TRUE(SetKarmaChordNote(common, 1, 2, 60));
    expected.set(115, 60);
    EXPECT_EQ(common, expected);
    EXPECT_EQ(KarmaChordNote(common, 1, 2), 60);

    common.set(136, 64);
    ASSERT_TRUE(SetKarmaChordNote(common, 3, 7, KarmaChordNoteOff));
    expected.set(136, 0xFF);
    ASSERT_TRUE(SetKarmaChordVelocity(common, 3, 100));
    expected.set(140, 100);
    EXPECT_EQ(common, expected);
    EXPECT_EQ(KarmaChordNote(common, 3, 7), KarmaChordNoteOff);
    EXPECT_EQ(KarmaChordVelocity(common, 3), 100);

    // An off note that is stored as some other byte of 128 or more stays as it is.
    common.set(105, 0x80);
    ASSERT_TRUE(SetKarmaChordNote(common, 0, 0, KarmaChordNoteOff));
    EXPECT_EQ(common.at(105), 0x80);
    EXPECT_EQ(KarmaChordNote(common, 0, 0), KarmaChordNoteOff);
}

TEST(KarmaChordTriggers, BadEditsChangeNothing) {
    const Bytes before = patterned(KarmaCommonSize, 7);
    Bytes common = before;
    Bytes empty;
    EXPECT_FALSE(SetKarmaChordNote(common, 4, 0, 60));
    EXPECT_FALSE(SetKarmaChordNote(common, -1, 0, 60));
    EXPECT_FALSE(SetKarmaChordNote(common, 0, 8, 60));
    EXPECT_FALSE(SetKarmaChordNote(common, 0, 0, 128));
    EXPECT_FALSE(SetKarmaChordNote(common, 0, 0, -2));
    EXPECT_FALSE(SetKarmaChordVelocity(common, 0, 128));
    EXPECT_FALSE(SetKarmaChordVelocity(common, 4, 10));
    EXPECT_FALSE(SetKarmaChordNote(empty, 0, 0, 60));
    EXPECT_FALSE(SetKarmaChordVelocity(empty, 0, 60));
    EXPECT_EQ(common, before);
    EXPECT_TRUE(empty.empty());
}
