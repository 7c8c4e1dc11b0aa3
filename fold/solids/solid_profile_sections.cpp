/*
 * Completes a stack of cross sections so that every section lies on the profile and is ready for
 * lofting. addIntermediateSections drives the work: it measures the drawn sections along side B,
 * walks that side's vertices to insert new sections, then measures again and finishes all
 * outlines. For each vertex, makeIntermediateSection asks chooseIntermediateShape whether to scale
 * a neighbour's outline or blend two, and blending relies on subListBetweenPoints to pair up
 * stretches of the two outlines. The section list must ascend in distanceOnSideB, and heights must
 * stay in profile coordinates until the last measurement, because measuring looks sections up on
 * side B by edgeX and height.
 */
#include "fold/solids/solid_profile_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_matching.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "fold/model/solid_sections.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/solids/solid_profile.h"
#include "fold/solids/solid_profile_items.h"

namespace fold {

using engine::BoundingBox;
using engine::Item;
using engine::ItemKind;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

namespace {

constexpr float kArcPieceSweep = 0.3f;

Point2D blendPoints(Point2D p, float wp, Point2D q, float wq) {
  return {p.x * wp + q.x * wq, p.y * wp + q.y * wq};
}

Point2D pointOnSegmentAt(const SegmentGeom& g, float d) {
  Point2D out;
  engine::pointAtDistanceOnSegment(g, d, out);
  return out;
}

// A copy of the line or arc reduced to the part between two distances.
LineItem* itemPiece(const LineItem* item, float from, float to) {
  auto* piece = static_cast<LineItem*>(engine::copyItem(item));
  piece->geometry = engine::segmentPiece(item->geometry, from, to);
  return piece;
}

// The scaled copy of an outline: the point (from, 0) goes to (to, 0) and
// distances grow by k.
void scaleOutlineAbout(float k, float from, float to, Item* outline) {
  // The offset undoes the shift that scaling gives to from. With k 0.5, from 1 and to 3 the offset
  // is 2.5, so x = 1 lands on 3 and x = 6 lands on 5.5; y is scaled about 0.
  const engine::Transform2D t{to - k * from, 0.0f, k, 0.0f, 0.0f, k};
  engine::transformItemList(t, outline);
}

// Shares the height and both side distances of the given section but has a zero-length line at the
// origin as its outline, so it can cap a section without adding height.
SolidSection* pointSectionLike(const SolidSection* like) {
  SolidSection* s = newSolidSection();
  s->outline = engine::makeLine({0.0f, 0.0f}, {0.0f, 0.0f});
  s->height = like->height;
  s->distanceOnSideA = like->distanceOnSideA;
  s->distanceOnSideB = like->distanceOnSideB;
  return s;
}

// The larger of |change of the distance| / |change of height| towards the
// neighbours given; 100 for a height change below 0.005; 0 without any.
float slopeTowards(const SolidSection* s, const SolidSection* p, const SolidSection* n, bool sideA) {
  float slope = 0.0f;
  for (const SolidSection* other : {p, n}) {
    if (other == nullptr) continue;
    const float dh = std::fabs(other->height - s->height);
    const float dd = sideA ? std::fabs(other->distanceOnSideA - s->distanceOnSideA)
                           : std::fabs(other->distanceOnSideB - s->distanceOnSideB);
    // Two sections at practically the same height would give a huge or undefined quotient, so a
    // fixed steep value stands in for it.
    slope = std::max(slope, dh < kSameSpot ? 100.0f : dd / dh);
  }
  return slope;
}

// With a full wrap the ring needs a point opposite its front seam.
void splitOppositeSeam(Item* outline) {
  BoundingBox box;
  engine::itemListBox(outline, &box);
  if (engine::boxIsVoid(box)) return;
  const float middle = (box.ymin + box.ymax) * 0.5f;
  Item* seam = nullptr;
  for (Item* item = outline; item != nullptr; item = item->next) {
    // The seam is the item starting closest to x = 0 among those that start in the lower half of
    // the box; of equals the first one wins.
    const Point2D start = itemStartOf(item);
    if (start.y < middle && (seam == nullptr || std::fabs(start.x) < std::fabs(itemStartOf(seam).x)))
      seam = item;
  }
  if (seam == nullptr) return;
  const float half = engine::itemListLength(outline) * 0.5f;
  float along = 0.0f;
  Item* item = seam;
  do {
    const float length = engine::itemLength(item);
    if (along + length >= half) {
      const float inside = half - along;
      // A cut within tolerance of either end would leave a sliver, and a vertex already stands
      // there, so the item stays whole.
      if (isLineOrArc(item) && inside > kSameSpot && length - inside > kSameSpot)
        cutItemAtDistance(static_cast<LineItem*>(item), inside);
      return;
    }
    along += length;
    // Past the end of the list the walk continues at its head, because the seam may lie anywhere
    // in the list.
    item = item->next != nullptr ? item->next : outline;
  } while (item != seam);
}

}  // namespace

// --- measures ---

void measureSectionsOnSide(const Item* sideB, SolidSection* sections) {
  // Overwrites distanceOnSideB and endMatch from edgeX and height alone, so it may be run again
  // after sections are inserted, as long as the heights still use side B's coordinates.
  for (SolidSection* s = sections; s != nullptr; s = s->next) {
    nearestLineOrArc(sideB, {s->edgeX, s->height}, nullptr, nullptr, &s->distanceOnSideB);
    Point2D crossings[kMaxCrossings];
    const int32_t count = intersectListsAtHeight(sideB, nullptr, s->height, kMaxCrossings, crossings);
    // Without a crossing endMatch becomes 0; the count must be tested first, since crossings[count
    // - 1] would otherwise be read before the array.
    s->endMatch = count > 0 && std::fabs(crossings[count - 1].x - s->edgeX) <= 0.01f ? 1 : 0;
  }
}

bool sectionSpanAtHeight(engine::EngineContext*, float y, const Item* outline, float* left, float* right) {
  Point2D crossings[kMaxCrossings];
  const int32_t count = intersectListsAtHeight(outline, nullptr, y, kMaxCrossings, crossings);
  // On failure left and right keep their former values, so callers must test the result before
  // using them.
  if (count == 0) return false;
  *left = crossings[0].x;
  *right = crossings[count - 1].x;
  return true;
}

// --- outline pieces ---

void splitArcsByAngle(Item* list) {
  halveWideArcs(list, kWideArcSweep);
  for (Item* item = list; item != nullptr;) {
    // The successor is taken before the split, which links new pieces behind the item; the loop
    // thus skips those pieces instead of visiting them again.
    Item* following = item->next;
    if (isLineOrArc(item)) {
      auto* line = static_cast<LineItem*>(item);
      if (!engine::isStraight(line->geometry)) {
        // The count is rounded down, so a sweep of 1.0 gives 3 pieces of about 0.333 each, and an
        // arc turning through less than 0.6 stays whole. The sign of the sweep, its turning
        // direction, does not matter here.
        const auto count = static_cast<int32_t>(std::floor(std::fabs(line->geometry.sweep) / kArcPieceSweep));
        if (count >= 2) splitItemEvenly(line, count);
      }
    }
    item = following;
  }
}

engine::ItemListPtr subListBetweenPoints(const Item* closed, Point2D p, Point2D q) {
  float fromAlong = 0.0f;
  float toAlong = 0.0f;
  const Item* from = nearestLineOrArc(closed, p, nullptr, &fromAlong, nullptr);
  const Item* to = nearestLineOrArc(closed, q, nullptr, &toAlong, nullptr);
  // Null means that the closed list holds no line or arc to project the points on.
  if (from == nullptr || to == nullptr) return nullptr;
  engine::ItemListPtr out;
  auto pieceOf = [&](const Item* item, float a, float b) {
    if (isLineOrArc(item))
      engine::appendItem(out.head(), itemPiece(static_cast<const LineItem*>(item), a, b));
    else
      engine::appendItem(out.head(), engine::copyItem(item));
  };
  // One piece is enough only when q does not lie before p on the shared item. If it does, the code
  // below goes all the way round: the item's tail, every other item, then its head.
  if (from == to && toAlong >= fromAlong) {
    pieceOf(from, fromAlong, toAlong);
    return out;
  }
  // On a square with sides of 10, with p 7 along the first side and q 2 along the third, the
  // result is pieces of 3, 10 and 2.
  pieceOf(from, fromAlong, engine::itemLength(from));
  const Item* item = from->next != nullptr ? from->next : closed;
  while (item != to) {
    engine::appendItem(out.head(), engine::copyItem(item));
    item = item->next != nullptr ? item->next : closed;
  }
  pieceOf(to, 0.0f, toAlong);
  // A point sitting on a vertex yields a first or last piece of no length, which must not remain
  // in the outline.
  engine::dropZeroLengthLines(out.head());
  return out;
}

engine::ItemListPtr blendSectionOutlines(const Item* a, const Item* b, float t) {
  // The longer outline supplies the items to walk, and the shorter one supplies matching points.
  // The weights follow that choice: with t = 0.25 the driving outline weighs 0.75 if it is a, but
  // 0.25 if it is b. Both outlines should run the same way round, because the matching stretch is
  // taken in list direction.
  const bool aDrives = engine::itemListLength(a) >= engine::itemListLength(b);
  const Item* driving = aDrives ? a : b;
  const Item* other = aDrives ? b : a;
  const float drivingWeight = aDrives ? 1.0f - t : t;
  const float otherWeight = 1.0f - drivingWeight;
  engine::ItemListPtr out;
  for (const Item* item = driving; item != nullptr; item = item->next) {
    if (!isLineOrArc(item)) {
      engine::appendItem(out.head(), engine::copyItem(item));
      continue;
    }
    const auto* line = static_cast<const LineItem*>(item);
    const SegmentGeom& g = line->geometry;
    Point2D startFoot;
    Point2D endFoot;
    // With nothing to project on in the other outline, the item is taken over unblended.
    if (nearestLineOrArc(other, g.start, &startFoot, nullptr, nullptr) == nullptr ||
        nearestLineOrArc(other, g.end, &endFoot, nullptr, nullptr) == nullptr) {
      engine::appendItem(out.head(), engine::copyItem(item));
      continue;
    }
    // The pieces of the driving item and the matching points of the other
    // outline: its items between the two feet, or the one foot.
    std::vector<float> cuts{0.0f};
    std::vector<Point2D> otherPoints;  // start, middle, end of each piece
    engine::ItemListPtr part;
    // Both ends meet the other outline at one spot, as at a corner, so the whole item is blended
    // towards that single point.
    if (engine::pointDistance(startFoot, endFoot) <= kSameSpot) {
      cuts.push_back(g.length);
      otherPoints.insert(otherPoints.end(), {startFoot, startFoot, startFoot});
    } else {
      part = subListBetweenPoints(other, startFoot, endFoot);
      const float total = engine::itemListLength(part.get());
      float along = 0.0f;
      for (const Item* p = part.get(); p != nullptr; p = p->next) {
        along += engine::itemLength(p);
        // The item is divided in the proportions of the matching stretch: for a length of 10
        // against parts of 2 and 3 the cuts are 0, 4 and 10. Each cut added here goes with exactly
        // three entries in otherPoints, which the loop below indexes as 3 * k.
        cuts.push_back(total > 0.0f ? g.length * along / total : g.length);
        Point2D middle;
        engine::itemMidpoint(*p, middle);
        otherPoints.insert(otherPoints.end(), {itemStartOf(p), middle, itemEndOf(p)});
      }
      if (part == nullptr) {
        cuts.push_back(g.length);
        otherPoints.insert(otherPoints.end(), {startFoot, startFoot, endFoot});
      }
    }
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const float from = cuts[k];
      // The last piece ends at the full length and at g.end itself, so rounding in the summed cuts
      // cannot open a gap to the next item.
      const float to = k + 2 == cuts.size() ? g.length : cuts[k + 1];
      const Point2D d0 = k == 0 ? g.start : pointOnSegmentAt(g, from);
      const Point2D d1 = pointOnSegmentAt(g, (from + to) * 0.5f);
      const Point2D d2 = k + 2 == cuts.size() ? g.end : pointOnSegmentAt(g, to);
      const Point2D b0 = blendPoints(d0, drivingWeight, otherPoints[3 * k], otherWeight);
      const Point2D b1 = blendPoints(d1, drivingWeight, otherPoints[3 * k + 1], otherWeight);
      const Point2D b2 = blendPoints(d2, drivingWeight, otherPoints[3 * k + 2], otherWeight);
      auto* piece = static_cast<LineItem*>(engine::copyItem(item));
      // Start, middle and end are blended separately and a new segment is fitted through them, so
      // the curvature of a piece can differ from that of both sources.
      engine::arcThroughThreePoints(b0, b1, b2, piece->geometry);
      engine::appendItem(out.head(), piece);
    }
  }
  engine::mergeContinuingItems(out.get(), 0.01f, 2);
  return out;
}

