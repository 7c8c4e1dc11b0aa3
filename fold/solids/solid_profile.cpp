/*
 * Prepares the side profile and the cross sections of a solid for lofting. The profile is given
 * item ends where it crosses x = 0, the faces become a list of sections ordered by height, and
 * each section is scaled to the profile's width at its height. alignProfileSides then divides the
 * two sides together into straight pieces whose ends face each other. The fit has to come before
 * the alignment, since it stores each section's distance along both sides, where the alignment
 * cuts. Most steps edit the item lists in place and rest on two shared searches, the crossings at
 * a height and the nearest line or arc.
 */
#include "fold/solids/solid_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/model/face.h"
#include "fold/model/solid_sections.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/solids/solid_profile_items.h"

namespace fold {

using engine::BoundingBox;
using engine::Item;
using engine::ItemKind;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

namespace {

// Used both as a distance along an item, where a point this close to an end counts as that end,
// and as the difference in y below which two crossings are one.
constexpr float kAxisEndMargin = 0.015f;

// The default label outline: the rectangle round the lines of its section.
engine::ItemListPtr labelBoxOutline(engine::EngineContext*, const SolidLabel* label) {
  // Gives null for a label without a section or whose section yields no path items; the alignment
  // then passes over the label.
  if (label == nullptr || label->section == nullptr) return nullptr;
  engine::ItemListPtr copies;
  Item* tail = nullptr;
  engine::collectPathItemCopies(label->section, copies.head(), &tail);
  if (copies == nullptr) return nullptr;
  BoundingBox box;
  engine::itemListBox(copies.get(), &box);
  return engine::boxToItemList(box, 14);
}

// The straight segment between two points as a line's geometry.
void makeStraight(LineItem& item, Point2D from, Point2D to) {
  item.geometry = engine::straightSegment(from, to);
}

// Replaces the item by straight pieces through the points (points[0] and
// points[count] are its ends); returns the last piece.
LineItem* replaceByStraightPieces(LineItem* item, const Point2D* points, int32_t count) {
  LineItem* last = item;
  // Works from the last piece back, putting each new one straight after the item, so they end up
  // in order. With count 3 the pieces 2-3 and 1-2 are inserted and the item itself becomes 0-1,
  // which keeps pointers to it valid. With count 1 the item is simply straightened.
  for (int32_t i = count - 1; i >= 1; --i) {
    auto* piece = static_cast<LineItem*>(engine::copyItem(item));
    makeStraight(*piece, points[i], points[i + 1]);
    piece->next = item->next;
    item->next = piece;
    // The first piece inserted is the one that stays at the end.
    if (last == item) last = piece;
  }
  makeStraight(*item, points[0], points[1]);
  return last;
}

}  // namespace

// --- item services shared with the intermediate sections ---

bool isLineOrArc(const Item* item) {
  // Lines and arcs share one item kind. Null answers false, so a missing successor can be passed
  // without a test.
  return item != nullptr && item->kind == ItemKind::Line;
}

Point2D itemStartOf(const Item* item) {
  return engine::curveItemStart(*item);
}
Point2D itemEndOf(const Item* item) {
  return engine::curveItemEnd(*item);
}

// Finds the closest line or arc and, where asked, the nearest point on it and its distance along
// the item and along the whole list. Of equally near items the first wins. The outputs are left
// untouched when the list holds no line or arc, so callers test the returned pointer or preset the
// values.
Item* nearestLineOrArc(const Item* list, Point2D point, Point2D* foot, float* alongItem, float* alongList) {
  const Item* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  float prefix = 0.0f;
  for (const Item* item = list; item != nullptr; item = item->next) {
    if (isLineOrArc(item)) {
      Point2D nearest;
      float along = 0.0f;
      float distance = 0.0f;
      engine::nearestPointOnItem(point, *item, &nearest, &along, &distance);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = item;
        if (foot) *foot = nearest;
        if (alongItem) *alongItem = along;
        if (alongList) *alongList = prefix + along;
      }
    }
    // Items of other kinds cannot be chosen but still count in the length, so alongList stays a
    // true distance along the list.
    prefix += engine::itemLength(item);
  }
  return const_cast<Item*>(best);
}

// Cuts in place: the item keeps the part up to the distance and the returned item is the rest,
// linked behind it. The distance is not checked here; it must lie inside the item, or one part
// comes out empty.
LineItem* cutItemAtDistance(LineItem* item, float distance) {
  const SegmentGeom whole = item->geometry;
  auto* second = static_cast<LineItem*>(engine::copyItem(item));
  item->geometry = engine::segmentPiece(whole, 0.0f, distance);
  second->geometry = engine::segmentPiece(whole, distance, whole.length);
  second->next = item->next;
  item->next = second;
  return second;
}

