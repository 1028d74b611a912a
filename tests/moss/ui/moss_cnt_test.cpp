/*
 * Drives the MOSS editor panel with simulated mouse input and incoming parameter changes, then
 * checks its controls, its stored values and the exact messages it sends. A test mostly shows a
 * page through MossRig, acts on a slot's control, and compares what was sent with the changes it
 * expects. A page's rows map to slots by subtracting the page's first row, which is why row and
 * slot numbers appear side by side. Edits come back as echoes, and these reach the panel when the
 * test calls Pump, so the order of action, Pump and check decides which state is seen.
 */
#include <QLabel>
#include <QSlider>

#include "midi/loopback_midi.h"
#include "midi/recorders.h"
#include "program/program_update.h"

#include "moss_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// Counts from slot 1, because slot 0 holds the page's first row, its title. The result can
// therefore be compared directly with MossPageRows.
int LoadedSlots(const MossCnt& p) {
    int n = 0;
    for (int k = 1; k <= MossSlotCount; ++k) n += p.PageControlKinds[static_cast<std::size_t>(k)] != MossSlotNone;
    return n;
}

// isHidden reads the widget's own hide flag. isVisible would also be false whenever a parent is
// not shown, and would mix the two conditions.
bool Visible(QWidget* w) { return !w->isHidden(); }

// A hidden graph yields an empty rectangle, so geometry kept from an earlier page cannot make it
// look placed.
std::vector<QRect> Places(const std::array<MossEGView*, 4>& graphs) {
    std::vector<QRect> r;
    for (MossEGView* g : graphs) r.push_back(Visible(g) ? g->geometry() : QRect());
    return r;
}

// Each graph has one horizontal and one vertical master, and the booleans add up as 0 or 1. With
// all four graphs on show the sum is 8.
int VisibleMasters(const MossCnt& p) {
    int n = 0;
    for (int e = 0; e < 4; ++e) n += Visible(p.HS_EG[static_cast<std::size_t>(e)]) + Visible(p.VS_EG[static_cast<std::size_t>(e)]);
    return n;
}

}  // namespace

// Loading a page sets many controls at once, and none of those settings may go out as an edit.
// Both starting states of IsUpdating are tried because the load must neither depend on the flag
// nor leave it changed.
TEST(MossPanel, PageOneLoadsItsRowsGraphsAndMastersWithoutSending) {
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "IsUpdating raised" : "IsUpdating lowered");
        MossRig rig;
        rig.app.IsUpdating = raised;
        rig.panel->ShowMossPage(1);
        MossCnt& p = *rig.panel;
        EXPECT_EQ(rig.app.IsUpdating, raised);
        // Slot k of this page holds row 28 + k: the "EG 2" title in slot 20 is row 48, and "ST" in
        // slot 1 is row 29.
        EXPECT_EQ(rig.moss.MossPageFirst, 28);
        EXPECT_EQ(LoadedSlots(p), 79);
        EXPECT_EQ(p.PageControlKinds[80], MossSlotNone);
        EXPECT_EQ(p.ParT[0]->text(), "EG 1");
        EXPECT_EQ(p.ParT[20]->text(), "EG 2");
        EXPECT_EQ(p.ParL[1]->text(), "ST");
        ASSERT_NE(p.ParV[1], nullptr);
        ASSERT_NE(p.ParH[2], nullptr);
        EXPECT_EQ(p.height(), 536);
        EXPECT_EQ(p.width(), 828);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(Places(p.EGEV), (std::vector<QRect>{{4, 17, 187, 53}, {206, 17, 187, 53}, {409, 17, 187, 53},
                                                      {613, 17, 187, 53}}));
        EXPECT_EQ(VisibleMasters(p), 8);
        EXPECT_TRUE(rig.Sent().empty());
    }
}

// Starts on a page with one graph, so the loop below also proves that this graph is hidden again
// and not merely never shown.
TEST(MossPanel, EachPagePlacesItsGraphsAndTheOthersHideThem) {
    MossRig rig;
    MossCnt& p = rig.Show(7);
    EXPECT_EQ(Places(p.EGEV), (std::vector<QRect>{{250, 22, 306, 86}, {}, {}, {}}));
    EXPECT_EQ(p.EGEV[0]->ScaleHeight, 103);
    EXPECT_EQ(VisibleMasters(p), 0);
    EXPECT_EQ(p.height(), 410);

    for (int page : {0, 2, 3, 4, 5, 6, 8, 100, 105, 112}) {
        SCOPED_TRACE(page);
        rig.Show(page);
        EXPECT_EQ(rig.moss.MossPageShown, page);
        EXPECT_EQ(Places(p.EGEV), (std::vector<QRect>{{}, {}, {}, {}}));
        EXPECT_EQ(VisibleMasters(p), 0);
        EXPECT_EQ(p.height(), rig.moss.MossPageHeight);
        EXPECT_EQ(LoadedSlots(p), rig.moss.MossPageRows);
    }
}

