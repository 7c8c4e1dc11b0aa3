#include "frontend/measure_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"

namespace engine {

namespace {
constexpr float kCrossingTolerance = kPointTolerance;
}  // namespace

void engineLineBridgeLayout(const Item* item, BridgeLayout& out) {
  if (item == nullptr) {
    out = BridgeLayout{};
    return;
  }
  lineBridgeLayout(item, out);
}

bool engineIsReservedLineType(EngineContext* workspace, int16_t lineType) {
  EngineLockGuard lock(engineLock());
  int16_t base = lineType;
  if (lineType >= 41 && lineType <= 79) {
    const LineTypeEntry* entry = workspace ? findLineType(workspace, lineType) : nullptr;
    base = entry ? entry->baseType : int16_t(1);
  } else {
    base = baseLineType(lineType);
  }
  return isReservedLineType(base);
}

float engineSegmentStartAngle(const SegmentGeom& segment) { return segmentStartTangentAngle(segment); }

float engineSegmentEndAngle(const SegmentGeom& segment) { return segmentEndTangentAngle(segment); }

int engineIntersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]) {
  return intersectSegmentsBounded(a, b, kCrossingTolerance, out);
}

namespace {

// The crossing nearest the point, within the window when one is given.
int nearestCrossing(const SegmentGeom& a, const SegmentGeom& b, Point2D near, float window, Point2D* out) {
  Point2D hits[2];
  const int count = engineIntersectSegments(a, b, hits);
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (best < 0 || pointDistance(hits[i], near) < pointDistance(hits[best], near)) best = i;
  if (best < 0 || (window >= 0.0f && pointDistance(hits[best], near) > window)) return 0;
  if (out) *out = hits[best];
  return 1;
}

constexpr float kNoWindow = -1.0f;

}  // namespace

int engineIntersectSegmentsAt(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectAtPoint(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectCurvesAt(SegmentGeom a, SegmentGeom b, Point2D near, float window, Point2D* out) {
  return nearestCrossing(a, b, near, window < 0.0f ? 0.0f : window, out);
}

}  // namespace engine
