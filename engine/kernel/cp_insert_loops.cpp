// Insert loops and slot clearance of the counter-plate mode.
#include "engine/kernel/cp_insert_loops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_slot_shapes.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

using namespace cp_items;

namespace {

// Given to the chord that closes a stretch region; the chord lives only in that working region,
// which is freed before the next stretch.
constexpr int16_t kChordLineType = 80;
void project(Point2D q, const SegmentGeom& s, float* at, float* offset) {
  Point2D foot;
  projectPointOnSegment(q, s, foot, *at, *offset);
}

// The nearest design item that the loop item runs along (both its ends
// within the reach of the design item's line, the two overlapping).
const Item* runsAlong(const ItemTreeNode* tree, const Item* item, float reach, float* distance) {
  const Item* best = nullptr;
  *distance = kFar;
  if (!tree) return nullptr;
  BoundingBox box;
  segmentBox(geo(item), &box);
  // The box grows by the reach on each side, since a design line may lie that far beside the item
  // without meeting its own box.
  box.xmin -= reach;
  box.ymin -= reach;
  box.xmax += reach;
  box.ymax += reach;
  forEachItemMeeting(tree, box, [&](const Item* other) {
    const LineItem* line = asLine(other);
    if (!line) return;
    float a1 = 0.0f;
    float o1 = 0.0f;
    float a2 = 0.0f;
    float o2 = 0.0f;
    project(geo(item).start, line->geometry, &a1, &o1);
    project(geo(item).end, line->geometry, &a2, &o2);
    if (!(std::fabs(o1) < reach && std::fabs(o2) < reach)) return;
    // The item must start before the line's end and end past its start: on a line of length 10, an
    // item from 2 to 12 passes and one from 11 to 15 does not.
    if (!(a1 < line->geometry.length && a2 > 0.0f)) return;
    const float d = std::min(std::fabs(o1), std::fabs(o2));
    if (d < *distance) {
      *distance = d;
      best = other;
    }
  });
  return best;
}

// About how near two items come: the least distance of the ends and
// middles of each to the other.
float itemsWithin(const Item& a, const Item& b) {
  float d = kFar;
  // Measured both ways, because the end of a short item near the middle of a long one shows only
  // when measuring from the short one. Being sampled, the result can stay above zero for items
  // that cross.
  for (const auto& [from, to] : {std::pair<const Item*, const Item*>{&a, &b}, {&b, &a}}) {
    Point2D m;
    itemMidpoint(*from, m);
    d = std::min({d, distanceToItem(geo(from).start, *to), distanceToItem(geo(from).end, *to),
                  distanceToItem(m, *to)});
  }
  return d;
}

}  // namespace

// The first item sets the reference line. Matching items are unlinked in place, so the rest of the
// list keeps its order; an empty list gives an empty group.
void sortCollinearItems(Item** list, float tolerance, Item** group) {
  *group = nullptr;
  if (!*list) return;
  Item* r = *list;
  *list = r->next;
  r->next = nullptr;
  const SegmentGeom rg = geo(r);
  std::vector<Item*> members{r};
  Item** link = list;
  while (*link) {
    Item* item = *link;
    float a1 = 0.0f;
    float o1 = 0.0f;
    float a2 = 0.0f;
    float o2 = 0.0f;
    project(geo(item).start, rg, &a1, &o1);
    project(geo(item).end, rg, &a2, &o2);
    if (std::fabs(o1) <= tolerance && std::fabs(o2) <= tolerance) {
      *link = item->next;
      item->next = nullptr;
      // Turned to run with the reference, so that comparing starts is enough for the sorting
      // below.
      if (a1 > a2) reverseCurveItem(*item);
      members.push_back(item);
    } else {
      link = &item->next;
    }
  }
  auto at = [&](const Item* i) {
    float a = 0.0f;
    float o = 0.0f;
    project(geo(i).start, rg, &a, &o);
    return a;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    // Sorting begins at index 1, so the reference item stays first even when others start before
    // it: starts 0, 5, -3, 2 become 0, -3, 2, 5.
    for (size_t i = 1; i + 1 < members.size(); ++i) {
      if (at(members[i]) > at(members[i + 1])) {
        std::swap(members[i], members[i + 1]);
        swapped = true;
      }
    }
  }
  *group = relink(members).release();
}

