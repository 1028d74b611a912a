/*
 * Checks how one changed parameter of a combination's common settings is stored and shown.
 * SetCmbCommonPar() is called on a state with a preset ten-byte block; the tests then read the
 * bytes back and compare the calls noted by a recording window. Storing does not depend on the
 * window, texts and switch pictures need its open flag, and sliders need IsUpdating as well. Bytes
 * and parameters are counted from 1. Parameter 15 writes the Realtime Controls mode as two bits in
 * different bytes, and parameter 14 writes the lower one alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combination/combi_common.h"

namespace velmoray {
namespace {

// Notes each call as a pair of parameter and value, one list per kind of call, so order is kept
// within a kind but not between kinds.
struct RecordingCommonWindow : CombiCommonView {
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::pair<int, int>> sliders;
    std::vector<std::pair<int, int>> switches;
    void ShowCommonText(int p, const std::string& t) override { texts.emplace_back(p, t); }
    void SetCommonSlider(int p, int v) override { sliders.emplace_back(p, v); }
    void ShowCommonSwitch(int p, int on) override { switches.emplace_back(p, on); }
};

// The initial combination's common block, with the high bits of byte 5 set
// so that a write that spills over or clears its neighbours shows.
const Bytes kCommon{0x00, 0x00, 0x00, 0x00, 0xC1, 0x01, 0x81, 0x02, 0x03, 0x0A};

TEST(CmbCommonPar, EachParameterReplacesOnlyItsBits) {
    struct Case {
        int parameter, value;
        std::size_t byte;
        int expected;
    };
    // Byte 5 shows the packing. It starts as 0xC1; parameter 4 takes the low six bits (5 gives
    // 0xC5, 127 is cut to 63 and gives 0xFF), parameter 6 is bit 7 (0 gives 0x41) and parameter 8
    // is bit 6 (0 gives 0x81).
    const std::vector<Case> cases = {
        {1, 11, 2, 11},     {2, 11, 3, 11},      {3, 0, 4, 0},        {3, 99, 4, 99},
        {4, 5, 5, 0xC5},    {4, 127, 5, 0xFF},   {5, 12, 6, 0x0C},    {6, 0, 5, 0x41},
        {7, 1, 6, 0x81},    {8, 0, 5, 0x81},     {9, 1, 6, 0x41},     {10, 124, 7, 0xFC},
        {10, 0, 7, 0x80},   {11, 29, 8, 29},     {12, 124, 9, 124},   {13, 0, 10, 0},
        {14, 0, 7, 0x01},   {14, 1, 7, 0x81},    {15, 3, 8, 0x82},    {15, 1, 8, 0x02},
    };
    AppState app;
    for (const Case& c : cases) {
        CombiState state;
        state.CmbRec.Common = kCommon;
        SetCmbCommonPar(app, state, 0, c.parameter, 0, c.value);
        // One changed byte per case is enough for parameter 15 too, since modes 3 and 1 leave bit
        // 7 of byte 7 set, as it already is in kCommon. Modes 0 and 2 would change byte 7 as well.
        Bytes expected = kCommon;
        expected.set(c.byte, c.expected);
        EXPECT_EQ(state.CmbRec.Common, expected) << "parameter " << c.parameter << " = " << c.value;
    }
}

TEST(CmbCommonPar, SwitchOnThenAssignmentShareByteFive) {
    AppState app;
    CombiState state;
    state.CmbRec.Common = Bytes{0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    SetCmbCommonPar(app, state, 0, 6, 0, 1);
    // 128 for the switch in bit 7 plus the old assignment 1; the next call swaps the 1 for 5 and
    // keeps the 128.
    EXPECT_EQ(state.CmbRec.Common.at(5), 129);
    SetCmbCommonPar(app, state, 0, 4, 0, 5);
    EXPECT_EQ(state.CmbRec.Common.at(5), 133);
}

TEST(CmbCommonPar, RealtimeControlsBitsKeepTheKnobAssignments) {
    AppState app;
    CombiState state;
    state.CmbRec.Common = kCommon;
    // The mode's low bit is bit 7 of byte 7 and its high bit is bit 7 of byte 8, so mode 2 gives
    // 0x01 and 0x82.
    for (int mode = 0; mode <= 3; ++mode) {
        SetCmbCommonPar(app, state, 0, 15, 0, mode);
        EXPECT_EQ(CmbRealtimeControls(state.CmbRec.Common), mode);
        EXPECT_EQ(state.CmbRec.Common.bits(7, 6, 0), 1u);  // knob 1 assignment
        EXPECT_EQ(state.CmbRec.Common.bits(8, 6, 0), 2u);  // knob 2 assignment
    }
}

TEST(CmbCommonPar, OtherParametersAndEmptyRecordsStoreNothing) {
    AppState app;
    CombiState state;
    state.CmbRec.Common = kCommon;
    for (int parameter : {0, 16, 127, -1}) SetCmbCommonPar(app, state, 0, parameter, 0, 5);
    EXPECT_EQ(state.CmbRec.Common, kCommon);

    // A record that was not loaded has an empty block, and a change must not create one.
    CombiState never;
    SetCmbCommonPar(app, never, 0, 6, 0, 1);
    EXPECT_TRUE(never.CmbRec.Common.empty());
}

TEST(CmbCommonPar, OpenCommonWindowShowsTheValue) {
    struct Case {
        int parameter, value;
        const char* text;
    };
    // In the two MIDI rows the controller number is the value less 29: 29 is CC# 0 and 124 is CC#
    // 95. A value past the end of its list shows an empty text.
    const std::vector<Case> cases = {
        {1, 0, "Equal Temperament"}, {1, 11, "User Octave Scale 0"}, {1, 28, ""},
        {2, 1, "C#"},                {2, 12, ""},                    {3, 0, "NORM"},
        {3, 64, "64"},               {4, 1, "SW 1/2 Mod:CC#80/CC#81"}, {5, 13, ""},
        {8, 1, "MOMENT"},            {9, 0, "TOGGLE"},               {10, 29, "MIDI CC# 0"},
        {13, 124, "MIDI CC# 95"},    {11, 125, ""},
    };
    AppState app;
    for (const Case& c : cases) {
        RecordingCommonWindow window;
        CombiState state;
        state.CmbRec.Common = kCommon;
        state.CommonWindow = &window;
        // The window pointer alone is not enough; this flag decides whether the window is told.
        state.CmbWinOpen[CmbWinCommon] = 1;
        SetCmbCommonPar(app, state, 0, c.parameter, 0, c.value);
        ASSERT_EQ(window.texts.size(), 1u) << c.parameter;
        EXPECT_EQ(window.texts[0], std::make_pair(c.parameter, std::string(c.text)));
    }
}

TEST(CmbCommonPar, SlidersMoveOnlyWhileReceivedDataIsApplied) {
    RecordingCommonWindow window;
    AppState app;
    CombiState state;
    state.CmbRec.Common = kCommon;
    state.CommonWindow = &window;
    state.CmbWinOpen[CmbWinCommon] = 1;

    SetCmbCommonPar(app, state, 0, 2, 0, 4);  // the echo of the user's own move
    EXPECT_TRUE(window.sliders.empty());

    app.IsUpdating = true;  // a change received from the instrument
    SetCmbCommonPar(app, state, 0, 2, 0, 4);
    SetCmbCommonPar(app, state, 0, 8, 0, 1);
    SetCmbCommonPar(app, state, 0, 9, 0, 0);
    SetCmbCommonPar(app, state, 0, 1, 0, 3);  // the scale type has no slider update
    EXPECT_EQ(window.sliders, (std::vector<std::pair<int, int>>{{2, 4}, {8, 1}, {9, 0}}));
}

TEST(CmbCommonPar, SwitchStatesAndPictures) {
    RecordingCommonWindow window;
    AppState app;
    CombiState state;
    state.CmbRec.Common = kCommon;
    state.CommonWindow = &window;

    SetCmbCommonPar(app, state, 0, 7, 0, 1);  // window closed: stored, nothing shown
    EXPECT_EQ(state.CmbRec.Common.at(6), 0x81);
    EXPECT_TRUE(window.switches.empty());
    EXPECT_TRUE(window.texts.empty());

    state.CmbWinOpen[CmbWinCommon] = 1;
    SetCmbCommonPar(app, state, 0, 6, 0, 0);
    SetCmbCommonPar(app, state, 0, 7, 0, 1);
    // These two parameters reach the window as on or off and send no text.
    EXPECT_EQ(window.switches, (std::vector<std::pair<int, int>>{{6, 0}, {7, 1}}));
    EXPECT_EQ(state.CmbCommonSwitches[6], 0);
    EXPECT_EQ(state.CmbCommonSwitches[7], 1);
    EXPECT_TRUE(window.texts.empty());
}

// The Realtime Controls slider sends 0..2 as parameter 15; the echo stores the
// mode in both bits and the letter follows it. A mode of 3 (both bits set on
// the instrument) reads "D" with the slider at 2.
TEST(CmbCommonPar, RealtimeControlsLetterFollowsTheEcho) {
    struct Case {
        int parameter, value;
        int byte7, byte8;
        const char* letter;
        int slider;
    };
    // The last row clears bit 7 of byte 7 through parameter 14, so mode 1 becomes 0; the window is
    // still told under parameter 15, with the letter A.
    const std::vector<Case> cases = {
        {15, 0, 0x01, 0x02, "A", 0}, {15, 1, 0x81, 0x02, "B", 1}, {15, 2, 0x01, 0x82, "C", 2},
        {15, 3, 0x81, 0x82, "D", 2}, {14, 0, 0x01, 0x02, "A", 0},
    };
    for (const Case& c : cases) {
        RecordingCommonWindow window;
        AppState app;
        app.IsUpdating = true;
        CombiState state;
        state.CmbRec.Common = kCommon;
        state.CommonWindow = &window;
        state.CmbWinOpen[CmbWinCommon] = 1;
        SetCmbCommonPar(app, state, 0, c.parameter, 0, c.value);
        EXPECT_EQ(state.CmbRec.Common.at(7), c.byte7) << c.parameter << "=" << c.value;
        EXPECT_EQ(state.CmbRec.Common.at(8), c.byte8) << c.parameter << "=" << c.value;
        EXPECT_EQ(window.texts, (std::vector<std::pair<int, std::string>>{{15, c.letter}}));
        EXPECT_EQ(window.sliders, (std::vector<std::pair<int, int>>{{15, c.slider}}));
    }
}

}  // namespace
}  // namespace velmoray