void splitItemEvenly(LineItem* item, int32_t count) {
  // The step is fixed from the full length before the first cut. For length 12 and count 3 the
  // item is cut at 4, then the remaining 8 is cut at 4 again.
  const float step = item->geometry.length / static_cast<float>(count);
  LineItem* current = item;
  for (int32_t i = 1; i < count; ++i) current = cutItemAtDistance(current, step);
}

void halveWideArcs(Item* list, float maxSweep) {
  for (Item* item = list; item != nullptr;) {
    if (isLineOrArc(item)) {
      auto* line = static_cast<LineItem*>(item);
      if (!engine::isStraight(line->geometry) && std::fabs(line->geometry.sweep) > maxSweep) {
        cutItemAtDistance(line, line->geometry.length * 0.5f);
        continue;  // the first half may still be too wide
      }
    }
    item = item->next;
  }
}

Point2D pointAlongItems(const Item* first, float distance) {
  // The list must not be empty, since its first item is read at once.
  Point2D out = itemStartOf(first);
  engine::pointAtDistanceOnList(first, distance, &out);
  return out;
}

// --- axis crossings ---

Item* splitListAtAxisPoint(Item* list, Point2D point) {
  // Returns the item that ends at the point, cutting one if need be, or null when the list has no
  // line or arc.
  float along = 0.0f;
  Item* item = nearestLineOrArc(list, point, nullptr, &along, nullptr);
  if (item == nullptr) return nullptr;
  auto* line = static_cast<LineItem*>(item);
  if (along < kAxisEndMargin) {
    // The point is the item's start: the item before it ends there.
    if (item == list) {
      // The profile is closed, so what ends at the first item's start is the last item.
      Item* last = list;
      while (last->next != nullptr) last = last->next;
      return last;
    }
    Item* before = list;
    while (before->next != item) before = before->next;
    return before;
  }
  // Close to the item's end no cut is made and that end stands for the point, which avoids slivers
  // shorter than the margin.
  if (along < line->geometry.length - kAxisEndMargin) cutItemAtDistance(line, along);
  return item;
}

bool findProfileAxisCrossings(Item* profile, Point2D* bottom, Point2D* top) {
  BoundingBox box;
  engine::itemListBox(profile, &box);
  // The profile must reach to both sides of the axis; one that merely touches x = 0 cannot be
  // divided into two sides.
  if (engine::boxIsVoid(box) || !(box.xmin < -kSameSpot) || !(box.xmax > kSameSpot)) return false;
  engine::ItemListPtr axis(engine::makeLine({0.0f, box.ymin}, {0.0f, box.ymax}));
  Point2D kept[kMaxCrossings];
  int32_t count = 0;
  for (const Item* item = profile; item != nullptr; item = item->next) {
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
    engine::CurveHit hits[engine::kMaxCurveHits];
    int16_t hitCount = 0;
    engine::intersectItems(*item, *axis, hitCount, hits);
    for (int16_t h = 0; h < hitCount; ++h) {
      const Point2D p = hits[h].point;
      bool near = false;
      // A crossing at a joint can be reported by both items that meet there; by this test it is
      // kept once.
      for (int32_t k = 0; k < count; ++k) near = near || std::fabs(kept[k].y - p.y) < kAxisEndMargin;
      if (near || count == kMaxCrossings) continue;
      // Inserted in order of y, so kept[0] is the bottom crossing and kept[1] the top one.
      int32_t at = count++;
      while (at > 0 && kept[at - 1].y > p.y) {
        kept[at] = kept[at - 1];
        --at;
      }
      kept[at] = p;
    }
  }
  if (count != 2) return false;
  // The profile is changed from here on, but not when the count was wrong: a profile without
  // exactly two crossings is turned away uncut.
  Item* low = splitListAtAxisPoint(profile, kept[0]);
  Item* high = splitListAtAxisPoint(profile, kept[1]);
  if (low == nullptr || high == nullptr) return false;
  *bottom = itemEndOf(low);
  *top = itemEndOf(high);
  return true;
}

// --- crossings at a height ---

