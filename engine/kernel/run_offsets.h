#pragma once
// Offsets of one continuous run of lines and arcs with its corners rebuilt:
// every item is moved sideways by offsetElement (chord flag on, minimum
// 0.015), then each corner between consecutive offsets is joined. Offsets
// that overlap are cut back to their intersection; offsets that leave a gap
// are extended to their intersection (a mitre) or bridged by a round arc
// about the corner point or by a squared corner (two straight extensions and
// a tangent arc). Arcs that collapsed into chords are cut out again where
// their neighbours meet.
//
// Order of work inside offsetRun: offset the first item; for each following
// item measureCorner, offset it, joinCorner; then the self-closing test of an
// open run, the collapsed-arc clean-up and the closing corner of a closed run.
// The run passed in is consumed; the result belongs to the caller.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/segment_intersection.h"

namespace engine {

// Corner styles.
inline constexpr uint8_t kRoundCorners = 0;
inline constexpr uint8_t kSharpCorners = 1;

// Work record of one offsetRun call.
struct CornerState {
  float distance = 0.0f;
  uint8_t sharp = 0;
  uint8_t closed = 0;
  LineItem* current = nullptr;        // source item before the corner
  LineItem* next = nullptr;           // source item after the corner
  LineItem* currentOffset = nullptr;  // C
  LineItem* nextOffset = nullptr;     // N
  std::array<LineItem*, 3> joins{};   // items that fill the corner, in order
  Point2D endTangent;                 // T1
  Point2D startTangent;               // T2
  uint8_t outsideCorner = 0;
  uint8_t firstCorner = 1;
  uint8_t lastCorner = 0;
  // first hit on N, first hit on C, second hit on N, second hit on C
  std::array<uint8_t, 4> hitFlags{};
  float extensionLong = 0.0f;   // 4 |d|
  float extensionShort = 0.0f;  // |d| / 4
  float dot = 0.0f;
  float cross = 0.0f;
  Point2D cornerPoint;   // V
  Point2D offsetEnd;     // E
  Point2D offsetStart;   // S
  float angularTolerance = 0.0f;
  float snapTolerance = 0.0f;  // 0.01 |d| + 0.015
  SegmentIntersection hits;    // the last intersection of C and N
};

// Replaces the run (a list of lines and arcs, each starting where the one
// before it ends) by its offset by d to the right of travel, with sharp or
// round corners. The source items are freed. Returns 1 when an open run was
// found to close on itself (its last offset crosses its first), else 0.
int offsetRun(float d, Item** run, uint8_t sharp, uint8_t closed);

// Fills the corner point, tangents, dot, cross, angular tolerance and the
// outside-corner flag for state.current / state.next.
void measureCorner(CornerState& state);
// Joins C and N at the corner; may shorten, replace or free them and fills
// the join slots.
void joinCorner(CornerState& state);
// Cuts *c and *n at their intersection when one lies within the extension
// tolerance x beyond C's end and before N's start; either may be freed
// (null) when it shrinks to nothing. Sets the hit flags of the state.
bool trimAtIntersection(CornerState& state, float x, LineItem** c, LineItem** n);
// Fills the corner with an arc of radius |d| about the corner point.
void roundCorner(CornerState& state);
// Fills the corner with two extensions of length |d| and a tangent arc
// between them, or with a chord when that arc would be too large.
void squareCorner(CornerState& state);

}  // namespace engine
