/*
 * Drives the Common, Pitch EG and Output Mix windows through the rig and compares what they show
 * with what they send. A click or slider move goes out as a parameter change on the loopback port,
 * and echo() then applies that change to the record as if the instrument had answered. State comes
 * in the other way through receive(), one change at a time, or load(), a whole program. Both clear
 * the port afterwards, so what sent() lists next comes from the test's own later steps.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <map>

#include "core/formatters.h"
#include "overview_rig.h"

using namespace velmoray;
using velmoray::testing::Mouse;
using velmoray::testing::OverviewRig;

namespace {

std::string Text(const QLabel* l) { return FromLatin1(l->text()); }

// The initial program with some bytes of its common or pitch EG block changed
// (positions within the block, 1-based).
Bytes ProgramWith(std::size_t blockStart, const std::map<std::size_t, int>& bytes) {
    Bytes p = InitialPcmPrg();
    // The block's first byte is position 1, hence the minus 1: position 4 of the block at 489 is
    // byte 492 of the program.
    for (const auto& [at, value] : bytes) p.set(blockStart + at - 1, value);
    return p;
}

}  // namespace

// ---- ShowPrgWindow ------------------------------------------------------------------------------

TEST(PrgWindows, ShowPrgWindowShowsOneAtATimeAndRepeatsTheLast) {
    OverviewRig rig;
    ProgramEditWindows& w = rig.windows;
    w.ShowPrgWindow(7);  // none shown yet: nothing
    EXPECT_EQ(w.Window(PrgWinCommon), nullptr);
    EXPECT_EQ(w.LastPrgWindow, -1);

    w.ShowPrgWindow(PrgWinCommon);
    QWidget* common = w.Window(PrgWinCommon);
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(common->isVisible());
    EXPECT_EQ(common->windowTitle(), "Common");
    EXPECT_TRUE(w.EditWinOpen(PrgWinCommon));
    EXPECT_TRUE(rig.registry.IsOpen("Prg_Common"));

    // The earlier window is hidden, not destroyed, so common stays a valid pointer for the checks
    // further down.
    w.ShowPrgWindow(PrgWinPitchEG);
    QWidget* eg = w.Window(PrgWinPitchEG);
    EXPECT_FALSE(common->isVisible());
    EXPECT_FALSE(w.EditWinOpen(PrgWinCommon));
    EXPECT_TRUE(eg->isVisible());
    EXPECT_EQ(eg->windowTitle(), "Pitch  EG");

    w.ShowPrgWindow(7);  // the last one again
    EXPECT_TRUE(eg->isVisible());
    EXPECT_EQ(w.LastPrgWindow, PrgWinPitchEG);

    // The panel's buttons and labels reach them.
    QTest::mouseClick(rig.panel->GrpBM[2], Qt::LeftButton);
    EXPECT_TRUE(common->isVisible());
    EXPECT_FALSE(eg->isVisible());
    QTest::mouseClick(rig.panel->VolV[0], Qt::LeftButton);
    ASSERT_NE(w.Window(PrgWinOutputMix), nullptr);
    EXPECT_TRUE(w.Window(PrgWinOutputMix)->isVisible());
    EXPECT_EQ(w.Window(PrgWinOutputMix)->windowTitle(), "Output Mix");
    EXPECT_FALSE(common->isVisible());

    // Esc unloads a window; its entry then reads closed.
    QTest::keyClick(w.Window(PrgWinOutputMix), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(w.Window(PrgWinOutputMix), nullptr);
    EXPECT_FALSE(w.EditWinOpen(PrgWinOutputMix));
}

// ---- Common -------------------------------------------------------------------------------------

TEST(PrgCommon, ShowsTheBlockAsStored) {
    OverviewRig rig;
    // Byte 9 is 0x85, the value 5 with bit 7 set. The rows checked below read 5 (row 18) and 1
    // (row 25); 0x85 itself must not reach a row.
    rig.load(ProgramWith(477, {{6, 7}, {9, 0x85}, {10, 0x05}, {4, 2}, {1, 0x4C}}));
    auto* w = rig.show<Prg_Common>(PrgWinCommon);
    EXPECT_EQ(Text(w->ComP[11]), "7");
    EXPECT_EQ(w->ComV[11]->value(), 7);
    EXPECT_EQ(Text(w->ComP[25]), "B");
    EXPECT_EQ(w->ComV[25]->value(), 1);
    EXPECT_EQ(Text(w->ComP[9]), ScaleTypeNames()[2]);
    EXPECT_EQ(Text(w->ComP[18]), KnobAssignNames()[5]);
    // Byte 1: 0x4C = bits 2, 3 and 6: poly/mono assign 1, legato on, single trigger on.
    EXPECT_EQ(w->ComV[2]->value(), 1);
    EXPECT_EQ(w->ComS[3]->Shown(), 1);
    EXPECT_EQ(w->ComS[5]->Shown(), 1);
    EXPECT_EQ(w->ComS[6]->Shown(), 0);
    // With the window shown, its block is the current one, and the compare slot keyed by 477 holds
    // the block as stored.
    EXPECT_EQ(rig.prg.CurBlockStart, 477);
    EXPECT_EQ(rig.prg.CompareSlots[477].Text[0], rig.prg.PrgRec.Common);
    EXPECT_TRUE(rig.sent().empty());  // showing sends nothing

    rig.receive(0, 11, 0);
    EXPECT_EQ(Text(w->ComP[11]), "NORM");
    rig.receive(0, 11, 7);
    EXPECT_EQ(Text(w->ComP[11]), "7");
}

TEST(PrgCommon, ShowsOnlyTheBitsOfEachField) {
    // Byte 2 holds the bus in its low four bits (bits 4..6 set besides);
    // bytes 11 and 12 hold knobs 3 and 4 in seven bits (bit 7 set besides).
    OverviewRig rig;
    // 0x75 is 117 and its low four bits are 5; unmasked it would lie far past the bus slider's top
    // value of 12. Once bit 7 is dropped, 0x85 gives row 20 the value 5 and 0x80 | 124 gives row
    // 21 the value 124.
    rig.load(ProgramWith(477, {{2, 0x75}, {11, 0x85}, {12, 0x80 | 124}}));
    auto* w = rig.show<Prg_Common>(PrgWinCommon);
    EXPECT_EQ(w->ComV[7]->value(), 5);
    EXPECT_EQ(Text(w->ComP[7]), "IFX5");
    EXPECT_EQ(Text(w->ComP[20]), KnobAssignNames()[5]);
    EXPECT_EQ(Text(w->ComP[21]), KnobAssignNames()[124]);
}

TEST(PrgCommon, SwitchesSendTheirNextStateAndLabelsCycleOrPopTheirMenus) {
    OverviewRig rig;
    auto* w = rig.show<Prg_Common>(PrgWinCommon);
    const int before = w->ComS[8]->Shown();
    // The click sends the opposite state but leaves the picture as it is until the echo reaches
    // the window.
    QTest::mouseClick(w->ComS[8], Qt::LeftButton);
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(0, 8, before ? 0 : 1));
    EXPECT_EQ(w->ComS[8]->Shown(), before);
    rig.echo();
    EXPECT_EQ(w->ComS[8]->Shown(), before ? 0 : 1);

    rig.port.Clear();
    // ShowValue() places the slider without sending, which is why exactly one message is expected
    // after the click.
    w->ComV[7]->ShowValue(0);
    QTest::mouseClick(w->ComP[7], Qt::LeftButton);  // 0..12: to the middle
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(0, 7, 6));
    QTest::mouseClick(w->ComP[2], Qt::LeftButton);  // does nothing
    EXPECT_EQ(rig.sent().size(), 1u);

    // label is both the index into ComP and the parameter number on page 0; item is both the menu
    // entry and the value sent.
    struct Case {
        int label;
        QMenu* MENUS::*menu;
        int item;
    };
    for (const Case c : {Case{9, &MENUS::Scales, 4}, Case{13, &MENUS::SWAssign, 3}, Case{20, &MENUS::KNAssign, 9}}) {
        rig.port.Clear();
        // Set to another value first, so that reading P afterwards proves the click wrote it.
        rig.menus.Tag = "C";
        QTest::mouseClick(w->ComP[static_cast<std::size_t>(c.label)], Qt::LeftButton);
        QMenu* menu = rig.menus.*c.menu;
        EXPECT_TRUE(menu->isVisible()) << c.label;
        EXPECT_EQ(rig.menus.Tag, "P");
        menu->actions().at(c.item)->trigger();
        menu->close();
        ASSERT_EQ(rig.sent().size(), 1u) << c.label;
        EXPECT_EQ(rig.sent()[0], rig.change(0, c.label, c.item));
    }
}

// ---- Pitch EG ---------------------------------------------------------------------------------

TEST(PrgPitchEG, SignedLevelsAndSignsAsStored) {
    OverviewRig rig;
    // Byte 13: bits 0-1 = 1 (+), 2-3 = 3 (-); byte 14: 0.
    rig.load(ProgramWith(489, {{1, 157}, {3, 255}, {6, 99}, {2, 40}, {8, 200}, {13, 0x0D}, {14, 0}, {7, 5}}));
    auto* w = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    // Levels are stored as signed bytes: 157 - 256 is -99, 255 is -1 and 200 is -56. The rows
    // checked up to 5 sit at position row + 1, but after that the two part: position 7 feeds row 8
    // and position 8 feeds row 9.
    EXPECT_EQ(Text(w->TPv[0]), "-99");
    EXPECT_EQ(w->TPh[0]->value(), -99);
    EXPECT_EQ(Text(w->TPv[2]), "-1");
    EXPECT_EQ(Text(w->TPv[5]), "99");
    EXPECT_EQ(w->TPs[1]->value(), 40);
    EXPECT_EQ(Text(w->TPv[9]), "-56");
    EXPECT_EQ(Text(w->TPv[8]), AltModSourceNames()[5]);
    // The picture number is the sign plus 1, so -1, 0 and +1 show as 0, 1 and 2. 0x0D is binary
    // 1101: its low pair 01 is +1 and the next pair 11 is -1.
    EXPECT_EQ(w->ComS[14]->Shown(), 2);  // +
    EXPECT_EQ(w->ComS[15]->Shown(), 0);  // -
    EXPECT_EQ(w->ComS[12]->Shown(), 1);  // 0
    EXPECT_EQ(rig.prg.CurBlockStart, 489);
    // The envelope: start at level -99 (y 198), attack to (40, 100).
    EXPECT_EQ(w->envA->Plin[0].p1(), QPointF(0, 198));
    // y is 99 minus the level, so -99 lies at 198 and the attack level -1 at 100; x is the time,
    // here the attack time 40.
    EXPECT_EQ(w->envA->Plin[0].p2(), QPointF(40, 100));
    EXPECT_TRUE(rig.sent().empty());

    // A sign steps -1, 0, +1, -1 as it comes back.
    for (int expected : {0, 1, -1}) {
        rig.port.Clear();
        QTest::mouseClick(w->ComS[15], Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(1, 15, expected));
        rig.echo();
        EXPECT_EQ(w->ComS[15]->Shown(), expected + 1);
    }
}

// The drag is played as mouse events on the marker. A drop at y gives level 99 - y, held to
// -99..99: -5 would be 104 and stops at 99, 250 would be -151 and stops at -99, and 49 gives 50.
TEST(PrgPitchEG, DraggedMarkersSetTheirSlidersWithinRange) {
    OverviewRig rig;
    auto* w = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    QWidget* marker = w->envA->PPP[1];
    struct Case {
        double y;
        int level;
    };
    for (const Case c : {Case{-5, 99}, Case{250, -99}, Case{49, 50}}) {
        rig.port.Clear();
        // Mouse events carry positions relative to their own widget, so the marker's place is
        // taken off the envelope pixel. It is worked out afresh for each case because the marker
        // moves.
        const QPointF at = w->envA->ToPixel(QPointF(30, c.y)) - QPointF(marker->pos());
        Mouse(marker, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton);
        Mouse(marker, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(w->TPh[2]->value(), c.level) << c.y;
        EXPECT_EQ(w->TPs[1]->value(), 30);
        EXPECT_FALSE(rig.sent().empty());
        EXPECT_EQ(rig.sent()[0], rig.change(1, 2, c.level));
        rig.echo();
    }
    // The release marker's time counts from the end of the sustain stretch.
    const double x2 = w->envA->Plin[2].p2().x();
    w->DragMarker(3, QPointF(x2 + 150, 99));
    EXPECT_EQ(w->TPs[4]->value(), 99);
    w->DragMarker(3, QPointF(x2 - 10, 99));
    EXPECT_EQ(w->TPs[4]->value(), 0);
    w->DragMarker(3, QPointF(x2 + 12.4, 99));
    EXPECT_EQ(w->TPs[4]->value(), 12);
    EXPECT_EQ(w->TPh[5]->value(), 0);
}

// A master adds its distance from where it was pressed to the values held at that moment. From 0
// to 60 the levels 50, 10 and -20 become 110, 70 and 40, with the first cut to 99. Going back to 0
// must restore 50; working from the cut value would give 39.
TEST(PrgPitchEG, MastersMoveAllLevelsOrAllTimesTogether) {
    OverviewRig rig;
    auto* w = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    auto levels = [w] { return std::vector<int>{w->TPh[0]->value(), w->TPh[2]->value(), w->TPh[5]->value()}; };
    auto times = [w] { return std::vector<int>{w->TPs[1]->value(), w->TPs[3]->value(), w->TPs[4]->value()}; };
    {
        UpdatingScope showing(rig.app);
        for (auto [p, v] : {std::pair{0, 50}, {2, 10}, {5, -20}}) w->TPh[static_cast<std::size_t>(p)]->setValue(v);
        for (auto [p, v] : {std::pair{1, 10}, {3, 20}, {4, 30}}) w->TPs[static_cast<std::size_t>(p)]->setValue(v);
        w->VSlider1->setValue(0);
        w->HSlider1->setValue(50);
    }
    rig.port.Clear();
    w->MasterPressed(true, Qt::LeftButton);
    w->VSlider1->setValue(60);
    EXPECT_EQ(levels(), std::vector<int>({99, 70, 40}));
    EXPECT_EQ(rig.sent().back(), rig.change(1, 5, 40));
    w->VSlider1->setValue(0);
    EXPECT_EQ(levels(), std::vector<int>({50, 10, -20}));
    Mouse(w->VSlider1, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);

    // The first argument picks the master: true for levels, false for times. Moving from 50 to 0
    // takes 50 off 10, 20 and 30, and the times stop at 0 rather than go negative.
    w->MasterPressed(false, Qt::LeftButton);
    w->HSlider1->setValue(0);
    EXPECT_EQ(times(), std::vector<int>({0, 0, 0}));
    Mouse(w->HSlider1, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);

    // A right-button press sets the three levels to the master's value.
    {
        UpdatingScope showing(rig.app);
        // Moved while updating, so the -30 found in the rows afterwards comes from the
        // right-button press.
        w->VSlider1->setValue(-30);
    }
    Mouse(w->VSlider1, QEvent::MouseButtonPress, QPointF(2, 2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(levels(), std::vector<int>({-30, -30, -30}));
}

// A label click jumps its slider between fixed points: from the bottom, -99, to the middle, 0, and
// from the top, 99, round to the bottom, 0.
TEST(PrgPitchEG, ValueLabelsCycleTheirSliderOrPopTheSourceMenu) {
    OverviewRig rig;
    auto* w = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    w->TPh[5]->ShowValue(-99);
    QTest::mouseClick(w->TPv[5], Qt::LeftButton);
    EXPECT_EQ(rig.sent().back(), rig.change(1, 5, 0));
    w->TPs[3]->ShowValue(99);
    QTest::mouseClick(w->TPv[3], Qt::LeftButton);
    EXPECT_EQ(rig.sent().back(), rig.change(1, 3, 0));
    rig.port.Clear();
    QTest::mouseClick(w->TPv[10], Qt::LeftButton);
    EXPECT_TRUE(rig.menus.AltMod->isVisible());
    rig.menus.AltMod->actions().at(7)->trigger();
    rig.menus.AltMod->close();
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(1, 10, 7));
}

// ---- Output Mix -------------------------------------------------------------------------------

TEST(PrgOut, ControlsFollowTheOscillatorMode) {
    OverviewRig rig;
    auto* w = rig.show<Prg_Out>(PrgWinOutputMix);
    // Parameter 1 of page 0 sets the mode: 0 single, 1 double, 2 drums.
    rig.receive(0, 1, 2);  // drums
    for (QWidget* off : std::initializer_list<QWidget*>{w->TPs[0], w->L0V[4], w->L0V[9], w->L0P[4], w->TPv[0],
                                                        w->LbV[0], w->TBh[3], w->TBs[0], w->GrpL[2]})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    for (QWidget* on : std::initializer_list<QWidget*>{w->LaV[0], w->TPh[3], w->TPh[4], w->TPs[2], w->TPv[1], w->GrpL[0]})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    for (QLabel* c : w->os1L) EXPECT_FALSE(c->isEnabled());

    rig.receive(0, 1, 1);  // double: everything
    for (QWidget* on : std::initializer_list<QWidget*>{w->TPs[0], w->L0V[9], w->LbV[0], w->TBh[4], w->TBv[1], w->GrpL[3]})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    // Single mode turns off oscillator 2's rows but gives back oscillator 1's pan slider, which
    // drums had off.
    rig.receive(0, 1, 0);  // single
    EXPECT_FALSE(w->TBs[2]->isEnabled());
    EXPECT_TRUE(w->TPs[0]->isEnabled());

    // A new window starts as single mode and follows the mode it finds.
    rig.receive(0, 1, 1);
    // The old window goes with the close, so w is fetched again; the mode is already double when
    // the new one is built.
    w->close();
    QApplication::processEvents();
    w = rig.show<Prg_Out>(PrgWinOutputMix);
    EXPECT_TRUE(w->TBs[2]->isEnabled());
}

TEST(PrgOut, ShowsBothOscillatorsAndFollowsTheirChanges) {
    OverviewRig rig;
    auto* w = rig.show<Prg_Out>(PrgWinOutputMix);
    // Oscillator 2's pages lie 13 above oscillator 1's: 14 and 27, 11 and 24, 2 and 15.
    rig.receive(1 + 26, 2, -40);  // oscillator 2 pan intensity
    EXPECT_EQ(Text(w->TBv[2]), "-40");
    EXPECT_EQ(w->TBs[2]->value(), -40);
    rig.receive(14, 0, 0);
    EXPECT_EQ(Text(w->TPv[0]), PanText(0));
    rig.receive(2, 9, 33);
    EXPECT_EQ(Text(w->L0P[9]), "33");
    EXPECT_EQ(w->L0V[9]->value(), 33);
    rig.receive(24, 0, 120);
    EXPECT_EQ(Text(w->LbP[0]), "120");

    // A hidden window is not told.
    w->hide();
    rig.receive(14, 3, 11);
    EXPECT_NE(Text(w->TPv[3]), "11");
    rig.windows.ShowPrgWindow(PrgWinOutputMix);  // shown again: refilled
    EXPECT_EQ(Text(w->TPv[3]), "11");
    EXPECT_EQ(rig.prg.CurBlockStart, 651);

    rig.receive(0, 1, 1);  // double: oscillator 2 too
    // TBv[1] is an oscillator 2 row, so the menu has to carry page 27 for its choice to reach the
    // right oscillator.
    QTest::mouseClick(w->TBv[1], Qt::LeftButton);
    EXPECT_TRUE(rig.menus.AltMod->isVisible());
    EXPECT_EQ(rig.menus.PopupPage, 27);
    EXPECT_EQ(rig.menus.PopupPar, 1);
    rig.menus.AltMod->close();
}

// blockMenus collects the start position of each request, so its length also shows which clicks
// were ignored: the right-button click and the value label add nothing.
TEST(PrgWindows, BackgroundsAndGroupLabelsOpenTheBlockMenuOnTheirBlock) {
    OverviewRig rig;
    auto* common = rig.show<Prg_Common>(PrgWinCommon);
    QTest::mouseClick(common, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(common->GrpL.back(), Qt::LeftButton);
    QTest::mouseClick(common, Qt::RightButton, {}, QPoint(2, 2));  // only the left button
    QTest::mouseClick(common->ComP[2], Qt::LeftButton);             // a value label is no background
    auto* eg = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    QTest::mouseClick(eg, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(rig.blockMenus, std::vector<int>({477, 477, 489}));

    // Output Mix: only its group labels, oscillator 2's while it is enabled.
    rig.blockMenus.clear();
    auto* out = rig.show<Prg_Out>(PrgWinOutputMix);
    QTest::mouseClick(out, Qt::LeftButton, {}, QPoint(2, 2));
    for (ClickLabel* g : out->GrpL) QTest::mouseClick(g, Qt::LeftButton);
    // Labels 2 and 3 are disabled outside double mode, so four clicks give two entries.
    EXPECT_EQ(rig.blockMenus, std::vector<int>({651, 651}));
    rig.receive(0, 1, 1);  // double
    rig.blockMenus.clear();
    QTest::mouseClick(out->GrpL[2], Qt::LeftButton);
    QTest::mouseClick(out->GrpL[3], Qt::LeftButton);
    EXPECT_EQ(rig.blockMenus, std::vector<int>({805, 805}));
    EXPECT_TRUE(rig.sent().empty());
}

// ---- every slider -------------------------------------------------------------------------------

TEST(PrgWindows, EverySliderSendsOnChangeAndOnReleaseButNotWhileUpdating) {
    struct Slider {
        const char* name;
        int page, parameter;
    };
    const std::vector<std::pair<int, std::vector<Slider>>> windows = {
        {PrgWinCommon,
         {{"ComV_2", 0, 2}, {"ComV_4", 0, 4}, {"ComV_7", 0, 7}, {"ComV_10", 0, 10}, {"ComV_11", 0, 11},
          {"ComV_16", 0, 16}, {"ComV_17", 0, 17}, {"ComV_25", 0, 25}}},
        {PrgWinPitchEG,
         {{"TPh_0", 1, 0}, {"TPs_1", 1, 1}, {"TPh_2", 1, 2}, {"TPs_3", 1, 3}, {"TPs_4", 1, 4}, {"TPh_5", 1, 5},
          {"TPs_7", 1, 7}, {"TPs_9", 1, 9}, {"TPs_11", 1, 11}}},
        {PrgWinOutputMix,
         {{"LaV_0", 11, 0}, {"LbV_0", 24, 0}, {"L0V_4", 2, 4}, {"L0V_9", 2, 9}, {"L1V_4", 15, 4}, {"L1V_9", 15, 9},
          {"TPs_0", 14, 0}, {"TPs_2", 14, 2}, {"TPh_3", 14, 3}, {"TPh_4", 14, 4}, {"TBs_0", 27, 0}, {"TBs_2", 27, 2},
          {"TBh_3", 27, 3}, {"TBh_4", 27, 4}}},
    };
    for (const auto& [page, sliders] : windows) {
        // A fresh rig per window keeps one window's slider moves out of the next one's state.
        OverviewRig rig;
        rig.receive(0, 1, 1);  // double: every control enabled
        rig.windows.ShowPrgWindow(page);
        QWidget* w = rig.windows.Window(page);
        // Comparing counts makes a slider that is on the window but not in the table fail here.
        EXPECT_EQ(static_cast<std::size_t>(w->findChildren<ParamSlider*>().size()), sliders.size());
        for (const Slider& s : sliders) {
            SCOPED_TRACE(s.name);
            auto* slider = w->findChild<ParamSlider*>(s.name);
            ASSERT_NE(slider, nullptr);
            rig.port.Clear();
            // One step up, or down at the maximum, so that the value really changes; setting the
            // value it already has would emit no change.
            const int v = slider->value() < slider->maximum() ? slider->value() + 1 : slider->value() - 1;
            slider->setValue(v);
            slider->Release();
            ASSERT_EQ(rig.sent().size(), 2u);
            EXPECT_EQ(rig.sent()[0], rig.change(s.page, s.parameter, v));
            EXPECT_EQ(rig.sent()[1], rig.sent()[0]);
            rig.port.Clear();
            {
                UpdatingScope applying(rig.app);
                // The value is moved off v again, within range, so the silence comes from the
                // updating state and not from an unchanged slider.
                slider->setValue(v == slider->minimum() ? v + 1 : v - 1);
                slider->Release();
            }
            EXPECT_TRUE(rig.sent().empty());
        }
    }
}

// Refreshing goes by the open flag, which the test lowers without closing the window itself. The
// label then keeps the last value it showed while open: 3 although 5 has come in, 44 although 45
// has.
TEST(PrgWindows, AChangeRefreshesAWindowOnlyWhileItIsOpen) {
    OverviewRig rig;
    auto* common = rig.show<Prg_Common>(PrgWinCommon);
    rig.receive(0, 10, 3);
    EXPECT_EQ(Text(common->ComP[10]), NoteText(3));
    rig.windows.SetEditWinOpen(PrgWinCommon, false);
    rig.receive(0, 10, 5);
    EXPECT_EQ(Text(common->ComP[10]), NoteText(3));

    auto* eg = rig.show<Prg_PitchEG>(PrgWinPitchEG);
    rig.receive(1, 3, 44);
    EXPECT_EQ(Text(eg->TPv[3]), "44");
    rig.windows.SetEditWinOpen(PrgWinPitchEG, false);
    rig.receive(1, 3, 45);
    EXPECT_EQ(Text(eg->TPv[3]), "44");
    // Whole-block loads follow the same rule.
    rig.load(ProgramWith(489, {{4, 12}}));
    EXPECT_EQ(Text(eg->TPv[3]), "44");
    rig.windows.SetEditWinOpen(PrgWinPitchEG, true);
    // The same program again: position 4 feeds row 3, and with the flag raised the load now
    // reaches the label.
    rig.load(ProgramWith(489, {{4, 12}}));
    EXPECT_EQ(Text(eg->TPv[3]), "12");
}