int32_t intersectListsAtHeight(const Item* first, const Item* second, float y, int32_t maxCount,
                               Point2D* out) {
  // Collects where one or two lists meet the horizontal line at y, sorted by x and without
  // repeats. Further points are dropped once maxCount are stored, so a full result need not be
  // complete.
  BoundingBox box;
  engine::itemListBox(first, &box);
  if (second != nullptr) {
    BoundingBox other;
    engine::itemListBox(second, &other);
    // The second list can widen only the x range, which is all the horizontal test line needs.
    box.xmin = std::min(box.xmin, other.xmin);
    box.xmax = std::max(box.xmax, other.xmax);
  }
  if (engine::boxIsVoid(box) || maxCount <= 0) return 0;
  engine::ItemListPtr line(engine::makeLine({box.xmin, y}, {box.xmax, y}));
  int32_t count = 0;
  auto store = [&](Point2D p) {
    // Joints shared by two items would otherwise appear twice and upset the even and odd counts
    // that callers test.
    for (int32_t k = 0; k < count; ++k)
      if (std::fabs(out[k].x - p.x) <= kSameSpot) return;
    if (count == maxCount) return;
    int32_t at = count++;
    while (at > 0 && out[at - 1].x > p.x) {
      out[at] = out[at - 1];
      --at;
    }
    out[at] = p;
  };
  for (const Item* list : {first, second}) {
    for (const Item* item = list; item != nullptr; item = item->next) {
      if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
      if (item->kind == ItemKind::Line && engine::isStraight(static_cast<const LineItem*>(item)->geometry)) {
        const Point2D s = itemStartOf(item);
        const Point2D e = itemEndOf(item);
        // A straight piece lying along the test line has no single crossing point, so both its
        // ends are stored.
        if (std::fabs(s.y - y) <= kSameSpot && std::fabs(e.y - y) <= kSameSpot) {
          store(s);
          store(e);
          continue;
        }
      }
      engine::CurveHit hits[engine::kMaxCurveHits];
      int16_t hitCount = 0;
      engine::intersectItems(*item, *line, hitCount, hits);
      for (int16_t h = 0; h < hitCount; ++h) store(hits[h].point);
    }
  }
  return count;
}

bool matchPointAcrossProfile(const Item* first, const Item* second, Point2D point, float* distance,
                             Point2D* partner) {
  // Finds the point facing the given one at the same height, and its distance along the second
  // list. The outputs may be written even when the answer is false, so the result has to be tested
  // before they are used.
  Point2D crossings[kMaxCrossings];
  const int32_t count = intersectListsAtHeight(first, second, point.y, kMaxCrossings, crossings);
  if (count < 2) return false;
  // Crossings pair up from the outside in. An odd count is accepted when the middle one lies on
  // the axis and so is its own partner.
  if (count % 2 == 1 && std::fabs(crossings[count / 2].x) > kSameSpot) return false;
  int32_t nearest = 0;
  for (int32_t i = 1; i < count; ++i)
    if (std::fabs(crossings[i].x - point.x) < std::fabs(crossings[nearest].x - point.x)) nearest = i;
  // With crossings at -5, -2, 2 and 5, a point at -2 has index 1 and its partner is index 2, at 2.
  const Point2D across = crossings[count - 1 - nearest];
  Point2D foot;
  float along = 0.0f;
  if (nearestLineOrArc(second, across, &foot, nullptr, &along) == nullptr) return false;
  if (partner) *partner = across;
  if (distance) *distance = along;
  // The facing crossing may belong to the first list; it counts as a partner when it lies on the
  // second one.
  return engine::pointDistance(across, foot) <= 0.01f;
}

// --- splitting the sides ---

void splitListAtDistance(float distance, Item* list) {
  // Running length at which the current item begins. A distance past the end of the list changes
  // nothing.
  float start = 0.0f;
  for (Item* item = list; item != nullptr; item = item->next) {
    const float length = engine::itemLength(item);
    if (distance >= start && distance < start + length) {
      // Close to a joint the existing vertex serves, which makes repeated cuts at one place
      // harmless.
      if (isLineOrArc(item) && distance - start > kSameSpot && start + length - distance > kSameSpot)
        cutItemAtDistance(static_cast<LineItem*>(item), distance - start);
      return;
    }
    start += length;
  }
}

void splitListAtHeight(float y, Item* list) {
  for (Item* item = list; item != nullptr; item = item->next) {
    if (!isLineOrArc(item)) continue;
    // Takes items that rise through the height with more than 0.5 to spare at both ends, so
    // falling or level items and near misses stay whole. The first such item is the last one
    // looked at.
    if (!(itemStartOf(item).y < y - 0.5f && itemEndOf(item).y > y + 0.5f)) continue;
    BoundingBox box;
    engine::itemBox(item, &box);
    // Reaches beyond the item's box on both sides, so a vertical item, whose box has no width, is
    // still crossed.
    engine::ItemListPtr across(engine::makeLine({box.xmin - 1.0f, y}, {box.xmax + 1.0f, y}));
    engine::CurveHit hits[engine::kMaxCurveHits];
    int16_t hitCount = 0;
    engine::intersectItems(*item, *across, hitCount, hits);
    if (hitCount > 0) {
      Point2D foot;
      float along = 0.0f;
      float off = 0.0f;
      // The cut needs a distance along the item, which is worked out here from the crossing point.
      engine::nearestPointOnItem(hits[0].point, *item, &foot, &along, &off);
      auto* line = static_cast<LineItem*>(item);
      if (along > kSameSpot && along < line->geometry.length - kSameSpot) cutItemAtDistance(line, along);
    }
    return;
  }
}

