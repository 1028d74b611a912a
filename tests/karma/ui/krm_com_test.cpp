/*
 * Drives the Krm_Com window through the KarmaUiRig fixture: a hand-built common block is loaded
 * into a program or combination, the window is opened, and clicks or slider moves are compared
 * with the exact messages the fake instrument hears. An edit shows in the window through its echo,
 * so label checks after an edit cover the way back as well. Heard() empties its record, so tests
 * call it once after opening and each later check sees only its own edit. The widget arrays are
 * laid out by row: five ComS switches and seven TPs/TPv places per Dynamic MIDI row, then four
 * ComS switches and six KPs/KPv places per real-time row.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/kdial.h"
#include "karma/ui/krm_com.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// A common block: real-time row r at 25 + 10r, Dynamic MIDI row i at 1 + 6i.
Bytes CommonBlock() {
    Bytes b(KarmaCommonSize);
    // The block starts as zeros, and 0 is a playable note, so each of the 32 slots needs a byte of
    // 128 or more to read as off.
    for (std::size_t p = 105; p <= 136; ++p) b.set(p, 255);  // every chord slot off
    // Row 0: RAND "Start Seed", value -1; row 1: RAND, value -8192; row 2: MIX "Transpose".
    for (auto [r, group, parameter, high, low] :
         {std::tuple{0, 5, 0, 0x3F, 0xFF}, std::tuple{1, 5, 0, 0x20, 0x00}, std::tuple{2, 1, 1, 0x00, 0x05}}) {
        // The value is a 14-bit signed number with its low eight bits in the second byte: 0x3FFF
        // is 16383 - 16384 = -1, and 0x2000 is 8192 - 16384 = -8192.
        const auto c = static_cast<std::size_t>(25 + 10 * r);
        b.set(c, group);
        b.set(c + 1, parameter);
        b.set(c + 3, 255);  // assign OFF
        b.set(c + 8, high);
        b.set(c + 9, low);
    }
    // Only the assignment is set; the group stays 0, so rows 3 to 7 all count as off.
    b.set(25 + 10 * 3 + 3, 8);  // row 3 assigned to "KNOB SW 1"
    b.set(1 + 6 * 1, 0x02 | (1 << 3));  // Dynamic MIDI row 1: input C, polarity "-"
    b.set(2 + 6 * 1, 8);                 // source "Ribbon #16"
    b.set(3 + 6 * 1, 2);                 // destination "Tempo"
    // The fields share byte 10, which becomes 0x51.
    b.set(4 + 6 * 1, 0x01 | 0x10 | (2 << 5));  // module A, latch, source action "C"
    b.set(5 + 6 * 1, 100);
    // Slots run eight to a trigger from byte 105, so 113 is the first note of the second trigger.
    // Velocities follow from byte 137, the first trigger's.
    b.set(113, 60);
    b.set(137, 90);
    b.set(141, 30);
    return b;
}

}  // namespace

TEST(Krm_Com, ShowsEveryRowOfTheCommonBlock) {
    KarmaUiRig r;
    r.LoadProgram({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    EXPECT_EQ(w->windowTitle(), "Karma Common");
    // Filling the sliders from loaded data must not be taken for edits and sent back.
    EXPECT_TRUE(r.Heard().empty());

    EXPECT_EQ(w->KPv[0]->text(), "RAND");
    EXPECT_EQ(w->KPv[1]->text(), "Start Seed");
    EXPECT_EQ(w->KPv[5]->text(), "-1");
    EXPECT_EQ(w->KPs[5]->value(), -1);
    EXPECT_EQ(w->KPv[11]->text(), "-8192");
    EXPECT_EQ(w->KPs[11]->value(), -8192);
    EXPECT_EQ(w->KPv[2]->text(), "OFF");
    // Index 20 is 6 * 3 + 2, the assignment of row 3.
    EXPECT_EQ(w->KPv[20]->text(), "KNOB SW 1");
    // Group 1 parameter 1: "MIX " and "Transpose", all three sliders -36..36.
    EXPECT_EQ(w->KPv[12]->text(), "MIX ");
    EXPECT_EQ(w->KPv[13]->text(), "Transpose");
    for (int n : {15, 16, 17}) {
        EXPECT_EQ(w->KPs[static_cast<std::size_t>(n)]->minimum(), -36) << n;
        EXPECT_EQ(w->KPs[static_cast<std::size_t>(n)]->maximum(), 36) << n;
    }
    EXPECT_EQ(w->KPv[17]->text(), "5");

    EXPECT_EQ(w->TPv[7]->text(), "C");
    EXPECT_EQ(w->TPv[8]->text(), "-");
    EXPECT_EQ(w->TPv[9]->text(), "Ribbon #16");
    EXPECT_EQ(w->TPv[10]->text(), "Tempo");
    EXPECT_EQ(w->TPv[11]->text(), "C");
    EXPECT_EQ(w->TPv[12]->text(), "100");
    EXPECT_EQ(w->ComS[5]->Shown(), 1);
    EXPECT_EQ(w->ComS[9]->Shown(), 1);
    // The kept switch states use the same index as ComS: 9 is 5 * 1 + 4, the latch of Dynamic MIDI
    // row 1.
    EXPECT_EQ(r.karma.PrgCommonSwitchStates[9], 1);

    // CPv follows the block from byte 105: index 8 is byte 113, and index 32 is byte 137, the
    // first velocity.
    EXPECT_EQ(w->CPv[8]->text(), "C4");
    EXPECT_EQ(w->CPv[9]->text(), "OFF");
    EXPECT_EQ(w->CPv[32]->text(), "90");
    EXPECT_EQ(w->CPs[32]->value(), 90);
    EXPECT_EQ(w->TPv[370]->text(), "16/16");
    // 231 is the position at which the common block sits in the program data.
    EXPECT_EQ(r.prg.CompareSlots[231].Text[0], r.prg.PrgRec.KarmaCommon);
}

TEST(Krm_Com, StoredValuesWithoutTextShowWithoutError) {
    KarmaUiRig r;
    Bytes b = CommonBlock();
    b.set(25, 9);       // group beyond the list
    b.set(26, 200);     // and its parameter
    b.set(28, 77);      // an assignment with no text
    b.set(2, 250);      // Dynamic MIDI source beyond the list
    b.set(3, 250);
    b.set(141, 200);    // a time signature beyond the slider
    r.LoadProgram({}, b);
    auto* w = r.Open<Krm_Com>("Krm_Com");
    EXPECT_EQ(w->KPv[0]->text(), "");
    EXPECT_EQ(w->KPv[1]->text(), "");
    EXPECT_EQ(w->KPv[2]->text(), "");
    EXPECT_EQ(w->TPv[2]->text(), "");
    EXPECT_EQ(w->TPv[3]->text(), "");
    // The label shows the stored byte itself, even though the slider cannot stand at 200.
    EXPECT_EQ(w->TPv[370]->text(), "200");
    // A slider held at its limit must not send that limit over the stored value.
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krm_Com, TheDialSendsThePickedEntryAndStaysOpen) {
    KarmaUiRig r;
    r.LoadProgram({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();

    Click(w->KPv[6 * 3 + 2]);  // assign of row 3
    auto* dial = qobject_cast<KDial*>(r.windows.Find("KDial")->widget.data());
    ASSERT_NE(dial, nullptr);
    EXPECT_TRUE(dial->isVisible());
    EXPECT_EQ(dial->windowTitle(), "Assign");
    ASSERT_EQ(dial->ParMenu->count(), 21);
    EXPECT_EQ(dial->ParMenu->item(0)->text(), "---OFF---");
    EXPECT_EQ(dial->ParMenu->item(10)->text(), "KNOB SW 2");
    // The list has OFF in front, so entry 10 sends 9. The parameter is 82 + 10 * 3 + 6 = 118, or
    // 0x76, on page 0x1C.
    dial->Pick(10);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 76 00 09 F7")});
    EXPECT_EQ(w->KPv[20]->text(), "KNOB SW 2") << "the echo is shown";
    EXPECT_TRUE(dial->isVisible());
    dial->Pick(0);  // "---OFF---" sends -1
    // -1 travels as two 7-bit halves, 7F 7F.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 76 7F 7F F7")});
    EXPECT_EQ(w->KPv[20]->text(), "OFF");

    Click(w->KPv[0]);  // group of row 0
    EXPECT_EQ(dial->windowTitle(), "Group");
    ASSERT_EQ(dial->ParMenu->count(), 7);
    EXPECT_EQ(dial->ParMenu->item(3)->text(), "TRIG");
    QTest::mouseClick(dial->ParMenu->viewport(), Qt::LeftButton, {},
                      dial->ParMenu->visualItemRect(dial->ParMenu->item(3)).center());
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 52 00 03 F7")});
    EXPECT_EQ(w->KPv[0]->text(), "TRIG");
    // The entry is already the current one, so a dial that reacted only to a change of row would
    // stay silent here.
    QTest::mouseClick(dial->ParMenu->viewport(), Qt::LeftButton, {},
                      dial->ParMenu->visualItemRect(dial->ParMenu->item(3)).center());
    EXPECT_EQ(r.Heard().size(), 1u) << "another pick sends again";

    // The parameter list of row 0 (now TRIG): consecutive names from index 0.
    Click(w->KPv[1]);
    // The list depends on the row's group, so this also shows that the echoed TRIG reached the
    // stored block.
    EXPECT_EQ(dial->windowTitle(), "Parameter");
    ASSERT_EQ(dial->ParMenu->count(), 12);
    EXPECT_EQ(dial->ParMenu->item(0)->text(), "Dly Start");

    // The Dynamic MIDI lists.
    Click(w->TPv[7 * 2 + 2]);
    EXPECT_EQ(dial->windowTitle(), "Source");
    EXPECT_EQ(dial->ParMenu->count(), 31);
    // This list has no OFF entry in front, so the index is sent unchanged: 8 for parameter 34 + 12
    // * 2 + 2 = 60, or 0x3C.
    dial->Pick(8);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 3C 00 08 F7")});

    // Nothing while data is applied.
    {
        UpdatingScope applying(r.app);
        dial->Pick(1);
    }
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krm_Com, TheParameterLabelOfARowThatIsOffOpensNoDial) {
    KarmaUiRig r;
    r.LoadProgram({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    Click(w->KPv[6 * 4 + 1]);  // row 4: group OFF
    const RegisteredWindow* dial = r.windows.Find("KDial");
    // The window may be registered without a widget having been created, so a null widget passes
    // as well as a hidden one.
    EXPECT_TRUE(dial->widget.isNull() || !dial->widget->isVisible());
}

TEST(Krm_Com, CombinationEditSwitchesFlagsAndTimeSignature) {
    KarmaUiRig r;
    r.LoadCombi({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    for (auto* s : w->ComS) EXPECT_TRUE(s->isEnabled());
    EXPECT_TRUE(w->TPs[0]->isEnabled());

    Click(w->ComS[14]);  // "LT" of Dynamic MIDI row 2
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 09 00 42 00 01 F7")});
    EXPECT_EQ(r.karma.CmbCommonSwitchStates[14], 1);
    EXPECT_EQ(w->ComS[14]->Shown(), 1);

    Click(w->ComS[20 + 4 * 7 + 2]);  // module C flag of real-time row 7, parameter 156
    // Parameter numbers above 127 need both 7-bit halves: 156 is 128 + 28, sent as 01 1C.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 09 01 1C 00 01 F7")});
    EXPECT_EQ(w->ComS[50]->Shown(), 1);

    w->TPs[370]->setValue(2);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 09 01 22 00 02 F7")});
    EXPECT_EQ(w->TPv[370]->text(), "2/4");

    w->KPs[5]->setValue(-3);  // value of row 0, parameter 91
    // -3 is 16384 - 3 = 16381 in 14 bits, which is 127 * 128 + 125, sent as 7F 7D.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 09 00 5B 7F 7D F7")});
}

TEST(Krm_Com, ProgramEditLocksTheDynamicMidiSwitchesAndInputs) {
    KarmaUiRig r;
    r.LoadProgram({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    for (int n = 0; n < 20; ++n) EXPECT_FALSE(w->ComS[static_cast<std::size_t>(n)]->isEnabled()) << n;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w->TPs[static_cast<std::size_t>(7 * i)]->isEnabled());
        EXPECT_FALSE(w->TPv[static_cast<std::size_t>(7 * i)]->isEnabled());
    }
    // A program has a single KARMA module, so module A's flag stays usable while module B's is
    // locked.
    for (int rr = 0; rr < 8; ++rr) {
        EXPECT_TRUE(w->ComS[static_cast<std::size_t>(20 + 4 * rr)]->isEnabled());
        EXPECT_FALSE(w->ComS[static_cast<std::size_t>(21 + 4 * rr)]->isEnabled());
    }
    Click(w->ComS[0]);
    EXPECT_TRUE(r.Heard().empty());
    Click(w->ComS[20]);  // module A flag of row 0
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1C 00 54 00 01 F7")});
}

TEST(Krm_Com, NothingIsSentInOtherModesAndARefreshKeepsTheFlag) {
    KarmaUiRig r;
    r.LoadCombi({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    // The flag is raised before the refresh, which must leave it raised; clearing it would let an
    // outer load send its remaining changes.
    r.app.IsUpdating = true;
    w->UpDateMe();
    EXPECT_TRUE(r.app.IsUpdating);
    r.app.IsUpdating = false;

    // The mode changes under an open window without a refresh, so the edits themselves have to
    // check it.
    r.app.CurrentMode = ModeCombi;
    Click(w->ComS[3]);
    w->TPs[5]->setValue(40);
    Click(w->KPv[2]);
    if (auto* dial = qobject_cast<KDial*>(r.windows.Find("KDial")->widget.data())) dial->Pick(3);
    Click(w->CPv[0]);
    EXPECT_TRUE(r.Heard().empty());
    // The refused click must not flip the kept state either.
    EXPECT_EQ(r.karma.CmbCommonSwitchStates[3], 0);
}

// Every control sends its own parameter: the echo of each edit comes back to
// the very control that made it, and to no other.
TEST(Krm_Com, EveryControlShowsTheEchoOfItsOwnEdit) {
    KarmaUiRig r;
    r.LoadCombi({}, CommonBlock());
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    for (std::size_t n = 0; n < w->ComS.size(); ++n) {
        // Taken afresh for each click, because earlier clicks have already flipped other switches.
        std::vector<int> shown;
        for (auto* s : w->ComS) shown.push_back(s->Shown());
        Click(w->ComS[n]);
        ASSERT_EQ(r.Heard().size(), 1u) << "ComS " << n;
        shown[n] = 1 - shown[n];
        for (std::size_t k = 0; k < w->ComS.size(); ++k) EXPECT_EQ(w->ComS[k]->Shown(), shown[k]) << n << " " << k;
    }
    // Each slider's value label is blanked, then refilled by the echo alone.
    auto drive = [&](std::vector<ParamSlider*>& sliders, std::vector<ClickLabel*>& labels, const char* name) {
        for (std::size_t n = 0; n < sliders.size(); ++n) {
            ParamSlider* s = sliders[n];
            // The arrays have gaps without a slider, and a slider with equal limits cannot move,
            // so neither could produce a message.
            if (!s || s->minimum() == s->maximum()) continue;  // a real-time row that is off
            // The target always differs from the current value, since a Qt slider set to the value
            // it already has emits no change.
            const int target = s->value() == s->maximum() ? s->minimum() : s->maximum();
            for (ClickLabel* l : labels)
                if (l) l->setText("?");
            s->setValue(target);
            ASSERT_EQ(r.Heard().size(), 1u) << name << n;
            EXPECT_EQ(s->value(), target) << name << n;
            for (std::size_t k = 0; k < labels.size(); ++k) {
                if (labels[k] && k != n) {
                    EXPECT_EQ(labels[k]->text(), "?") << name << n << " shown on " << k;
                }
            }
            // Any text other than the mark proves that the echo reached this label; the wording is
            // not compared.
            EXPECT_NE(labels[n]->text(), "?") << name << n;
        }
    };
    drive(w->TPs, w->TPv, "TPs");
    drive(w->KPs, w->KPv, "KPs");
}

TEST(Krm_Com, AMossProgramsDialPicksGoToItsOwnKarmaPage) {
    KarmaUiRig r;
    r.LoadProgram({}, CommonBlock());
    // The fixture loads a PCM program, so the flag is set by hand. The page sent is then 0x4B (75)
    // in place of 0x1C (28), while the parameter keeps its number.
    r.app.IsMossProgram = true;
    auto* w = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    Click(w->TPv[7 * 2 + 3]);  // destination of Dynamic MIDI row 2, parameter 61
    auto* dial = qobject_cast<KDial*>(r.windows.Find("KDial")->widget.data());
    ASSERT_NE(dial, nullptr);
    dial->Pick(2);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 4B 00 3D 00 02 F7")});
}
