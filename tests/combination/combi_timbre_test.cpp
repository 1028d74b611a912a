// Timbre pages 1..8: each change writes only its field of the timbre block and
// shows the grid's new text; loads fill the grid rows, zones and part labels.
#include <gtest/gtest.h>

#include "combination/combi_fixture.h"
#include "combination/combi_timbre.h"
#include "combination/timbre_table.h"
#include "core/model.h"

namespace velmoray::testing {
namespace {

// A timbre block whose bytes all differ, with bits set on both sides of
// every field that shares its byte.
Bytes PatternTimbre() {
    Bytes t(TimbreSize);
    // 53 is odd, so no value repeats within the 28 bytes; byte 1 is 70 and byte 27 is 168. Four of
    // them are then replaced by the fixed values below.
    for (std::size_t p = 1; p <= TimbreSize; ++p) t.set(p, static_cast<int>((p * 53 + 17) % 256));
    t.set(3, 0xB4);   // status 5, channel 20
    t.set(19, 0xD5);  // filter bit 5 clear, its neighbours set
    t.set(20, 0x95);  // bit 7 set, scale 0, KARMA OSC 1, osc select 1, force mode 1
    t.set(24, 0x2B);  // key slopes 2 / 11
    return t;
}

class TimbreTest : public CombiTest {
protected:
    TimbreTest() {
        // Each fixture test starts from a full record, and the lines of this load are removed so
        // that a test sees its own.
        Load(InitialCmb());
        log.clear();
    }
    // Counts timbres from 0, while the page and the grid row count from 1: Apply(3, ...) changes
    // Timbre(2) and shows in row 3.
    Bytes& Timbre(int t) { return cmb.CmbRec.Timbre[static_cast<std::size_t>(t)]; }
};

TEST_F(TimbreTest, EachNumberWritesOnlyItsFieldAndShowsTheGridText) {
    struct Case {
        const char* what;
        int number, high, low;
        std::vector<std::pair<std::size_t, int>> bytes;  // expected bytes, the others unchanged
        // With 0 the grid check is skipped; those cases change zone limits, which are drawn as
        // lines.
        int column;                                       // grid column, 0 for none
        const char* text;
    };
    // Packed fields keep their neighbours. Byte 3 starts as 0xB4, status in bits 7..5 and channel
    // in bits 4..0, so status 2 gives 0x54, and channel 0x61 is cut to 1 and gives 0xA1. The grid
    // shows that channel as 2, counted from 1.
    const Bytes base = PatternTimbre();
    // A detune is sent as 14 bits and stored as 16: 9 * 128 + 48 = 1200 is 0x04B0. From 8192 on it
    // counts as negative: 0x76 * 128 + 0x50 = 15184, less 16384 is -1200 or 0xFB50. The signed
    // one-byte fields keep the low eight bits of the same number, so 0x7F, 0x67 is -25 and is
    // stored as 231.
    const std::vector<Case> cases = {
        {"detune 261", 11, 2, 5, {{9, 0x01}, {10, 0x05}}, 19, "261"},
        {"detune -8192 (high 64 is negative)", 11, 0x40, 0, {{9, 0xE0}, {10, 0x00}}, 19, "-8192"},
        {"detune -1", 11, 0x7F, 0x7F, {{9, 0xFF}, {10, 0xFF}}, 19, "-1"},
        {"detune 1200", 11, 0x09, 0x30, {{9, 0x04}, {10, 0xB0}}, 19, "1200"},
        {"detune -1200", 11, 0x76, 0x50, {{9, 0xFB}, {10, 0x50}}, 19, "-1200"},
        {"portamento from the program", 9, 0x7F, 0x7F, {{21, 255}}, 23, "PRG"},
        {"portamento off", 9, 0, 0, {{21, 0}}, 23, "OFF"},
        {"bend range from the program", 12, 0x7F, 0x67, {{7, 231}}, 20, "PRG"},
        {"bend range -3", 12, 0x7F, 0x7D, {{7, 253}}, 20, "-3"},
        {"transpose -5", 10, 0x7F, 0x7B, {{8, 251}}, 18, "-5"},
        {"Assign Switch 2 filter on", 28, 0, 1, {{19, base.at(19) | 0x20}}, 41, "ENA"},
        {"Assign Switch 2 filter masked to its bit", 28, 0, 3, {{19, base.at(19) | 0x20}}, 41, "ENA"},
        {"status keeps the channel", 3, 0, 2, {{3, 0x54}}, 9, "EXT"},
        {"channel keeps the status", 4, 0, 16, {{3, 0xB0}}, 5, "G"},
        {"channel masked to its five bits", 4, 0, 0x61, {{3, 0xA1}}, 5, "2"},
        {"key zone bottom slope", 33, 0, 12, {{24, 0xCB}}, 25, "3 Oct"},
        {"key zone top slope keeps the bottom slope", 32, 0, 5, {{24, 0x25}}, 24, "0.5 Oct"},
        {"velocity bottom slope", 37, 0, 15, {{27, (base.at(27) & 0x0F) | 0xF0}}, 27, "120"},
        {"level", 2, 0, 100, {{6, 100}}, 6, "100"},
        {"pan centre", 1, 0, 64, {{12, 64}}, 7, "CNT"},
        {"bus IFX 3", 40, 0, 4, {{17, 4}}, 16, "IFX3"},
        {"send 2", 42, 0, 9, {{14, 9}}, 15, "9"},
        {"drum kit IFX patch keeps bits 7..3", 43, 0, 5, {{16, (base.at(16) & 0xF8) | 5}}, 17, "L/R"},
        {"KARMA OSC", 39, 0, 2, {{20, (base.at(20) & 0xCF) | 0x20}}, 21, "By ON"},
        {"user scale bit 6 only", 14, 0, 3, {{20, base.at(20) | 0x40}}, 22, "ENA"},
        {"delay start key off", 13, 0, 97, {{11, 97}}, 8, "KeyOff"},
        {"key zone top", 31, 0, 72, {{22, 72}}, 0, ""},
        {"velocity zone bottom", 38, 0, 20, {{26, 20}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same bytes, otherwise an earlier case could hide a wrong
        // write.
        Timbre(2) = base;
        log.clear();
        ASSERT_TRUE(Apply(3, c.number, c.high, c.low));
        Bytes expected = base;
        for (auto [pos, value] : c.bytes) expected.set(pos, value);
        EXPECT_EQ(Timbre(2), expected);
        if (c.column > 0) {
            EXPECT_TRUE(log.has("Cell 3 " + std::to_string(c.column) + " " + Q(c.text))) << ::testing::PrintToString(log.lines);
            EXPECT_EQ(log.count("Cell"), 1);
        }
    }
}

TEST_F(TimbreTest, DetuneReadsBackSignedAfterAReload) {
    Bytes packed = InitialCmb();
    // Position 801 is byte 1 of the first timbre, so its byte 9 is at 809 and that of the next
    // timbre at 837. The pair 0x01, 0x05 is 261; 0xFF, 0x06 is 65286, less 65536 is -250.
    packed.set(801 + 9 - 1, 0x01);
    packed.set(801 + 10 - 1, 0x05);
    packed.set(801 + 28 + 9 - 1, 0xFF);
    packed.set(801 + 28 + 10 - 1, 0x06);
    ASSERT_TRUE(Load(packed));
    EXPECT_TRUE(log.has("Cell 1 19 '261'"));
    EXPECT_TRUE(log.has("Cell 2 19 '-250'"));
    // The middle argument is a slider index, not the number Apply() takes: detune is 14 here and
    // 11 there. An unknown slider, or a timbre past the last one, reads as 0.
    EXPECT_EQ(TimbreParValue(cmb, 14, 0), 261);
    EXPECT_EQ(TimbreParValue(cmb, 14, 1), -250);
    EXPECT_EQ(TimbreParValue(cmb, 99, 1), 0);
    EXPECT_EQ(TimbreParValue(cmb, 14, 8), 0);
}

TEST_F(TimbreTest, PortamentoFromTheProgramSurvivesAReload) {
    // Both halves at 0x7F mean -1, stored as 255, which must come back as PRG and not as a number.
    ASSERT_TRUE(Apply(1, 9, 0x7F, 0x7F));
    const Bytes packed = GetCombiData(cmb.CmbRec);
    log.clear();
    ASSERT_TRUE(Load(packed));
    EXPECT_TRUE(log.has("Cell 1 23 'PRG'"));
    EXPECT_EQ(TimbreParValue(cmb, 18, 0), -1);  // the slider's bottom
}

TEST_F(TimbreTest, RoutingValuesReachTheOpenFlowAndMixer) {
    OpenFlowAndMixer();
    ASSERT_TRUE(Apply(2, 4, 0, 16));  // channel of timbre 1: global
    EXPECT_TRUE(log.has("Cell 2 5 'G'"));
    EXPECT_TRUE(log.has("Mixer Item 5 1 16 'GBL' 1"));
    EXPECT_EQ(log.count("Flow"), 0);
    ASSERT_TRUE(Apply(2, 4, 0, 0));
    EXPECT_TRUE(log.has("Mixer Item 5 1 0 'Ch.1' 1"));

    log.clear();
    ASSERT_TRUE(Apply(4, 40, 0, 11));  // bus of timbre 3: "1/2"
    // The comparison covers order and completeness: the grid cell first, then the item in both
    // windows, then the bus lines.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Cell 4 16 '1/2'", "Flow Item 2 3 11 '1/2' 1",
                                                   "Mixer Item 2 3 11 '1/2' 1", "Flow BusLines 3 11",
                                                   "Mixer BusLines 3 11"}));
    log.clear();
    // Turns the move flag, the last number of an Item line, to 0; the text is still sent.
    app.IsUpdating = false;  // the knobs stay where the user holds them
    ASSERT_TRUE(Apply(1, 41, 0, 77));
    EXPECT_TRUE(log.has("Flow Item 3 0 77 '77' 0"));
    EXPECT_TRUE(log.has("Mixer Item 3 0 77 '77' 0"));

