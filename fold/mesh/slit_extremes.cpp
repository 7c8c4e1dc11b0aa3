/*
 * Splits outline lines straight below and straight above the extreme points of the stretches
 * between slits. Slit elements are first paired by matching end and start points; the lowest pair
 * then feeds a downward pass and the highest an upward one. Each pass sends a vertical ray from
 * the extreme end point of a stretch and splits the farthest line it crosses. The outline is
 * changed in place, and stays as it is when no slits pair up.
 */
#include "fold/mesh/slit_extremes.h"

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/boxes.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kSlitType = 99;
constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kEndClearance = 0.2f;

engine::LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}

Point2D startOf(Item* item) {
  engine::LineItem* line = lineOf(item);
  return line ? line->geometry.start : engine::itemStartPointValue(item);
}

Point2D endOf(Item* item) {
  engine::LineItem* line = lineOf(item);
  return line ? line->geometry.end : engine::itemStartPointValue(item);
}

bool same(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

struct SlitPair {
  Item* first;
  Item* second;
};

// One pass: `down` for the lower pass (lowest run ends, crossings below),
// else the upper one.
void splitBelowOrAbove(Item* outline, const std::vector<Item*>& range, const engine::BoundingBox& box,
                       bool down) {
  // A slit closes the current run, and a slit right after another opens no further one. A range of
  // slits alone leaves a single empty run, which is skipped below.
  std::vector<std::vector<Item*>> runs(1);
  for (Item* e : range) {
    if (e->typeCode == kSlitType) {
      if (!runs.back().empty()) runs.emplace_back();
    } else {
      runs.back().push_back(e);
    }
  }
  for (const std::vector<Item*>& run : runs) {
    if (run.empty()) continue;
    Point2D p = endOf(run.front());
    for (Item* e : run) {
      const Point2D q = endOf(e);
      if (down ? q.y < p.y : q.y > p.y) p = q;
    }
    engine::SegmentGeom ray;
    // The ray ends 1.0 outside the outline's box, so it passes right through a line lying on the
    // box's edge.
    engine::segmentFromPoints(p, Point2D{p.x, down ? box.ymin - 1.0f : box.ymax + 1.0f}, &ray);
    engine::LineItem* best = nullptr;
    Point2D bestHit{};
    for (Item* e = outline; e; e = e->next) {
      engine::LineItem* line = lineOf(e);
      if (!line) continue;
      const Point2D s = line->geometry.start, t = line->geometry.end;
      // On a counter-clockwise outline, lines running left to right have the face above them and
      // lines running right to left have it below, so each pass takes only its own side. The
      // strict comparisons leave out vertical lines and lines that merely end at p's x.
      const bool across = down ? (s.x < p.x && t.x > p.x) : (s.x > p.x && t.x < p.x);
      const bool beyond = down ? (s.y < p.y || t.y < p.y) : (s.y > p.y || t.y > p.y);
      if (!across || !beyond) continue;
      Point2D hit1{}, hit2{};
      const int hits = engine::intersectSegments(line->geometry, ray, hit1, hit2);
      for (int h = 0; h < hits && h < 2; ++h) {
        const Point2D hit = h == 0 ? hit1 : hit2;
        if (!best || (down ? hit.y < bestHit.y : hit.y > bestHit.y)) {
          best = line;
          bestHit = hit;
        }
      }
    }
    // A crossing within 0.2 of an end would leave a tiny piece, so the line stays whole. On a line
    // from (0, 0) to (10, 0), a ray at x = 5 splits it, one at x = 0.1 does not.
    if (best && engine::pointDistance(bestHit, best->geometry.start) > kEndClearance &&
        engine::pointDistance(bestHit, best->geometry.end) > kEndClearance)
      engine::splitItemAtPoint(*best, bestHit);
  }
}

}  // namespace

void splitAtSlitExtremes(Item* outline) {
  std::vector<SlitPair> pairs;
  for (Item* e = outline; e; e = e->next) {
    if (e->typeCode != kSlitType) continue;
    for (Item* f = e->next; f; f = f->next)
      if (f->typeCode == kSlitType && same(endOf(f), startOf(e))) {
        pairs.push_back({e, f});
        // The search goes on after f, so slits lying between the two form no pairs of their own.
        e = f;
        break;
      }
  }
  if (pairs.empty()) return;
  // A single pair serves both passes; at equal heights the earlier pair stays.
  SlitPair lower = pairs.front(), upper = pairs.front();
  for (const SlitPair& pair : pairs) {
    if (startOf(pair.first).y < startOf(lower.first).y) lower = pair;
    if (startOf(pair.first).y > startOf(upper.first).y) upper = pair;
  }
  engine::BoundingBox box;
  engine::itemListBox(outline, &box);

  // The element of the smallest start x between a pair's two elements.
  auto leftmost = [](const SlitPair& pair) {
    Item* m = pair.first;
    for (Item* e = pair.first; e && e != pair.second; e = e->next)
      if (startOf(e).x < startOf(m).x) m = e;
    return m;
  };
  // Both ranges are taken before either pass splits anything.
  std::vector<Item*> lowerRange, upperRange;
  // The leftmost element divides the way between a pair's slits: the lower range runs from the
  // first slit up to it, the upper range from it to the second slit.
  Item* m = leftmost(lower);
  for (Item* e = lower.first; e; e = e->next) {
    lowerRange.push_back(e);
    if (e == m) break;
  }
  for (Item* e = leftmost(upper); e && e != upper.second; e = e->next) upperRange.push_back(e);
  upperRange.push_back(upper.second);
  splitBelowOrAbove(outline, lowerRange, box, true);
  splitBelowOrAbove(outline, upperRange, box, false);
}

}  // namespace fold