// --- the shape at a height ---

int32_t chooseIntermediateShape(engine::EngineContext* workspace, const Item* sideB, const Item* sideA,
                                const SolidSection* lower, const SolidSection* upper, float distance,
                                IntermediateShape* out) {
  // Collected in a local record and copied to out only once the profile has been matched; a return
  // of 0 leaves out untouched.
  IntermediateShape r;
  float left = 0.0f;
  float right = 0.0f;
  // Widths are taken on the line y = 0 of each outline's own plane; an outline that does not reach
  // this line cannot be fitted to the profile.
  if (!sectionSpanAtHeight(workspace, 0.0f, lower->outline, &left, &right)) return 0;
  r.lowerWidth = right - left;
  r.lowerCentre = (left + right) * 0.5f;
  if (!sectionSpanAtHeight(workspace, 0.0f, upper->outline, &left, &right)) return 0;
  r.upperWidth = right - left;
  r.upperCentre = (left + right) * 0.5f;

  r.profilePoint = pointAlongItems(sideB, distance);
  Point2D partner;
  if (!matchPointAcrossProfile(sideB, sideA, r.profilePoint, &r.distanceOnSideA, &partner)) {
    // Without a partner on side A only a point at x = 0 is accepted. It becomes its own partner,
    // which makes the local width 0.
    if (std::fabs(r.profilePoint.x) > kSameSpot) return 0;
    partner = r.profilePoint;
    nearestLineOrArc(sideA, partner, nullptr, nullptr, &r.distanceOnSideA);
  }
  r.localWidth = r.profilePoint.x - partner.x;
  r.localCentre = (r.profilePoint.x + partner.x) * 0.5f;

  const bool sameAsLower = std::fabs(r.localWidth - r.lowerWidth) <= kSameSpot;
  const bool sameAsUpper = std::fabs(r.localWidth - r.upperWidth) <= kSameSpot;
  r.equalsLowerWidth = sameAsLower;
  *out = r;
  if (sameAsLower && !sameAsUpper) return 1;
  if (sameAsUpper && !sameAsLower) return 2;
  // Outside the range of both widths the neighbour closer in width is scaled. For widths 10 and
  // 20, a local width of 25 takes the upper outline and 8 takes the lower one.
  if (!sameAsLower && !sameAsUpper) {
    if (r.localWidth > r.lowerWidth && r.localWidth > r.upperWidth)
      return r.lowerWidth <= r.upperWidth ? 2 : 1;
    if (r.localWidth < r.lowerWidth && r.localWidth < r.upperWidth)
      return r.upperWidth <= r.lowerWidth ? 2 : 1;
  }
  // The width lies between the two or equals both. If scaling the lower outline and moving its
  // centre onto the upper centre reproduces the upper outline, the two differ only in size, and
  // scaling the wider one replaces a blend.
  const float k = r.lowerWidth > 0.0f ? r.upperWidth / r.lowerWidth : 1.0f;
  const engine::Transform2D fit{r.upperCentre - k * r.lowerCentre, 0.0f, k, 0.0f, 0.0f, k};
  if (engine::transformedItemsMatchInOrder(lower->outline, fit, upper->outline))
    return r.lowerWidth < r.upperWidth ? 2 : 1;
  return 3;
}