void splitItemsByLength(float step, Item* list) {
  // Divides each line or arc into equal pieces shorter than the step: length 30 with step 13 gives
  // 3 pieces of 10.
  if (!(step > 0.0f)) return;
  for (Item* item = list; item != nullptr;) {
    Item* following = item->next;
    if (isLineOrArc(item)) {
      auto* line = static_cast<LineItem*>(item);
      // A level piece stays whole, as there is no height along it at which to place new points.
      const bool flat = engine::isStraight(line->geometry) &&
                        std::fabs(line->geometry.start.y - line->geometry.end.y) <= kSameSpot;
      const auto count = static_cast<int32_t>(std::floor(line->geometry.length / step)) + 1;
      if (!flat && count >= 2) splitItemEvenly(line, count);
    }
    item = following;
  }
}

// The count grows with the sweep and the square root of radius over step: radius 100, step 1 and
// sweep 0.5 give floor(10.3 x 0.5) + 1 = 6. Straight lines, whose radius is negative, and tiny
// arcs stay one piece.
int32_t arcPiecesForStep(float step, const Item* item) {
  if (!isLineOrArc(item)) return 1;
  const SegmentGeom& g = static_cast<const LineItem*>(item)->geometry;
  if (g.radius <= 0.1f || !(step > 0.0f)) return 1;
  return static_cast<int32_t>(std::floor((std::sqrt(g.radius / step) + 0.3f) * std::fabs(g.sweep))) + 1;
}

// --- sections ---

SolidSection* collectSolidSections(Face* faces, Item* markerLines) {
  // Consumes both lists. Each face becomes a section whose height and centre come from its box;
  // marker lines then replace these for the section they belong to, and the sections are returned
  // sorted from the bottom up.
  SolidSection* sections = nullptr;
  while (faces != nullptr) {
    Face* face = faces;
    faces = face->nextFace;
    SolidSection* section = newSolidSection();
    // The face's items belong to its tree: the section works on its own
    // copy, which tessellation replaces piece by piece, and keeps the tree
    // until the outline is tessellated.
    section->outline = face->outlineSection ? engine::copyItemList(face->outline) : face->outline;
    section->faceTree = face->outlineSection;
    // What the section has taken over is cleared from the face before the face is freed, or the
    // section would be left with freed items.
    face->outline = nullptr;
    face->outlineSection = nullptr;
    BoundingBox box;
    engine::itemListBox(section->outline, &box);
    if (!engine::boxIsVoid(box)) {
      section->height = (box.ymin + box.ymax) * 0.5f;
      section->centreX = (box.xmin + box.xmax) * 0.5f;
    }
    // Until the fit measures real distances along the sides, the height stands in for them, so the
    // sort by side B orders the sections by height.
    section->distanceOnSideA = section->height;
    section->distanceOnSideB = section->height;
    section->next = sections;
    sections = section;
    face->nextFace = nullptr;
    freeFace(&face);
  }

  while (markerLines != nullptr) {
    Item* marker = markerLines;
    markerLines = marker->next;
    marker->next = nullptr;
    // Without sections a marker has no possible owner, so it is freed here.
    if (sections == nullptr) {
      engine::freeItem(&marker);
      continue;
    }
    Point2D reference;
    if (engine::isFullCircle(marker))
      reference = static_cast<LineItem*>(marker)->geometry.centre;
    else
      engine::itemMidpoint(*marker, reference);
    SolidSection* owner = nullptr;
    // The search does not stop at the first hit, so of several sections containing the point the
    // last in the list gets the marker.
    for (SolidSection* s = sections; s != nullptr; s = s->next)
      if (s->outline != nullptr && engine::classifyPointInList(reference, s->outline, kSameSpot) <= 1)
        owner = s;
    // A marker outside all outlines goes to the section whose centre is nearest.
    if (owner == nullptr) {
      float best = std::numeric_limits<float>::max();
      for (SolidSection* s = sections; s != nullptr; s = s->next) {
        const float d = engine::pointDistance(reference, {s->centreX, s->height});
        if (d < best) {
          best = d;
          owner = s;
        }
      }
    }
    engine::appendItem(&owner->markerLines, marker);
  }

  // Heights change only after all markers have an owner, because the search for the nearest
  // section uses the heights taken from the outlines. Several markers on one section count
  // together: the middle of their common box is used.
  for (SolidSection* s = sections; s != nullptr; s = s->next) {
    if (s->markerLines == nullptr) continue;
    BoundingBox box;
    engine::itemListBox(s->markerLines, &box);
    s->centreX = (box.xmin + box.xmax) * 0.5f;
    s->height = (box.ymin + box.ymax) * 0.5f;
    s->distanceOnSideA = s->height;
    s->distanceOnSideB = s->height;
    engine::freeItemList(&s->markerLines);
  }
  sortSectionsBySideB(&sections);
  return sections;
}

// Relinks neighbours until a pass makes no swap. Sections with equal distances are not swapped,
// which keeps their order and lets the loop end.
void sortSectionsBySideB(SolidSection** sections) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (SolidSection** link = sections; *link != nullptr && (*link)->next != nullptr;
         link = &(*link)->next) {
      SolidSection* a = *link;
      SolidSection* b = a->next;
      if (b->distanceOnSideB < a->distanceOnSideB) {
        a->next = b->next;
        // The link now leads to b, so the step to its next field meets a again and carries it
        // further up in the same pass.
        b->next = a;
        *link = b;
        swapped = true;
      }
    }
  }
}