    // Closed windows are told nothing.
    cmb.CmbWinOpen.fill(0);
    log.clear();
    ASSERT_TRUE(Apply(1, 2, 0, 90));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Cell 1 6 '90'"});
}

TEST_F(TimbreTest, ZoneChangesMoveTheirLimits) {
    ASSERT_TRUE(Apply(3, 31, 0, 72));
    ASSERT_TRUE(Apply(3, 34, 0, 36));
    ASSERT_TRUE(Apply(3, 35, 0, 120));
    ASSERT_TRUE(Apply(3, 38, 0, 10));
    // The first number is 1 for the upper limit and 0 for the lower, then comes the timbre counted
    // from 0. Comparing the whole log also shows that no grid cell is written.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Zone 1 2 72", "Zone 0 2 36", "Vel 1 2 120", "Vel 0 2 10"}));
}

TEST_F(TimbreTest, TheInitialCombinationShowsEveryTimbre) {
    ASSERT_TRUE(Load(InitialCmb()));
    for (int t = 0; t < TimbreCount; ++t) {
        SCOPED_TRACE(t);
        const std::string row = std::to_string(t + 1) + " ";
        EXPECT_TRUE(log.has("Zone 0 " + std::to_string(t) + " 0"));
        EXPECT_TRUE(log.has("Zone 1 " + std::to_string(t) + " 127"));
        EXPECT_TRUE(log.has("Vel 0 " + std::to_string(t) + " 1"));
        EXPECT_TRUE(log.has("Vel 1 " + std::to_string(t) + " 127"));
        EXPECT_TRUE(log.has("Cell " + row + "6 '100'"));
        EXPECT_TRUE(log.has("Cell " + row + "7 'CNT'"));
        EXPECT_TRUE(log.has("Cell " + row + "20 'PRG'"));
        EXPECT_TRUE(log.has("Cell " + row + "23 'PRG'"));
    }
    // 43 cells per timbre, 344 for the eight, so a cell written twice would show.
    EXPECT_EQ(log.count("Cell"), TimbreCount * 43);
    // CurTimbre 0: the part labels take a blank and columns 0..4 of row 1.
    EXPECT_TRUE(log.has("PartLab 0 ' 01'"));
    EXPECT_TRUE(log.has("PartLab 1 ' A'"));
    EXPECT_TRUE(log.has("PartLab 2 ' 000'"));
    EXPECT_EQ(log.count("PartLab"), 5);
}

TEST_F(TimbreTest, ProgramNamesComeFromTheWorkingSetAndNeverFromPastIt) {
    Bytes program(PcmProgramSize, 0);
    const Bytes name = Bytes::fromText("Grand Piano  A02");
    program.put(1, name);
    program.set(PrgCategoryPos, 0x73);  // category 3 in the low four bits
    app.WorkingSet.PrgData[1][5] = program;
    // The load below has to find this entry, since it takes a bank byte above 6 as GM.
    app.WorkingSet.PrgData[GMBankIndex][9] = program;
    app.PrgCategoryNames[3] = "Keyboard";

    // A loaded block with a bank byte above 6 shows as GM, its number from 1.
    Bytes packed = InitialCmb();
    packed.set(801 + 28 * 2, 9);      // timbre 2, byte 1: program 9
    packed.set(801 + 28 * 2 + 1, 9);  // byte 2: bank 9
    ASSERT_TRUE(Load(packed));
    EXPECT_TRUE(log.has("Cell 3 1 'GM'"));
    EXPECT_TRUE(log.has("Cell 3 2 '010'"));
    EXPECT_TRUE(log.has("Cell 3 3 'Grand Piano  A02'"));
    EXPECT_TRUE(log.has("Cell 3 4 'Keyboard'"));

    struct Case {
        int bank, number;
        const char *bankText, *numberText, *name, *category;
    };
    // A change treats high banks differently from a load: 9 shows as "x- C" here and gets no name,
    // where the load above showed GM. The letters start again with A at bank 7, so 20 is N, 21 is
    // O, and 127 is character 65 + 120 = 185, or 0xB9.
    const std::vector<Case> cases = {
        {1, 5, "B", "005", "Grand Piano  A02", "Keyboard"},
        {9, 5, "x- C", "005", "", ""},   // a bank the set keeps empty
        {20, 5, "x- N", "005", "", ""},
        {21, 5, "x- O", "005", "", ""},  // past the set: stored, never looked up
        {127, 127, "x- \xB9", "127", "", ""},
        {1, 6, "B", "006", "", ""},      // an empty slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        log.clear();
        // Number 0 is the program change: high carries the bank and low the program, stored the
        // other way round as bytes 2 and 1.
        ASSERT_TRUE(Apply(3, 0, c.bank, c.number));
        EXPECT_EQ(Timbre(2).at(1), c.number);
        EXPECT_EQ(Timbre(2).at(2), c.bank);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"Cell 3 1 " + Q(c.bankText), "Cell 3 2 " + Q(c.numberText),
                                                       "Cell 3 3 " + Q(c.name), "Cell 3 4 " + Q(c.category)}));
    }
}

