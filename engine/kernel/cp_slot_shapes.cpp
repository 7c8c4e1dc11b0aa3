/*
 * Builds tool-path outlines round slot items, each from two calls of slotShapeSide with the item's
 * ends swapped. A side runs along one flank as an arc, flattened where it would go too deep, and
 * then crosses the item's axis to where the other side starts. slotShapeForItem first limits how
 * far the arcs reach past the ends when a neighbour lies in line, while rebuildSlotShapes remakes
 * the shapes of the settings' slot items without that check and builds a tree over them. Widths,
 * angles and gaps are read from the CP settings, which must be filled beforehand.
 */
#include "engine/kernel/cp_slot_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/cp_settings.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

constexpr float kFar = 1e10f;
constexpr float kNeighbourReach = 0.1f;
constexpr float kAngleStepFloor = 0.0025f;
constexpr float kFlatSine = 0.01f;
// Matches the cotangent at a sine of 0.01, about 100, so the cap sets in without a jump.
constexpr float kFlatCotangent = 100.0f;

Point2D moved(Point2D p, Point2D v, float t) { return Point2D{p.x + v.x * t, p.y + v.y * t}; }
Point2D scaledFrom(Point2D o, Point2D p, float f) { return Point2D{o.x + f * (p.x - o.x), o.y + f * (p.y - o.y)}; }

LineItem* toolLine(int16_t lineType, Point2D a, Point2D b) {
  LineItem* line = makeLine(a, b);
  line->typeCode = lineType;
  line->pen = kFreePen;
  return line;
}

// The pulled-in ends of a slot item: moved t along it from each end
// (outwards for a negative t).
void slotEnds(const LineItem& item, Point2D* p1, Point2D* p2, float* t) {
  const CpSettings& cp = cpSettings();
  const SegmentGeom& g = item.geometry;
  Point2D u;
  float length = 0.0f;
  // The pull-in stays just under half the length so that the two ends cannot pass each other. With
  // length 10 and endPathOffset 2, t is -2 and the ends move out to 14 apart.
  unitVectorBetween(g.start, g.end, u, length);
  *t = std::min(length / 2.0f - kPointTolerance, -cp.endPathOffset);
  *p1 = moved(g.start, u, *t);
  *p2 = moved(g.end, u, -*t);
}

float slotDepth(const LineItem& item) { return cpSettings().slotDepthScale * float(item.marker) / 255.0f; }

// How far the shape reaches behind x = 0.
float reachBehind(const Item* shape) {
  // Starting at 0 makes the result 0 for a shape that lies wholly ahead. Every item must be a line
  // item, as those of slotShapeSide are.
  float xmin = 0.0f;
  for (const Item* i = shape; i; i = i->next) {
    BoundingBox box;
    segmentBox(asLine(i)->geometry, &box);
    xmin = std::min(xmin, box.xmin);
  }
  return -xmin;
}

void removeShortItems(Item** list) {
  Item** link = list;
  while (*link) {
    Item* item = *link;
    const LineItem* line = asLine(item);
    if (line && line->geometry.length < kPointTolerance) {
      *link = item->next;
      item->next = nullptr;
      freeItem(&item);
    } else {
      link = &item->next;
    }
  }
}

}  // namespace