namespace {

// The default section of a body of revolution: a circle across the profile
// at the height of side B's widest start point.
bool addRevolutionSection(const Item* sideA, const Item* sideB, SolidSection** sections) {
  const Item* widest = nullptr;
  for (const Item* item = sideB; item != nullptr; item = item->next)
    if (isLineOrArc(item) && (widest == nullptr || itemStartOf(item).x > itemStartOf(widest).x))
      widest = item;
  // Answering false here, or below for fewer than two crossings, makes the whole fit fail without
  // adding an error item.
  if (widest == nullptr) return false;
  Point2D p[kMaxCrossings];
  const int32_t count = intersectListsAtHeight(sideA, sideB, itemStartOf(widest).y, kMaxCrossings, p);
  if (count < 2) return false;
  const Point2D first = p[0];
  const Point2D last = p[count - 1];
  SolidSection* section = newSolidSection();
  const Point2D centre{(first.x + last.x) * 0.5f, last.y};
  section->outline = engine::makeCircle(centre, last.x - first.x, 1);
  // The new section is given the same placement fields as a fitted one: its height, its right edge
  // and its distance along each side.
  section->height = last.y;
  section->centreX = centre.x;
  section->edgeX = last.x;
  nearestLineOrArc(sideB, last, nullptr, nullptr, &section->distanceOnSideB);
  nearestLineOrArc(sideA, first, nullptr, nullptr, &section->distanceOnSideA);
  section->endMatch = 1;
  *sections = section;
  return true;
}

}  // namespace

// Scales and moves each outline in place so that its width equals that of the profile at its
// height. All sections are tried even after a misfit, so one call collects all the error items. An
// empty list gets a circular section instead.
bool fitSectionsToProfile(Item* sideA, Item* sideB, SolidSection** sections, Item** errors) {
  if (*sections == nullptr) return addRevolutionSection(sideA, sideB, sections);
  bool allFit = true;
  for (SolidSection* s = *sections; s != nullptr; s = s->next) {
    const float h = s->height;
    Point2D p[kMaxCrossings];
    Point2D q[kMaxCrossings];
    const int32_t np = intersectListsAtHeight(sideA, sideB, h, kMaxCrossings, p);
    int32_t nq = intersectListsAtHeight(s->outline, nullptr, h, kMaxCrossings, q);
    // A marker line may have set a height at which the outline is not crossed; its width is then
    // measured across the middle of its own box.
    if (nq < 2 || q[nq - 1].x - q[0].x < 0.01f) {
      BoundingBox box;
      engine::itemListBox(s->outline, &box);
      nq = engine::boxIsVoid(box)
               ? 0
               : intersectListsAtHeight(s->outline, nullptr, (box.ymin + box.ymax) * 0.5f, kMaxCrossings, q);
    }
    bool fits =
        np >= 2 && np <= 9 && nq >= 2 && nq <= 9 && (np % 2 == 0 || std::fabs(p[np / 2].x) <= kSameSpot);
    int32_t e = 0;
    const float w = nq >= 2 ? q[nq - 1].x - q[0].x : 0.0f;
    if (fits) {
      float best = std::numeric_limits<float>::max();
      // Tries the profile's crossings in pairs from the outside in and keeps the pair closest in
      // width. For crossings -5, -2, 2, 5 and an outline 4.5 wide, the widths 10 and 4 miss by 5.5
      // and 0.5, so the inner pair is chosen.
      for (int32_t i = 0; i < np / 2; ++i) {
        const float miss = std::fabs(p[np - 1 - i].x - p[i].x - w);
        if (miss < best) {
          best = miss;
          e = i;
        }
      }
      // The best pair may differ from the outline's width by at most half of it; beyond that the
      // section is a misfit.
      fits = w > 0.0f && best <= w * 0.5f;
    }
    if (!fits) {
      // The caller gets a copy of the outline and a line from the axis to the section's centre;
      // the section itself stays in the list unscaled.
      Item* copy = engine::copyItemList(s->outline);
      engine::appendItem(&copy, engine::makeLine({0.0f, h}, {s->centreX, h}));
      engine::appendItemChain(copy, errors);
      allFit = false;
      continue;
    }
    const Point2D left = p[e];
    const Point2D right = p[np - 1 - e];
    const float scale = (right.x - left.x) / w;
    const float mid = (left.x + right.x) * 0.5f;
    // Puts the section's centre at the middle of the chosen pair and its height at y = 0. With
    // centre x 200, width 50 and a profile from -20 to 20 the scale is 0.8, so x = 225 lands on
    // 20.
    const engine::Transform2D place{mid - scale * s->centreX, -scale * h, scale, 0.0f, 0.0f, scale};
    engine::splitLargeArcs(s->outline);
    engine::transformItemList(place, s->outline);
    // From here on these hold true distances along the sides in place of the height set when the
    // section was collected.
    nearestLineOrArc(sideB, right, nullptr, nullptr, &s->distanceOnSideB);
    nearestLineOrArc(sideA, left, nullptr, nullptr, &s->distanceOnSideA);
    s->edgeX = right.x;
  }
  return allFit;
}