// Pages run from 0 to 8 and from 100 to 112, so the list takes the numbers just outside both
// ranges. A refused page must be rejected before anything is torn down: the label pointer has to
// stay the same object, not an equal new one.
TEST(MossPanel, APageOutsideTheTableLeavesThePanelAsItIs) {
    MossRig rig;
    MossCnt& p = rig.Show(2);
    const QLabel* label = p.ParL[1];
    for (int page : {-1, 9, 99, 113, 400}) {
        SCOPED_TRACE(page);
        p.ShowMossPage(page);
        EXPECT_EQ(rig.moss.MossPageShown, 2);
        EXPECT_EQ(p.ParT[0]->text(), "LFO 1");
        EXPECT_EQ(p.ParL[1], label);
        EXPECT_EQ(LoadedSlots(p), 63);
        EXPECT_FALSE(rig.app.IsUpdating);
    }
}

// The row still gets its label and value text, so its slot is loaded like any other. Its negative
// y puts both outside the panel's rectangle, where they cannot be seen or clicked.
TEST(MossPanel, TheCategoryOfPageZeroLiesAboveTheTopEdge) {
    MossRig rig;
    MossCnt& p = rig.Show(0);
    // Row 5, "Category": edited outside the panel.
    ASSERT_EQ(p.PageControlKinds[5], MossSlotMenu);
    EXPECT_EQ(p.ParL[5]->text(), "Category");
    EXPECT_EQ(p.ParL[5]->y(), -30);
    EXPECT_EQ(p.ParX[5]->y(), -30);
    EXPECT_FALSE(p.rect().intersects(p.ParL[5]->geometry()));
    EXPECT_FALSE(p.rect().intersects(p.ParX[5]->geometry()));
}

// The baseline is taken after page 1 has been shown once, and compared after three rounds through
// the other pages. Any control that a page change fails to remove would raise the count.
TEST(MossPanel, SwitchingPagesLeavesNoControlsBehind) {
    MossRig rig;
    rig.Show(1);
    const auto count = [&] { return rig.panel->findChildren<QWidget*>().size(); };
    const auto onPageOne = count();
    for (int round = 0; round < 3; ++round)
        for (int page : {0, 2, 3, 4, 5, 6, 7, 8, 100, 104, 112}) rig.Show(page);
    rig.Show(1);
    EXPECT_EQ(count(), onPageOne);
}

// --- Sliders ----------------------------------------------------------------------------------

