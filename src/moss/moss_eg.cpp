#include "moss/moss_eg.h"

#include <algorithm>
#include <cmath>

namespace velmoray {

namespace {

constexpr int TailEnd = 500;

// Halves go to the even neighbour.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

// Four lines from the start level through the three levels and times given,
// the tail 3 units below the end and the markers at the line ends.
MossEGShape Shape(int startY, const std::array<int, 4>& times, const std::array<int, 4>& ys) {
    MossEGShape s;
    MossEGSpot at{0, startY};
    for (std::size_t k = 0; k < 4; ++k) {
        const MossEGSpot to{at.x + times[k], ys[k]};
        s.Lines[k] = {at, to};
        at = to;
    }
    s.Markers[0] = {-1, startY - 4};
    for (std::size_t k = 1; k < 5; ++k) s.Markers[k] = {s.Lines[k - 1].to.x - 4, s.Lines[k - 1].to.y - 4};
    return s;
}

// The level of a point dropped at y; `low` is the lowest level (-99 or 0).
void DropLevel(double y, int low, int& level) {
    const double bottom = 99 - low;  // 198 for an EG, 99 for the amp EG
    if (y > 0 && y < bottom + 1) level = std::clamp(Nearest(99 - y), low, 99);
    else if (y > bottom) level = low;
    else if (y < 0) level = 99;
}

// The time of a segment that starts at `start`, its end dropped at x.
void DropTime(double x, int start, bool attack, int& time) {
    if (x > start && x < start + 100) time = std::clamp(Nearest(x - start), 0, 99);
    else if (x >= start + 100) time = 99;
    else if (!(attack && x == 0)) time = 0;
}

}  // namespace

MossEGShape MossEGDrawing(const MossEGValues& v) {
    MossEGShape s = Shape(99 - v.ST, {v.Attack, v.Decay, v.Slope, v.Release}, {99 - v.AL, 99 - v.BL, 99 - v.SU, 99 - v.RL});
    const MossEGSpot end = s.Lines[3].to;
    s.Lines[4] = {{end.x, end.y + 3}, {TailEnd, end.y + 3}};
    return s;
}

MossEGShape MossAmpEGDrawing(const MossAmpEGValues& v) {
    MossEGShape s = Shape(99, {v.AttackTime, v.DecayTime, v.SlopeTime, v.ReleaseTime}, {99 - v.At, 99 - v.BL, 99 - v.SU, 99});
    s.Lines[4] = {{0, -10}, {TailEnd, -10}};  // no tail: the amp EG ends at level 0
    return s;
}

void DragMossEGPoint(int point, double x, double y, MossEGValues& v) {
    int* const levels[] = {&v.ST, &v.AL, &v.BL, &v.SU, &v.RL};
    if (point < 0 || point > 4) return;
    DropLevel(y, -99, *levels[point]);
    switch (point) {
        case 1: DropTime(x, 0, true, v.Attack); break;
        case 2: DropTime(x, v.Attack, false, v.Decay); break;
        case 3: DropTime(x, v.Attack + v.Decay, false, v.Slope); break;
        case 4: DropTime(x, v.Attack + v.Decay + v.Slope, false, v.Release); break;
        default: break;
    }
}

void DragMossAmpEGPoint(int point, double x, double y, MossAmpEGValues& v) {
    switch (point) {
        case 1:
            DropLevel(y, 0, v.At);
            DropTime(x, 0, true, v.AttackTime);
            break;
        case 2:
            DropLevel(y, 0, v.BL);
            DropTime(x, v.AttackTime, false, v.DecayTime);
            break;
        case 3:
            DropLevel(y, 0, v.SU);
            DropTime(x, v.AttackTime + v.DecayTime, false, v.SlopeTime);
            break;
        case 4: DropTime(x, v.AttackTime + v.DecayTime + v.SlopeTime, false, v.ReleaseTime); break;
        default: break;  // the start stays at level 0
    }
}

}  // namespace velmoray
