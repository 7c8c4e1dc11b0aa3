/*
 * Works out where folds lie on one face, writing into records the caller owns. For an entry with a
 * fold it settles the line first, then the ends and middle, from the line or from the fold's own
 * end points. The middle then finds the nearest outline item, whose direction decides the reversed
 * flag.
 */
#include "fold/solver/face_fold_entries.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

using engine::Point2D;

namespace {

constexpr float kOutlineReach = 0.1f;

// The unit direction of travel of the item at parameter t.
Point2D travelDirection(const engine::Item& item, float t) {
  const float a = engine::pathTangentAngle(item, t);
  return {std::cos(a), std::sin(a)};
}

}  // namespace

void describeFaceFolds(const SceneDesign* design, const Face* face, FaceFoldEntry* entries, int32_t count) {
  (void)design;
  if (!entries) return;
  for (int32_t i = 0; i < count; ++i) {
    FaceFoldEntry& entry = entries[i];
    const Fold* fold = entry.fold;
    if (!fold) continue;
    const bool joinedHere = (fold->groupRole == 1 || fold->groupRole == 3) && fold->groupFace == face &&
                            fold->joinedLine != nullptr;
    entry.line = joinedHere ? fold->joinedLine : fold->lineItems;
    if (entry.line) {
      engine::itemListEndPoints(entry.line, &entry.start, &entry.end);
      const float along = engine::itemListLength(entry.line);
      // On a bent line this point can lie well off the chord, as on a half circle; the chord's
      // middle stands in when the list yields no point.
      if (!engine::pointAtDistanceOnList(entry.line, 0.5f * along, &entry.midPoint))
        entry.midPoint = {0.5f * (entry.start.x + entry.end.x), 0.5f * (entry.start.y + entry.end.y)};
    } else {
      entry.start = fold->start;
      entry.end = fold->end;
      entry.midPoint = {0.5f * (fold->start.x + fold->end.x), 0.5f * (fold->start.y + fold->end.y)};
    }
    entry.bendPoints[0] = entry.start;
    entry.bendPoints[1] = entry.midPoint;
    entry.bendPoints[2] = entry.end;
    entry.length = engine::pointDistance(entry.start, entry.end);
    // Cleared before the early exits below, so a reused record keeps no flag from an earlier face.
    entry.reversed = 0;
    if (!face || !face->outline) continue;
    Point2D nearest;
    float t = 0.0f;
    const engine::Item* onOutline =
        engine::nearestItemAndParameter(face->outline, entry.midPoint, &t, &nearest);
    if (!onOutline || engine::pointDistance(nearest, entry.midPoint) > kOutlineReach) continue;
    const Point2D outlineWay = travelDirection(*onOutline, t);
    const Point2D lineWay = entry.end - entry.start;
    // Only the sign matters, so the chord is not normalised: (10, 0) against (-1, 0) gives -10 and
    // sets the flag.
    entry.reversed = dot(lineWay, outlineWay) < 0.0f ? 1 : 0;
  }
}

}  // namespace fold
