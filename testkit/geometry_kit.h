#pragma once
// Small geometry for tests: lines, arcs and closed outlines as the engine's
// item lists, and a check that a list is a sound outline. Each builder makes
// new items from the item pool; the caller frees them as any other list.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"

namespace engine {
struct BridgeLayout;
}

namespace testkit {

// What a test line carries beside its ends, named where it is made:
// testkit::line(p, q, {.type = 2, .number = 300, .pointage = 2}).
struct LineFields {
  int16_t type = 1;
  int16_t number = 1;  // the number engine::makeLine gives a new line
  int16_t pointage = 0;
  int16_t pen = 0;
  uint8_t subtype = 0;
  uint8_t marker = 0;
  // Stored on the line with setLineBridges when given (the layout is read,
  // not kept).
  const engine::BridgeLayout* bridges = nullptr;
};

// The line type engine::makeLine gives a new line, for tests whose lines
// stand for ones the engine made.
inline constexpr int16_t kMadeLineType = 14;

// A straight line item from p to q of the given line type (makeLine's
// geometry: radius -1, its length the points' distance; number 1).
engine::LineItem* line(engine::Point2D p, engine::Point2D q, int16_t type = 1);
// The same line with the fields given (LineFields{} makes the line above
// of type 1).
engine::LineItem* line(engine::Point2D p, engine::Point2D q, const LineFields& fields);

// One straight piece of a table of segments.
struct Segment {
  engine::Point2D a;
  engine::Point2D b;
};
// The straight lines of the segments in order as one list, each with the
// fields given; nothing joins them, each keeps its ends.
engine::Item* lines(const std::vector<Segment>& segments, const LineFields& fields = {});
// The items (each one item or a list) joined in order into one list.
engine::Item* listOf(std::initializer_list<engine::Item*> items);
template <typename ItemT>
engine::Item* listOf(const std::vector<ItemT*>& items) {
  engine::Item* list = nullptr;
  for (ItemT* item : items) list = listOf({list, static_cast<engine::Item*>(item)});
  return list;
}
// The geometry of the arc about c of radius r from the angle a0 through sweep
// (radians, counterclockwise when positive); its ends and length in single
// precision.
engine::SegmentGeom arcGeometry(engine::Point2D c, float r, float a0, float sweep);
// The same arc with its ends by engine::polarPoint: each worked out in double
// precision from the single-precision angle and rounded once.
engine::SegmentGeom polarArcGeometry(engine::Point2D c, float r, float a0, float sweep);
// An arc item of the arcGeometry.
engine::LineItem* arc(engine::Point2D c, float r, float a0, float sweep, int16_t type = 1);
engine::LineItem* arc(engine::Point2D c, float r, float a0, float sweep, const LineFields& fields);
// The arc about c of radius r from start to end through sweep, its ends
// stored as given (for tests that pin exact values at an arc's ends).
engine::LineItem* arcWithEnds(engine::Point2D c, float r, engine::Point2D start, engine::Point2D end, float sweep,
                              int16_t type = 1);
// The arc from p to q turning through sweep (radians, counterclockwise when
// positive), its centre and radius from its ends (engine::segmentFromSweep).
engine::LineItem* arcBetween(engine::Point2D p, engine::Point2D q, float sweep, int16_t type = 1);
engine::LineItem* arcBetween(engine::Point2D p, engine::Point2D q, float sweep, const LineFields& fields);
// The same arc with its ends worked out in double precision from angles
// given in double precision and rounded once, as a table of arcs computed
// apart in double precision has them.
engine::LineItem* preciseArc(engine::Point2D c, float r, double a0, double sweep, int16_t type = 1);
// The cubic Bezier from p0 to p3 with the control points c1 and c2.
engine::BezierItem* bezier(engine::Point2D p0, engine::Point2D c1, engine::Point2D c2, engine::Point2D p3,
                           int16_t type = 1);
engine::BezierItem* bezier(engine::Point2D p0, engine::Point2D c1, engine::Point2D c2, engine::Point2D p3,
                           const LineFields& fields);
// The closed outline through the points in order, last back to first.
engine::Item* polygon(const std::vector<engine::Point2D>& points, int16_t type = 1);
engine::Item* polygon(const std::vector<engine::Point2D>& points, const LineFields& fields);
// The open path through the points in order.
engine::Item* path(const std::vector<engine::Point2D>& points, int16_t type = 1);
engine::Item* path(const std::vector<engine::Point2D>& points, const LineFields& fields);
// The same outline and path with a line type for each piece: piece i (from
// point i) takes types[i], pieces past the end of the table type 1.
engine::Item* polygonOfTypes(const std::vector<engine::Point2D>& points, const std::vector<int16_t>& types);
engine::Item* pathOfTypes(const std::vector<engine::Point2D>& points, const std::vector<int16_t>& types);
// The square with the corner (x, y) and the given side, counterclockwise
// from that corner (clockwise when asked).
engine::Item* square(float x, float y, float side, bool clockwise = false, int16_t type = 1);
engine::Item* square(float x, float y, float side, bool clockwise, const LineFields& fields);
// The rectangle with the corners (x0, y0) and (x1, y1) as four lines from
// (x0, y0) to (x1, y0), (x1, y1), (x0, y1) and back: counterclockwise when
// x0 < x1 and y0 < y1.
engine::Item* rectangle(float x0, float y0, float x1, float y1, int16_t type = 1);
engine::Item* rectangle(float x0, float y0, float x1, float y1, const LineFields& fields);

// What is wrong with the list as one closed outline, or "" when it is one:
// not empty, each item starting within the tolerance of where the one before
// it ends and the last ending where the first starts, no item shorter than
// the tolerance, an arc's ends at its radius from its centre.
std::string outlineProblem(const engine::Item* list, float tolerance = engine::kPointTolerance);

}  // namespace testkit
