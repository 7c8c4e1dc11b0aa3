/*
 * Grows a point list by repeated walks of a section: each listed point serves as a tiny window,
 * and the ends of the lines and Beziers found there join the list until a whole pass adds none.
 */
#include "engine/walks/connected_ends.h"

#include <algorithm>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kTouchTolerance = kPointTolerance;

bool listed(const std::vector<Point2D>& points, Point2D p) {
  return std::any_of(points.begin(), points.end(), [&](Point2D q) { return pointsCoincideValue(p, q); });
}

}  // namespace

void collectConnectedEnds(const SectionCursor& section, std::vector<Point2D>& points) {
  if (!section.section) return;
  bool grew = true;
  while (grew) {
    grew = false;
    // The size is read anew each round, so points added in this pass are visited in it too;
    // push_back may move the storage, hence the index instead of an iterator.
    for (size_t i = 0; i < points.size(); ++i) {
      // The point as a zero-length line is the window of the walk.
      ItemPtrOf<LineItem> window(newItemOf<LineItem>());
      if (!window) return;
      pointSegment(points[i], &window->geometry);
      ItemWalk* walk = nullptr;
      startItemWalk(section, window.get(), kTouchTolerance, nullptr, false, identityTransform(), true, &walk);
      while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
        if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) {
          for (Point2D p : {itemStartPointValue(item), lineEndPointValue(item)}) {
            if (!listed(points, p)) {
              points.push_back(p);
              grew = true;
            }
          }
        }
        freeItem(&item);
      }
      // nextWalkItem gets the address of the walk and may clear it, so only a walk still set is
      // ended here.
      if (walk) endItemWalk(&walk);
    }
  }
}

}  // namespace engine