// Replaces the end p of x by a spike: x now runs out to e and one or two inserted lines come back
// to p, so the item after x still joins. The length is what fits inside the stretch region; when
// nothing fits, the loop is left unchanged.
void cpExtendInsertEnd(const Item* stretchRegion, const ItemTreeNode* designTree, bool extended, Item* x,
                       Item* loop) {
  const CpSettings& cp = cpSettings();
  LineItem& lx = *asLine(x);
  const Point2D p = lx.geometry.end;
  // The loop is closed, so the item after the last one is the loop's first.
  Item* b = x->next ? x->next : loop;
  const float reach = 1.4f * cp.channelWidth;
  bool near = false;
  Point2D q = p;
  float qd = kFar;
  if (!extended && designTree) {
    const Item* found = nearestItemToPoint(designTree, p, reach, qd, q);
    near = found && qd < reach;
  }
  const Point2D u1 = unitBetween(geo(b).end, p);
  const Point2D u2 = unitBetween(p, lx.geometry.start);
  // Mostly away from the far end of the next item, with a quarter of the way back along x. For a
  // line that turns back on itself, (1, 0) and a quarter of (-1, 0) give (0.75, 0), straight on
  // after normalising.
  Point2D d = normalized(Point2D{u1.x + 0.25f * u2.x, u1.y + 0.25f * u2.y}, 0.0f);
  float f = 2.0f * cp.clearance;
  if (near) {
    // Long enough to leave the length to the stretch region, unless the design point lies nearly
    // straight ahead and shortens it below.
    f = 100.0f * cp.channelWidth;
    const Point2D u3 = unitBetween(p, q);
    const float dot = dotProduct(d, u3);
    if (dot > 1e-5f) {
      const float cross = crossProduct(d, u3);
      if (std::fabs(cross) > 0.5f) {
        // The design point lies ahead but well to one side, so the direction swings square to it,
        // towards the other side. With d (1, 0) and u3 (0.6, -0.8), turned is (0.8, 0.6) and d
        // becomes (0.95, 0.4) before normalising.
        const Point2D turned = cross < 0.0f ? Point2D{-u3.y, u3.x} : Point2D{u3.y, -u3.x};
        d = normalized(Point2D{0.25f * u3.x + turned.x, 0.25f * u3.y + turned.y}, 0.0f);
      } else {
        // Nearly straight ahead: the stretch covers only 0.15 of the gap, so 2 units of free
        // distance give about 0.3.
        f = std::min(f, 0.15f * qd / dot);
      }
    }
  }
  if (!(f > kTol)) return;
  Item* kept = piecesBy(stretchRegion, true, ItemListPtr(makeLine(p, along(p, d, f)))).release();
  // Only the first piece inside the region counts; what lies beyond a crossing of its border is
  // not used.
  float g = kept ? len(kept) : 0.0f;
  freeItemList(&kept);
  if (!near) g *= 0.4f;
  if (!(g > 0.0f)) return;
  Point2D q1 = p;
  // The way back first returns to a point 1.2 clearances beyond p. With clearance 1 and 3 units
  // available, that point is 1.2 out and the tip 1.8 further on.
  if (near && g > 1.2f * cp.clearance + kTol) {
    q1 = along(p, u1, 1.2f * cp.clearance);
    g -= 1.2f * cp.clearance;
  }
  const Point2D e = along(q1, d, g);
  moveSegmentEnd(kMoveEnd, e, lx.geometry);
  LineItem* back = cpStraightCopy(x, e, q1);
  back->next = x->next;
  x->next = back;
  if (!pointsCoincide(q1, p)) {
    LineItem* last = cpStraightCopy(x, q1, p);
    last->next = back->next;
    back->next = last;
  }
}