// --- aligning the sides ---

void mergeSplitSideItems(Item* sideA, Item* sideB) {
  // Undoes cuts made on one side only. The sides are walked in step, and where one item faces two
  // that together span the same chord, the two become one arc, so the later pairing by position
  // holds.
  for (Item *a = sideA, *b = sideB; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    const float la = engine::itemLength(a);
    const float lb = engine::itemLength(b);
    if (std::fabs(la - lb) <= kSameSpot) continue;
    Item* shorter = la < lb ? a : b;
    Item* longer = la < lb ? b : a;
    Item* successor = shorter->next;
    // The successor may be null at the end of the side; the test covers that as well.
    if (!isLineOrArc(shorter) || !isLineOrArc(successor)) continue;
    const float longChord = engine::pointDistance(itemStartOf(longer), itemEndOf(longer));
    const float joinedChord = engine::pointDistance(itemStartOf(shorter), itemEndOf(successor));
    if (std::fabs(longChord - joinedChord) > 0.01f) continue;
    // Equal chords alone could point in different directions, so the far ends must also lie at the
    // same height.
    if (std::fabs(itemEndOf(longer).y - itemEndOf(successor).y) > 0.01f) continue;
    const Point2D start = itemStartOf(shorter);
    const Point2D end = itemEndOf(successor);
    const float firstLength = engine::itemLength(shorter);
    // Half the chord is no longer than half the path over both pieces, so the point found lies
    // between the two ends, as the arc through three points needs.
    const float half = joinedChord * 0.5f;
    Point2D middle;
    if (half <= firstLength) {
      engine::pointAtDistanceOnSegment(static_cast<LineItem*>(shorter)->geometry, half, middle);
    } else {
      engine::pointAtDistanceOnSegment(static_cast<LineItem*>(successor)->geometry,
                                       std::min(half - firstLength, engine::itemLength(successor)), middle);
    }
    SegmentGeom joined;
    engine::arcThroughThreePoints(start, middle, end, joined);
    static_cast<LineItem*>(shorter)->geometry = joined;
    // The removed item is the second of the two, so the side's head pointer cannot change.
    shorter->next = successor->next;
    successor->next = nullptr;
    engine::freeItem(&successor);
  }
}

void markUnmatchedSideSpans(const SolidSection* sections, Item* sideA, Item* sideB) {
  // Merging first matters, because the walk below compares the sides item by item.
  mergeSplitSideItems(sideA, sideB);
  for (const SolidSection* lower = sections; lower != nullptr && lower->next != nullptr;
       lower = lower->next) {
    const SolidSection* upper = lower->next;
    // The outline test is made at most once per pair of sections, and not at all when no item
    // calls for it. It becomes 1 for outlines of the same shape and 0 otherwise.
    int32_t matched = -1;  // unknown until a pair needs the outline test
    float along = 0.0f;
    for (Item *a = sideA, *b = sideB; a != nullptr && b != nullptr; a = a->next, b = b->next) {
      const float at = along;
      along += engine::itemLength(b);
      // Items belong to the span in which they start, measured along side B. The tolerance is
      // taken off both limits, so an item starting at a section counts to the span above it.
      if (at < lower->distanceOnSideB - kSameSpot || at >= upper->distanceOnSideB - kSameSpot) continue;
      if (isLineOrArc(a) && isLineOrArc(b) && engine::isStraight(static_cast<LineItem*>(a)->geometry) &&
          engine::isStraight(static_cast<LineItem*>(b)->geometry)) {
        const float startGap = itemStartOf(b).x - itemStartOf(a).x;
        const float endGap = itemEndOf(b).x - itemEndOf(a).x;
        // Two straight items between which the width stays nearly the same need no finer division.
        if (std::fabs(startGap - endGap) < 0.25f) continue;
      }
      if (matched < 0) {
        BoundingBox lowBox;
        BoundingBox highBox;
        engine::itemListBox(lower->outline, &lowBox);
        engine::itemListBox(upper->outline, &highBox);
        const float lowWidth = lowBox.xmax - lowBox.xmin;
        const float k = lowWidth > 0.0f ? (highBox.xmax - highBox.xmin) / lowWidth : 1.0f;
        const float lowCentre = (lowBox.xmin + lowBox.xmax) * 0.5f;
        const float highCentre = (highBox.xmin + highBox.xmax) * 0.5f;
        // Scales the lower outline to the upper one's width about their centres, so sections that
        // differ just in size count as matching. A lower outline without width is left at scale 1.
        const engine::Transform2D fit{highCentre - k * lowCentre, 0.0f, k, 0.0f, 0.0f, k};
        matched = engine::transformedListMatches(lower->outline, fit, upper->outline) ? 1 : 0;
      }
      if (matched == 0) {
        // Read back by alignProfileSides, which takes the piece count of a marked pair from
        // arcPieceCountByStep.
        a->typeCode = 2;
        b->typeCode = 2;
      }
    }
  }
}

