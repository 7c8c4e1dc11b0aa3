/*
 * Finds where ends of nearly parallel DISTANCE dimensions meet and records on each dimension which
 * arrowheads to drop and where a diamond goes. markSharedDimensionEnds walks a section, gathers
 * pointers to the stored items and hands them to markSharedEnds, which compares them pair by pair
 * and overwrites their flags. A static set of workspaces makes later calls return at once, so
 * clearDimensionEndsMark has to run before the ends can be worked out again.
 */
#include "engine/dimensions/shared_dimension_ends.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

std::unordered_set<const EngineContext*>& markedWorkspaces() {
  static std::unordered_set<const EngineContext*> marked;
  return marked;
}

struct EndBox {
  float xmin, xmax, ymin, ymax;
};

EndBox endBox(const DimensionItem& d) {
  const Point2D a = d.points[0];
  const Point2D b = d.points[1];
  return {std::fmin(a.x, b.x) - kPointTolerance, std::fmax(a.x, b.x) + kPointTolerance,
          std::fmin(a.y, b.y) - kPointTolerance, std::fmax(a.y, b.y) + kPointTolerance};
}

bool overlap(const EndBox& a, const EndBox& b, float margin) {
  return a.xmin - margin <= b.xmax && b.xmin <= a.xmax + margin && a.ymin - margin <= b.ymax &&
         b.ymin <= a.ymax + margin;
}

}  // namespace

void markSharedEnds(DimensionItem* const* dims, size_t count) {
  std::vector<int16_t> flags(count, 0);
  std::vector<EndBox> boxes(count);
  std::vector<Point2D> directions(count);
  for (size_t i = 0; i < count; ++i) {
    boxes[i] = endBox(*dims[i]);
    float length = 0.0f;
    unitVectorBetween(dims[i]->points[0], dims[i]->points[1], directions[i], length);
  }
  for (size_t i = 0; i < count; ++i) {
    const DimensionItem& a = *dims[i];
    const Point2D u = directions[i];
    for (size_t j = i + 1; j < count; ++j) {
      const DimensionItem& b = *dims[j];
      if (!overlap(boxes[i], boxes[j], a.placement.size)) continue;
      // The limit admits directions within about 5.7 degrees; the absolute value also pairs
      // dimensions drawn in opposite senses.
      if (std::fabs(dotProduct(u, directions[j])) <= 0.995f) continue;
      static constexpr int kPairs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
      for (const auto& pair : kPairs) {
        const Point2D pa = a.points[size_t(pair[0])];
        const Point2D pb = b.points[size_t(pair[1])];
        const Point2D v = pb - pa;
        // Ends meet when they differ by under 0.01 along a's direction and by under half its size
        // across it, so with size 3 less than 1.5.
        if (std::fabs(dotProduct(v, u)) >= 0.01f || std::fabs(crossProduct(u, v)) >= 0.5f * a.placement.size)
          continue;
        const bool aFirst = pair[0] == 0;
        // For (0,0)-(10,0) and (10,0)-(25,0), both with negative offsets[0], pair {1,0} matches:
        // the first gets kNoHeadAtSecond and kDiamondAtSecond, the second just kNoHeadAtFirst, so
        // one diamond marks the point.
        if (a.offsets[0] < 0.0f) {
          flags[i] |= aFirst ? kNoHeadAtFirst : kNoHeadAtSecond;
          if (b.offsets[0] < 0.0f) flags[i] |= aFirst ? kDiamondAtFirst : kDiamondAtSecond;
        }
        if (b.offsets[0] < 0.0f) flags[j] |= pair[1] == 0 ? kNoHeadAtFirst : kNoHeadAtSecond;
        break;
      }
    }
  }
  for (size_t i = 0; i < count; ++i) dims[i]->cleared[1] = flags[i];
}

void markSharedDimensionEnds(const SectionCursor& cursor, const ItemFilter* filter) {
  const EngineContext* workspace = cursor.workspace;
  if (!workspace || markedWorkspaces().count(workspace) != 0 || workspace->mode == 2) return;
  // The stored items themselves (no copies): their flags are written back.
  std::vector<DimensionItem*> dims;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, filter, false, identityTransform(), false, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    if (item->kind == ItemKind::Distance) dims.push_back(static_cast<DimensionItem*>(item));
    // Section and end marks are made for the walk and freed by its caller.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  markSharedEnds(dims.data(), dims.size());
  // The mark is set whatever the filter let through, so a later call with another filter changes
  // nothing until the mark is cleared.
  markedWorkspaces().insert(workspace);
}

void clearDimensionEndsMark(const EngineContext* workspace) { markedWorkspaces().erase(workspace); }

bool dimensionEndsMarked(const EngineContext* workspace) { return markedWorkspaces().count(workspace) != 0; }

}  // namespace engine
