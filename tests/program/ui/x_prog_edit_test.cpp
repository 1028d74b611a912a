/*
 * Exercises the detail editor panel X_ProgEdit and its velocity view, mostly by key and mouse
 * events. A gesture on a slider, switch, menu, envelope point or velocity bar becomes parameter
 * changes on the current oscillator's page; switches and velocity bars show the new value only
 * after the echo. UpdateCon and a refresh carry data the other way, and while IsUpdating is raised
 * nothing may be sent. Controls sit in arrays indexed by catalogue row with null gaps, and the
 * panel's lower part can be built later than its upper. The last test runs the whole road from a
 * fake instrument to the labels.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <set>

#include "core/formatters.h"
#include "midi/fake_instrument.h"
#include "panel_rig.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using velmoray::testing::InstrumentRig;
using velmoray::testing::PanelRig;
using velmoray::testing::SendMouse;
using velmoray::testing::Shown;

namespace {

// Counts the rows that have this kind of control; the vectors are indexed by catalogue row and
// null where a row has none.
template <class T>
int Count(const std::vector<T*>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](const T* w) { return w != nullptr; }));
}

std::vector<std::string> Texts(const std::vector<QLabel*>& labels) {
    std::vector<std::string> t;
    for (const QLabel* l : labels)
        if (l) t.push_back(FromLatin1(l->text()));
    return t;
}

}  // namespace

// ---- what the panel holds ---------------------------------------------------------------

TEST(XProgEdit, OneSetOfControlsPerCatalogueRowWithItsRangeAndName) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    EXPECT_EQ(Count(p.ParSH), 94);
    EXPECT_EQ(Count(p.ParSV), 14);
    EXPECT_EQ(Count(p.ParLB), 139);
    EXPECT_EQ(Count(p.ParLed), 10);
    EXPECT_EQ(Count(p.ParSig), 22);
    EXPECT_EQ(Count(p.plb), 166);
    for (int r : {2, 3, 7, 8}) EXPECT_EQ(Shown(p)[static_cast<std::size_t>(r)], "") << r;
    for (int r = 0; r < PrgParCount; ++r) {
        const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(r)];
        for (QSlider* s : {static_cast<QSlider*>(p.ParSH[static_cast<std::size_t>(r)]),
                           static_cast<QSlider*>(p.ParSV[static_cast<std::size_t>(r)])}) {
            if (!s) continue;
            EXPECT_EQ(s->minimum(), d.minimum) << r;
            EXPECT_EQ(s->maximum(), d.maximum) << r;
        }
    }
    EXPECT_EQ(p.findChild<QSlider*>("ParSH_29"), p.ParSH[29]);
    EXPECT_EQ(p.findChild<QSlider*>("ParSV_173"), p.ParSV[173]);
    EXPECT_EQ(p.findChild<QLabel*>("ParLed_15"), p.ParLed[15]);
    EXPECT_EQ(p.findChild<QLabel*>("ParSig_110"), p.ParSig[110]);

    EXPECT_EQ(Texts(p.ParCat), std::vector<std::string>({"AMP", "OSC OUTPUT", "AMP EG", "FILTER", "FILTER A",
                                                          "FILTER B", "FILTER EG", "LFO 1", "LFO 2", "PITCH"}));
    EXPECT_EQ(Texts(p.GrpL),
              std::vector<std::string>({" Amp Keyboard Track", " Alternate Modulation", " Alternate Modulation",
                                        " Alternate Modulation", " Filter Keyboard Track", " Alternate Modulation",
                                        " Alternate Modulation", "Tunning", "Pitch By Control",
                                        "Alternate Modulation", "Portamento"}));
    EXPECT_EQ(FromLatin1(p.plb[11]->text()), "Vel M.Sample Sw (For Velocity Split)");
    EXPECT_EQ(FromLatin1(p.plb[171]->text()), "AM Source  PAN ");
    EXPECT_EQ(FromLatin1(p.plb[74]->text()), "Int By AM Mod1 ");
    EXPECT_EQ(FromLatin1(p.plb[24]->text()), "Intensity By AM");
    EXPECT_EQ(FromLatin1(p.plb[37]->text()), "Int By AM");
    EXPECT_EQ(FromLatin1(p.plb[156]->text()), "DC");
    EXPECT_EQ(FromLatin1(p.plb[111]->text()), "DY");

    // The five borders lie in order down the panel, each band below the one before.
    const auto tops = p.ProgEditSectionTops();
    for (std::size_t k = 1; k < tops.size(); ++k) EXPECT_GT(tops[k], tops[k - 1]);
    EXPECT_GT(tops[0], 0);
    EXPECT_LT(tops[4], p.height());
    EXPECT_LT(p.ParSH[172]->y() + p.ParSH[172]->parentWidget()->mapTo(&p, QPoint()).y(), tops[0]);
    EXPECT_GT(p.ParSH[53]->mapTo(&p, QPoint()).y(), tops[4]);
}

// ---- what a gesture sends --------------------------------------------------------------------

TEST(XProgEdit, ASliderSendsOnTheShownOscillatorsPage) {
    for (int osc : {0, 1}) {
        SCOPED_TRACE(osc);
        PanelRig rig;
        rig.prg.CurOsc = osc;
        // Setting CurOsc alone does not refill the panel; the refresh does. Page 4 then becomes
        // page 17, the oscillator 2 pages lying 13 higher.
        rig.refresh();
        ParamSlider* s = rig.panel->ParSH[29];  // LFO 2 frequency
        const int before = s->value();
        QTest::keyClick(s, Qt::Key_Right);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(osc ? 17 : 4, 2, before + 1));
        // A release sends again only when the value differs from the last one sent.
        s->Release();
        EXPECT_EQ(rig.sent().size(), 1u);
    }
}

TEST(XProgEdit, AReleaseSendsAValueTheSliderReachedWithoutSending) {
    PanelRig rig;
    ParamSlider* s = rig.panel->ParSH[64];  // filter trim; its Tag is empty: read as 0
    {
        UpdatingScope applying(rig.app);
        // A received value moves the slider without a message and without touching Tag, which
        // holds the last value sent. On release 70 differs from the empty Tag, read as 0, so it is
        // sent once and Tag becomes 70.
        rig.panel->UpdateCon(64, 70, " 70");
    }
    EXPECT_TRUE(rig.sent().empty());
    s->Release();
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(6, 1, 70));
    EXPECT_EQ(s->Tag, "70");
    s->Release();
    EXPECT_EQ(rig.sent().size(), 1u);
}

TEST(XProgEdit, AValueLabelClickCyclesMinimumMiddleMaximum) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    p.ParSH[30]->ShowValue(-99);  // LFO 2 offset, -99..99
    // Starting at -99 the clicks give the middle 0, the maximum 99, the minimum -99 and 0 again.
    // The slider takes the new value at once, without waiting for an echo.
    for (int expected : {0, 99, -99, 0}) {
        QTest::mouseClick(p.ParLB[30], Qt::LeftButton);
        EXPECT_EQ(p.ParSH[30]->value(), expected);
        EXPECT_EQ(rig.sent().back(), rig.change(4, 3, expected));
    }
    // A vertical slider's label cycles the vertical slider.
    p.ParSV[173]->ShowValue(127);
    QTest::mouseClick(p.ParLB[173], Qt::LeftButton);
    EXPECT_EQ(rig.sent().back(), rig.change(14, 3, 0));
    // The velocity labels do nothing.
    const std::size_t n = rig.sent().size();
    QTest::mouseClick(p.ParLB[12], Qt::LeftButton);
    QTest::mouseClick(p.ParLB[13], Qt::LeftButton);
    EXPECT_EQ(rig.sent().size(), n);
}

TEST(XProgEdit, SwitchesSendTheirNextStateAndShowItOnlyWhenItComesBack) {
    struct Case {
        int row, osc, stored, page, parameter, sends;
    };
    // Of these rows, those from 110 on have three states and run 1, -1, 0, 1; the rows below have
    // two. Page 25 is oscillator 2's counterpart of page 12, and 18 that of page 5.
    for (const Case c : {Case{110, 0, 1, 9, 15, -1}, Case{110, 0, -1, 9, 15, 0}, Case{160, 1, 0, 25, 19, 1},
                         Case{28, 0, 1, 4, 1, 0}, Case{28, 0, 0, 4, 1, 1}, Case{51, 1, 1, 18, 11, 0},
                         Case{6, 0, 0, 2, 8, 1}, Case{20, 1, 0, 16, 10, 1}}) {
        SCOPED_TRACE(c.row);
        PanelRig rig;
        rig.prg.CurOsc = c.osc;
        // The starting state takes the same road as an edit and its echo, so record and picture
        // agree before the click. CurOsc is set first, as a change for the oscillator not shown
        // leaves the panel alone.
        rig.tx.SendPrgPar(ModeProgramEdit, c.page, c.parameter, c.stored);
        rig.echo();
        rig.port.Clear();
        const std::vector<std::string> before = Shown(*rig.panel);
        PictureSwitch* sw = c.row >= 110 ? rig.panel->ParSig[static_cast<std::size_t>(c.row)]
                                         : rig.panel->ParLed[static_cast<std::size_t>(c.row)];
        QTest::mouseClick(sw, Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(c.page, c.parameter, c.sends));
        EXPECT_EQ(Shown(*rig.panel), before);  // nothing changes until the echo
        rig.echo();
        // A three-state switch numbers its pictures from 0, so state -1 is picture 0 and state 1
        // is picture 2; a two-state one shows its value directly.
        EXPECT_EQ(sw->Shown(), c.row >= 110 ? c.sends + 1 : c.sends);
    }
}

TEST(XProgEdit, SwitchImagesShowAPressBorderWhileHeld) {
    PanelRig rig;
    PictureSwitch* led = rig.panel->ParLed[15];
    QTest::mousePress(led, Qt::LeftButton);
    EXPECT_EQ(led->frameShape(), QFrame::Box);
    QTest::mouseRelease(led, Qt::LeftButton);
    EXPECT_EQ(led->frameShape(), QFrame::NoFrame);
}

TEST(XProgEdit, MenuLabelsPopTheirMenuWhoseChoiceSendsForTheRow) {
    struct Case {
        int row, osc;
        QMenu* MENUS::*menu;
        int item, page, parameter;
    };
    for (const Case c : {Case{23, 1, &MENUS::AltMod, 5, 16, 6}, Case{27, 0, &MENUS::Waveform, 20, 4, 0},
                         Case{171, 0, &MENUS::AltMod, 42, 14, 1}, Case{63, 1, &MENUS::FiltType, 1, 19, 0},
                         Case{149, 0, &MENUS::AltMod, 3, 12, 8}}) {
        SCOPED_TRACE(c.row);
        PanelRig rig;
        rig.prg.CurOsc = c.osc;
        QTest::mouseClick(rig.panel->ParLB[static_cast<std::size_t>(c.row)], Qt::LeftButton);
        QMenu* menu = rig.menus.*c.menu;
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(rig.sent().empty());
        // The position of the chosen entry is the value sent. Triggering an action does not close
        // the popup as a click would, hence the close() that follows.
        menu->actions().at(c.item)->trigger();
        menu->close();
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(c.page, c.parameter, c.item));
    }
}

// ---- envelopes --------------------------------------------------------------------------------

TEST(XProgEdit, LevelMastersMoveEveryLevelAndStopAtTheirLimits) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    {
        UpdatingScope applying(rig.app);
        // Filter levels stop at -99, amp levels at 0. Moving the master by -10 turns -95 into
        // -105, held to -99, and an amp level of 5 into -5, held to 0; the others move by the full
        // 10.
        const int filterLevels[] = {0, 50, -95, 99, 5};
        const int rows[] = {101, 103, 105, 107, 109};
        for (int k = 0; k < 5; ++k) p.UpdateCon(rows[k], filterLevels[k], "");
        for (int r : {141, 143, 145, 147}) p.UpdateCon(r, r == 143 ? 5 : 60, "");
    }
    const auto drag = [](QSlider* master, int by) {
        // Imitates a mouse drag: the slider reports pressed, one change of value, released. The
        // master works by the distance moved, not by its own position.
        master->setSliderDown(true);
        master->setValue(master->value() + by);
        master->setSliderDown(false);
    };
    drag(p.VS_FEG, -10);
    std::vector<Bytes> expected;
    const int moved[] = {-10, 40, -99, 89, -5};
    for (int k = 0; k < 5; ++k) expected.push_back(rig.change(9, 2 * k, moved[k]));
    EXPECT_EQ(rig.sent(), expected);

    rig.port.Clear();
    drag(p.VS_AEG, -10);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(12, 0, 50), rig.change(12, 2, 0), rig.change(12, 4, 50),
                                              rig.change(12, 6, 50)}));
}

TEST(XProgEdit, TimeMastersStopAt99AndAKeyMoveStartsFromTheLastValue) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    {
        // Three times at 10 and one at 95: six steps up give 16 and 101, the latter held to 99.
        UpdatingScope applying(rig.app);
        for (int r : {102, 104, 106, 108}) p.UpdateCon(r, r == 104 ? 95 : 10, "");
    }
    p.HS_FEG->setSliderDown(true);
    p.HS_FEG->setValue(p.HS_FEG->value() + 6);
    p.HS_FEG->setSliderDown(false);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(9, 1, 16), rig.change(9, 3, 99), rig.change(9, 5, 16),
                                              rig.change(9, 7, 16)}));
    // The arrow key moves the master by one from where it was: every time by one.
    rig.port.Clear();
    // No press and release surround a key move, so the master measures from its last value; the
    // held row goes on from 99 to 98, not from 101.
    QTest::keyClick(p.HS_FEG, Qt::Key_Left);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(9, 1, 15), rig.change(9, 3, 98), rig.change(9, 5, 15),
                                              rig.change(9, 7, 15)}));
}

TEST(XProgEdit, DraggingAnEnvelopePointSetsItsLevelAndTime) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    // Filter EG: attack time 30, decay 40, break-point level 10.
    for (const auto& [parameter, value] : {std::pair{1, 30}, {3, 40}, {4, 10}}) rig.tx.SendPrgPar(3, 9, parameter, value);
    rig.echo();
    rig.port.Clear();
    QWidget* marker = p.EnvB->Markers[2];
    const auto dragTo = [&](QPointF point) {
        SendMouse(marker, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton, Qt::LeftButton);
        // Mouse positions are local to the marker, so the wanted envelope point is turned into
        // pixels and the marker's corner is taken off.
        const QPointF local = p.EnvB->ToPixel(point) - QPointF(marker->pos());
        SendMouse(marker, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
        SendMouse(marker, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    };
    dragTo({12, 89});  // left of the attack's end: decay 0; level 99 - 89
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(9, 3, 0)}));  // the level was 10 already
    rig.port.Clear();
    dragTo({30 + 150, 150});  // beyond the attack's end + 99: decay 99; level -51
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(9, 4, -51), rig.change(9, 3, 99)}));
    rig.port.Clear();
    // x = 50 is 20 after the attack's end, so decay is 20; y = 250 would be level -151 and is held
    // to -99.
    dragTo({30 + 20, 250});  // below the view: level -99
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(9, 4, -99), rig.change(9, 3, 20)}));

    // Amp EG marker 4 moves the release time only; marker 0 the start level, held to 0.
    rig.port.Clear();
    // Called without the mouse. y = 150 would be level -51, but an amp level cannot go below 0.
    // Marker 4 is placed 7 after the end of the sustain, which makes the release time 7.
    p.DragEnvelopeMarker(false, 0, {0, 150});
    p.DragEnvelopeMarker(false, 4, {p.envA->Lines[3].p2().x() + 7, 0});
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(12, 0, 0), rig.change(12, 7, 7)}));
}

TEST(XProgEdit, TheEnvelopeFollowsItsPointsAndIsRedrawnBeforeTheSliderMoves) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    std::vector<double> drawnAtMove;
    // Notes where the attack line ends at the moment the slider reports its change. A 40 in the
    // list means the envelope was redrawn first; the other order would note the old end.
    QObject::connect(p.ParSH[142], &QSlider::valueChanged, [&] { drawnAtMove.push_back(p.envA->Lines[0].p2().x()); });
    rig.tx.SendPrgPar(ModeProgramEdit, 12, 1, 40);  // amp attack time
    rig.echo();
    EXPECT_EQ(drawnAtMove, std::vector<double>({40}));

    // The drawing: levels at y = 99 - level, the sustain 100 steps long, the
    // amp release down to y 100, the filter release to its level.
    for (const auto& [parameter, value] :
         {std::pair{0, 0}, {1, 10}, {2, 99}, {3, 20}, {4, 50}, {5, 30}, {6, 80}, {7, 40}})
        rig.tx.SendPrgPar(3, 12, parameter, value);
    for (const auto& [parameter, value] : {std::pair{6, -20}, {7, 15}, {8, -99}}) rig.tx.SendPrgPar(3, 9, parameter, value);
    rig.echo();
    const auto& a = p.envA->Lines;
    // Worked from the values above: the attack of 10 ends at x = 10, the decay of 20 at 30, the
    // third time of 30 at 60, the fixed sustain at 160 and the release of 40 at 200. Level 50 lies
    // at y = 99 - 50 = 49 and level 80 at 19.
    EXPECT_EQ(a[0], QLineF(0, 99, 10, 0));
    EXPECT_EQ(a[1], QLineF(10, 0, 30, 49));
    EXPECT_EQ(a[2], QLineF(30, 49, 60, 19));
    EXPECT_EQ(a[3], QLineF(60, 19, 160, 19));
    EXPECT_EQ(a[4], QLineF(160, 19, 200, 100));
    // Filter levels can be negative and run past y = 99: -20 gives 119 and -99 gives 198.
    EXPECT_EQ(p.EnvB->Lines[3].p2().y(), 119);
    EXPECT_EQ(p.EnvB->Lines[4].p2(), QPointF(p.EnvB->Lines[3].p2().x() + 15, 198));
    // Markers 4 units up and left of their points; marker 0 at x -1.
    EXPECT_EQ(p.envA->MarkerCorner(0), QPointF(-1, 95));
    // Point 2 at (30, 49) has its corner at (26, 45). Marker 0 would be at x = -4 and is held at
    // -1.
    EXPECT_EQ(p.envA->MarkerCorner(2), QPointF(26, 45));
    EXPECT_EQ(p.envA->MarkerCorner(3), QPointF(156, 15));
    EXPECT_EQ(QPointF(p.envA->Markers[4]->pos()), p.envA->ToPixel({196, 96}));
}

// ---- velocity split -----------------------------------------------------------------------------

TEST(XProgEdit, VelocityBarsSendTheirBoundWithinTheOtherBarAndTheEnds) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    {
        UpdatingScope applying(rig.app);
        p.UpdateCon(12, 40, " 40");
        p.UpdateCon(13, 100, " 100");
    }
    EXPECT_EQ(FromLatin1(p.ParLB[13]->text()), " 100");
    VelocityView* v = p.PanelV;
    QWidget* scale = v->VeloScale;
    const auto barY = [&](QFrame* bar) { return bar->y() + 1.0; };
    const auto y = [&](int velocity) { return v->VelScale * (127 - velocity); };

    // The top bar, dragged below the bottom one: nothing; to the top and past it: 127.
    SendMouse(scale, QEvent::MouseButtonPress, {5, barY(v->VimT)}, Qt::LeftButton, Qt::LeftButton);
    // VelDragMode is 1 while the top bar is held, 0 for the bottom bar and -1 when no bar was hit.
    EXPECT_EQ(v->VelDragMode, 1);
    EXPECT_TRUE(v->VLine->isVisible());
    // 30 lies under the bottom bound of 40, so nothing is sent; 90 is allowed, and y = -40 is
    // above the scale and means 127.
    SendMouse(scale, QEvent::MouseMove, {5, y(30)}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(rig.sent().empty());
    SendMouse(scale, QEvent::MouseMove, {5, y(90)}, Qt::NoButton, Qt::LeftButton);
    SendMouse(scale, QEvent::MouseMove, {5, -40}, Qt::NoButton, Qt::LeftButton);
    SendMouse(scale, QEvent::MouseButtonRelease, {5, -40}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(v->VLine->isVisible());
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(2, 13, 90), rig.change(2, 13, 127)}));
    EXPECT_EQ(v->VelZones[0][1], 100);  // the bars wait for the echo

    // The bottom bar of oscillator 2, above the top one: nothing; below the bottom: 1.
    rig.port.Clear();
    // Only the page depends on CurOsc here: without a refresh the bars keep 40 and 100, so 110 is
    // refused, and the change goes to page 15, 2 + 13. The lowest bound is 1, not 0.
    rig.prg.CurOsc = 1;
    SendMouse(scale, QEvent::MouseButtonPress, {5, barY(v->VimB)}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(v->VelDragMode, 0);
    SendMouse(scale, QEvent::MouseMove, {5, y(110)}, Qt::NoButton, Qt::LeftButton);
    SendMouse(scale, QEvent::MouseMove, {5, v->height() + 50.0}, Qt::NoButton, Qt::LeftButton);
    SendMouse(scale, QEvent::MouseButtonRelease, {5, 0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>({rig.change(15, 12, 1)}));

    // A press beside both bars starts nothing.
    SendMouse(scale, QEvent::MouseButtonPress, {5, y(70)}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(v->VelDragMode, -1);
    SendMouse(scale, QEvent::MouseMove, {5, y(60)}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(rig.sent().size(), 1u);

    // The echo moves the bars; a top below the bottom takes the bottom's value.
    p.SetVelLines(1, 0, 20);
    // The top was asked to go to 20; the bottom bound is 40, so 40 is kept and both bars lie at
    // the same height.
    EXPECT_EQ(v->VelZones[0][1], 40);
    EXPECT_EQ(v->VimT->y(), v->VimB->y());
}

// ---- scrolling the host -------------------------------------------------------------------------

namespace {

// Records each scroll request but keeps value as it is, so the test sees what the panel asked for,
// not its effect.
struct FakeHost : ProgEditHost {
    int value = 0, maximum = 0;
    std::vector<int> set;
    int ScrollValue() const override { return value; }
    int ScrollMaximum() const override { return maximum; }
    void SetScrollValue(int v) override { set.push_back(v); }
    void PopupMenu(ProgEditMenu, int, int, QWidget*) override {}
};

}  // namespace

TEST(XProgEdit, TheScrollComboStepsTheHostByThree) {
    PanelRig rig;
    FakeHost host;
    // One combo entry stands for 3 scroll units: 600 / 3 + 1 = 201 entries, and 47 / 3 = 15 with
    // the remainder dropped. Choosing entry 10 asks for 30.
    host.maximum = 600;
    host.value = 47;
    rig.panel->SetHost(&host);
    QTest::mouseClick(rig.panel->plb[64], Qt::LeftButton);  // a caption prepares the combo
    QComboBox* combo = rig.panel->Scroll;
    EXPECT_EQ(rig.panel->ScrollTag, "H");
    EXPECT_EQ(combo->count(), 201);
    EXPECT_EQ(combo->itemText(200), " ");
    EXPECT_EQ(combo->currentIndex(), 15);
    EXPECT_TRUE(host.set.empty());
    combo->setCurrentIndex(10);
    EXPECT_EQ(host.set, std::vector<int>({30}));

    // With the scroll area itself: the arrow key moves its bar by 3.
    rig.panel->SetHost(&rig.host);
    // Position 9 is entry 3; one key down makes entry 4, position 12. The mouse press comes first
    // because it fills the combo for the new host.
    rig.area.verticalScrollBar()->setValue(9);
    SendMouse(rig.panel, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(combo->count(), rig.area.verticalScrollBar()->maximum() / 3 + 1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(rig.area.verticalScrollBar()->value(), 12);
}

// ---- refresh and the change road -------------------------------------------------------------

TEST(XProgEdit, TheRefreshShowsTheRecordWithoutSending) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    Bytes program = InitialPcmPrg();
    // The high byte comes first: 0xFB50 as a signed 16-bit number is 64336 - 65536 = -1200.
    program.set(535 + 2, 0xFB);  // oscillator 1 tune -1200
    program.set(535 + 3, 0x50);
    // 131 is 128 + 3: the top bit is the key sync, the low bits the waveform.
    program.set(515, 131);  // LFO 1: key sync, waveform 3
    program.set(657 + 148 + 1, 20);  // oscillator 2 pan L44
    UnpackProgram(rig.ctx(), program);
    EXPECT_EQ(FromLatin1(p.ParLB[42]->text()), "-1200");
    EXPECT_EQ(p.ParSH[42]->value(), -1200);
    EXPECT_EQ(FromLatin1(p.ParLB[14]->text()), LFOWaveNames()[3]);
    EXPECT_EQ(p.ParLed[15]->Shown(), 1);
    rig.prg.CurOsc = 1;
    rig.refresh();
    EXPECT_EQ(FromLatin1(p.ParLB[170]->text()), PanText(20));
    EXPECT_EQ(p.ParSH[170]->value(), 20);
    EXPECT_EQ(rig.prg.CurBlockStart, 535 + 154);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_FALSE(rig.app.IsUpdating);

    // Raised by the caller, it stays raised.
    rig.app.IsUpdating = true;
    // A refresh that lowered a flag raised by its caller would let the rest of the caller's update
    // send messages.
    rig.refresh();
    EXPECT_TRUE(rig.app.IsUpdating);

    // Hidden, or with a MOSS program, the panel is left as it was.
    rig.app.IsUpdating = false;
    const auto shown = Shown(p);
    rig.prg.CurOsc = 0;
    rig.area.hide();
    rig.refresh();
    EXPECT_EQ(Shown(p), shown);
    // CurBlockStart still points at oscillator 2, 535 + 154 = 689, although CurOsc is 0: the
    // hidden panel was not filled again at all.
    EXPECT_EQ(rig.prg.CurBlockStart, 535 + 154);
    // Shown again, it shows the oscillator now current.
    rig.area.show();
    const auto onShow = Shown(p);
    EXPECT_NE(onShow, shown);
    rig.refresh();
    EXPECT_EQ(Shown(p), onShow);
    UnpackProgram(rig.ctx(), InitialMossPrg());
    rig.refresh();
    EXPECT_EQ(Shown(p), onShow);
}

// A panel that makes its lower bands when they are needed shows in them, once
// made, what their rows were given before, as a panel made whole does; it
// makes them when asked where its sections start, when it moves on screen
// (scrolled), or when the area it is seen in reaches below its upper bands.
TEST(XProgEdit, LowerBandsMadeWhenNeededShowWhatTheirRowsWereGiven) {
    PanelRig rig;
    X_ProgEdit& whole = *rig.panel;
    Bytes program = InitialPcmPrg();
    program.set(535 + 2, 0xFB);  // oscillator 1 tune -1200 (pitch band)
    program.set(535 + 3, 0x50);
    program.set(515, 131);  // LFO 1: key sync, waveform 3
    UnpackProgram(rig.ctx(), program);

    X_ProgEdit later(rig.app, rig.prg, rig.tx, &rig.host, nullptr, X_ProgEdit::LowerBands::Later);
    // Measured in a step of its own, as the idle preparation makes it.
    X_ProgEdit measured(rig.app, rig.prg, rig.tx, &rig.host, nullptr, X_ProgEdit::LowerBands::Later,
                        X_ProgEdit::Sizing::Later);
    measured.TakeItsSize();
    EXPECT_EQ(measured.size(), later.size());
    // And its lower bands made in one step and measured in the next.
    X_ProgEdit stepped(rig.app, rig.prg, rig.tx, &rig.host, nullptr, X_ProgEdit::LowerBands::Later,
                       X_ProgEdit::Sizing::Later);
    stepped.TakeItsSize();
    for (X_ProgEdit* p : {&later, &measured, &stepped}) {
        EXPECT_FALSE(p->AllBandsMade());
        EXPECT_NE(p->ParLB[131], nullptr);  // amp level: in the first view
        // Row 42 is in the pitch band, so its label is null until the lower bands are made; code
        // that touches a lower row has to allow for that.
        EXPECT_EQ(p->ParLB[42], nullptr);
        RefreshProgEdit(rig.app, rig.prg, *p, true);
    }
    // A change from the instrument on a row not made yet, and on one made.
    for (X_ProgEdit* p : {&whole, &later, &measured, &stepped}) {
        // Row 65 has no controls yet in the late panels and row 132 has. The whole panel gets the
        // same two changes, as it is what they are compared with.
        p->UpdateCon(65, 7, "7");
        p->UpdateCon(132, 9, "9");
    }
    // Making and measuring are two steps here; in between the panel reports that its lower bands
    // wait for a size, and TakeItsSize ends that state.
    stepped.MakeAllBands(X_ProgEdit::Sizing::Later);
    EXPECT_TRUE(stepped.LowerBandsWaitForTheirSize());
    stepped.TakeItsSize();
    EXPECT_FALSE(stepped.LowerBandsWaitForTheirSize());
    EXPECT_EQ(stepped.size(), whole.size());
    for (X_ProgEdit* p : {&later, &measured, &stepped}) {
        // This call makes the missing bands of later and measured, so it must come before
        // AllBandsMade and the comparisons below.
        const auto tops = p->ProgEditSectionTops();
        EXPECT_TRUE(p->AllBandsMade());
        EXPECT_EQ(tops, whole.ProgEditSectionTops());
        EXPECT_EQ(p->size(), whole.size());
        EXPECT_EQ(Shown(*p), Shown(whole));
        EXPECT_EQ(FromLatin1(p->ParLB[42]->text()), "-1200");
        EXPECT_EQ(p->ParLed[15]->Shown(), 1);
    }
    EXPECT_TRUE(rig.sent().empty());

    struct Case {
        const char* what;
        int areaHeight;
        bool scroll;
        bool madeUnseen;  // its lower bands made before it shows, not yet measured
    };
    for (const Case c : {Case{"scrolled", 200, true, false}, Case{"a tall area", 2000, false, false},
                         Case{"shown between making and measuring", 2000, false, true}}) {
        SCOPED_TRACE(c.what);
        QWidget area;
        area.resize(1400, c.areaHeight);
        auto* panel = new X_ProgEdit(rig.app, rig.prg, rig.tx, &rig.host, &area, X_ProgEdit::LowerBands::Later);
        if (c.madeUnseen) panel->MakeAllBands(X_ProgEdit::Sizing::Later);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        QApplication::processEvents();
        // An area 200 high does not reach the lower bands, so they stay unmade until the panel
        // moves; one 2000 high has them made as soon as it shows.
        EXPECT_EQ(panel->AllBandsMade(), !c.scroll);
        EXPECT_FALSE(panel->LowerBandsWaitForTheirSize());
        if (c.scroll) panel->move(0, -20);
        EXPECT_TRUE(panel->AllBandsMade());
        EXPECT_EQ(panel->height(), whole.height());
        auto* row = panel->findChild<QWidget*>("ParLB_121");
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isVisible());
    }
}

TEST(XProgEdit, NothingIsSentWhileDataIsApplied) {
    PanelRig rig;
    X_ProgEdit& p = *rig.panel;
    // Raised for the whole test, so each gesture below meets a panel that is being filled: keys,
    // clicks, a master, an envelope point and a velocity bar.
    UpdatingScope applying(rig.app);
    QTest::keyClick(p.ParSH[16], Qt::Key_Right);
    QTest::mouseClick(p.ParLB[16], Qt::LeftButton);
    QTest::mouseClick(p.ParLed[28], Qt::LeftButton);
    QTest::mouseClick(p.ParSig[155], Qt::LeftButton);
    QTest::mouseClick(p.ParLB[23], Qt::LeftButton);
    p.VS_FEG->setSliderDown(true);
    p.VS_FEG->setValue(p.VS_FEG->value() - 20);
    p.VS_FEG->setSliderDown(false);
    p.DragEnvelopeMarker(true, 2, {200, 0});
    p.PanelV->VeloMouseDown({5, p.PanelV->VimT->y() + 1.0});
    p.PanelV->VeloMouseMove({5, 0}, Qt::LeftButton);
    EXPECT_TRUE(rig.sent().empty());
    // The menu must not even open, since a choice made later, when the flag is down, would be
    // sent.
    EXPECT_FALSE(rig.menus.AltMod->isVisible());
}

TEST(XProgEdit, AChangeFromTheInstrumentShowsOnExactlyItsRow) {
    InstrumentRig t;
    // The panel is built from these tables, so they come before its constructor; no PanelRig
    // prepares them here.
    BuildValueTables();
    BuildPrgParTable();
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    ProgramStateEditor editor{ProgramContext{t.app, prg, karma, moss}};
    t.receive.Links.Program = &editor;
    t.receive.Links.Karma = &karma;
    QScrollArea area;
    auto* panel = new X_ProgEdit(t.app, prg, t.tx);
    area.setWidget(panel);
    // Lets received data find the panel through the program state. The area is shown before the
    // dump is requested because a hidden panel is not refreshed.
    prg.Detail = panel;
    area.show();

    t.tx.RequestDump(Request::CurrentProgram, 0, 0);
    t.Pump();
    EXPECT_EQ(prg.CurBlockStart, 535);  // the dump filled the panel

    struct Case {
        int page, parameter, value, row;
        std::string text;
    };
    for (const Case& c : {Case{3, 2, 77, 16, " 77"}, Case{9, 17, 1, 112, ""}, Case{12, 1, 12, 142, " 12"},
                         Case{2, 12, 33, 12, " 33"}, Case{7, 2, 4, 73, AltModSourceNames()[4]}}) {
        SCOPED_TRACE(c.row);
        const auto before = Shown(*panel);
        t.karma.InjectParChange(ModeProgramEdit, c.page, c.parameter, c.value);
        t.Pump();
        const auto after = Shown(*panel);
        for (int r = 0; r < PrgParCount; ++r)
            if (r != c.row) { EXPECT_EQ(after[static_cast<std::size_t>(r)], before[static_cast<std::size_t>(r)]) << r; }
        EXPECT_NE(after[static_cast<std::size_t>(c.row)], before[static_cast<std::size_t>(c.row)]);
        if (!c.text.empty()) { EXPECT_EQ(FromLatin1(panel->ParLB[static_cast<std::size_t>(c.row)]->text()), c.text); }
    }
    // A change of the other oscillator is not shown.
    const auto before = Shown(*panel);
    // Page 16 is oscillator 2's counterpart of page 3. Page 3, parameter 2 is row 16 in the cases
    // above, so the 5 would land there if the page were ignored.
    t.karma.InjectParChange(ModeProgramEdit, 16, 2, 5);
    t.Pump();
    EXPECT_EQ(Shown(*panel), before);
    EXPECT_FALSE(t.app.IsUpdating);
}
