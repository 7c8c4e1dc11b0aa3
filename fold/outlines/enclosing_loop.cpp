#include "fold/outlines/enclosing_loop.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/points.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/path_queries.h"

namespace fold {

namespace {

constexpr float kSearchReach = 1e6f;
// Joints of the tree's items are met exactly; only a small gap is bridged.
constexpr float kTraceGap = engine::kPointTolerance;
constexpr int kLeftmostTurn = 0;
constexpr float kHalfTurn = 3.14159265f;

}  // namespace

engine::ItemListPtr findEnclosingLoop(const engine::ItemTreeNode* tree, engine::Point2D point) {
  if (!tree) return nullptr;
  float distance = 0.0f;
  engine::Point2D nearest{};
  const engine::Item* item = engine::nearestItemToPoint(tree, point, kSearchReach, distance, nearest);
  if (!item) return nullptr;
  engine::Point2D tangent{};
  engine::itemTangentAtPoint(*item, nearest, tangent);
  // The point is to lie on the left of the direction of travel.
  const float side = tangent.x * (point.y - nearest.y) - tangent.y * (point.x - nearest.x);
  float angle = std::atan2(tangent.y, tangent.x);
  if (side < 0.0f) angle += kHalfTurn;
  engine::Point2D start = nearest;
  engine::Point2D end = nearest;
  return engine::ItemListPtr(engine::followPathFromSection(tree, start, angle, end, kLeftmostTurn, kTraceGap));
}

}  // namespace fold
