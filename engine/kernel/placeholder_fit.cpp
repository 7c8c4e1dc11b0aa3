/*
 * Reads a rectangle out of a list of lines, squares off the cut corners of an outline and measures
 * a region along a direction. The functions share small vector helpers and one tolerance, and what
 * lasts lives in the caller's record or list. rectangleFromItems works on copied segments and
 * touches the record after its last test has passed. squareOffCorners edits the caller's items in
 * place, deletes the bridged ones and merges last, so item pointers kept from before the call may
 * no longer hold.
 */
#include "engine/kernel/placeholder_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"

namespace engine {
namespace {

constexpr float kNear = kPointTolerance;

Point2D turned(Point2D p, float c, float s) {
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A segment of zero length gives the zero vector instead of a division by zero; linesCross then
// gets a cross product of 0 and reports no crossing.
Point2D unitDirection(const SegmentGeom& g) {
  const float dx = g.end.x - g.start.x, dy = g.end.y - g.start.y;
  const float l = engine::hypotLength(g.end - g.start);
  return l > 0.0f ? Point2D{dx / l, dy / l} : Point2D{0.0f, 0.0f};
}

// Distance of p from the infinite line of the straight segment.
float distanceToLine(Point2D p, const SegmentGeom& g) {
  const Point2D d = unitDirection(g);
  return std::fabs((p.x - g.start.x) * d.y - (p.y - g.start.y) * d.x);
}

// Both directions are unit vectors, so the cross product is the sine of the angle between the
// lines, and 1e-4 turns away nearly parallel ones before the division. The crossing is that of the
// infinite lines and may lie outside both segments, which is why squareOffCorners checks its
// position afterwards. On false, out is unchanged.
bool linesCross(const SegmentGeom& a, const SegmentGeom& b, Point2D& out) {
  const Point2D da = unitDirection(a), db = unitDirection(b);
  const float cross = engine::cross(da, db);
  if (std::fabs(cross) < 1e-4f) return false;
  const float t = ((b.start.x - a.start.x) * db.y - (b.start.y - a.start.y) * db.x) / cross;
  out = {a.start.x + t * da.x, a.start.y + t * da.y};
  return true;
}

}  // namespace

void releasePlaceholderRecord(PlaceholderRecord& record) {
  freeItemList(&record.rectangle);
}

int rectangleFromItems(PlaceholderRecord& record, const Item* items) {
  std::vector<const LineItem*> lines;
  for (const Item* at = items; at; at = at->next) {
    if (at->kind == ItemKind::Section || at->kind == ItemKind::End) continue;
    const LineItem* line = asLine(at);
    if (!line || !isStraight(line->geometry)) return 0;
    lines.push_back(line);
  }
  if (lines.size() != 4) return 0;
  const Point2D firstDirection = unitDirection(lines[0]->geometry);

  // Order the sides into one chain, turning sides that run backwards.
  std::vector<SegmentGeom> sides{lines[0]->geometry};
  // Runs parallel to sides: the copy of sources[i] receives the ends of sides[i], so any
  // reordering must be done to both.
  std::vector<const LineItem*> sources{lines[0]};
  std::vector<bool> used(4, false);
  used[0] = true;
  for (int k = 1; k < 4; ++k) {
    const Point2D end = sides.back().end;
    int found = -1;
    bool reversed = false;
    // The first unused line in list order that touches the chain's end is taken. One that touches
    // with its own end runs backwards, and its segment copy is turned while the listed item stays
    // as it is.
    for (int j = 0; j < 4 && found < 0; ++j) {
      if (used[j]) continue;
      const SegmentGeom& g = lines[j]->geometry;
      if (hypotLength(g.start - end) <= kNear)
        found = j;
      else if (hypotLength(g.end - end) <= kNear)
        found = j, reversed = true;
    }
    if (found < 0) return 0;
    used[found] = true;
    SegmentGeom g = lines[found]->geometry;
    if (reversed) std::swap(g.start, g.end);
    sides.push_back(g);
    sources.push_back(lines[found]);
  }
  // Four linked sides can still be an open chain, so the last end must come back to the first
  // start.
  if (hypotLength(sides.back().end - sides.front().start) > kNear) return 0;
  for (int k = 0; k < 4; ++k) {
    const Point2D a = unitDirection(sides[k]), b = unitDirection(sides[(k + 1) % 4]);
    if (std::fabs(engine::dot(a, b)) > 1e-5f) return 0;
  }
  // Sums twice the signed area, negative for a clockwise chain. For (0,0), (0,10), (20,10), (20,0)
  // it is -400; reversing the order and swapping the ends of each side gives the same chain
  // counterclockwise.
  float area = 0.0f;
  for (const SegmentGeom& g : sides) area += g.start.x * g.end.y - g.end.x * g.start.y;
  if (area < 0.0f) {
    std::reverse(sides.begin(), sides.end());
    std::reverse(sources.begin(), sources.end());
    for (SegmentGeom& g : sides) std::swap(g.start, g.end);
  }
  // After a reversal the first listed line itself runs the other way, so the side found here is
  // the one opposite it. In the example above the first line ran up at x = 0, and the start
  // becomes the side from (20,0) to (20,10), with angle pi/2.
  int start = 0;
  for (int k = 0; k < 4; ++k) {
    const Point2D d = unitDirection(sides[k]);
    if (engine::dot(d, firstDirection) > 0.9f) {
      start = k;
      break;
    }
  }
  Item* rectangle = nullptr;
  for (int k = 0; k < 4; ++k) {
    const int i = (start + k) % 4;
    LineItem* copy = static_cast<LineItem*>(copyItem(sources[i]));
    copy->geometry = straightSegment(sides[i].start, sides[i].end);
    appendItem(&rectangle, copy);
  }
  // The old rectangle is freed after the copies are made, so the listed items may be the record's
  // own rectangle.
  freeItemList(&record.rectangle);
  record.rectangle = rectangle;
  const Point2D d = unitDirection(sides[start]);
  record.angle = std::atan2(d.y, d.x);
  record.fromSelection = 1;
  return 1;
}

void squareOffCorners(float limit, Item** outline) {
  if (!outline || !*outline) return;
  std::vector<LineItem*> items;
  for (Item* at = *outline; at; at = at->next) {
    if (LineItem* line = asLine(at)) items.push_back(line);
  }
  const size_t n = items.size();
  if (n < 3) return;
  // Long sides: over 5 and spanning more than 51 % of the outline along
  // their own direction.
  std::vector<bool> marked(n, false);
  // The extent is taken over segment ends, so the bulge of an arc does not count. In a 20 x 10
  // outline with corners cut by 1, the sides of 18 and 8 exceed 10.2 and 5.1 and are marked; the
  // cuts of 1.41 are not.
  for (size_t i = 0; i < n; ++i) {
    const SegmentGeom& g = items[i]->geometry;
    if (!isStraight(g) || g.length <= 5.0f) continue;
    const Point2D d = unitDirection(g);
    float low = 1e30f, high = -1e30f;
    for (const LineItem* other : items) {
      for (Point2D p : {other->geometry.start, other->geometry.end}) {
        const float t = engine::dot(p, d);
        low = std::min(low, t);
        high = std::max(high, t);
      }
    }
    marked[i] = g.length > 0.51f * (high - low);
  }
  std::vector<size_t> sides;
  for (size_t i = 0; i < n; ++i) {
    if (marked[i]) sides.push_back(i);
  }
  if (sides.size() < 2) {
    mergeAndCloseList(outline, kNear, 0);
    return;
  }
  std::vector<bool> removed(n, false);
  for (size_t k = 0; k < sides.size(); ++k) {
    // The last long side pairs with the first one, as the outline is treated as closed.
    const size_t first = sides[k], second = sides[(k + 1) % sides.size()];
    if (first == second) continue;
    SegmentGeom& a = items[first]->geometry;
    SegmentGeom& b = items[second]->geometry;
    Point2D p;
    if (!linesCross(a, b, p)) continue;
    const Point2D da = unitDirection(a), db = unitDirection(b);
    const float alongA = (p.x - a.start.x) * da.x + (p.y - a.start.y) * da.y;
    const float alongB = (p.x - b.start.x) * db.x + (p.y - b.start.y) * db.y;
    // With a from (1,0) to (19,0) and b from (20,1) to (20,9), the crossing is (20,0): alongA is
    // 19, past the middle at 9, alongB is -1, and both distances are 1, so a limit of 1 squares
    // this corner.
    if (alongA <= 0.5f * a.length || hypotLength(p - a.end) > limit + kNear) continue;
    if (alongB > kNear || hypotLength(p - b.start) > limit + kNear) continue;
    bool small = true;
    // Walks round the list from one long side to the next, wrapping at the end; neighbours with
    // nothing between them pass at once.
    for (size_t j = (first + 1) % n; j != second && small; j = (j + 1) % n) {
      for (Point2D q : {items[j]->geometry.start, items[j]->geometry.end}) {
        if (std::min(distanceToLine(q, a), distanceToLine(q, b)) > limit + kNear) small = false;
      }
    }
    if (!small) continue;
    for (size_t j = (first + 1) % n; j != second; j = (j + 1) % n) removed[j] = true;
    // Written through the references into the items, so the next pair already sees this side's new
    // start.
    a = straightSegment(a.start, p);
    b = straightSegment(p, b.end);
  }
  // Deleting waits until every pair is done, because the loop above still reads the items by
  // index.
  for (size_t j = 0; j < n; ++j) {
    if (!removed[j]) continue;
    Item* item = items[j];
    deleteItem(outline, &item);
  }
  mergeAndCloseList(outline, kNear, 0);
}

// Uses the ends of the line items, so an arc's bulge does not widen the box. A side split into 20
// to 12 and 12 to 0 still measures 20, since the largest start and the smallest end may come from
// different items.
float regionExtentInDirection(float angle, const Item* region) {
  const float c = std::cos(angle), s = std::sin(angle);
  float largestStart = -1e30f, smallestEnd = 1e30f;
  float low = 1e30f, high = -1e30f;
  bool any = false;
  for (const Item* at = region; at; at = at->next) {
    const LineItem* line = asLine(at);
    if (!line) continue;
    const Point2D a = turned(line->geometry.start, c, s), b = turned(line->geometry.end, c, s);
    low = std::min({low, a.x, b.x});
    high = std::max({high, a.x, b.x});
    if (!isStraight(line->geometry)) continue;
    const Point2D d = unitDirection(straightSegment(a, b));
    if (d.x < -0.9f && std::fabs(d.y) < 0.002f) {
      largestStart = std::max(largestStart, a.x);
      smallestEnd = std::min(smallestEnd, b.x);
      any = true;
    }
  }
  // The bounds are still crossed when the region is null or holds no line items.
  if (low > high) return 0.0f;
  if (any && largestStart - smallestEnd > kNear) return largestStart - smallestEnd;
  return high - low;
}

}  // namespace engine
