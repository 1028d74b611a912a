#include "moss_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// EG e's rows (e = 1..4): ST, Attack, AL, Decay, BL, Slope, SU, Release, RL.
int EGRow(int eg, int n) { return 28 + 20 * (eg - 1) + 1 + n; }

void PutEG(MossRig& rig, int eg, const std::array<int, 9>& values) {
    for (int n = 0; n < 9; ++n) PutMossPar(rig.moss, EGRow(eg, n), values[static_cast<std::size_t>(n)]);
}

// The amp EG's rows, slots 21..27 of page 7: Attack Tm, At, Decay Tm, BL, Slope Tm, SU, Release Tm.
void PutAmp(MossRig& rig, const std::array<int, 7>& values) {
    for (int n = 0; n < 7; ++n) PutMossPar(rig.moss, 376 + n, values[static_cast<std::size_t>(n)]);
}

}  // namespace

TEST(MossGraphs, PageOneDrawsTheFourEGsFromTheirSliders) {
    MossRig rig;
    PutEG(rig, 1, {0, 10, 99, 20, 50, 30, 20, 40, 0});
    PutEG(rig, 4, {-99, 0, -99, 0, -99, 0, -99, 0, -99});
    MossCnt& p = rig.Show(1);
    const MossEGShape& s = p.EGEV[0]->Shape;
    const std::array<MossEGLine, 5> lines = {{{{0, 99}, {10, 0}},
                                              {{10, 0}, {30, 49}},
                                              {{30, 49}, {60, 79}},
                                              {{60, 79}, {100, 99}},
                                              {{100, 102}, {500, 102}}}};
    EXPECT_EQ(s.Lines, lines);
    const std::array<MossEGSpot, 5> markers = {{{-1, 95}, {6, -4}, {26, 45}, {56, 75}, {96, 95}}};
    EXPECT_EQ(s.Markers, markers);
    EXPECT_EQ(p.EGEV[3]->Shape.Lines[3], (MossEGLine{{0, 198}, {0, 198}}));
    for (MossEGView* g : p.EGEV) {
        EXPECT_EQ(g->ScaleWidth, 410);
        EXPECT_EQ(g->ScaleHeight, 203);
    }
    // The marker of the attack's end sits on that point, scaled to the area.
    const QPoint centre = p.EGEV[0]->Markers[1]->geometry().center();
    EXPECT_NEAR(centre.x(), 10 * 187 / 410.0, 1.5);
    EXPECT_NEAR(centre.y(), 0, 1.5);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(MossGraphs, PageSevenDrawsTheAmpEGAlone) {
    MossRig rig;
    PutAmp(rig, {10, 99, 20, 50, 30, 20, 40});
    MossCnt& p = rig.Show(7);
    const MossEGShape& s = p.EGEV[0]->Shape;
    EXPECT_EQ(s.Lines[0], (MossEGLine{{0, 99}, {10, 0}}));
    EXPECT_EQ(s.Lines[3], (MossEGLine{{60, 79}, {100, 99}}));
    EXPECT_EQ(s.Lines[4].from.y, -10);
    EXPECT_EQ(s.Markers[0], (MossEGSpot{-1, 95}));
    // An amp change from the instrument redraws it.
    rig.karma.InjectParChange(ModeProgramEdit, 53, 6, 90);  // Release Tm
    rig.Pump();
    EXPECT_EQ(p.EGEV[0]->Shape.Lines[3], (MossEGLine{{60, 79}, {150, 99}}));
}

TEST(MossGraphs, ADrawingOrDragThatMeetsNoSlidersStopsQuietly) {
    MossRig rig;
    MossCnt& p = rig.Show(2);
    const MossEGShape before = p.EGEV[0]->Shape;
    p.EGenvel(1);
    p.EGenvel(4);
    p.AmpEenvel();
    p.MossDragPoint = 3;
    p.DragMossPoint(0, {45, 20});
    p.DragMossPoint(3, {45, 20});
    EXPECT_EQ(p.EGEV[0]->Shape.Lines, before.Lines);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(MossGraphs, DraggingAnEGPointMovesItsSlidersAndEachSends) {
    MossRig rig;
    PutEG(rig, 2, {0, 10, 99, 20, 50, 30, 20, 40, 0});
    MossCnt& p = rig.Show(1);
    DragGraphMarker(p.EGEV[1], 3, {45, 79});  // the slope's end
    EXPECT_EQ(p.MossDragPoint, 3);
    EXPECT_EQ(p.ParH[26]->value(), 15);
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 5, 15}}));
    rig.Pump();  // the echo redraws the graph
    EXPECT_EQ(p.EGEV[1]->Shape.Lines[2], (MossEGLine{{30, 49}, {45, 79}}));

    rig.karma.Heard.clear();
    DragGraphMarker(p.EGEV[1], 0, {30, 250});  // the start, far below: level only
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 0, -99}}));
    rig.karma.Heard.clear();
    DragGraphMarker(p.EGEV[1], 3, {200, -5});  // past the right and the top
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 5, 99}, {55, 6, 99}}));
}

TEST(MossGraphs, DraggingAnAmpPointMovesOnlyItsOwnSliders) {
    MossRig rig;
    PutAmp(rig, {10, 99, 20, 50, 30, 20, 40});
    MossCnt& p = rig.Show(7);
    DragGraphMarker(p.EGEV[0], 4, {80, 10});  // the release's end: a time only
    EXPECT_EQ(rig.Sent(), rig.Changes({{53, 6, 20}}));
    rig.karma.Heard.clear();
    DragGraphMarker(p.EGEV[0], 0, {40, 40});  // the start stays at level 0
    EXPECT_TRUE(rig.Sent().empty());
    DragGraphMarker(p.EGEV[0], 2, {25, 9});  // the decay's end
    EXPECT_EQ(rig.Sent(), rig.Changes({{53, 2, 15}, {53, 3, 90}}));
}

TEST(MossGraphs, TheMastersMoveTheTimesOrTheLevelsOfTheirEGTogether) {
    MossRig rig;
    PutEG(rig, 2, {-95, 10, 50, 20, 95, 30, 0, 95, 7});
    MossCnt& p = rig.Show(1);

    MossMasterSlider* time = p.HS_EG[1];
    time->setSliderDown(true);
    time->setValue(time->value() + 10);
    time->setSliderDown(false);
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 1, 20}, {55, 3, 30}, {55, 5, 40}, {55, 7, 99}}));
    EXPECT_EQ(time->Tag, QString::number(time->value()));

    rig.karma.Heard.clear();
    MossMasterSlider* level = p.VS_EG[1];
    level->setSliderDown(true);
    level->setValue(level->value() + 10);
    level->setSliderDown(false);
    // RL stays; BL is held at 99.
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 0, -85}, {55, 2, 60}, {55, 4, 99}, {55, 6, 10}}));

    // A second move counts from its own press; a slider already at its bound sends nothing again.
    rig.Pump();
    rig.karma.Heard.clear();
    level->setSliderDown(true);
    const int pressed = level->value();
    level->setValue(pressed - 20);
    level->setValue(pressed - 30);
    level->setSliderDown(false);
    EXPECT_EQ(rig.Sent(), rig.Changes({{55, 0, -99}, {55, 2, 40}, {55, 4, 79}, {55, 6, -10},
                                       {55, 2, 30}, {55, 4, 69}, {55, 6, -20}}));
    EXPECT_EQ(GetMossPar(rig.moss, EGRow(2, 8)), 7);
}
