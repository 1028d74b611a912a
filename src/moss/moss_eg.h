#pragma once
// The shapes of the MOSS panel's envelope graphs and what dragging one of their
// points does, free of any window. Everything is in drawing units: x runs along
// time (the sum of the times so far, one unit per time step), y = 99 - level,
// so an EG level of 99 lies at y 0, level 0 at y 99 and level -99 at y 198.

#include <array>

namespace velmoray {

struct MossEGSpot {
    int x = 0;
    int y = 0;
    bool operator==(const MossEGSpot&) const = default;
};

struct MossEGLine {
    MossEGSpot from, to;
    bool operator==(const MossEGLine&) const = default;
};

// Lines 0..3 are attack, decay, slope and release; line 4 is the tail after the
// release. Marker k is the top-left corner of the point marker that sits 4 units
// right of and below it: marker 0 marks the start, marker k the end of line k - 1.
struct MossEGShape {
    std::array<MossEGLine, 5> Lines{};
    std::array<MossEGSpot, 5> Markers{};
};

// EG 1..4: levels -99..99, times 0..99.
struct MossEGValues {
    int ST = 0, Attack = 0, AL = 0, Decay = 0, BL = 0, Slope = 0, SU = 0, Release = 0, RL = 0;
    bool operator==(const MossEGValues&) const = default;
};

// The amp EG: levels 0..99 (it starts and ends at 0), times 0..99.
struct MossAmpEGValues {
    int At = 0, AttackTime = 0, BL = 0, DecayTime = 0, SU = 0, SlopeTime = 0, ReleaseTime = 0;
    bool operator==(const MossAmpEGValues&) const = default;
};

MossEGShape MossEGDrawing(const MossEGValues& v);
MossEGShape MossAmpEGDrawing(const MossAmpEGValues& v);

// Point `point` (0..4) of an EG dropped at (x, y): sets the point's level
// (0 ST, 1 AL, 2 BL, 3 SU, 4 RL) and time (1 Attack, 2 Decay, 3 Slope,
// 4 Release; point 0 has none). A drop beyond the graph gives the bound value;
// the results never leave their ranges. y exactly 0 leaves the level as it
// was, and so does x exactly 0 the attack time.
void DragMossEGPoint(int point, double x, double y, MossEGValues& v);
// The same for the amp EG: point 0 changes nothing, point 4 has only a time.
void DragMossAmpEGPoint(int point, double x, double y, MossAmpEGValues& v);

}  // namespace velmoray