// Works stretch by stretch: close the stretch with a chord, gather the extra items that reach
// inside, merge them into lanes, run a closed path there and back through the lanes, then stretch
// or widen it and record it. Apart from its rotation the loop is only read; the regions are built
// from copies.
void collectInsertLoops(const ItemTreeNode* designTree, Item** loop) {
  CpSettings& cp = cpSettings();
  const float a = cp.clearance;
  bool found = false;
  // Starting at a crease-end item keeps a periphery stretch from being split between the list's
  // end and its beginning.
  rotateListToLineType(kCreaseEndToolType, loop, 0, &found);
  const std::vector<Item*> items = itemsOf(*loop);
  for (size_t i = 0; i < items.size();) {
    if (items[i]->typeCode == kCreaseEndToolType) {
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < items.size() && items[last + 1]->typeCode != kCreaseEndToolType) ++last;
    const size_t first = i;
    i = last + 1;
    // The stretch region: the chord back, then the stretch.
    LineItem* chord = cpStraightCopy(items[last], geo(items[last]).end, geo(items[first]).start);
    chord->typeCode = kChordLineType;
    bool keep = true;
    // A corner to the right of the chord rules the stretch out. For a chord from (10, 0) back to
    // (0, 0), a corner at (5, -3) lies on the left and passes, one at (5, 3) does not.
    for (size_t k = first + 1; k <= last && keep; ++k) {
      float at = 0.0f;
      float offset = 0.0f;
      project(geo(items[k]).start, chord->geometry, &at, &offset);
      if (offset < 0.0f) keep = false;
    }
    Item* region = chord;
    for (size_t k = first; k <= last; ++k) appendItem(&region, copyItem(items[k]));
    if (!keep || !(chord->geometry.length > kTol)) {
      freeItemList(&region);
      continue;
    }
    std::vector<Item*> collected;
    for (Item* extra = cp.extraItems; extra; extra = extra->next) {
      Item* inside = piecesBy(region, true, ItemListPtr(copyItem(extra))).release();
      if (inside) {
        // The whole item is copied even if only part of it lies inside, and before its type is
        // cleared, because the type of the last lane is read further down.
        Item* copy = copyItem(extra);
        copy->next = nullptr;
        collected.push_back(copy);
        extra->typeCode = 0;
      }
      freeItemList(&inside);
    }
    if (collected.empty()) {
      freeItemList(&region);
      continue;
    }
    // Lanes along the longest collected item.
    Item* longest = collected.front();
    for (Item* c : collected)
      if (len(c) > len(longest)) longest = c;
    // Held by value, since the merging below can move the ends of the longest item or free it.
    const SegmentGeom ref = geo(longest);
    auto alongRef = [&](Point2D q) {
      float at = 0.0f;
      float offset = 0.0f;
      project(q, ref, &at, &offset);
      return std::pair<float, float>{at, offset};
    };
    for (Item* c : collected)
      if (alongRef(geo(c).start).first > alongRef(geo(c).end).first) reverseCurveItem(*c);
    // Lanes less than this apart count as one. With clearance 5, offsets 0 and 0.8 merge while 0
    // and 3 stay separate lanes.
    const float m = 0.2f * a + kTol;
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t k = 0; k + 1 < collected.size();) {
        Item* ia = collected[k];
        Item* ib = collected[k + 1];
        const float oa = alongRef(geo(ia).start).second;
        const float ob = alongRef(geo(ib).start).second;
        if (oa > ob + m) {
          std::swap(collected[k], collected[k + 1]);
          changed = true;
          ++k;
        } else if (oa < ob - m) {
          ++k;
        } else {
          // The first lane takes over the reach of the second: 0 to 4 and 3 to 9 become 0 to 9.
          // The index stays put, so the widened lane is compared with its next neighbour too.
          LineItem& la = *asLine(ia);
          if (alongRef(geo(ib).start).first < alongRef(la.geometry.start).first)
            moveSegmentEnd(kMoveStart, geo(ib).start, la.geometry);
          if (alongRef(geo(ib).end).first > alongRef(la.geometry.end).first)
            moveSegmentEnd(kMoveEnd, geo(ib).end, la.geometry);
          freeItem(&collected[k + 1]);
          collected.erase(collected.begin() + long(k + 1));
          changed = true;
        }
      }
    }
    // There and back through the lanes.
    Item* insert = nullptr;
    Item* tail = nullptr;
    Item* copy = copyItem(collected.front());
    copy->next = nullptr;
    appendWithTail(copy, &insert, &tail);
    // Each further lane adds only its end point on the way out. Two lanes s1-e1 and s2-e2 give s1
    // to e1, e1 to e2, e2 to s2 and s2 to s1; a single lane gives a line out and the same line
    // back.
    for (size_t k = 1; k < collected.size(); ++k)
      appendWithTail(cpStraightCopy(collected[k], geo(tail).end, geo(collected[k]).end), &insert, &tail);
    for (size_t k = collected.size(); k-- > 0;) {
      Item* back = copyItem(collected[k]);
      back->next = nullptr;
      reverseCurveItem(*back);
      if (k + 1 == collected.size()) {
        appendWithTail(back, &insert, &tail);
      } else {
        appendWithTail(cpStraightCopy(back, geo(tail).end, geo(back).end), &insert, &tail);
        freeItem(&back);
      }
    }
    // The nearest design item the loop runs along.
    const Item* nearest = nullptr;
    float nearestDistance = kFar;
    for (const Item* it = insert; it; it = it->next) {
      float d = kFar;
      const Item* item = runsAlong(designTree, it, 1.4f * cp.channelWidth, &d);
      if (item && d < nearestDistance) {
        nearestDistance = d;
        nearest = item;
      }
    }
    const int16_t lastType = collected.back()->typeCode;
    bool decision = false;
    // Modes 0 and 1 fix the answer; in other modes the design must lie closer than the limit.
    // Types up to 3 leave the decision false.
    if (lastType > 3) {
      if (cp.insertExtensionMode == 0)
        decision = true;
      else if (cp.insertExtensionMode == 1)
        decision = false;
      else
        decision = nearest && nearestDistance < cp.insertExtensionLimit;
    }
    // Several lanes are stretched even without the decision, and then cpExtendInsertEnd does
    // consult the design tree.
    const bool extend = decision || collected.size() > 1;
    if (extend) {
      Item* lastItem = insert;
      while (lastItem->next) lastItem = lastItem->next;
      cpExtendInsertEnd(region, designTree, decision, insert, insert);
      cpExtendInsertEnd(region, designTree, decision, lastItem, insert);
      // The stretching works at the end of an item, so the list is turned round to treat the other
      // ends and turned back afterwards. The last item is looked up again because the turn changes
      // which one it is.
      reverseItemList(&insert);
      lastItem = insert;
      while (lastItem->next) lastItem = lastItem->next;
      cpExtendInsertEnd(region, designTree, decision, insert, insert);
      cpExtendInsertEnd(region, designTree, decision, lastItem, insert);
      reverseItemList(&insert);
    } else if (nearest) {
      dropZeroLengthLines(&insert);
      if (insert) {
        const Point2D s = geo(insert).start;
        const Point2D e = geo(insert).end;
        Point2D foot;
        float at = 0.0f;
        float offset = 0.0f;
        projectPointOnSegment(e, geo(nearest), foot, at, offset);
        const Point2D u = unitBetween(foot, e);
        // A single lane becomes a rectangle that grows away from the design. With the design along
        // y = 0, a lane from (2, 1) to (10, 1) and offset 3, the far side runs from (10, 4) to (2,
        // 4).
        const Point2D e2 = along(e, u, cp.offset);
        const Point2D s2 = along(s, u, cp.offset);
        Item* rest = insert->next;
        insert->next = nullptr;
        Item* across = rest ? rest : cpStraightCopy(insert, e2, s2);
        if (rest) {
          Item* more = rest->next;
          rest->next = nullptr;
          freeItemList(&more);
          geo(across) = straightSegment(e2, s2);
        }
        Item* rectangle = insert;
        appendItem(&rectangle, cpStraightCopy(insert, e, e2));
        appendItem(&rectangle, across);
        appendItem(&rectangle, cpStraightCopy(insert, s2, s));
        insert = rectangle;
      }
    } else {
      freeItemList(&insert);
    }
    for (Item*& c : collected) freeItem(&c);
    freeItemList(&region);
    if (!insert) continue;
    mergeContinuingItemsFlag(insert, kTol, 1);
    Loop* record = newLoop();
    record->items = insert;
    // The mark keeps the decision, not the wider extend flag; cpOffsetInsertLoop later chooses its
    // distance and its way round the loop by it.
    record->mark = decision ? 1 : 0;
    record->order = 0;
    record->next = cp.insertLoops;
    cp.insertLoops = record;
  }
}

