#include <gtest/gtest.h>

#include <QLabel>

#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/krm_sw.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

Bytes SwitchBlock(std::initializer_list<std::pair<int, int>> bytes) { return BlockWith(KarmaSwitchSize, bytes); }

// Everything the window shows, to compare two refreshes.
std::vector<QString> Shown(const Krm_Sw& w) {
    std::vector<QString> out;
    for (std::size_t n = 0; n < w.TPs.size(); ++n)
        if (w.TPs[n]) out.push_back(QString("%1=%2 %3").arg(n).arg(w.TPs[n]->value()).arg(w.TPv[n]->text()));
    for (auto* s : w.ComS) out.push_back(QString::number(s->Shown()));
    return out;
}

}  // namespace

TEST(Krm_Sw, ShowsTheProgramsSwitchBlock) {
    KarmaUiRig r;
    r.LoadProgram(SwitchBlock({{1, 120}, {2, 0x20 | 0x01 | 0x80}, {3, 0x01}, {4, 0x04}, {5, 0x01}, {6, 0x2C},
                               {7, 0x01}, {8, 0x98}, {32, 99}}));
    auto* w = r.Open<Krm_Sw>("Krm_Sw");
    EXPECT_EQ(w->windowTitle(), "Karma Switch Setup");
    EXPECT_EQ(w->TPv[1]->text(), "120 bpm");
    EXPECT_EQ(w->TPs[1]->value(), 120);
    EXPECT_EQ(w->TPs[194]->value(), 260);
    EXPECT_EQ(w->TPv[194]->text(), "260 ID");
    EXPECT_EQ(w->TPs[196]->value(), 300);
    // A name ID beyond the list (01 98 = 408) shows no text and reads nothing past the list.
    EXPECT_EQ(w->TPv[198]->text(), "");
    EXPECT_EQ(w->TPv[0]->text(), "2");  // the scene bit set: scene 2
    EXPECT_EQ(w->ComS[0]->Shown(), 1);
    EXPECT_EQ(w->ComS[5]->Shown(), 1);
    EXPECT_EQ(w->ComS[4]->Shown(), 0);
    EXPECT_EQ(w->TPv[223]->text(), "99");  // byte 32: scene 2 knob 2
    EXPECT_EQ(r.karma.PrgSwitchStates, (std::array<int, 6>{1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(r.Heard().empty()) << "filling the window sends nothing";
    // The program editor's Compare state holds the block the window shows.
    EXPECT_EQ(r.prg.CompareSlots[193].Text[0], r.prg.PrgRec.KarmaSwitch);

    // Bit 4 of byte 2 is not shown: a block that differs only there looks the same.
    const auto before = Shown(*w);
    r.LoadProgram(SwitchBlock({{1, 120}, {2, 0x20 | 0x01 | 0x80 | 0x10}, {3, 0x01}, {4, 0x04}, {5, 0x01},
                               {6, 0x2C}, {7, 0x01}, {8, 0x98}, {32, 99}}));
    EXPECT_EQ(Shown(*w), before);
}

TEST(Krm_Sw, AKnobMoveSendsOneChangeAndItsLabelFollowsTheEcho) {
    KarmaUiRig r;
    r.LoadProgram(SwitchBlock({{1, 120}}));
    auto* w = r.Open<Krm_Sw>("Krm_Sw");
    r.Heard();

    // Without the program editor behind the road, the echo is not applied: the label stays.
    r.rig.receive.Links.Program = nullptr;
    w->TPs[224]->setValue(64);  // scene 2, knob 3
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 1C 00 40 F7")});
    EXPECT_EQ(w->TPv[224]->text(), "0");

    r.rig.receive.Links.Program = &r.programEditor;
    w->TPs[224]->setValue(65);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 1C 00 41 F7")});
    EXPECT_EQ(w->TPv[224]->text(), "65");
    EXPECT_EQ(r.prg.PrgRec.KarmaSwitch.at(33), 65);

    // A MOSS program keeps its KARMA page at 4Bh.
    r.app.IsMossProgram = true;
    w->TPs[224]->setValue(64);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 4B 00 1C 00 40 F7")});
}

TEST(Krm_Sw, SwitchesInCombinationEditToggleTheirStateAndSend) {
    KarmaUiRig r;
    r.LoadCombi(SwitchBlock({{1, 100}, {2, 0x80}}));
    auto* w = r.Open<Krm_Sw>("Krm_Sw");
    r.Heard();
    ASSERT_EQ(r.karma.CmbSwitchStates[5], 1);

    r.rig.receive.Links.Combi = nullptr;  // the state changes before any echo
    Click(w->ComS[5]);                    // "ON/OFF"
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 09 00 07 00 00 F7")});
    EXPECT_EQ(r.karma.CmbSwitchStates[5], 0);
    EXPECT_EQ(w->ComS[5]->Shown(), 1) << "the picture changes with the echo";

    r.rig.receive.Links.Combi = &r.combiEditor;
    struct Case {
        int swtch;
        int parameter;
    };
    for (const Case c : {Case{4, 6}, Case{3, 4}, Case{0, 1}}) {  // "Latch", scene 2 "Swich 2", scene 1 "Swich 1"
        Click(w->ComS[static_cast<std::size_t>(c.swtch)]);
        const Bytes expected{0xF0, 0x42, 0x30, 0x5D, 0x41, 0x01, 0x00, 0x09, 0x00,
                             static_cast<std::uint8_t>(c.parameter), 0x00, 0x01, 0xF7};
        EXPECT_EQ(r.Heard(), std::vector<Bytes>{expected});
        EXPECT_EQ(w->ComS[static_cast<std::size_t>(c.swtch)]->Shown(), 1);
    }
}

TEST(Krm_Sw, AValueLabelClickCyclesItsSliderAndEachStepSends) {
    KarmaUiRig r;
    r.LoadProgram(SwitchBlock({{1, 120}}));
    auto* w = r.Open<Krm_Sw>("Krm_Sw");
    r.Heard();
    std::vector<int> values;
    for (int i = 0; i < 3; ++i) {
        Click(w->TPv[214]);  // scene 1 knob 1, at 0
        values.push_back(w->TPs[214]->value());
        const auto heard = r.Heard();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].at(10), 18);  // parameter 18
        EXPECT_EQ(heard[0].at(12), values.back());
        EXPECT_EQ(w->TPv[214]->text(), QString::number(values.back()));
    }
    EXPECT_EQ(values, (std::vector<int>{63, 127, 0}));
    Click(w->TPv[0]);  // the scene label does nothing
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krm_Sw, ARefreshKeepsTheApplyingFlagAndOtherModesSendNothing) {
    KarmaUiRig r;
    r.LoadProgram(SwitchBlock({{1, 120}}));
    auto* w = r.Open<Krm_Sw>("Krm_Sw");
    r.app.IsUpdating = true;
    w->UpDateMe();
    EXPECT_TRUE(r.app.IsUpdating);
    r.app.IsUpdating = false;
    w->UpDateMe();
    EXPECT_FALSE(r.app.IsUpdating);

    r.app.CurrentMode = ModeProgram;
    const auto states = r.karma.PrgSwitchStates;
    Click(w->ComS[4]);
    w->TPs[215]->setValue(10);
    EXPECT_TRUE(r.Heard().empty());
    EXPECT_EQ(r.karma.PrgSwitchStates, states);
}
