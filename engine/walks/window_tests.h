#pragma once
// Whether items meet a rectangular window, for window selection, windowed
// item walks and the drawing code; and the walk frame that carries a walk's
// probe (window, ray or segment) into the coordinates of each external
// section it enters. All tests use the point tolerance 0.005.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;

// The window (widened by 0.005) meets the item: lines, arcs, arrow shafts,
// construction items and Beziers by their curves, texts when the window
// reaches more than a quarter of their size inside their box, the other kinds
// by a strict overlap of their boxes; FILEWIN items never.
bool itemTouchesBox(const Item* item, const BoundingBox& window);
bool segmentTouchesBox(const SegmentGeom& s, const BoundingBox& box);
// Once the segment does not lie wholly beyond one side, whether its line
// passes the box; segments of length 0.005 or less always do.
bool lineTouchesBox(const SegmentGeom& s, const BoundingBox& box);
// Whether the arc crosses the box side from (qx, qy) to (rx, ry).
bool arcCrossesSide(float qx, float qy, float rx, float ry, const SegmentGeom& arc);
bool pointWithinSweep(Point2D p, const SegmentGeom& arc);
bool segmentBetweenTouchesBox(Point2D a, Point2D b, const BoundingBox& box);
bool conTouchesBox(const ConItem& con, const BoundingBox& box);

// Up to four clip points kept by collectClipPoint.
struct ClipCollector {
  BoundingBox box;
  int count = 0;
  std::array<Point2D, 4> points{};
};
// Keeps the point when it lies in the box widened by 0.005 and is not within
// 0.005 in x and y of a point kept before.
void collectClipPoint(float x, float y, ClipCollector* collector);
// The part of a construction item inside the box: a circle as its full
// segment (found when its centre lies inside the box widened by its radius),
// a line as the piece between its two crossings of the box.
void conClipToBox(const ConItem& con, const BoundingBox& box, SegmentGeom* out, bool* found);
// The curve, taken as a run of short straight pieces, meets the box.
bool bezierTouchesBox(const BezierItem& curve, const BoundingBox& box);
// The infinite line through the point along the direction passes the box.
bool lineCrossesBox(const BoundingBox& box, Point2D point, Point2D direction);

// Window kinds of an item walk.
enum WalkWindowMode : int32_t {
  kWindowPoint = 1,
  kWindowSegment = 2,
  kWindowArc = 3,
  kWindowBox = 4,
  kWindowConLine = 5,
  kWindowNone = 6,
};

// The state of an item walk for one level of external sections: the
// transform to the walk's outer coordinates with its kind (0 identity,
// 1 translation, 2 axis scaling, 3 axis swap, 4 general) and scale, the
// filter copy (its ranges rescaled when that flag is set), the tolerance and
// the window in this frame's coordinates.
struct WalkFrame {
  Transform2D transform = identityTransform();
  int16_t transformKind = 0;
  float scale = 1.0f;
  uint8_t rescaled = 0;
  ItemFilter filter;
  float tolerance = kPointTolerance;
  BoundingBox windowBox;
  SegmentGeom windowSegment;
  Point2D linePoint;      // construction-line window
  Point2D lineDirection;
  WalkFrame* outer = nullptr;
  EngineContext* workspace = nullptr;
};

// Transform kind (as in WalkFrame) and scale sqrt(abs(det)).
void classifyWalkTransform(const Transform2D& t, int16_t* kind, float* scale);
// Sets up the frame when a walk starts (t = the start transform) or enters an
// external section (t = its placement): the frame's transform takes t in
// first, the tolerance is divided by t's scale, the filter's measured ranges
// are rescaled when categoryScaling asks for it, and the window is brought
// into the section's coordinates by the window mode. With a line-type table
// in the start workspace the filter's first LINTYPE range becomes the line
// type of the frame's workspace (32767 when it is not in the table).
void rebaseWalkProbe(WalkFrame* frame, int32_t windowMode, int32_t categoryScaling,
                     const EngineContext* startWorkspace, const Transform2D& t);

}  // namespace engine