SolidSection* makeIntermediateSection(engine::EngineContext* workspace, const Item* sideB, const Item* sideA,
                                      const SolidSection* lower, const SolidSection* upper, float distance) {
  IntermediateShape shape;
  const int32_t kind = chooseIntermediateShape(workspace, sideB, sideA, lower, upper, distance, &shape);
  if (kind == 0) return nullptr;
  Item* outline = nullptr;
  if (kind == 3) {
    float t = 0.0f;
    // Reaching a blend with the lower width means the upper width is equal too, so width cannot
    // place the section and the distance along side B does. Otherwise width decides: between 10
    // and 20, a local width of 14 gives t = 0.4.
    if (shape.equalsLowerWidth) {
      const float span = upper->distanceOnSideB - lower->distanceOnSideB;
      t = span != 0.0f ? (distance - lower->distanceOnSideB) / span : 0.0f;
    } else {
      const float span = shape.upperWidth - shape.lowerWidth;
      t = span != 0.0f ? (shape.localWidth - shape.lowerWidth) / span : 0.0f;
    }
    // The arcs are split in copies because the neighbours' own outlines are still needed unchanged
    // for further sections.
    const engine::ItemListPtr lowerCopy = engine::copyItemListPtr(lower->outline);
    const engine::ItemListPtr upperCopy = engine::copyItemListPtr(upper->outline);
    splitArcsByAngle(lowerCopy.get());
    splitArcsByAngle(upperCopy.get());
    outline = blendSectionOutlines(lowerCopy.get(), upperCopy.get(), t).release();
  } else {
    const SolidSection* source = kind == 1 ? lower : upper;
    const float width = kind == 1 ? shape.lowerWidth : shape.upperWidth;
    const float centre = kind == 1 ? shape.lowerCentre : shape.upperCentre;
    const bool same = std::fabs(shape.localWidth - width) <= kSameSpot;
    // Widths within tolerance keep the exact size of the source, and a source without width cannot
    // supply a ratio, so both use a factor of 1.
    const float k = same || width <= 0.0f ? 1.0f : shape.localWidth / width;
    outline = engine::copyItemList(source->outline);
    scaleOutlineAbout(k, centre, shape.localCentre, outline);
  }
  SolidSection* section = newSolidSection();
  section->outline = outline;
  section->height = shape.profilePoint.y;
  section->edgeX = shape.profilePoint.x;
  section->distanceOnSideB = distance;
  section->distanceOnSideA = shape.distanceOnSideA;
  section->centreX = shape.localCentre;
  return section;
}

