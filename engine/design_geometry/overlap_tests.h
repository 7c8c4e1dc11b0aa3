#pragma once
// The small tests of the overlap and crossing check that other code uses as
// well: the two box tests on the check's tolerance and margin, whether two
// straight segments run side by side, whether one segment runs along
// another, and whether the middle of one lies near another. The tolerance
// and margin are those of overlapSettings() (overlap_check.h).
//
// Engine thread only.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// True when the boxes come within the check's margin of each other (strict).
bool boxesOverlapCheckTol(const BoundingBox& a, const BoundingBox& b);
// True when the boxes come within the margin of each other (strict).
bool boxesOverlapMargin(const BoundingBox& a, const BoundingBox& b, float margin);

// The record of one side-by-side test: the two segments, the largest
// sideways distance and the along-difference found, and the mode.
struct SideBySideTest {
  SegmentGeom a;
  SegmentGeom b;
  float largest = 0.0f;
  float alongDifference = 0.0f;
  uint8_t mode = 0;
};
// Whether two straight segments run side by side within x: A's ends (or, in
// mode 0 when A is the longer and lies off B, B's ends on A) project close
// to B over a common stretch that is long against their difference in
// offset and longer than 0.005. Fills the record's two outputs.
bool linesSideBySide(float x, SideBySideTest& test);
// Whether segment A (at least one of the two an arc) runs along B within x
// over a common stretch of at least 0.005; the largest sideways distance is
// left in the record.
bool curvesSideBySide(float x, SideBySideTest& test);
// together: the two segments run side by side within the check's tolerance;
// gap: their largest sideways distance when they do so only within its
// margin, else 0.
void segmentsSideBySide(uint8_t mode, const SegmentGeom& a, const SegmentGeom& b, bool* together, float* gap);
// True when the point halfway along A lies within 0.005 of B, or closer to
// B than a quarter of the distance between A's ends.
bool segmentMidNearSegment(const SegmentGeom& a, const SegmentGeom& b);

// What a check does with the overlaps it finds: collect the overlap pieces
// as hint items (handed to the caller's hint sink; without one they are
// dropped) or in a list, or highlight both items (in the style, through the
// caller's highlight sink; no style or no sink: nothing); the count of
// overlaps recorded.
using OverlapHintSink = void (*)(Item* piece);
using OverlapHighlightSink = void (*)(const Item& item, int16_t style);
struct OverlapPieces {
  bool asHints = false;
  bool inList = false;
  bool highlight = false;
  Item* list = nullptr;  // the collected pieces, the caller's
  int16_t itemCount = 0;
  int overlaps = 0;
  int16_t highlightStyle = 0;
  OverlapHintSink hints = nullptr;  // takes each hint piece
  OverlapHighlightSink highlightItem = nullptr;
};

// Overlap kinds of recordOverlapPiece.
inline constexpr int kOverlapWhole = 1;
inline constexpr int kOverlapAtEnd = 2;
inline constexpr int kOverlapInside = 3;
// Records the overlap of P and Q between the points u and v: the piece of
// the longer item (always Q at an end) between the points (at an end: the
// part outside the overlap) is collected; or both items are highlighted.
void recordOverlapPiece(const Item& p, const Item& q, Point2D u, Point2D v, int kind, OverlapPieces& record);

}  // namespace engine
