/*
 * Matches an item to a recorded crease in two stages, from strict to loose. A straight item is
 * first compared as a whole: its ends and middle against each crease's copy, and the other way
 * round. Whatever stays unmatched, and every item that is not straight, is then looked up by
 * single points on it. Creases without a copy are passed over in both stages, and the answer is a
 * position in the caller's vector, so it holds only while that vector keeps its order.
 */
#include "fold/creases/crease_index.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_measures.h"

namespace fold {

using engine::Point2D;

namespace {

constexpr float kOnLine = 0.02f;
constexpr float kInsideEnds = 0.1f;
constexpr float kOnCurve = 0.05f;
constexpr float kProbeReach = 3.0f;

// Start and end are written only when the result is true; a line item that isStraight rejects
// counts as a curve for the callers.
bool straightLine(const engine::Item* item, Point2D* start, Point2D* end) {
  if (!item || item->kind != engine::ItemKind::Line) return false;
  const auto& line = static_cast<const engine::LineItem&>(*item);
  if (!engine::isStraight(line.geometry)) return false;
  *start = line.geometry.start;
  *end = line.geometry.end;
  return true;
}

// The item's two ends and its middle all within 0.02 of the other item.
bool liesOn(const engine::Item& item, const engine::Item& other) {
  Point2D s, e, m;
  if (!engine::itemEndPoints(&item, &s, &e)) return false;
  engine::itemMidpoint(item, m);
  return engine::distanceToItem(s, other) <= kOnLine && engine::distanceToItem(e, other) <= kOnLine &&
         engine::distanceToItem(m, other) <= kOnLine;
}

// Whether the probe lies on the crease: near its line and inside its ends
// for a straight crease, near its item for any other.
bool probeMeets(const engine::Item& crease, Point2D probe) {
  Point2D s, e;
  if (!straightLine(&crease, &s, &e)) return engine::distanceToItem(probe, crease) <= kOnCurve;
  Point2D d;
  float length = 0.0f;
  engine::unitVectorBetween(s, e, d, length);
  // A crease of no length has no direction to measure along, so nothing meets it.
  if (length < 1e-6f) return false;
  const float along = (probe.x - s.x) * d.x + (probe.y - s.y) * d.y;
  const float across = std::fabs((probe.x - s.x) * d.y - (probe.y - s.y) * d.x);
  // The margin keeps a probe at a corner from meeting creases that merely end there: on a crease
  // 10 long the probe must lie between 0.1 and 9.9.
  return across <= kOnLine && along > kInsideEnds && along < length - kInsideEnds;
}

}  // namespace

int32_t creaseIndexOf(const std::vector<RecordedCrease>& creases, const engine::Item* item, int32_t* second) {
  if (second) *second = -1;
  if (!item) return -1;
  const int32_t count = static_cast<int32_t>(creases.size());
  Point2D s, e;
  if (straightLine(item, &s, &e)) {
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    for (int32_t i = 0; i < count; ++i) {
      const RecordedCrease& crease = creases[static_cast<size_t>(i)];
      // Creases that stand for no saved fold are left to the probes below, which do not look at
      // the identity.
      if (!crease.copy || crease.identity.design <= 0) continue;
      const bool onItem = liesOn(*crease.copy, *item);
      // The middle is one of the three points liesOn tests, so checking it first changes no result
      // and only spares the fuller test for distant creases.
      const bool itemOnCrease =
          !onItem && engine::distanceToItem(middle, *crease.copy) <= kOnLine && liesOn(*item, *crease.copy);
      if (onItem || itemOnCrease) return i;
    }
  }
  const float length = engine::itemLength(item);
  for (int pass = 0; pass < 2; ++pass) {
    Point2D probe;
    if (pass == 0) {
      // An item 10 long is probed at 3 and then at 5; one 4 long is probed at 2, its middle, both
      // times.
      if (!engine::pointAtDistanceOnList(item, std::min(0.5f * length, kProbeReach), &probe)) continue;
    } else {
      engine::itemMidpoint(*item, probe);
    }
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i) {
      const RecordedCrease& crease = creases[static_cast<size_t>(i)];
      if (!crease.copy || !probeMeets(*crease.copy, probe)) continue;
      if (found < 0) {
        found = i;
        // The search goes on past the first match only for a caller that wants the second.
        if (!second) break;
      } else {
        *second = i;
        break;
      }
    }
    if (found >= 0) return found;
  }
  return -1;
}

}  // namespace fold
