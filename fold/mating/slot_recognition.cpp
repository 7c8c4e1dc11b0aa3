/*
 * Measures a hole outline by testing how well its corners mirror about the middle of its bounding
 * box. recogniseSlot first tidies the list, then tries directions taken from element starts,
 * midpoints and arc axis points, and keeps the widest one whose two ends match. When no direction
 * is wide enough, it falls back to the longest extent and asks for symmetry about both axes. A
 * hole with exactly one fold-type element goes on to adjustSlotDepthAtFold, which may shorten the
 * depth and shift the centre. trimTabShoulders works separately, on a tab outline, and shares only
 * the small helpers.
 */
#include "fold/mating/slot_recognition.h"

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/sections/boxes.h"
#include "fold/mating/outline_runs.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemKind;
using engine::LineItem;
using engine::Point2D;

constexpr float kSlotPi = 3.14159265358979f;

const LineItem* slotAsLine(const Item* item) {
  return item != nullptr && item->kind == ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

Point2D slotStartOf(const Item& item) {
  Point2D s;
  Point2D e;
  engine::itemEndPoints(&item, &s, &e);
  return s;
}

// The reflection of p across the line through c with slotUnit direction u.
Point2D slotReflect(Point2D p, Point2D c, Point2D u) {
  // u must have unit length, since the dot product serves directly as the distance along the axis.
  // With c = (0, 0), u = (1, 0) and p = (3, 2) the foot is (3, 0) and the result (3, -2).
  Point2D r = p - c;
  float a = engine::dot(r, u);
  Point2D foot{c.x + a * u.x, c.y + a * u.y};
  return {2.0f * foot.x - p.x, 2.0f * foot.y - p.y};
}

// Every element start reflected across the axis lies within tolerance of the
// list.
bool slotSymmetricAbout(const Item* list, Point2D c, Point2D u, float tolerance) {
  // Only starts are reflected, but each is measured against the whole outline, so a mirrored
  // corner may land in the middle of an element. An empty list counts as symmetric.
  for (const Item* e = list; e != nullptr; e = e->next) {
    if (engine::distanceToList(slotReflect(slotStartOf(*e), c, u), list) > tolerance) return false;
  }
  return true;
}

// The nearest distance along the ray from c with slotUnit direction d, up to
// reach, at which it meets an element of the list; -1 when it meets none.
float slotRayMeetsList(const Item* list, Point2D c, Point2D d, float reach) {
  float best = -1.0f;
  auto take = [&](float t) {
    if (t >= 0.0f && t <= reach && (best < 0.0f || t < best)) best = t;
  };
  for (const Item* item = list; item != nullptr; item = item->next) {
    const LineItem* line = slotAsLine(item);
    if (line == nullptr) continue;
    const engine::SegmentGeom& g = line->geometry;
    if (engine::isStraight(g)) {
      Point2D e = g.end - g.start;
      float den = cross(d, e);
      // A parallel element would divide by almost zero; one lying along the ray itself is skipped
      // too.
      if (std::fabs(den) < 1e-9f) continue;
      Point2D w = g.start - c;
      float t = (cross(w, e)) / den;
      float s = (cross(w, d)) / den;
      // The margin on s lets a ray through a corner count even when rounding puts the crossing
      // just past the element's end.
      if (s >= -1e-4f && s <= 1.0f + 1e-4f) take(t);
    } else {
      Point2D w = c - g.centre;
      // With d of unit length the crossing solves t*t + 2*b*t + cc = 0, so the roots are -b - root
      // and -b + root; a negative disc means the line misses the circle.
      float b = engine::dot(w, d);
      float cc = engine::dot(w, w) - g.radius * g.radius;
      float disc = b * b - cc;
      if (disc < 0.0f) continue;
      float root = std::sqrt(disc);
      for (float t : {-b - root, -b + root}) {
        Point2D p{c.x + t * d.x, c.y + t * d.y};
        // The roots belong to the full circle, so a hit counts only when it lies on the arc
        // itself.
        if (engine::distanceToItem(p, *item) < engine::kPointTolerance) take(t);
      }
    }
  }
  return best;
}

int16_t slotElementCount(const Item* list) {
  int16_t n = 0;
  for (const Item* e = list; e != nullptr; e = e->next) ++n;
  return n;
}

bool slotIsFoldTypeElement(const Item& e) {
  return e.typeCode == 2 || e.typeCode == 8;
}

bool slotBoxWithin(const engine::BoundingBox& inner, const engine::BoundingBox& outer) {
  return inner.xmin >= outer.xmin - engine::kPointTolerance &&
         inner.xmax <= outer.xmax + engine::kPointTolerance &&
         inner.ymin >= outer.ymin - engine::kPointTolerance &&
         inner.ymax <= outer.ymax + engine::kPointTolerance;
}

// Points on the border count as inside; unlike slotBoxWithin there is no tolerance.
bool slotPointInBoxStrict(Point2D p, const engine::BoundingBox& box) {
  return p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
}

}  // namespace

