/*
 * Finds where a dragged position snaps among the elements of the scene's dragElements list, and
 * frees that list. The search walks the list once with a running best distance, so list order
 * matters: a near end finishes the walk, while middles and feet compete across the elements.
 */
#include "fold/mating/drag_snapping.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "fold/model/scene3d.h"

namespace fold {

void freeSceneDragElements(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) engine::freeItemList(&scene->dragElements);
}

bool snapToDragOutline(engine::EngineContext* workspace, const engine::Point2D& position, SnapHit* hit,
                       float pickDistance) {
  *hit = SnapHit{};
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->dragElements) return false;
  const float limit = pickDistance;
  // Starting one beyond the limit keeps the distance above it when nothing is hit, so the closing
  // comparison gives false.
  float best = limit + 1.0f;
  hit->distance = best;
  const auto distanceTo = [&](const engine::Point2D& q) { return engine::hypotLength(position - q); };
  for (const engine::Item* element = scene->dragElements; element; element = element->next) {
    engine::Point2D s, e;
    if (!engine::itemEndPoints(element, &s, &e)) continue;
    const float length = engine::hypotLength(e - s);
    const engine::Point2D m = engine::midPoint(s, e);
    engine::Point2D u{1.0f, 0.0f};
    // A zero-length element keeps the x axis as its direction, which avoids a division by zero.
    if (length > 0.0f) u = {(e.x - s.x) / length, (e.y - s.y) / length};
    const float a = (position.x - s.x) * u.x + (position.y - s.y) * u.y;
    const float h = (position.y - s.y) * u.x - (position.x - s.x) * u.y;
    if (std::fabs(h) > limit || a < -limit || a > limit + length) continue;
    const engine::Point2D foot{s.x + u.x * a, s.y + u.y * a};
    for (const engine::Point2D& endPoint : {s, e}) {
      const float d = distanceTo(endPoint);
      if (d < best) {
        *hit = SnapHit{endPoint, endPoint, endPoint, endPoint, foot, d};
        return d <= limit;
      }
    }
    // With a limit of 5, an element from (0,0) to (40,0) and the position (10,3), the ends and the
    // middle are over 10 away, so the foot (10,0) wins at distance 3.
    const float toMiddle = distanceTo(m);
    if (toMiddle < best) {
      best = toMiddle;
      *hit = SnapHit{m, m, m, m, foot, toMiddle};
    } else if (std::fabs(h) < best) {
      best = std::fabs(h);
      *hit = SnapHit{foot, s, m, e, foot, best};
    }
  }
  return hit->distance <= limit;
}

}  // namespace fold