void cpPushOutline(const ItemTreeNode* designTree, Item* region, LineItem& slot, float e, float f, float c,
                   float h, Item* item, bool* changed) {
  const CpSettings& cp = cpSettings();
  const SegmentGeom& ng = slot.geometry;
  std::vector<Item*> items = itemsOf(region);
  const auto at = std::find(items.begin(), items.end(), item);
  if (at == items.end()) return;
  auto holds = [&](Point2D q) {
    float a = 0.0f;
    float o = 0.0f;
    project(q, ng, &a, &o);
    return std::fabs(o) <= c && a > e && a < f;
  };
  size_t first = size_t(at - items.begin());
  size_t last = first;
  while (first > 0 && items[first - 1]->typeCode == kPeripheryToolType && holds(geo(items[first - 1]).end))
    --first;
  while (last + 1 < items.size() && items[last + 1]->typeCode == kPeripheryToolType &&
         holds(geo(items[last + 1]).start))
    ++last;
  // Only vertices between two pieces of the run are moved, so a run of one piece has nothing to
  // push and the outer ends stay joined to their neighbours.
  if (first == last) return;
  float least = kFar;
  for (size_t k = first; k < last; ++k) {
    LineItem& a = *asLine(items[k]);
    LineItem& b = *asLine(items[k + 1]);
    const Point2D vertex = a.geometry.end;
    Point2D foot;
    float along0 = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(vertex, ng, foot, along0, offset);
    const float o = std::fabs(offset);
    const Point2D u = unitBetween(foot, vertex);
    // The farthest the vertex may be taken from the slot before design lines shorten it.
    float v = std::fabs(c - o) / 2.0f + c + cp.slotLimit + cp.clearance;
    const float outside = along0 < 0.0f ? -along0 : (along0 > ng.length ? along0 - ng.length : 0.0f);
    const float wv = 0.3f * outside;
    if (designTree) {
      const SegmentGeom probe = straightSegment(foot, along(foot, u, v));
      BoundingBox box;
      segmentBox(probe, &box);
      const float grow = h / 2.0f + kTol;
      box.xmin -= grow;
      box.ymin -= grow;
      box.xmax += grow;
      box.ymax += grow;
      forEachItemMeeting(designTree, box, [&](const Item* other) {
        if (!asLine(other) || other == &slot) return;
        // Each design line is widened to a band of half the piece length per side, and the probe
        // is cut back to the nearest hit on a band.
        const ItemListPtr ribbon = itemRibbonRound(*other, h / 2.0f);
        for (const Item* side = ribbon.get(); side; side = side->next) {
          SegmentIntersection record;
          Point2D h1;
          Point2D h2;
          const int hits = segmentIntersectionSolve(record, probe, geo(side), h1, h2);
          for (int n = 0; n < hits && n < 2; ++n) {
            const float d = (n == 0 ? record.alongA1 : record.alongA2) + wv;
            v = std::min(v, d);
          }
        }
      });
    }
    const float cc = c > 0.0f ? (2.2f * o + cp.toolRadius) / c : 1.0f;
    // Two thirds of the way to the room found, less for vertices close to the slot. With o 1, v
    // 5.5 and clearance 1 this is 3.33; if c is 4 and the tool radius 0.3, cc is 0.625 and d drops
    // to 2.46.
    float d = (2.0f * (v - cp.clearance) + o) / 3.0f;
    if (cc < 1.0f) d = (1.0f - cc) * o + cc * d;
    const float moved = std::max(o, d);
    const Point2D to = along(foot, u, moved);
    a.geometry = straightSegment(a.geometry.start, to);
    b.geometry = straightSegment(to, b.geometry.end);
    *changed = true;
    least = std::min(least, wv > 0.0f ? 0.81f * moved + 0.19f * o : moved);
  }
  if (least < kFar && cp.slotDepthScale > 0.0f) {
    const float m = std::max(cp.toolRadius, least - cp.slotLimit);
    // The share is lowered only when the slot is wider than the room. At scale 10 and room 4,
    // 102.1 is floored to 102, a width of 4; the added 0.1 absorbs rounding just below a whole
    // number.
    const float width = cp.slotDepthScale * float(slot.marker) / 255.0f;
    if (width > m)
      slot.marker = uint8_t(std::clamp(std::floor(m * 255.0f / cp.slotDepthScale + 0.1f), 0.0f, 255.0f));
  }
}