bool arcQuadrantPoint(const Item& element, Point2D* point) {
  engine::itemMidpoint(element, *point);
  const LineItem* arc = slotAsLine(&element);
  if (arc == nullptr || arc->geometry.radius <= engine::kPointTolerance) return false;
  const engine::SegmentGeom& g = arc->geometry;
  float r = g.radius;
  float sweep = std::fabs(g.sweep);
  float sign = g.sweep < 0.0f ? -1.0f : 1.0f;
  float a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  bool found = false;
  for (int q = 0; q < 4; ++q) {
    float theta = q * (kSlotPi / 2.0f);
    // The parameter of the axis point along the sweep, from the start.
    float p = sign * (theta - a0);
    // fmod keeps the sign of its argument, so negative angles are lifted into 0 to 2 pi. An
    // anticlockwise arc starting at 10 degrees reaches the axis point at 0 after 350 degrees, not
    // after -10.
    p = std::fmod(p, 2.0f * kSlotPi);
    if (p < 0.0f) p += 2.0f * kSlotPi;
    // Multiplying by r turns angles into arc lengths, so the tolerance is a distance. For radius
    // 10, starting at 45 degrees and sweeping 90, the axis point at 90 degrees is 7.85 from both
    // ends and counts.
    if (p * r > engine::kPointTolerance && (sweep - p) * r > engine::kPointTolerance) {
      *point = Point2D{g.centre.x + r * std::cos(theta), g.centre.y + r * std::sin(theta)};
      // The loop runs on, so a later axis point replaces an earlier one: an arc from -45 degrees
      // sweeping 270 passes 0, 90 and 180 and gives the point at 180.
      found = true;
    }
  }
  if (!found) engine::itemMidpoint(element, *point);
  return found;
}

