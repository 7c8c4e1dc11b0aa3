// Snap candidates of a design.
#include "fold/mating/design_snap_candidates.h"

#include <algorithm>
#include <cmath>

#include "engine/base/point2d.h"

namespace fold {

using engine::Point2D;

namespace {

float dot(Point2D a, Point2D b) {
  return a.x * b.x + a.y * b.y;
}

// Distance from q to the tab's rectangle (0 inside).
float distanceToTab(const SnapCandidate& tab, Point2D q) {
  const Point2D v{q.x - tab.position.x, q.y - tab.position.y};
  const Point2D into{tab.direction.y, -tab.direction.x};
  const float across = std::max(std::fabs(dot(v, tab.direction)) - tab.width / 2.0f, 0.0f);
  const float deep = dot(v, into);
  const float beyond = std::max({-deep, deep - tab.depth, 0.0f});
  return std::hypot(across, beyond);
}

bool notchSpoilsTab(const SnapCandidate& tab, const SnapCandidate& notch) {
  if (notch.kind != kSnapOutlineNotch || notch.face != tab.face) return false;
  if (notch.width < tab.depth / 2.0f && std::fabs(dot(tab.direction, notch.direction)) < 0.01f) return false;
  for (const float side : {-0.5f, 0.5f}) {
    const Point2D end{notch.position.x + notch.direction.x * notch.width * side,
                      notch.position.y + notch.direction.y * notch.width * side};
    if (distanceToTab(tab, end) <= 3.0f) return true;
  }
  return false;
}

}  // namespace

void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count) {
  int32_t i = first;
  while (i < *count) {
    bool spoilt = false;
    if (table[i].kind == kSnapOutlineTab)
      for (int32_t j = first; j < *count && !spoilt; ++j)
        spoilt = j != i && notchSpoilsTab(table[i], table[j]);
    if (!spoilt) {
      ++i;
      continue;
    }
    std::copy(table + i + 1, table + *count, table + i);
    --*count;
  }
}

}  // namespace fold