// Appends the side on the left of p to q, running from q back to p. The depth a counts from the
// axis p-q, not from the flank, which lies a tool radius off it. With atEnd the ends stay where
// they are, the cross piece is straight and extras is not touched, so it may be null.
void slotShapeSide(Point2D p, Point2D q, float a, float angle, bool atEnd, bool slot, Item** shape, Item** extras) {
  const CpSettings& cp = cpSettings();
  const float r = cp.toolRadius;
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(p, q, u, length);
  const Point2D n{-u.y, u.x};
  const float sine = std::sin(angle);
  const float k = sine < kFlatSine ? kFlatCotangent : std::cos(angle) / sine;
  Point2D pp = p;
  Point2D qq = q;
  if (!atEnd) {
    // The cap of 0.4 leaves at least a fifth of the length between the ends: length 10 and
    // spliceDistance 6 give a pull-in of 4 and g = 2.
    const float o = std::min(cp.spliceDistance, 0.4f * length);
    pp = moved(p, u, o);
    qq = moved(q, u, -o);
  }
  const float g = pointDistance(pp, qq);
  Item* side = nullptr;
  Item* tail = nullptr;
  LineItem* arc = toolLine(kPeripheryToolType, moved(qq, n, r), moved(pp, n, r));
  SegmentGeom& ag = arc->geometry;
  // A quarter turn gives k = 0 and a half circle over the chord. Smaller angles move the centre
  // outwards, so the arc swells past both ends: with g = 10 and 30 degrees the centre lies 8.66
  // off the chord and 10 from each end.
  ag.centre = moved(midPoint(ag.start, ag.end), n, g / 2.0f * k);
  ag.radius = g / 2.0f;
  ag.sweep = kHalfTurn;
  normaliseLineSegment(*arc);
  LineItem* cross = toolLine(kPeripheryToolType, moved(pp, n, r), moved(pp, n, -r));
  if (!atEnd) {
    if (extras) appendItem(extras, toolLine(kCreaseEndToolType, moved(p, n, r), moved(p, n, -r)));
    // The caps at the two ends each take up r of the space between them, so they would overlap
    // when g is under 2r; with r = 3 and g = 5 the cap is left out.
    if (2.0f * r > g) {
      Item* dropped = cross;
      freeItem(&dropped);
      cross = nullptr;
    } else {
      SegmentGeom& cg = cross->geometry;
      cg.centre = pp;
      cg.radius = r;
      cg.sweep = -kHalfTurn;
      cg.length = r * kHalfTurn;
    }
  }
  Point2D middle;
  itemMidpoint(*arc, middle);
  const float bulge = pointDistance(middle, midPoint(ag.start, ag.end));
  // The arc's ends already lie r off the axis, which leaves a - r for the bulge. With a = 4, r = 1
  // and a bulge of 10, f is 0.3 and both halves end 3 above the chord, at depth 4. A depth below r
  // gives f = 0, and only the straight join remains.
  if (ag.radius > 0.0f && bulge > a - r + kPointTolerance) {
    // Flattened: each half of the arc shrinks towards its own end by the
    // ratio that brings the middle down to the depth, and a straight item
    // joins the two.
    const float f = std::max(0.0f, (a - r) / bulge);
    // Copied because ag refers to the arc itself and changes below, while the second half still
    // needs the old ends and centre.
    const SegmentGeom whole = ag;
    LineItem* second = asLine(copyItem(arc));
    SegmentGeom& sg = second->geometry;
    ag.centre = scaledFrom(whole.start, whole.centre, f);
    ag.end = scaledFrom(whole.start, middle, f);
    sg.centre = scaledFrom(whole.end, whole.centre, f);
    sg.start = scaledFrom(whole.end, middle, f);
    for (SegmentGeom* half : {&ag, &sg}) {
      half->radius = pointDistance(half->centre, half == &ag ? half->start : half->end);
      half->sweep = whole.sweep / 2.0f;
      half->length = std::fabs(half->sweep) * half->radius;
      if (half->radius < kPointTolerance) {
        // Shrunk to its fixed point: removed with the short items.
        const Point2D fixed = half == &ag ? half->start : half->end;
        *half = straightSegment(fixed, fixed);
      }
    }
    appendWithTail(arc, &side, &tail);
    const Point2D joinStart = ag.end;
    const Point2D joinEnd = sg.start;
    const float joinLength = pointDistance(joinStart, joinEnd);
    // The gap sits in the middle of the join: length 10 and a gap of 2 leave two pieces of 4. A
    // join too short for it stays whole, and an arc that was not flattened gets no gap.
    if (slot && joinLength > cp.slotGap + 0.01f) {
      Point2D v;
      float l = 0.0f;
      unitVectorBetween(joinStart, joinEnd, v, l);
      const float half = (l - cp.slotGap) / 2.0f;
      appendWithTail(toolLine(kPeripheryToolType, joinStart, moved(joinStart, v, half)), &side, &tail);
      appendWithTail(toolLine(kPeripheryToolType, moved(joinEnd, v, -half), joinEnd), &side, &tail);
    } else {
      appendWithTail(toolLine(kPeripheryToolType, joinStart, joinEnd), &side, &tail);
    }
    appendWithTail(second, &side, &tail);
  } else {
    appendWithTail(arc, &side, &tail);
  }
  if (cross) appendWithTail(cross, &side, &tail);
  removeShortItems(&side);
  if (side) appendItemChain(side, shape);
}

