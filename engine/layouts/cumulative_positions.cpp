/*
 * Gathers the coordinates of the straight creases that run square to one axis, adds both bounds of
 * the collected lines and shifts the list so that it starts at 0. insertSortedDistinct keeps the
 * list ascending and free of near duplicates while it grows. The final shift depends on that
 * order, because it takes the front or the back entry as the origin.
 */
#include "engine/layouts/cumulative_positions.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

constexpr float kSamePosition = kPointTolerance;
constexpr float kShortestCrease = 0.1f;

bool isCreaseType(int16_t type) {
  return type == 2 || type == 8 || type == 223 || type == 224;
}

}  // namespace

void insertSortedDistinct(float x, std::vector<float>& positions) {
  // The scan stops at the first entry that x does not exceed by more than the tolerance, so that
  // one entry decides: x is either a duplicate of it or belongs in front of it.
  auto at = positions.begin();
  while (at != positions.end() && x > *at + kSamePosition) ++at;
  if (at != positions.end() && x >= *at - kSamePosition) return;
  positions.insert(at, x);
}

std::vector<float> cumulativePositions(EngineContext* workspace, bool alongY, bool reverse) {
  std::vector<float> positions;
  if (!workspace || !workspace->root) return positions;
  ItemFilter filter;
  initRangeFilter(nullptr, "1..2,8", &filter);
  Item* lines = collectDesignPaths(workspace, workspace->root, -1, &filter, identityTransform());
  resetItemFilter(&filter);
  engineStatus().statusCode.clear();
  // The box covers every collected line, not just the creases, and has to be taken before the list
  // is freed.
  const BoundingBox box = pathListBox(lines);
  for (Item* item = lines; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || line->geometry.radius >= 0.0f || !isCreaseType(line->typeCode)) continue;
    const Point2D& a = line->geometry.start;
    const Point2D& b = line->geometry.end;
    if (hypotLength(b - a) <= kShortestCrease) continue;
    // The limit holds for creases; the two bounds below can still bring the list to 100 entries.
    if (static_cast<int>(positions.size()) >= kCumulativePositionLimit) break;
    if (alongY && std::fabs(b.y - a.y) < kSamePosition) insertSortedDistinct(a.y, positions);
    if (!alongY && std::fabs(b.x - a.x) < kSamePosition) insertSortedDistinct(a.x, positions);
  }
  freeItemList(&lines);
  if (box.xmax >= box.xmin && box.xmin < 1e10f) {
    insertSortedDistinct(alongY ? box.ymin : box.xmin, positions);
    insertSortedDistinct(alongY ? box.ymax : box.xmax, positions);
  }
  if (positions.empty()) return positions;
  if (!reverse) {
    const float first = positions.front();
    for (float& p : positions) p -= first;
  } else {
    const float last = positions.back();
    std::vector<float> measured(positions.rbegin(), positions.rend());
    // Positions 0, 30 and 100 become 0, 70 and 100 when measured from the far end.
    for (float& p : measured) p = last - p;
    positions = measured;
  }
  return positions;
}

}  // namespace engine