TEST_F(TimbreTest, AProgramChangeReachesFlowMixerAndLabelsOnlyForTheCurrentTimbre) {
    OpenFlowAndMixer();
    // CurTimbre counts from 0, so its page is 2.
    cmb.CurTimbre = 1;
    ASSERT_TRUE(Apply(3, 0, 2, 7));  // timbre 2 is not current
    EXPECT_EQ(log.count("Cell 3 "), 4);
    EXPECT_EQ(log.count("Flow"), 0);
    EXPECT_EQ(log.count("Mixer"), 0);
    EXPECT_EQ(log.count("PartLab"), 0);

    log.clear();
    ASSERT_TRUE(Apply(2, 0, 2, 7));  // timbre 1 is
    EXPECT_TRUE(log.has("PartLab 0 ' 02'"));
    EXPECT_TRUE(log.has("PartLab 1 ' C'"));
    EXPECT_TRUE(log.has("PartLab 2 ' 007'"));
    // The last two texts are empty because the working set has no program in that slot.
    EXPECT_TRUE(log.has("Flow Inst 1 'C' '007' '' ''"));
    EXPECT_TRUE(log.has("Mixer Inst 1 'C' '007' '' ''"));
}

TEST(TimbreGrid, HeadersBankLabelsAndSliderSettings) {
    EXPECT_EQ(TimbreGridHeader(0), "");
    EXPECT_EQ(TimbreGridHeader(1), "Bn");
    EXPECT_EQ(TimbreGridHeader(3), "Patch Name");
    EXPECT_EQ(TimbreGridHeader(5), "Chn");
    EXPECT_EQ(TimbreGridHeader(43), "OthF");
    // Titles run from column 1 to 43; the columns on either side give an empty text.
    EXPECT_EQ(TimbreGridHeader(44), "");
    EXPECT_EQ(TimbreBankText(0), "A");
    EXPECT_EQ(TimbreBankText(5), "F");
    EXPECT_EQ(TimbreBankText(6), "GM");
    EXPECT_EQ(TimbreBankText(7), "x- A");

    struct Row {
        int m, min, max, ticks, style;
    };
    // Slider 18 starts at -1, the value that stands for the program's own portamento. Slider 14
    // covers 1200 either way, less than the field can store. Index 39 gives zeros throughout.
    for (const Row r : {Row{0, 0, 16, 17, 3}, Row{12, 0, 5, 2, 3}, Row{14, -1200, 1200, 16, 3},
                        Row{17, 0, 1, 2, 1}, Row{18, -1, 127, 15, 3}, Row{26, 0, 1, 2, 3}, Row{27, 0, 1, 2, 1},
                        Row{39, 0, 0, 0, 0}}) {
        SCOPED_TRACE(r.m);
        EXPECT_EQ(TimbreParMin(r.m), r.min);
        EXPECT_EQ(TimbreParMax(r.m), r.max);
        EXPECT_EQ(TimbreParTicks(r.m), r.ticks);
        EXPECT_EQ(TimbreParStyle(r.m), r.style);
    }
}

}  // namespace
}  // namespace velmoray::testing
