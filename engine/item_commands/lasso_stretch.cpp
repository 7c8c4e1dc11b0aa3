#include "engine/item_commands/lasso_stretch.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kPointLength = 0.005f;
constexpr int kKeepArcShape = 2;

}  // namespace

void stretchItemToPoints(EngineContext* workspace, const Transform2D& transform, int mode, int keep,
                         const StretchRecord& record, Item* item) {
  (void)workspace;
  if (!item) return;
  LineItem* line = asLine(item);
  const bool isArc = line && line->geometry.radius > 0.0f;
  const SegmentGeom before = line ? line->geometry : SegmentGeom{};
  if (mode == kStretchWhole) {
    transformItem(transform, item);
    if (line && line->geometry.length < kPointLength) {
      line->geometry.start = record.newStart;
      line->geometry.end = record.newStart;
      line->geometry.length = 0.0f;
      return;
    }
    moveItemEnd(kMoveStart, record.newStart, *item);
    moveItemEnd(kMoveEnd, record.newEnd, *item);
    return;
  }
  if (mode == kStretchEnd) moveItemEnd(kMoveEnd, record.newEnd, *item);
  else if (mode == kStretchStart) moveItemEnd(kMoveStart, record.newStart, *item);
  else return;
  if (!isArc || keep != kKeepArcShape) return;
  SegmentGeom& g = line->geometry;
  g.radius = before.radius;
  g.centre = before.centre;
  g.sweep = before.sweep;
  refitArc(g);
  if (std::fabs(g.sweep - before.sweep) > kHalfTurn) {
    g.sweep += g.sweep < before.sweep ? kFullTurn : -kFullTurn;
    refitArc(g);
  }
}

}  // namespace engine
