#pragma once
// The far edge of the strip a one-sided curve entry of a face spans: the
// entry is bounded by one bend end only, so its ribs run from that end's
// chord across the face to an edge found from the entry's outline.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace fold {

struct CurveEntry;
struct Fold;
struct SceneDesign;

// A straight stretch of the strip: its length, its two ends and a marker
// (-1: made for the strip, not taken from an outline).
struct StripSegment {
  float length = 0.0f;
  engine::Point2D start;
  engine::Point2D end;
  int16_t marker = -1;
};

inline constexpr int32_t kBendingStripMode = 2;

// The far edge of the entry's strip from the chord (chordStart to
// chordEnd), measured against the segment (segmentStart to segmentEnd) the
// strip leaves from. The strip runs along the segment's left normal n; in
// mode kBendingStripMode (a bending fold) it runs instead along the rib
// direction of the fold's main fold's bend (its first bend point, the side
// pointing along n, rib directions repaired first) when that direction
// leans more than 0.1 towards n. The transform carries the segment's start
// to the origin and its direction to +x; in that frame the entry outline's
// box reaches up to its top, the extent: divided by the lean when the rib
// direction is taken, otherwise widened by the box's bottom when that lies
// below the segment. The far edge is the chord moved by the extent along
// the direction. Answers the far edge's usable length (the chord's length);
// the direction, transform, chord and edge go to the outputs given. An
// entry without an outline, or a segment without length, answers 0 and
// writes nothing.
float oneSidedStripEdge(const SceneDesign* design, const CurveEntry* entry, int32_t mode, Fold* fold,
                        engine::Point2D chordStart, engine::Point2D chordEnd, engine::Point2D segmentStart,
                        engine::Point2D segmentEnd, engine::Point2D* direction,
                        engine::Transform2D* transform, StripSegment* chord, StripSegment* edge);

}  // namespace fold