void slotShapeForItem(const Item* prev, const Item& item, const Item* next, bool atEnd, bool slot, Item** out,
                      Item** extras) {
  const CpSettings& cp = cpSettings();
  const LineItem* line = asLine(&item);
  if (!line) return;
  Point2D p1;
  Point2D p2;
  float t = 0.0f;
  slotEnds(*line, &p1, &p2, &t);
  const SegmentGeom& g = line->geometry;
  float v = kFar;
  // Takes a neighbour into account only if its facing end lies within kNeighbourReach of the
  // item's line and beyond the item's own end; v keeps the smallest distance, or kFar if there is
  // none.
  const auto consider = [&](const Item* neighbour, bool before) {
    const LineItem* other = asLine(neighbour);
    if (!other) return;
    const Point2D at = before ? other->geometry.end : other->geometry.start;
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(at, straightSegment(g.start, g.end), foot, along, offset);
    if (std::fabs(offset) > kNeighbourReach) return;
    if (before && along < 0.0f) v = std::min(v, pointDistance(at, g.start));
    if (!before && along > g.length) v = std::min(v, pointDistance(at, g.end));
  };
  consider(prev, true);
  consider(next, false);
  const float depth = slotDepth(*line);
  float m = cp.slotAngle;
  if (v < kFar && slot) {
    // Half of what the neighbour distance leaves after slotLimit, the other half staying free for
    // the neighbour. Adding t converts it to a reach measured from the moved end: v = 10,
    // slotLimit = 2 and t = 1 allow 5.
    const float limit = (v - cp.slotLimit) / 2.0f + t;
    const float length = pointDistance(p1, p2);
    // The trial lies on the x axis with its start at the origin, so whatever reaches past that end
    // has a negative x. One end is enough, as the arc is symmetric.
    auto beyond = [&](float angle) {
      Item* trial = nullptr;
      Item* none = nullptr;
      slotShapeSide(Point2D{0.0f, 0.0f}, Point2D{length, 0.0f}, depth, angle, true, false, &trial, &none);
      const bool far = reachBehind(trial) > limit;
      freeItemList(&trial);
      freeItemList(&none);
      return far;
    };
    if (m < kQuarterTurn && beyond(m)) {
      // Halving search for the smallest angle that keeps within the limit, since the reach shrinks
      // as the angle grows and vanishes at a quarter turn. The result is within the last step,
      // under 0.005, of that angle; a negative limit drives it close to a quarter turn.
      for (float step = (kQuarterTurn - m) / 2.0f; step >= kAngleStepFloor; step /= 2.0f) {
        m += beyond(m) ? step : -step;
      }
    }
  }
  const bool gap = slot && cp.slotGaps;
  // Only this side can get the gap; the call with swapped ends passes false.
  slotShapeSide(p1, p2, depth, m, atEnd, gap, out, extras);
  slotShapeSide(p2, p1, depth, m, atEnd, false, out, extras);
}

// Keeps the list up to and including last and replaces everything after it; a null last replaces
// the whole list. The old tree is released before the items are freed.
void rebuildSlotShapes(Item** list, Item* last, ItemTreeNode** tree) {
  releaseItemTree(tree);
  Item** tailLink = last ? &last->next : list;
  freeItemList(tailLink);
  Item* shapes = nullptr;
  for (const Item* item = cpSettings().slotItems; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    Point2D p1;
    Point2D p2;
    float t = 0.0f;
    slotEnds(*line, &p1, &p2, &t);
    const float depth = slotDepth(*line);
    slotShapeSide(p1, p2, depth, cpSettings().slotAngle, true, false, &shapes, nullptr);
    slotShapeSide(p2, p1, depth, cpSettings().slotAngle, true, false, &shapes, nullptr);
  }
  if (shapes) appendItemChain(shapes, list);
  if (!*list) return;
  // The new tree covers the kept items as well as the new shapes; an empty list returns above
  // without one.
  buildItemTree(list, 0, tree);
  collectItemNodes(*tree, list);
}

}  // namespace engine