namespace {

int32_t piecesOf(float u, const Item* item, bool curved) {
  return curved ? arcPieceCountByStep(u, item) : arcPiecesForStep(u, item);
}

// Moves an item's start or end, keeping its kind where it can.
void moveStart(Item* item, Point2D to) {
  engine::setItemEnds(to, itemEndOf(item), *item);
}
void moveEnd(Item* item, Point2D to) {
  engine::setItemEnds(itemStartOf(item), to, *item);
}

// Divides the pair (driver, other) into count straight pieces each.
void dividePair(LineItem* driver, LineItem* other, int32_t count, LineItem** driverLast,
                LineItem** otherLast) {
  std::vector<Point2D> onDriver(static_cast<size_t>(count) + 1);
  std::vector<Point2D> onOther(static_cast<size_t>(count) + 1);
  // Both geometries are copied and all points found before either item is replaced, since the
  // search for partners still needs the whole items.
  const SegmentGeom dg = driver->geometry;
  const SegmentGeom og = other->geometry;
  onDriver[0] = dg.start;
  onOther[0] = og.start;
  onDriver[count] = dg.end;
  onOther[count] = og.end;
  for (int32_t i = 1; i < count; ++i) {
    // The driver is cut into equal lengths, for length 30 and count 3 at 10 and 20, and the other
    // side follows at the same heights, so its pieces may differ in length.
    const float fraction = static_cast<float>(i) / static_cast<float>(count);
    engine::pointAtDistanceOnSegment(dg, dg.length * fraction, onDriver[i]);
    Point2D partner;
    float distance = 0.0f;
    // The search starts at these two items, so the parts of the sides before them do not take part
    // in the crossings.
    if (!matchPointAcrossProfile(driver, other, onDriver[i], &distance, &partner))
      engine::pointAtDistanceOnSegment(og, og.length * fraction, partner);  // no partner: the same share
    onOther[i] = partner;
  }
  *driverLast = replaceByStraightPieces(driver, onDriver.data(), count);
  *otherLast = replaceByStraightPieces(other, onOther.data(), count);
}

}  // namespace