void cpCheckRegionAgainstTree(const ItemTreeNode* designTree, Item** region, bool* changed) {
  CpSettings& cp = cpSettings();
  *changed = false;
  for (Item* n = cp.slotItems; n; n = n->next) {
    LineItem& slot = *asLine(n);
    const float wn = slot.marker * cp.slotDepthScale / 255.0f;
    Item* shape = nullptr;
    Item* extras = nullptr;
    // Built in the slot's own frame, from the origin along the x axis, so the box limits are
    // directly distances along the slot.
    slotShapeSide(Point2D{0.0f, 0.0f}, Point2D{slot.geometry.length, 0.0f}, wn, cp.slotAngle, true, false,
                  &shape, &extras);
    float xmin = 0.0f;
    float xmax = slot.geometry.length;
    for (const Item* s = shape; s; s = s->next) {
      BoundingBox box;
      segmentBox(geo(s), &box);
      xmin = std::min(xmin, box.xmin);
      xmax = std::max(xmax, box.xmax);
    }
    freeItemList(&shape);
    freeItemList(&extras);
    const float e = xmin - cp.slotLimit;
    const float f = xmax + cp.slotLimit;
    const float c = wn + cp.slotLimit;
    const float h = 0.3f * (f - e);
    if (!(h > kTol)) continue;
    // Long periphery pieces near the slot are cut into short ones.
    for (Item* i = *region; i; i = i->next) {
      if (i->typeCode != kPeripheryToolType || !(len(i) > h) || !(itemsWithin(*i, *n) < c)) continue;
      // Makes every piece shorter than h: with h 33, a length of 100 gives 4 pieces of 25.
      const int pieces = int(std::floor(len(i) / h)) + 1;
      const SegmentGeom whole = geo(i);
      Item* after = i->next;
      Item* at = i;
      for (int k = 1; k < pieces; ++k) {
        Point2D from;
        Point2D to;
        pointAtDistanceOnSegment(whole, whole.length * float(k) / float(pieces), from);
        pointAtDistanceOnSegment(whole, whole.length * float(k + 1) / float(pieces), to);
        LineItem* piece = asLine(copyItem(i));
        piece->geometry = whole;
        moveSegmentEnd(kMoveStart, from, piece->geometry);
        // The last piece keeps the original end untouched, so the joint to the following item
        // stays exact.
        if (k + 1 < pieces) moveSegmentEnd(kMoveEnd, to, piece->geometry);
        piece->next = nullptr;
        at->next = piece;
        at = piece;
      }
      at->next = after;
      Point2D firstEnd;
      pointAtDistanceOnSegment(whole, whole.length / float(pieces), firstEnd);
      moveSegmentEnd(kMoveEnd, firstEnd, geo(i));
      i = at;
    }
    // The nearest periphery piece on each side of the slot.
    Item* nearest[2] = {nullptr, nullptr};
    float distance[2] = {kFar, kFar};
    for (Item* i = *region; i; i = i->next) {
      if (i->typeCode != kPeripheryToolType) continue;
      float a = 0.0f;
      float o = 0.0f;
      project(geo(i).end, slot.geometry, &a, &o);
      if (!(a > e && a < f)) continue;
      const int side = o < 0.0f ? 0 : 1;
      if (std::fabs(o) < distance[side]) {
        distance[side] = std::fabs(o);
        nearest[side] = i;
      }
    }
    // Both sides were picked before any push. That is sound because cpPushOutline changes geometry
    // only and leaves the links of the region as they are.
    for (int side = 0; side < 2; ++side)
      if (nearest[side] && distance[side] < c)
        cpPushOutline(designTree, *region, slot, e, f, c, h, nearest[side], changed);
  }
}

}  // namespace engine