int32_t adjustSlotDepthAtFold(const SceneDesign* design, const Item* slot, const Item& foldElement,
                              Point2D* centre, Point2D direction, float width, float* depth) {
  (void)direction;
  (void)width;
  float caliper = design != nullptr ? design->caliper : 0.0f;
  auto inRange = [caliper](float t) {
    // With a caliper of 0.5 the depth must lie between 0.405 and 12, both limits excluded; without
    // a design, between 0.005 and 10.
    return 0.8f * caliper + engine::kPointTolerance < t && t < 4.0f * caliper + 10.0f;
  };
  int32_t base = inRange(*depth) ? 1 : 0;
  if (design == nullptr) return base;
  Point2D foldMid;
  engine::itemMidpoint(foldElement, foldMid);
  float foldLength = engine::itemLength(&foldElement);
  const Fold* found = nullptr;
  // The search does not stop at a match, so the last matching fold in the list wins. The fold may
  // be longer than the element, since the element can be just a part of it.
  for (const Fold* f = design->folds; f != nullptr; f = f->nextFold) {
    if (engine::hypotLength(f->middle - foldMid) < 0.2f &&
        engine::itemListLength(f->lineItems) > foldLength - 0.2f)
      found = f;
  }
  // The limit is 170 degrees in radians, and the sign of the angle does not matter.
  if (found == nullptr || std::fabs(found->angle) < 2.9670594f) return base;
  engine::BoundingBox slotBox;
  engine::itemListBox(slot, &slotBox);
  const Face* flap = nullptr;
  for (const Face* face : {found->face1, found->face2}) {
    if (face == nullptr || face->outline == nullptr) continue;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    Point2D middle{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
    // A flap has to fit into the slot's box as a whole. When both faces of the fold qualify, face2
    // is taken.
    if (slotBoxWithin(box, slotBox) && slotPointInBoxStrict(middle, slotBox)) flap = face;
  }
  if (flap == nullptr) return base;
  float m = 0.0f;
  Point2D farMid{};
  // The flap's depth m is the greatest distance from the fold element to the midpoint of an
  // outline element; corners are not measured.
  for (const Item* e = flap->outline; e != nullptr; e = e->next) {
    Point2D mid;
    engine::itemMidpoint(*e, mid);
    float d = engine::distanceToItem(mid, foldElement);
    if (d > m) {
      m = d;
      farMid = mid;
    }
  }
  if (m <= engine::kPointTolerance) return base;
  float shortened = *depth - m;
  // Neither the centre nor the depth has been written so far, so each return of base leaves both
  // as the caller passed them.
  if (!inRange(shortened)) return base;
  // Away from the fold: from the fold line towards the flap's far edge.
  Point2D onFold;
  float along = 0.0f;
  float dist = 0.0f;
  engine::nearestPointOnItem(farMid, foldElement, &onFold, &along, &dist);
  Point2D away = engine::normalized(farMid - onFold, 0.0f);
  // The flap covers the strip next to the fold, so the middle of what remains lies half the flap's
  // depth further away. A depth of 8 with m = 3 leaves 5 and moves the centre by 1.5.
  centre->x += away.x * m / 2.0f;
  centre->y += away.y * m / 2.0f;
  *depth = shortened;
  return kSlotShortened;
}

int32_t recogniseSlot(const SceneDesign* design, Item** slot, Point2D* centre, Point2D* direction,
                      float* width, float* depth, float* secondWidth) {
  if (slot == nullptr || *slot == nullptr) return kNoSlot;
  tidyShortElements(slot, 0.03f, 35.0f);
  engine::mergeAndCloseList(slot, 0.08f, 3);
  int16_t n = slotElementCount(*slot);
  if (n < 4 || n > 12) return kNoSlot;
  float perimeter = engine::itemListLength(*slot);
  if (perimeter <= 0.0f) return kNoSlot;
  float area = static_cast<float>(std::fabs(engine::itemListSignedArea(*slot)));
  // Twice the area over the perimeter approximates the depth of a long narrow slot: 100 by 4 gives
  // 800 / 208 = 3.85.
  mergeCollinearPieces(perimeter, 2.0f * area / perimeter, slot);
  // The tidying steps work through the head pointer, so the head is read and the perimeter and
  // area are measured again only after the last of them.
  const Item* list = *slot;
  perimeter = engine::itemListLength(list);
  area = static_cast<float>(std::fabs(engine::itemListSignedArea(list)));
  if (perimeter <= 0.0f) return kNoSlot;

  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  Point2D c{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  // For the 100 by 4 slot w0 is about 1.38, below the corners' distance of 2 from the long axis.
  // Starts within w0 of an axis, such as the tip of a rounded end, are left out of the mirror
  // test.
  float w0 = 0.36f * 2.0f * area / perimeter;
  float caliper = design != nullptr ? design->caliper : 0.0f;

  int32_t foldTypeCount = 0;
  const Item* lastFoldElement = nullptr;
  std::vector<const Item*> elements;
  std::vector<Point2D> points[3];
  for (const Item* e = list; e != nullptr; e = e->next) {
    elements.push_back(e);
    if (slotIsFoldTypeElement(*e)) {
      ++foldTypeCount;
      lastFoldElement = e;
    }
    points[0].push_back(slotStartOf(*e));
    Point2D mid;
    engine::itemMidpoint(*e, mid);
    points[1].push_back(mid);
    Point2D quadrant;
    bool hasQuadrant = arcQuadrantPoint(*e, &quadrant);
    // The huge placeholder keeps the three point lists at the same index per element; the loops
    // below skip it by testing x against 1e29.
    points[2].push_back(hasQuadrant ? quadrant : Point2D{1e30f, 1e30f});
  }
  const std::vector<Point2D>& starts = points[0];
  size_t count = elements.size();

  float bestWidth = 0.0f;
  float farthest = -1.0f;
  Point2D farthestDirection{1.0f, 0.0f};
  Point2D foundDirection{1.0f, 0.0f};
  float foundWidth = 0.0f;
  float foundDepth = 0.0f;
  float foundSecond = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    for (int kind = 0; kind < 3; ++kind) {
      Point2D p = points[kind][i];
      if (p.x > 1e29f) continue;
      Point2D d = engine::normalized(p - c, 0.0f);
      // The direction from the centre to p is replaced when p and another point of the same kind
      // set a new longest separation. For a rectangle the corners give the diagonal, while the
      // midpoint of a short side gives the true long axis.
      for (size_t j = 0; j < count; ++j) {
        Point2D q = points[kind][j];
        if (j == i || q.x > 1e29f) continue;
        float separation = engine::hypotLength(q - p);
        if (separation > farthest) {
          farthest = separation;
          farthestDirection = engine::normalized(q - p, 0.0f);
          d = farthestDirection;
        }
      }
      // This skip comes after the separation search, because the fallback below needs the longest
      // extent over all points. Once a width of 100 is found, points within 40 of the centre
      // propose nothing.
      if (engine::hypotLength(p - c) <= 0.4f * bestWidth) continue;
      if (engine::hypotLength(d) == 0.0f) continue;
      Point2D across{d.y, -d.x};
      bool anyCounted = false;
      float high = -1e30f;
      float low = 1e30f;
      float highSide = 0.0f;
      float lowSide = 0.0f;
      float widestAcross = 0.0f;
      for (size_t s = 0; s < count; ++s) {
        Point2D r = starts[s] - c;
        float a = engine::dot(r, d);
        float b = engine::dot(r, across);
        if (std::fabs(b) <= w0) continue;
        bool mirrored = false;
        for (size_t t = 0; t < count && !mirrored; ++t) {
          Point2D r2 = starts[t] - c;
          // A start counts when some start has the opposite distance along d and the same signed
          // distance across it. On the diagonal of a rectangle the opposite corners differ in the
          // sign of b, so that direction fails.
          mirrored =
              std::fabs(a + engine::dot(r2, d)) < 0.015f && std::fabs(b - engine::dot(r2, across)) < 0.015f;
        }
        if (!mirrored) continue;
        anyCounted = true;
        if (a > high) {
          high = a;
          highSide = 2.0f * std::fabs(b);
        }
        if (a < low) {
          low = a;
          lowSide = 2.0f * std::fabs(b);
        }
        widestAcross = std::fmax(widestAcross, std::fabs(b));
      }
      if (!anyCounted) continue;
      // Both ends must be equally far from the centre and equally wide. The 100 by 4 slot gives
      // high 50, low -50 and sides of 4, thus width 100 and depth 4. On equal widths the first
      // direction stays.
      if (high > 0.9975f && std::fabs(high + low) < 0.015f && std::fabs(highSide - lowSide) < 0.015f &&
          high - low > bestWidth) {
        foundWidth = high - low;
        foundSecond = 2.0f * widestAcross;
        foundDepth = (highSide + lowSide) / 2.0f;
        foundDirection = d;
        bestWidth = foundWidth;
      }
    }
  }

  if (bestWidth <= 1.995f) {
    // No symmetric direction: a round or otherwise centred hole, measured
    // along its longest extent.
    Point2D d = farthestDirection;
    float c2 = farthest;
    if (c2 <= 1.995f) return kNoSlot;
    float meet = slotRayMeetsList(list, c, d, 1.2f * c2);
    // The outline must be met at half the longest extent, which ties that extent to the centre of
    // the box.
    if (meet < 0.0f || std::fabs(meet - c2 / 2.0f) > 0.015f) return kNoSlot;
    Point2D across{d.y, -d.x};
    if (!slotSymmetricAbout(list, c, d, 0.03f) || !slotSymmetricAbout(list, c, across, 0.03f)) return kNoSlot;
    float alongMax = 0.0f;
    float acrossMax = 0.0f;
    for (Point2D s : starts) {
      alongMax = std::fmax(alongMax, std::fabs(engine::dot(s - c, d)));
      acrossMax = std::fmax(acrossMax, std::fabs(engine::dot(s - c, across)));
    }
    *centre = c;
    *direction = d;
    *width = 2.0f * alongMax;
    *depth = 2.0f * acrossMax;
    *secondWidth = 2.0f * acrossMax;
    return kSlot;
  }

  Point2D across{foundDirection.y, -foundDirection.x};
  // Symmetry about one of the two axes is enough here, whereas the fallback above requires both.
  if (!slotSymmetricAbout(list, c, foundDirection, 0.1f) && !slotSymmetricAbout(list, c, across, 0.1f))
    return kNoSlot;
  // With exactly one fold-type element the depth is left to adjustSlotDepthAtFold, which checks
  // the lower limit as well.
  if (foldTypeCount != 1 && foundDepth > 4.0f * caliper + 10.0f) return kNoSlot;
  *centre = c;
  *direction = foundDirection;
  *width = foundWidth;
  *depth = foundDepth;
  *secondWidth = foundSecond;
  // The outputs are filled first because the call reads and changes the centre and depth in place.
  // It can still answer kNoSlot, so callers must go by the result and not by the outputs.
  if (foldTypeCount == 1) {
    return adjustSlotDepthAtFold(design, list, *lastFoldElement, centre, foundDirection, foundWidth, depth);
  }
  return kSlot;
}

bool trimTabShoulders(Item** tab, Point2D* point) {
  if (tab == nullptr || *tab == nullptr) return false;
  std::vector<Item*> elements;
  for (Item* e = *tab; e != nullptr; e = e->next) elements.push_back(e);
  size_t n = elements.size();
  // Four elements are removed, so at least three remain.
  if (n <= 6) return false;
  Point2D first = slotStartOf(*elements.front());
  Point2D lastStart;
  Point2D last;
  engine::itemEndPoints(elements.back(), &lastStart, &last);
  float chordLength = engine::hypotLength(last - first);
  if (chordLength <= 0.0f) return false;
  Point2D u = engine::normalized(last - first, 0.0f);
  // Signed distance from the chord: with first = (0, 0) and u = (1, 0) the point (5, 3) gives -3.
  // The sign makes shoulders on opposite sides of the chord fail the comparison below.
  auto offset = [&](Point2D p) { return (p.x - first.x) * u.y - (p.y - first.y) * u.x; };
  Point2D s1;
  Point2D e1;
  Point2D s2;
  Point2D e2;
  engine::itemEndPoints(elements[1], &s1, &e1);
  engine::itemEndPoints(elements[n - 2], &s2, &e2);
  float offsets[4] = {offset(s1), offset(e1), offset(s2), offset(e2)};
  float lo = offsets[0];
  float hi = offsets[0];
  for (float o : offsets) {
    lo = std::fmin(lo, o);
    hi = std::fmax(hi, o);
  }
  if (hi - lo > 0.01f) return false;
  float total = engine::itemListLength(*tab);
  Point2D tip;
  engine::pointAtDistanceOnList(*tab, total / 2.0f, &tip);
  // The tip is the point half-way along the outline's length. With the tip 20 off the chord, the
  // shoulders must lie less than 6 from it.
  float limit = 0.3f * std::fabs(offset(tip));
  float shoulder = std::fabs(offsets[0]);
  float l1 = engine::itemLength(elements[1]);
  float l2 = engine::itemLength(elements[n - 2]);
  if (shoulder >= limit) return false;
  if (l1 <= 1.0f || l2 <= 1.0f || l1 >= total / 4.0f || l2 >= total / 4.0f) return false;
  if (engine::hypotLength(s1 - first) > limit || engine::hypotLength(e2 - last) > limit) return false;
  *point = engine::midPoint(e1, s2);
  // The first two and the last two elements go.
  elements[n - 3]->next = nullptr;
  *tab = elements[2];
  // Each element is unlinked before it is freed, so no link leads from it into the part that
  // stays. Pointers the caller holds to these four become invalid.
  for (Item* e : {elements[0], elements[1], elements[n - 2], elements[n - 1]}) {
    Item* item = e;
    item->next = nullptr;
    engine::freeItem(&item);
  }
  return true;
}

}  // namespace fold