// --- adding them ---

void addIntermediateSections(engine::EngineContext* workspace, Item* sideA, Item* sideB, float u,
                             bool fullWrap, SolidSection** sections, float* baseOffset) {
  BoundingBox boxB;
  engine::itemListBox(sideB, &boxB);
  const float bottom = engine::boxIsVoid(boxB) ? 0.0f : boxB.ymin;
  if (baseOffset != nullptr) *baseOffset = -bottom;
  if (*sections == nullptr) return;
  measureSectionsOnSide(sideB, *sections);

  // Below the first section.
  const Item* item = sideB;
  // h is the distance at which the current item starts, and previous is the last distance tried;
  // -1 lets the vertex at 0 through. With sections at 5 and 20 and vertices at 0, 8, 15 and 30,
  // this loop handles 0, the next one 8 and 15, and the last one 30.
  float h = 0.0f;
  float previous = -1.0f;
  SolidSection* first = *sections;
  SolidSection** insertAt = sections;
  while (item != nullptr && h < first->distanceOnSideB - kSameSpot) {
    if (h > previous + kSameSpot) {
      // The first drawn section serves as both neighbours, and first keeps pointing to it, so
      // sections made here are not shaped after each other. A null result just leaves that vertex
      // without a section.
      if (SolidSection* made = makeIntermediateSection(workspace, sideB, sideA, first, first, h)) {
        made->next = first;
        *insertAt = made;
        insertAt = &made->next;
      }
      previous = h;
    }
    h += engine::itemLength(item);
    item = item->next;
  }

  // Between sections: each one made goes in before the upper section.
  SolidSection* lower = first;
  while (item != nullptr && lower->next != nullptr) {
    SolidSection* upper = lower->next;
    // A vertex within tolerance of a section, or of the last distance tried, needs no section of
    // its own.
    if (h > previous + kSameSpot && h > lower->distanceOnSideB + kSameSpot &&
        h < upper->distanceOnSideB - kSameSpot) {
      if (SolidSection* made = makeIntermediateSection(workspace, sideB, sideA, lower, upper, h)) {
        made->next = upper;
        lower->next = made;
        lower = made;  // later ones follow it, still below upper
      }
      previous = h;
    }
    const float end = h + engine::itemLength(item);
    if (end >= upper->distanceOnSideB - kSameSpot) {
      // The band moves up; at the last section the walk stays on this item.
      lower = upper;
      if (upper->next == nullptr) break;
    }
    h = end;
    item = item->next;
  }

  // Above the last section.
  SolidSection* last = lower;
  while (last->next != nullptr) last = last->next;
  // top stays on the last drawn section as the model for all shapes above it, while last moves on
  // to the end of the growing list.
  const SolidSection* top = last;
  previous = std::max(previous, top->distanceOnSideB);
  for (; item != nullptr; item = item->next) {
    // Item ends are used here, not starts, so the final end of side B gets a section too. h still
    // holds the start of the item on which the walk stopped.
    const float end = h + engine::itemLength(item);
    h = end;
    if (end <= previous + kSameSpot) continue;
    if (SolidSection* made = makeIntermediateSection(workspace, sideB, sideA, top, top, end)) {
      last->next = made;
      last = made;
    }
    previous = end;
  }

  // The inserted sections need endMatch, and this must happen before bottom is subtracted from the
  // heights below.
  measureSectionsOnSide(sideB, *sections);

  // Sections without extent become points; the top is closed.
  for (SolidSection* s = *sections; s != nullptr; s = s->next) {
    if (engine::itemListLength(s->outline) < kSameSpot) {
      engine::freeItemList(&s->outline);
      s->outline = engine::makeLine({0.0f, 0.0f}, {0.0f, 0.0f});
    }
  }
  // The cap has the same height as the section under it, so the slope between them counts as 100
  // in the loop below.
  if (engine::itemListLength(last->outline) > kSameSpot) {
    last->next = pointSectionLike(last);
    last = last->next;
  }

  for (SolidSection* s = *sections; s != nullptr; s = s->next) {
    s->height -= bottom;
    if (engine::itemListSignedArea(s->outline) < 0.0) engine::reverseItemChain(&s->outline);
  }

  const SolidSection* before = nullptr;
  for (SolidSection* s = *sections; s != nullptr; before = s, s = s->next) {
    // A section at distance 0, the start of side B, does not count as a lower neighbour when the
    // slope is taken.
    const SolidSection* p = before != nullptr && before->distanceOnSideB != 0.0f ? before : nullptr;
    const float g = slopeTowards(s, p, s->next, true);
    const float f = slopeTowards(s, p, s->next, false);
    // The steeper side sets the step, capped at 3. The step is u for a slope of 0, u / 2 for a
    // slope of 1 and about u / 6.2 at the cap, so outlines are divided more finely where the
    // profile moves quickly sideways.
    const float e = std::min(std::max(g, f), 3.0f);
    tessellateArcs(&s->outline, u / (e * std::sqrt(e) + 1.0f));
    // Runs after the tessellation, so the half-way point is measured on the final pieces of the
    // outline.
    if (fullWrap) splitOppositeSeam(s->outline);
    engine::freeItemTree(&s->faceTree);
  }
}

}  // namespace fold
