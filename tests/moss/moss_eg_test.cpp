/*
 * Checks how envelope values become the points of a graph and how dragging a point changes the
 * values. In the drawing, x is the running sum of the times and y is 99 minus the level, so level
 * 99 lies at y 0. Dragging goes the other way: the distance from the point before becomes the time
 * and 99 - y the level, both rounded and held to their bounds.
 */
#include <gtest/gtest.h>

#include "moss/moss_eg.h"

using namespace velmoray;

TEST(MossEG, AnEGIsDrawnFromItsLevelsAndTimes) {
    // The nine values are the start level, then time and level in turn for four points. The times
    // add up to x 10, 30, 60 and 100, and the levels 99, 50, 20 and 0 give y 0, 49, 79 and 99. The
    // fifth line is a tail drawn 3 below the last point.
    const MossEGShape s = MossEGDrawing({0, 10, 99, 20, 50, 30, 20, 40, 0});
    const std::array<MossEGLine, 5> lines = {{{{0, 99}, {10, 0}},
                                              {{10, 0}, {30, 49}},
                                              {{30, 49}, {60, 79}},
                                              {{60, 79}, {100, 99}},
                                              {{100, 102}, {500, 102}}}};
    EXPECT_EQ(s.Lines, lines);
    // A marker lies 4 left of and 4 above its point, except that the first has x -1 instead of -4.
    const std::array<MossEGSpot, 5> markers = {{{-1, 95}, {6, -4}, {26, 45}, {56, 75}, {96, 95}}};
    EXPECT_EQ(s.Markers, markers);

    // The lowest levels reach y 198.
    const MossEGShape low = MossEGDrawing({-99, 0, -99, 0, -99, 0, -99, 0, -99});
    EXPECT_EQ(low.Lines[0], (MossEGLine{{0, 198}, {0, 198}}));
    EXPECT_EQ(low.Lines[4], (MossEGLine{{0, 201}, {500, 201}}));
}

TEST(MossEG, TheAmpEGStartsAndEndsAtLevelZeroAndHasNoTail) {
    // Here a level comes before its time, and the release has a time alone.
    const MossEGShape s = MossAmpEGDrawing({99, 10, 50, 20, 20, 30, 40});
    const std::array<MossEGLine, 4> lines = {{{{0, 99}, {10, 0}}, {{10, 0}, {30, 49}}, {{30, 49}, {60, 79}},
                                              {{60, 79}, {100, 99}}}};
    // Four lines are compared; the fifth still exists in the array, with y -10, above the graph.
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), s.Lines.begin()));
    EXPECT_EQ(s.Lines[4].from.y, -10);
    EXPECT_EQ(s.Lines[4].to.y, -10);
    const std::array<MossEGSpot, 5> markers = {{{-1, 95}, {6, -4}, {26, 45}, {56, 75}, {96, 95}}};
    EXPECT_EQ(s.Markers, markers);
}

TEST(MossEG, DraggingAPointSetsItsLevelAndTimeWithinTheirBounds) {
    const MossEGValues start{0, 10, 99, 20, 50, 30, 20, 40, 0};
    struct Case {
        const char* what;
        int point;
        double x, y;
        MossEGValues expected;
    };
    // The slope starts at x 30, so x 45 gives time 15 and x 130 gives 100, held to 99. Exactly 0
    // is special: the start keeps its level at y 0 and the attack its time at x 0, while x -3 sets
    // time 0.
    const std::vector<Case> cases = {
        {"slope end inside", 3, 45, 79, {0, 10, 99, 20, 50, 15, 20, 40, 0}},
        {"slope end at its start", 3, 30, 79, {0, 10, 99, 20, 50, 0, 20, 40, 0}},
        {"slope end before its start", 3, 12, 79, {0, 10, 99, 20, 50, 0, 20, 40, 0}},
        {"slope end at 100 past its start", 3, 130, 79, {0, 10, 99, 20, 50, 99, 20, 40, 0}},
        {"slope end far right", 3, 900, 79, {0, 10, 99, 20, 50, 99, 20, 40, 0}},
        {"slope end 99.6 past", 3, 129.6, 79, {0, 10, 99, 20, 50, 99, 20, 40, 0}},
        {"half to even: 12.5", 3, 42.5, 79, {0, 10, 99, 20, 50, 12, 20, 40, 0}},
        {"half to even: 13.5", 3, 43.5, 79, {0, 10, 99, 20, 50, 14, 20, 40, 0}},
        {"start far below", 0, 5, 250, {-99, 10, 99, 20, 50, 30, 20, 40, 0}},
        {"start above", 0, 5, -5, {99, 10, 99, 20, 50, 30, 20, 40, 0}},
        {"start at y 0 stays", 0, 5, 0, start},
        {"start at y 198", 0, 5, 198, {-99, 10, 99, 20, 50, 30, 20, 40, 0}},
        {"attack", 1, 25, 30, {0, 25, 69, 20, 50, 30, 20, 40, 0}},
        {"attack at x 0 keeps its time", 1, 0, 30, {0, 10, 69, 20, 50, 30, 20, 40, 0}},
        {"attack left of the graph", 1, -3, 30, {0, 0, 69, 20, 50, 30, 20, 40, 0}},
        {"decay", 2, 15, 99, {0, 10, 99, 5, 0, 30, 20, 40, 0}},
        {"release", 4, 100, 150, {0, 10, 99, 20, 50, 30, 20, 40, -51}},
        {"release end", 4, 61, 99, {0, 10, 99, 20, 50, 30, 20, 1, 0}},
        {"no such point", 5, 61, 99, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MossEGValues v = start;
        DragMossEGPoint(c.point, c.x, c.y, v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(MossEG, DraggingAnAmpPointKeepsItsStartAndEndAtZero) {
    const MossAmpEGValues start{99, 10, 50, 20, 20, 30, 40};
    struct Case {
        const char* what;
        int point;
        double x, y;
        MossAmpEGValues expected;
    };
    // Levels stop at 0 here: y 140 would give -41 and becomes 0. The release is measured from x
    // 60, so x 80 gives 20, and its y is ignored.
    const std::vector<Case> cases = {
        {"start", 0, 50, 50, start},
        {"attack", 1, 12, 9, {90, 12, 50, 20, 20, 30, 40}},
        {"attack below", 1, 12, 140, {0, 12, 50, 20, 20, 30, 40}},
        {"decay above", 2, 200, -4, {99, 10, 99, 99, 20, 30, 40}},
        {"slope", 3, 45, 49.5, {99, 10, 50, 20, 50, 15, 40}},  // 49.5 rounds to the even 50
        {"release: only its time", 4, 80, 10, {99, 10, 50, 20, 20, 30, 20}},
        {"release far left", 4, -20, 200, {99, 10, 50, 20, 20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MossAmpEGValues v = start;
        DragMossAmpEGPoint(c.point, c.x, c.y, v);
        EXPECT_EQ(v, c.expected);
    }
}