TEST(MossPanel, APressWithoutMovingSendsOnlyWhenTheSliderIsNotWhereItsTagSays) {
    struct Case {
        const char* what;
        int row, value;  // EG 1 "ST" (slot 1, vertical) or "Attack" (slot 2, horizontal)
        std::vector<std::array<int, 3>> sent;
    };
    // The triples are group, number and value. A still press sends nothing for the vertical slider
    // at 32 and the horizontal one at 0; at the other listed values it sends the value the slider
    // already has.
    const std::vector<Case> cases = {
        {"vertical at 32", 29, 32, {}},
        {"vertical at 0", 29, 0, {{54, 0, 0}}},
        {"vertical at -50", 29, -50, {{54, 0, -50}}},
        {"horizontal at 0", 30, 0, {}},
        {"horizontal at 7", 30, 7, {{54, 1, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MossRig rig;
        // The value is stored before the page is shown, so the slider takes it while loading and
        // no edit is sent for it.
        rig.Put({{c.row, c.value}});
        MossCnt& p = rig.Show(1);
        ParamSlider* s = c.row == 29 ? p.ParV[1] : p.ParH[2];
        ASSERT_EQ(s->value(), c.value);
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, HandleCentre(s));
        std::vector<Bytes> expected;
        for (const auto& m : c.sent) expected.push_back(rig.Change(m[0], m[1], m[2]));
        EXPECT_EQ(rig.Sent(), expected);
        EXPECT_EQ(s->value(), c.value);
    }
}

// Mouse moves that leave the value unchanged send nothing, so the list holds 1, 2 and 3 once each.
// The release must not repeat the 3.
TEST(MossPanel, ADragSendsOneChangePerStepAndTheReleaseNothingMore) {
    MossRig rig;
    MossCnt& p = rig.Show(1);
    ParamSlider* s = p.ParH[2];  // EG 1 "Attack", 0..99
    const QPoint handle = HandleCentre(s);
    SendMouse(s, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    // The pointer advances one pixel at a time so that the drag passes through the values in turn
    // and does not jump over one.
    int x = handle.x();
    while (s->value() < 3) SendMouse(s, QEvent::MouseMove, QPoint(++x, handle.y()), Qt::NoButton, Qt::LeftButton);
    SendMouse(s, QEvent::MouseButtonRelease, QPoint(x, handle.y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rig.Sent(), rig.Changes({{54, 1, 1}, {54, 1, 2}, {54, 1, 3}}));
}

// The echo of 40 arrives when the slider already stands at 41. If it moved the slider, the handle
// would jump back under the user's hand and could send another change; the text may follow the
// echoes because it ends on 41 anyway.
TEST(MossPanel, TheEchoOfTheOwnEditChangesTheTextAndLeavesTheSlider) {
    MossRig rig;
    MossCnt& p = rig.Show(1);
    ParamSlider* s = p.ParH[2];
    s->setSliderDown(true);
    s->setValue(40);
    s->setValue(41);
    rig.Pump();  // both echoes arrive while the slider is held
    EXPECT_EQ(p.ParX[2]->text(), "41");
    EXPECT_EQ(s->value(), 41);
    s->setSliderDown(false);
    EXPECT_EQ(s->value(), 41);
    EXPECT_EQ(rig.Sent(), rig.Changes({{54, 1, 40}, {54, 1, 41}}));
    EXPECT_EQ(GetMossPar(rig.moss, 30), 41);
}

TEST(MossPanel, AChangeFromTheInstrumentMovesTheSliderAndItsTextAndRedrawsTheGraph) {
    MossRig rig;
    MossCnt& p = rig.Show(1);
    rig.karma.InjectParChange(ModeProgramEdit, 54, 1, 77);  // EG 1 Attack
    rig.karma.InjectParChange(ModeProgramEdit, 54, 0, -20);  // EG 1 ST
    rig.Pump();
    EXPECT_EQ(p.ParH[2]->value(), 77);
    EXPECT_EQ(p.ParX[2]->text(), "77");
    EXPECT_EQ(p.ParV[1]->value(), -20);
    EXPECT_EQ(p.ParX[1]->text(), "-20");
    // The line ends at x 77, the Attack just received, and starts at y 119, which is 20 more than
    // 99 and matches the ST of -20.
    EXPECT_EQ(p.EGEV[0]->Shape.Lines[0], (MossEGLine{{0, 119}, {77, 99}}));
    // A change that came from the instrument must not be sent back to it.
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(MossPanel, AChangeOfARowNotShownIsStoredAndPassedOver) {
    MossRig rig;
    MossCnt& p = rig.Show(0);
    const QString before = p.ParX[1]->text();
    rig.karma.InjectParChange(ModeProgramEdit, 54, 1, 77);  // EG 1 Attack: page 1
    rig.Pump();
    EXPECT_EQ(GetMossPar(rig.moss, 30), 77);
    EXPECT_EQ(p.ParX[1]->text(), before);
    // Rows outside the page's slots, or slots that hold no value, are passed over.
    for (int row : {-5, 0, 27 + 28, 400, 1000}) p.ChangeMossPar(row, 3);
    p.ChangeMossMltPar(450, 1, 3);
    rig.Show(1);
    // Row 48 is on the page shown, but its slot 20 is a title without a value, so the title text
    // must survive the call.
    p.ChangeMossPar(28 + 20, 5);  // the "EG 2" title
    EXPECT_EQ(p.ParT[20]->text(), "EG 2");
}

// --- Switches -------------------------------------------------------------------------------

TEST(MossPanel, ASwitchSendsTheOtherStateAndChangesOnlyWithTheEcho) {
    // The echoes are held back until the test lets them in.
    AppState app;
    MossState moss;
    ProgramState prg;
    KarmaState karma;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    MossCntLinks links;
    links.App = &app;
    links.Moss = &moss;
    links.Transmit = &tx;
    MossCnt p(links);
    // Plays the recorded changes into the program state, as the instrument's echo would. The
    // record is cleared afterwards so that a later call does not replay old ones.
    const auto echo = [&] {
        for (const Bytes& body : road.ParChanges) UpdateProgram(ProgramContext{app, prg, karma, moss}, body);
        road.Clear();
    };
    const auto change = [&](int value) { return BuildParChange(app.SysExHeader(), ModeProgramEdit, 40, 1, value); };
    p.ShowMossPage(0);
    PictureSwitch* hold = p.ParS[3];  // "Hold", group 40 number 1
    ASSERT_NE(hold, nullptr);
    ASSERT_EQ(hold->Shown(), 0);

    QTest::mouseClick(hold, Qt::LeftButton);
    // The request carries the opposite of the state shown, here 1 for a switch showing 0. The
    // picture stays at 0 until the echo arrives, so a second click before that asks for 1 again
    // instead of going back to 0.
    EXPECT_EQ(port.SysexSent(), std::vector<Bytes>{change(1)});
    EXPECT_EQ(hold->Shown(), 0);
    QTest::mouseClick(hold, Qt::LeftButton);  // still off: asks for on again
    echo();
    EXPECT_EQ(hold->Shown(), 1);

    port.Clear();
    app.IsUpdating = true;  // a person's click sends whatever the editor is doing
    QTest::mouseClick(hold, Qt::LeftButton);
    app.IsUpdating = false;
    EXPECT_EQ(port.SysexSent(), std::vector<Bytes>{change(0)});
    echo();
    EXPECT_EQ(hold->Shown(), 0);
}

// --- Value menus ------------------------------------------------------------------------------

TEST(MossPanel, TheValueTextOfASliderRowOpensNoMenu) {
    MossRig rig;
    MossCnt& p = rig.Show(6);
    // Puts an entry in the shared menu first, so that finding it empty after the click proves that
    // old entries were cleared and cannot be offered for this row.
    rig.menus.FillMossMenu({"left over"});
    ASSERT_EQ(p.PageControlKinds[5], MossSlotHSlider);  // Filter 1 "input trim"
    QTest::mouseClick(p.ParX[5], Qt::LeftButton);
    EXPECT_TRUE(rig.menus.MossMenu->actions().isEmpty());
    EXPECT_FALSE(rig.menus.MossMenu->isVisible());
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(MossPanel, TheFilterTypeMenuListsItsTextsStoresTheChoiceOneUpAndStaysOnItsPage) {
    MossRig rig;
    Bytes program = InitialMossPrg();
    program.put(477, InitialMossBlock());
    // With an answer ready, an unneeded program request would show up in the messages sent, and
    // its reply could move the panel off this page.
    rig.karma.CurrentProgram = program;  // what the instrument would answer if asked
    rig.moss.CurMossBlock.set(303 + 1, 0);  // a filter type stored as 0
    MossCnt& p = rig.Show(6);
    const int slot = 296 - 292;  // Filter 1 "Filter Type"
    ASSERT_EQ(p.PageControlKinds[slot], MossSlotMenu);
    // The stored byte is one more than the value, so 0 reads as -1, which lies below the list and
    // shows its first text.
    EXPECT_EQ(p.ParX[static_cast<std::size_t>(slot)]->text(), "LPF ( A )");
    QTest::mouseClick(p.ParX[static_cast<std::size_t>(slot)], Qt::LeftButton);
    EXPECT_EQ(Items(rig.menus.MossMenu),
              (std::vector<std::string>{"LPF ( A )", "HPF ( A )", "BPF ( A )", "BRF ( A )", "DUALBP ( A/B )"}));
    EXPECT_EQ(rig.menus.MossPopupRow, 296);
    EXPECT_TRUE(rig.menus.MossMenu->isVisible());
    rig.menus.MossMenu->actions().at(1)->trigger();
    // Triggering an action from code does not close the menu as a click would, so it is hidden by
    // hand.
    rig.menus.MossMenu->hide();
    rig.Pump();
    // The change alone goes out; the panel stays on the Filter page.
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{rig.Change(48, 0, 1)});
    EXPECT_EQ(rig.moss.MossPageShown, 6);
    EXPECT_EQ(p.ParT[0]->text(), Latin1(std::string(MossRow(rig.moss, 292).Caption)));
    // Choice 1, "HPF ( A )", is stored one up as 2, while the message above carries the plain 1.
    EXPECT_EQ(rig.moss.CurMossBlock.at(303 + 1), 2);
    EXPECT_EQ(p.ParX[static_cast<std::size_t>(slot)]->text(), "HPF ( A )");
}

// Both oscillators use the same rows, so the row's number alone does not tell them apart. For OSC
// 2 the number sent is 22 higher: "AMS" goes out as 9 for OSC 1 and as 31 for OSC 2.
TEST(MossPanel, AMenuOfAModelPageShownForOscillatorTwoSendsOscillatorTwosNumber) {
    for (int osc : {0, 1}) {
        SCOPED_TRACE(osc);
        MossRig rig;
        rig.moss.MossPageOsc = osc;
        MossCnt& p = rig.Show(100);  // the Standard model
        const int slot = 412 - 400;  // "AMS", number 9
        ASSERT_EQ(p.ParL[static_cast<std::size_t>(slot)]->text(), "AMS");
        QTest::mouseClick(p.ParX[static_cast<std::size_t>(slot)], Qt::LeftButton);
        rig.menus.MossMenu->actions().at(5)->trigger();
        rig.menus.MossMenu->hide();
        ASSERT_FALSE(rig.Sent().empty());
        EXPECT_EQ(rig.Sent()[0], rig.Change(62, osc == 1 ? 31 : 9, 5));
        rig.karma.Heard.clear();
        // A slider of the same page goes the same way.
        ParamSlider* slider = nullptr;
        int k = 1;
        // The loop still increments k after finding a slider, so k ends one past its slot. With a
        // slider in slot 3, k is 4 and the row is 400 + 4 - 1 = 403.
        for (; k <= MossSlotCount && !slider; ++k) slider = p.ParH[static_cast<std::size_t>(k)];
        ASSERT_NE(slider, nullptr);
        // Setting a slider to the value it already has emits no signal, so a different one is
        // chosen: 2 if it stands at 1, otherwise 1.
        slider->setValue(slider->value() == 1 ? 2 : 1);
        const MossParDef& def = MossRow(rig.moss, 400 + k - 1);
        ASSERT_EQ(rig.Sent().size(), 1u);
        EXPECT_EQ(rig.Sent()[0], rig.Change(def.Group, def.Number + 22 * osc, slider->value()));
    }
}

// A new type changes which model the oscillator has, so the change is followed by a request for
// the whole program. The caption is set at once, but the page stays until the answer arrives.
TEST(MossPanel, AnOscillatorTypeChoiceSetsTheCaptionAndAsksForTheProgram) {
    MossRig rig;
    // The instrument answers with its program, now holding the new model.
    Bytes program = InitialMossPrg();
    program.put(477, InitialMossBlock());
    // The block begins at byte 477 of the program, so offsets within the block are added to that.
    program.set(477 + 197, 2);  // OSC 2 type: the VPM model
    rig.karma.CurrentProgram = program;
    MossCnt& p = rig.Show(4);
    const int slot = 204 - 187;  // OSC 2 "OSC Type"
    QTest::mouseClick(p.ParX[static_cast<std::size_t>(slot)], Qt::LeftButton);
    const std::vector<std::string> items = Items(rig.menus.MossMenu);
    ASSERT_EQ(items.size(), 9u);
    rig.menus.MossMenu->actions().at(2)->trigger();
    rig.menus.MossMenu->hide();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{rig.Change(41, 1, 2), Bytes{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7}}));
    ASSERT_FALSE(rig.voiceCaptions.empty());
    EXPECT_EQ(rig.voiceCaptions[0], std::make_pair(1, items[2]));
    EXPECT_EQ(rig.moss.MossPageShown, 4);

    // The program comes back: its model page is shown for the oscillator shown.
    rig.moss.MossPageOsc = 1;
    rig.Pump();
    // Model pages are numbered 100 plus the oscillator type, so type 2 of the oscillator shown
    // leads to page 102.
    EXPECT_EQ(rig.moss.MossPageShown, 102);
    EXPECT_EQ(p.ParT[0]->text(), Latin1(std::string(MossRow(rig.moss, 400).Caption)));
    EXPECT_EQ(rig.overview.captions.back(), std::make_pair(1, items[2]));
}
