/*
 * Covers the envelope master arithmetic and the refresh that fills the program edit panel from the
 * unpacked record. The refresh reads the current oscillator's blocks section by section, turns
 * bytes into values and texts, and hands them to a row listener, which is replaced here by a
 * recorder. On the way it stores switch states, marks each block as shown whole and holds
 * IsUpdating true. Tests change bytes in the record, refresh, and look up the recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/formatters.h"
#include "core/records.h"
#include "core/value_names.h"
#include "program/prg_par_table.h"
#include "program/prog_edit.h"
#include "program_fixture.h"

using namespace velmoray;
using velmoray::testing::PatternProgram;
using velmoray::testing::ProgramTest;

// --- Envelope masters -------------------------------------------------------------------

TEST(EGMaster, TargetsMoveByTheMastersDistanceAndStopAtTheirLimits) {
    EGMasterState s;
    // The snapshot holds the master's position and five target values. Later results are the
    // stored value plus the master's distance from 50, so they do not build up from one move to
    // the next.
    EGMasterStart(s, 50, {10, 95, 0, -95, 99});
    EXPECT_EQ(s.EGMasterStartValue, 50);
    // Up 10: times stop at 99, levels at 99.
    EXPECT_EQ(EGMasterTime(s, 60, 0), 20);
    // 95 + 10 would be 105 and is held at 99.
    EXPECT_EQ(EGMasterTime(s, 60, 1), 99);
    EXPECT_EQ(EGMasterLevel(s, 60, 4), 99);
    // Down 10: times stop at 0, levels at -99.
    EXPECT_EQ(EGMasterTime(s, 40, 2), 0);
    // -95 - 10 would be -105 and is held at -99. Levels may go below zero, unlike times, so target
    // 2 gives -10 here but 0 as a time.
    EXPECT_EQ(EGMasterLevel(s, 40, 3), -99);
    EXPECT_EQ(EGMasterLevel(s, 40, 2), -10);
    for (int m : {0, 40, 50, 77, 127})
        for (int k = 0; k < 5; ++k) EXPECT_EQ(EGMasterLevel2(s, m, k), EGMasterLevel(s, m, k));
    // A new press starts over from the new snapshot.
    EGMasterStart(s, 20, {1, 2, 3, 4, 5});
    // 5 + (25 - 20) = 10. The earlier snapshot would have given 99 + (25 - 50) = 74.
    EXPECT_EQ(EGMasterTime(s, 25, 4), 10);
}

// --- Refresh ----------------------------------------------------------------------------------

namespace {

// One recorded call, with the state of IsUpdating at the moment it arrived.
struct RowCall {
    int row, value;
    std::string text;
    bool updating;
};

struct Rows : ProgEditRows {
    const AppState* app = nullptr;
    std::vector<RowCall> calls;
    void UpdateCon(int row, int value, const std::string& text) override {
        calls.push_back({row, value, text, app && app->IsUpdating});
    }
    // Returns the last call for the row, or null if there was none. The pointer refers into the
    // list, so it must not be used after the next refresh clears it.
    const RowCall* find(int row) const {
        const RowCall* found = nullptr;
        for (const RowCall& c : calls)
            if (c.row == row) found = &c;
        return found;
    }
};

class RefreshTest : public ProgramTest {
protected:
    RefreshTest() {
        BuildValueTables();
        BuildPrgParTable();
        rows.app = &app;
        Unpack(InitialPcmPrg());
        // Cleared after unpacking, so a true flag seen during a call can only come from the
        // refresh itself.
        app.IsUpdating = false;
    }
    void Refresh(bool shown = true) {
        rows.calls.clear();
        RefreshProgEdit(app, prg, rows, shown);
    }
    Bytes& Block(OscBlock b, int osc = 0) { return OscBlockOf(prg.PrgRec, b, osc); }

    Rows rows;
};

}  // namespace

TEST_F(RefreshTest, EveryRowWithAControlIsShownOnceSectionBySection) {
    Refresh();
    // The table has 175 rows; 2, 3, 7 and 8 are the four left out.
    ASSERT_EQ(rows.calls.size(), 171u);  // all rows but the multisample numbers and banks
    std::vector<int> seen;
    for (const RowCall& c : rows.calls) {
        EXPECT_TRUE(c.updating) << c.row;
        seen.push_back(c.row);
    }
    std::sort(seen.begin(), seen.end());
    // In a sorted list any repeated row would stand next to its twin.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    for (int none : {2, 3, 7, 8}) EXPECT_FALSE(std::binary_search(seen.begin(), seen.end(), none));

    // The sections in order: amp, its keyboard track, amp EG, filter, its keyboard
    // track, filter A, filter B, filter EG, LFO 1, LFO 2, oscillator, output, pitch.
    std::vector<int> firsts;
    // Keeps one marker row per section, in the order of first appearance. The oscillator section
    // is marked by row 4.
    for (const RowCall& c : rows.calls)
        if (std::find(firsts.begin(), firsts.end(), c.row) == firsts.end() &&
            (c.row == 131 || c.row == 166 || c.row == 141 || c.row == 63 || c.row == 127 || c.row == 71 ||
             c.row == 86 || c.row == 101 || c.row == 14 || c.row == 27 || c.row == 4 || c.row == 170 || c.row == 40))
            firsts.push_back(c.row);
    EXPECT_EQ(firsts, std::vector<int>({131, 166, 141, 63, 127, 71, 86, 101, 14, 27, 4, 170, 40}));
    EXPECT_EQ(rows.calls.front().row, 131);
    EXPECT_EQ(rows.calls.back().row, 62);
}

TEST_F(RefreshTest, BytesAreReadAndShownAsTheParametersAre) {
    struct Case {
        const char* what;
        OscBlock block;
        std::vector<std::pair<int, int>> bytes;  // position, byte
        int row, value;
        std::string text;
    };
    // Signed bytes wrap at 256: 141 is -115 and 0x9D is -99. The tune takes two bytes, high one
    // first, so FB 50 is 64336 - 65536 = -1200. Packed bytes are split: 131 is the key sync bit
    // plus waveform 3, and 0xB5 is the sync bit, base note 3 and times 5. Values that are not
    // negative carry a leading space in plain number texts.
    const std::vector<Case> cases = {
        {"tune FB 50", OscBlock::Pitch, {{3, 0xFB}, {4, 0x50}}, 42, -1200, "-1200"},
        {"tune 04 B0", OscBlock::Pitch, {{3, 0x04}, {4, 0xB0}}, 42, 1200, " 1200"},
        {"tune 00 05", OscBlock::Pitch, {{3, 0x00}, {4, 0x05}}, 42, 5, " 5"},
        {"octave", OscBlock::Pitch, {{1, 0xFE}}, 40, -2, "32'"},
        {"pitch slope", OscBlock::Pitch, {{7, 0xFB}}, 45, -5, "-0.5"},
        // Pitch intensities reach 115 and the portamento time 127: shown as stored.
        {"pitch intensity 115", OscBlock::Pitch, {{6, 115}}, 44, 115, " 115"},
        {"pitch intensity -115", OscBlock::Pitch, {{6, 141}}, 44, -115, "-115"},
        {"portamento time 120", OscBlock::Pitch, {{14, 120}}, 53, 120, " 120"},
        {"LFO waveform with key sync", OscBlock::LFO1, {{1, 131}}, 14, 3, LFOWaveNames()[3]},
        {"LFO base note", OscBlock::LFO1, {{6, 0xB5}}, 21, 3, "4T"},
        {"LFO times shown one up", OscBlock::LFO1, {{6, 0xB5}}, 22, 5, " 6"},
        {"LFO 2 offset", OscBlock::LFO2, {{3, 0x9D}}, 30, -99, "-99"},
        {"LFO source", OscBlock::LFO1, {{7, 15}}, 23, 15, AltModSourceNames()[15]},
        {"delay start", OscBlock::Osc, {{9, 97}}, 10, 97, "KeyOff"},
        {"high level", OscBlock::Osc, {{4, 127}}, 4, 127, " 127"},
        {"filter type", OscBlock::Filter, {{1, 1}}, 63, 1, "LPF+HPF"},
        {"filter keyboard track key", OscBlock::FilterKT, {{1, 60}}, 127, 60, "C4"},
        {"filter keyboard ramp", OscBlock::FilterKT, {{4, 0xFF}}, 130, -1, "-1"},
        {"filter B intensity", OscBlock::FilterB, {{15, 0x9D}}, 100, -99, "-99"},
        {"amp level", OscBlock::Amp, {{1, 127}}, 131, 127, " 127"},
        {"amp keyboard track", OscBlock::AmpKT, {{3, 72}}, 168, 72, "C5"},
        {"amp EG sustain", OscBlock::AmpEG, {{7, 80}}, 147, 80, " 80"},
        {"output pan", OscBlock::Output, {{2, 64}}, 170, 64, "CNT"},
        {"output intensity", OscBlock::Output, {{4, 0x9D}}, 172, -99, "-99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the initial program again, so bytes set by one case cannot reach the next.
        Unpack(InitialPcmPrg());
        for (const auto& [at, byte] : c.bytes) Block(c.block).set(static_cast<std::size_t>(at), byte);
        Refresh();
        const RowCall* call = rows.find(c.row);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->value, c.value);
        EXPECT_EQ(call->text, c.text);
    }
}

TEST_F(RefreshTest, SwitchesAndSignsAreKeptBeforeTheyAreShown) {
    Block(OscBlock::LFO1).set(1, 131);    // key sync on
    Block(OscBlock::LFO1).set(6, 0xB5);   // MIDI/tempo sync on
    // 0xC4 is 11 00 01 00 in two-bit fields. Read from the low end they give 0, 1, 0 and 3, and
    // the 3 is shown as -1.
    Block(OscBlock::FilterEG).set(10, 0xC4);  // fields 0, 1, 0, 3 from bit 0 up
    // 0x23 gives 3, 0 and 2 from the low end. Only the 3 becomes -1; the 2 stays 2, as row 165
    // expects below.
    Block(OscBlock::AmpEG).set(17, 0x23);     // 3, 0, 2
    Block(OscBlock::Pitch).set(13, 0x02);     // fingered only
    // Sets the top bit alone and keeps the other seven, which belong to a different value.
    Block(OscBlock::Osc).set(1, Block(OscBlock::Osc).at(1) | 0x80);
    Refresh();
    struct Case {
        int row, value, page, parameter;
    };
    // Page and parameter are the indexes into SwitchState, where the value must match the one
    // passed to the row. Switch rows get an empty text.
    for (const Case c : {Case{15, 1, 3, 1}, Case{20, 1, 3, 10}, Case{110, 0, 9, 15}, Case{111, 1, 9, 16},
                         Case{112, 0, 9, 17}, Case{113, -1, 9, 18}, Case{163, -1, 12, 22}, Case{164, 0, 12, 23},
                         Case{165, 2, 12, 24}, Case{51, 0, 5, 11}, Case{52, 1, 5, 12}, Case{0, 1, 2, 2}}) {
        SCOPED_TRACE(c.row);
        const RowCall* call = rows.find(c.row);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->value, c.value);
        EXPECT_EQ(call->text, "");
        EXPECT_EQ(prg.SwitchState[static_cast<std::size_t>(c.page)][static_cast<std::size_t>(c.parameter)], c.value);
    }
}

TEST_F(RefreshTest, TheSecondOscillatorIsReadFromItsOwnBlocks) {
    // Oscillator 2 shown from a program equals oscillator 1 shown from the same
    // program with the two oscillators' blocks exchanged.
    const Bytes program = PatternProgram(PcmProgramSize, 5);
    Bytes swapped = program;
    // Oscillator 1 starts at 503 and oscillator 2 at 657, so each step exchanges one pair of bytes
    // between them.
    for (std::size_t i = 0; i < PrgOscStride; ++i) {
        swapped.set(503 + i, program.at(657 + i));
        swapped.set(657 + i, program.at(503 + i));
    }
    Unpack(swapped);
    prg.CurOsc = 0;
    Refresh();
    // A copy, because the next refresh clears the recorded calls.
    const std::vector<RowCall> first = rows.calls;
    Unpack(program);
    prg.CurOsc = 1;
    Refresh();
    ASSERT_EQ(rows.calls.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(rows.calls[i].row, first[i].row);
        EXPECT_EQ(rows.calls[i].value, first[i].value) << first[i].row;
        EXPECT_EQ(rows.calls[i].text, first[i].text) << first[i].row;
    }
    EXPECT_EQ(prg.CurBlockStart, 535 + 154);
    // The switch states of oscillator 2 live on its own pages.
    EXPECT_EQ(prg.SwitchState[16][1], program.at(657 + 12) >> 7);
}

TEST_F(RefreshTest, EachSectionBecomesTheBlockEditMenusBlockInTurn) {
    for (int osc : {0, 1}) {
        SCOPED_TRACE(osc);
        prg.CurOsc = osc;
        Refresh();
        // The second oscillator's blocks lie 154 further on: its amp block is at 619 + 154 = 773.
        const int d = 154 * osc;
        // Pitch is the last section refreshed, so its block is the one left current.
        EXPECT_EQ(prg.CurBlockStart, 535 + d);
        for (const auto& [start, block] :
             {std::pair{619, OscBlock::Amp}, {647, OscBlock::AmpKT}, {629, OscBlock::AmpEG}, {559, OscBlock::Filter},
              {615, OscBlock::FilterKT}, {567, OscBlock::FilterA}, {582, OscBlock::FilterB},
              {597, OscBlock::FilterEG}, {515, OscBlock::LFO1}, {525, OscBlock::LFO2}, {503, OscBlock::Osc},
              {651, OscBlock::Output}, {535, OscBlock::Pitch}})
            EXPECT_EQ(prg.CompareSlots[static_cast<std::size_t>(start + d)].Text[0], Block(block, osc)) << start;
    }
}

TEST_F(RefreshTest, AnEmptyBlockLeavesItsSectionButAnEmptyOutputShowsZeros) {
    // Emptied blocks stand for sections the record does not hold. Three of them must pass no rows
    // at all, while the output block still passes its five, with zero values.
    Block(OscBlock::LFO2).clear();
    Block(OscBlock::Pitch).clear();
    Block(OscBlock::Output).clear();
    Block(OscBlock::AmpKT).clear();
    Refresh();
    for (int row = 27; row <= 39; ++row) EXPECT_EQ(rows.find(row), nullptr) << row;
    for (int row = 40; row <= 62; ++row) EXPECT_EQ(rows.find(row), nullptr) << row;
    for (int row = 166; row <= 169; ++row) EXPECT_EQ(rows.find(row), nullptr) << row;
    for (int row = 170; row <= 174; ++row) {
        const RowCall* c = rows.find(row);
        ASSERT_NE(c, nullptr) << row;
        EXPECT_EQ(c->value, 0);
    }
    EXPECT_EQ(rows.find(170)->text, PanText(0));
    EXPECT_EQ(rows.find(171)->text, AltModSourceNames()[0]);
    EXPECT_EQ(rows.find(173)->text, " 0");
    // The pitch block is gone: the output is the last block shown whole.
    EXPECT_EQ(prg.CurBlockStart, 651);
}

TEST_F(RefreshTest, AMossProgramOrAHiddenPanelChangesNothing) {
    // 17 is not the start of any block in the record, so a refresh that got as far as showing a
    // block would replace it.
    prg.CurBlockStart = 17;
    const auto switches = prg.SwitchState;
    // Three cases are tried in turn: a hidden panel, the MOSS flag set on a PCM record, and an
    // unpacked MOSS program.
    Refresh(false);
    EXPECT_TRUE(rows.calls.empty());
    app.IsMossProgram = true;
    Refresh();
    EXPECT_TRUE(rows.calls.empty());
    app.IsMossProgram = false;
    Unpack(InitialMossPrg());
    app.IsUpdating = false;
    Refresh();
    EXPECT_TRUE(rows.calls.empty());
    EXPECT_EQ(prg.CurBlockStart, 17);
    EXPECT_EQ(prg.SwitchState, switches);
}

TEST_F(RefreshTest, IsUpdatingIsGivenBackAsItWasFound) {
    for (bool was : {false, true}) {
        // Starting from true matters as well: a refresh inside a longer update must not end that
        // update by clearing the flag.
        app.IsUpdating = was;
        Refresh();
        EXPECT_FALSE(rows.calls.empty());
        EXPECT_EQ(app.IsUpdating, was);
    }
}