void alignProfileSides(engine::EngineContext* workspace, SolidSection* sections, float u, bool fullWrap,
                       SolidLabel* labels, Item** sideA, Item** sideB, SolidLabelOutlineSource labelOutlines) {
  // Puts a vertex at each section on both sides. Cutting does not change lengths along a side, so
  // the stored distances stay right from one section to the next.
  for (const SolidSection* s = sections; s != nullptr; s = s->next) {
    splitListAtDistance(s->distanceOnSideA, *sideA);
    splitListAtDistance(s->distanceOnSideB, *sideB);
  }
  halveWideArcs(*sideA, kWideArcSweep);
  halveWideArcs(*sideB, kWideArcSweep);
  BoundingBox boxA;
  // Measured before the label cuts; labels that come within 1 of the profile's bottom or top need
  // no vertex of their own there.
  engine::itemListBox(*sideA, &boxA);

  for (const SolidLabel* label = labels; label != nullptr; label = label->next) {
    const engine::ItemListPtr outline = (labelOutlines ? labelOutlines : labelBoxOutline)(workspace, label);
    if (outline == nullptr) continue;
    BoundingBox box;
    engine::itemListBox(outline.get(), &box);
    const double area = std::fabs(engine::itemListSignedArea(outline.get()));
    const double boxArea =
        static_cast<double>(box.xmax - box.xmin) * static_cast<double>(box.ymax - box.ymin);
    // Just labels that fill at least 95 percent of their box, and so are nearly rectangular, have
    // level edges worth a row of vertices.
    if (engine::boxIsVoid(box) || area < 0.95 * boxArea) continue;
    if (box.ymin > boxA.ymin + 1.0f) {
      splitListAtHeight(box.ymin, *sideA);
      splitListAtHeight(box.ymin, *sideB);
    }
    if (box.ymax < boxA.ymax - 1.0f) {
      splitListAtHeight(box.ymax, *sideA);
      splitListAtHeight(box.ymax, *sideB);
    }
  }

  if (!fullWrap) {
    // At u = 0.5 the pieces come out shorter than 6.5; with a full wrap this extra division is
    // left out.
    splitItemsByLength(13.0f * u, *sideA);
    splitItemsByLength(13.0f * u, *sideB);
  }

  // Every vertex of one side gets its partner on the other.
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass also sees the vertices that the first has added to side B.
    Item* from = pass == 0 ? *sideA : *sideB;
    Item* onto = pass == 0 ? *sideB : *sideA;
    std::vector<Point2D> ends;
    for (const Item* item = from; item != nullptr; item = item->next) ends.push_back(itemEndOf(item));
    for (const Point2D end : ends) {
      float distance = 0.0f;
      Point2D partner;
      if (matchPointAcrossProfile(from, onto, end, &distance, &partner)) splitListAtDistance(distance, onto);
    }
  }

  engine::dropZeroLengthLines(sideA);
  engine::dropZeroLengthLines(sideB);
  engine::flattenArcsInList(*sideA);
  engine::flattenArcsInList(*sideB);
  // Has to come before the walk below, which reads the type codes set here.
  markUnmatchedSideSpans(sections, *sideA, *sideB);

  Item* a = *sideA;
  Item* b = *sideB;
  Item* previousA = nullptr;
  Item* previousB = nullptr;
  // Walks both sides together, one pair at a time. A pair is divided into equally many pieces,
  // straightened as it is, or dropped from both sides at once, so the pairing stays in step.
  while (a != nullptr && b != nullptr) {
    if (!isLineOrArc(a) || !isLineOrArc(b)) {
      previousA = a;
      previousB = b;
      a = a->next;
      b = b->next;
      continue;
    }
    const bool curved = b->typeCode == 2;
    const int32_t na = piecesOf(u, a, curved);
    const int32_t nb = piecesOf(u, b, curved);
    const float la = engine::itemLength(a);
    const float lb = engine::itemLength(b);
    // The side needing more pieces sets the heights; with equal counts it is the longer one.
    const bool bDrives = nb > na || (nb == na && lb > la);
    // The cap limits the number of pieces for one pair, however fine the step.
    const int32_t count = std::min(std::max(na, nb), 100);
    auto* la_ = static_cast<LineItem*>(a);
    auto* lb_ = static_cast<LineItem*>(b);
    if (count >= 2) {
      LineItem* lastA = nullptr;
      LineItem* lastB = nullptr;
      if (bDrives)
        dividePair(lb_, la_, count, &lastB, &lastA);
      else
        dividePair(la_, lb_, count, &lastA, &lastB);
      // Going on behind the last new pieces keeps them from being divided again.
      previousA = lastA;
      previousB = lastB;
      a = lastA->next;
      b = lastB->next;
      continue;
    }
    makeStraight(*la_, itemStartOf(a), itemEndOf(a));
    makeStraight(*lb_, itemStartOf(b), itemEndOf(b));
    // Kept now, because the pair may be freed below.
    Item* nextA = a->next;
    Item* nextB = b->next;
    // Both items must be short, below 0.2 at u = 0.5, before the pair can be dropped.
    if (la_->geometry.length < 0.4f * u && lb_->geometry.length < 0.4f * u) {
      constexpr float kNone = std::numeric_limits<float>::max();
      // How far the pair's start lies from the following item, on the worse of the two sides. It
      // tells how much the outline would shift if that item took over the pair's span; without a
      // neighbour the largest float rules the choice out.
      const float toNext = nextA != nullptr && nextB != nullptr
                               ? std::max(engine::distanceToItem(itemStartOf(a), *nextA),
                                          engine::distanceToItem(itemStartOf(b), *nextB))
                               : kNone;
      const float toPrevious = previousA != nullptr && previousB != nullptr
                                   ? std::max(engine::distanceToItem(itemEndOf(a), *previousA),
                                              engine::distanceToItem(itemEndOf(b), *previousB))
                                   : kNone;
      // The previous pair is preferred when it is no farther away than the next.
      const bool intoPrevious = previousA != nullptr && previousB != nullptr && toNext >= toPrevious;
      const bool intoNext = !intoPrevious && nextA != nullptr && nextB != nullptr;
      // At u = 0.5 a neighbour must lie within 0.075 to absorb the pair; otherwise the short pair
      // stays.
      if ((toNext < 0.15f * u || toPrevious < 0.15f * u) && (intoPrevious || intoNext)) {
        if (intoPrevious) {
          // The neighbours are stretched over the span before the pair goes, so neither side is
          // left with a gap.
          moveEnd(previousA, itemEndOf(a));
          moveEnd(previousB, itemEndOf(b));
        } else {
          moveStart(nextA, itemStartOf(a));
          moveStart(nextB, itemStartOf(b));
        }
        Item* doomedA = a;
        Item* doomedB = b;
        // Unlinking takes the side's head pointer because the pair may be the first on its side.
        engine::unlinkItem(doomedA, sideA);
        engine::unlinkItem(doomedB, sideB);
        engine::freeItem(&doomedA);
        engine::freeItem(&doomedB);
        // The previous items stay as they are, since they are again the direct neighbours of the
        // next pair.
        a = nextA;
        b = nextB;
        continue;
      }
    }
    previousA = a;
    previousB = b;
    a = nextA;
    b = nextB;
  }
}

}  // namespace fold
