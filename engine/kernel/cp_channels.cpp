/*
 * Turns the crease channels of a counter-plate design into closed outlines with item trees, and
 * sorts doubled design lines into slots, cuts and extra items on the way. buildChannelOutlines
 * drives the work: collectChannelItems empties the scratch list of the shared settings, splits its
 * items where the design crosses them and rewrites the source; a pointed and a rounded outline are
 * then made per channel item and stored in a record. The scratch list must therefore be filled
 * beforehand, and another run adds to the existing records. Items marked as taken out stay linked
 * while lists are still being compared, and are freed afterwards.
 */
#include "engine/kernel/cp_channels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/cp_insert_loops.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// t is a distance only when v has unit length; a negative t moves backwards along v.
Point2D moved(Point2D p, Point2D v, float t) { return Point2D{p.x + v.x * t, p.y + v.y * t}; }

Point2D pointAt(const SegmentGeom& s, float d) {
  Point2D p;
  pointAtDistanceOnSegment(s, d, p);
  return p;
}

LineItem* straightCopyOf(const LineItem& from, Point2D a, Point2D b) {
  LineItem* out = asLine(copyItem(&from));
  out->next = nullptr;
  out->geometry = straightSegment(a, b);
  return out;
}

// A copy of the list kept linked, with its item tree over it.
void treeOver(Item** list, ItemTreeNode** tree) {
  *tree = nullptr;
  if (!*list) return;
  buildItemTree(list, 0, tree);
  collectItemNodes(*tree, list);
}

}  // namespace

namespace {

constexpr float kOnChannel = 0.01f;
// Double items of this length or more do not become slots even with both ends on channels; they
// stay in the source.
constexpr float kLongestSlot = 25.405f;
// Serves twice: as the spread allowed when grouping collinear items, and as the distance below
// which another item blocks a gap.
constexpr float kCollinear = 0.1f;
constexpr int16_t kCutLineType = 1;
constexpr int16_t kWithGrainSlotType = 105;
constexpr int16_t kCrossGrainSlotType = 106;

const SegmentGeom& geo(const Item* i) { return asLine(i)->geometry; }

void projectOn(Point2D q, const SegmentGeom& s, float* at, float* offset) {
  Point2D foot;
  projectPointOnSegment(q, s, foot, *at, *offset);
}

// Whether the point lies on the channel item (within 0.01 across it and
// along it).
bool liesOn(Point2D q, const SegmentGeom& s) {
  float at = 0.0f;
  float offset = 0.0f;
  projectOn(q, s, &at, &offset);
  return std::fabs(offset) < kOnChannel && at >= -kOnChannel && at <= s.length + kOnChannel;
}

// About the least distance between two items.
float between(const SegmentGeom& a, const SegmentGeom& b) {
  Point2D hits[2];
  if (intersectSegmentsBounded(a, b, kPointTolerance, hits) != 0) return 0.0f;
  LineItem la;
  la.kind = ItemKind::Line;
  la.geometry = a;
  LineItem lb;
  lb.kind = ItemKind::Line;
  lb.geometry = b;
  // Two straight items that do not cross are closest at one of their four ends, so these are
  // enough; for arcs the result is an approximation.
  return std::min({distanceToItem(a.start, lb), distanceToItem(a.end, lb), distanceToItem(b.start, la),
                   distanceToItem(b.end, la)});
}

bool isDoubleItem(const Item* g, const Item* l) {
  const LineItem* lg = asLine(g);
  const LineItem* ll = asLine(l);
  if (!lg || !ll) return false;
  const SegmentGeom& a = lg->geometry;
  const SegmentGeom& b = ll->geometry;
  // An item that closes on itself is refused, as its ends would match in either order and say
  // nothing about direction.
  if (!pointsCoincide(b.start, a.end) || !pointsCoincide(b.end, a.start) || pointsCoincide(a.start, a.end)) return false;
  // Shared ends are not enough: an arc and its chord, or two arcs bowed to opposite sides, share
  // them too. The middles tell them apart, and half the length is the same place from either end.
  return pointsCoincide(pointAt(a, a.length / 2.0f), pointAt(b, a.length / 2.0f));
}

// Whether another source item crosses the double item near it.
bool crossedInSource(const Item* source, const Item* g, const Item* l, float tolerance) {
  for (const Item* other = source; other; other = other->next) {
    if (other == g || other == l || !asLine(other) || other->typeCode == kTakenOutLineType) continue;
    Point2D hits[2];
    if (intersectSegmentsBounded(geo(g), geo(other), tolerance, hits) > 0) {
      // Meeting the double item at its ends does not count.
      if (!pointsCoincide(hits[0], geo(g).start) && !pointsCoincide(hits[0], geo(g).end)) return true;
    }
  }
  return false;
}

// Joins the channel item t onto u (t runs on along u afterwards).
void joinChannelItems(LineItem& u, LineItem& t) {
  float atStart = 0.0f;
  float atEnd = 0.0f;
  float offset = 0.0f;
  projectOn(t.geometry.start, u.geometry, &atStart, &offset);
  projectOn(t.geometry.end, u.geometry, &atEnd, &offset);
  // t must end at the far side of u. With u from 0 to 10 and t from -8 to -3, both are reversed
  // and u becomes 10 to -8; with t from 18 to 13, t alone is reversed and u becomes 0 to 18.
  if (atStart < 0.0f) {
    reverseSegment(u.geometry);
    if (atEnd > atStart) reverseSegment(t.geometry);
  } else if (atStart > atEnd) {
    reverseSegment(t.geometry);
  }
  moveSegmentEnd(kMoveEnd, t.geometry.end, u.geometry);
  t.typeCode = kTakenOutLineType;
}

// The long cut pairs of the cut list: collinear cut items bridged across
// short clear gaps, each chain one item and its reverse.
Item* longCutPairs(Item** cuts, const Item* source, const Item* channels) {
  const float offset = cpSettings().offset;
  Item* pairs = nullptr;
  while (*cuts) {
    Item* group = nullptr;
    sortCollinearItems(cuts, kCollinear, &group);
    while (group) {
      Item* first = group;
      Item* last = group;
      while (last->next) {
        const SegmentGeom gap = straightSegment(geo(last).end, geo(last->next).start);
        // With an offset of 5, cuts 0 to 40 and 43 to 80 leave a gap of 3; unless something comes
        // within 0.1 of it they become one cut 0 to 80. The cuts' own originals in the source are
        // marked as taken out, so they do not block it.
        bool clear = gap.length <= offset;
        for (const Item* i = source; i && clear; i = i->next)
          if (asLine(i) && i->typeCode != kTakenOutLineType && between(geo(i), gap) < kCollinear) clear = false;
        for (const Item* i = channels; i && clear; i = i->next)
          if (asLine(i) && between(geo(i), gap) < kCollinear) clear = false;
        if (!clear) break;
        last = last->next;
      }
      // The next chain starts at the item whose gap was not clear. The link is cut before freeing,
      // so that only the members of this chain go.
      group = last->next;
      last->next = nullptr;
      LineItem& line = *asLine(first);
      moveSegmentEnd(kMoveEnd, geo(last).end, line.geometry);
      Item* rest = first->next;
      first->next = nullptr;
      freeItemList(&rest);
      Item* back = copyItem(first);
      back->next = nullptr;
      reverseCurveItem(*back);
      appendItem(&pairs, first);
      appendItem(&pairs, back);
    }
  }
  return pairs;
}

}  // namespace

// The order of steps matters: channel items must be complete before double items are matched
// against them, marked items must stay in the source until the gaps have been checked, and the new
// pairs are appended last so that they are not matched as double items themselves.
void collectChannelItems(Item** source, Item** channelItems) {
  CpSettings& cp = cpSettings();
  *channelItems = nullptr;
  freeItemList(&cp.slotItems);
  // The slot lines of the last run are read by no step; they do not pile up.
  freeItemList(&cp.withGrainSlots);
  freeItemList(&cp.crossGrainSlots);
  // The channel items given beforehand, cut where the design crosses them.
  ItemListPtr copy = copyItemListPtr(*source);
  ItemTreeNode* tree = nullptr;
  treeOver(copy.head(), &tree);
  while (cp.scratch) {
    Item* item = cp.scratch;
    cp.scratch = item->next;
    item->next = nullptr;
    LineItem* line = asLine(item);
    if (!line || !(line->geometry.length > kPointTolerance)) {
      freeItem(&item);
      continue;
    }
    if (tree) splitChannelItemAtCrossings(tree, *line);
    appendItemChain(item, channelItems);
  }
  releaseItemTree(&tree);
  copy.reset();
  // The double items of the source: slot lines, cuts and extra items.
  Item* cuts = nullptr;
  const float crossing = 0.25f * cp.clearance;
  for (Item* g = *source; g;) {
    Item* l = g->next;
    // Without channel items no pair is taken out, so even cuts far from channels stay in the
    // source.
    if (!l || !isDoubleItem(g, l) || !*channelItems || crossedInSource(*source, g, l, crossing)) {
      g = l;
      continue;
    }
    LineItem* u = nullptr;
    LineItem* t = nullptr;
    for (Item* c = *channelItems; c; c = c->next) {
      LineItem* channel = asLine(c);
      if (!channel || c->typeCode == kTakenOutLineType) continue;
      if (liesOn(geo(g).start, channel->geometry)) u = channel;
      if (liesOn(geo(g).end, channel->geometry)) t = channel;
    }
    const float length = geo(g).length;
    bool taken = false;
    if (u && t && length < kLongestSlot) {
      float at = 0.0f;
      float offset = 0.0f;
      // An arc can start and end on a channel and still bow away from it, so its middle is tested
      // as well.
      projectOn(pointAt(geo(g), length / 2.0f), u->geometry, &at, &offset);
      bool fits = std::fabs(offset) < kOnChannel;
      if (fits && t != u) {
        float a1 = 0.0f;
        float o1 = 0.0f;
        float a2 = 0.0f;
        float o2 = 0.0f;
        projectOn(t->geometry.start, u->geometry, &a1, &o1);
        projectOn(t->geometry.end, u->geometry, &a2, &o2);
        // Two channels count as one run only when both ends of t lie on u's line. u then grows
        // over t, and later slots meet a single channel.
        fits = std::fabs(o1) < kOnChannel && std::fabs(o2) < kOnChannel;
        if (fits) joinChannelItems(*u, *t);
      }
      if (fits) {
        Item* slot = copyItem(g);
        slot->next = nullptr;
        // One copy stands for the pair. With a limit of 20, a length of 18 gives a grain slot and
        // a length of 22 a slot item with marker 255.
        if (length < cp.slotLengthLimit + kPointTolerance) {
          const bool withGrain = isWithGrainLine(cp, *slot) == 1;
          slot->typeCode = withGrain ? kWithGrainSlotType : kCrossGrainSlotType;
          appendItem(withGrain ? &cp.withGrainSlots : &cp.crossGrainSlots, slot);
        } else {
          asLine(slot)->marker = 255;
          appendItem(&cp.slotItems, slot);
        }
        taken = true;
      }
    } else if (!u && !t) {
      Item* kept = copyItem(g);
      kept->next = nullptr;
      if (g->typeCode == kCutLineType) appendItem(&cuts, kept);
      else prependItem(&cp.extraItems, kept);
      taken = true;
    }
    // A pair with just one end on a channel, or one that did not fit, stays. The walk goes on at
    // l, not behind it, because l may form a pair with its own follower.
    if (!taken) {
      g = l;
      continue;
    }
    g->typeCode = kTakenOutLineType;
    l->typeCode = kTakenOutLineType;
    g = l->next;
  }
  Item* pairs = longCutPairs(&cuts, *source, *channelItems);
  Item** link = source;
  while (*link) {
    Item* item = *link;
    if (item->typeCode == kTakenOutLineType) {
      *link = item->next;
      item->next = nullptr;
      freeItem(&item);
    } else {
      link = &item->next;
    }
  }
  if (pairs) appendItemChain(pairs, source);
  // The slot items in collinear groups.
  Item* slots = cp.slotItems;
  cp.slotItems = nullptr;
  while (slots) {
    Item* group = nullptr;
    sortCollinearItems(&slots, kCollinear, &group);
    appendItemChain(group, &cp.slotItems);
  }
}

ItemListPtr channelPointedOutline(const CpSettings& cp, const LineItem& s) {
  const float a = cp.toolRadius;
  const float b = cp.channelWidth;
  const float d = 0.6f * a;
  const float f = s.geometry.length;
  // g is the half width of the outline. A short channel is narrowed: with a = 1, b = 6 and f = 1,
  // d is 0.6 and 3 * 1.6 = 4.8 is below 6, so g becomes 4.8.
  float g = b;
  if (s.typeCode == kHalfCreaseLineType) g = 0.7f * b + 0.3f * a;
  else if (3.0f * (f + d) < b) g = 3.0f * (f + d);
  LineItem* p1 = offsetElement(s, -g, false, a, nullptr, nullptr);
  LineItem* p2 = offsetElement(s, g, false, a, nullptr, nullptr);
  if (!p1 || !p2) {
    Item* x = p1;
    Item* y = p2;
    freeItem(&x);
    freeItem(&y);
    return nullptr;
  }
  if (s.typeCode == kHalfCreaseLineType) {
    Item* x = p1;
    Item* y = p2;
    freeItem(&x);
    freeItem(&y);
    return itemRibbonRound(s, g);
  }
  // The outline runs forward along the right side and back along the left, which makes it
  // counterclockwise; p1, the left side, must therefore be turned.
  reverseSegment(p1->geometry);
  const SegmentGeom& sg = s.geometry;
  const float c = cp.channelEndFactor;
  const float hMax = (b - d) * c;
  float h = f * cp.channelLengthFactor - d;
  float m = 0.0f;
  // h is how far from the ends the taper begins, m how far the tips stand out. With a = 1, b = 3,
  // c = 1, f = 10 and a length factor of 0.4, h = 3.4 is capped to 2.4 and m is 0.6: shoulders at
  // 2.4 and 7.6, tips at -0.6 and 10.6.
  if (h > hMax) {
    m = c * d;
    h = hMax;
  } else if (b - d > 0.0f) {
    m = std::max(0.0f, h / (b - d) * a);
  }
  const Point2D ts = segmentTangentAt(sg, 0.0f);
  const Point2D te = segmentTangentAt(sg, f);
  const Point2D pA = moved(sg.start, ts, -m);
  const Point2D pB = moved(sg.end, te, m);
  const Point2D pC = pointAt(sg, h);
  const Point2D pD = pointAt(sg, f - h);
  const Point2D tc = segmentTangentAt(sg, h);
  const Point2D td = segmentTangentAt(sg, f - h);
  const Point2D nc{-tc.y, tc.x};
  const Point2D nd{-td.y, td.x};
  const Point2D cPlus = moved(pC, nc, g);
  const Point2D cMinus = moved(pC, nc, -g);
  const Point2D dPlus = moved(pD, nd, g);
  const Point2D dMinus = moved(pD, nd, -g);
  // p1 is already reversed, so its start belongs to the far shoulder and its end to the near one.
  moveSegmentEnd(kMoveStart, dPlus, p1->geometry);
  moveSegmentEnd(kMoveEnd, cPlus, p1->geometry);
  moveSegmentEnd(kMoveStart, cMinus, p2->geometry);
  moveSegmentEnd(kMoveEnd, dMinus, p2->geometry);
  const Point2D ends[4][2] = {{cPlus, pA}, {pA, cMinus}, {dMinus, pB}, {pB, dPlus}};
  LineItem* caps[4];
  for (int i = 0; i < 4; ++i) {
    caps[i] = straightCopyOf(s, ends[i][0], ends[i][1]);
    bowChord(caps[i]->geometry);
  }
  Item* outline = nullptr;
  Item* tail = nullptr;
  for (Item* item : {static_cast<Item*>(p1), static_cast<Item*>(caps[0]), static_cast<Item*>(caps[1]),
                     static_cast<Item*>(p2), static_cast<Item*>(caps[2]), static_cast<Item*>(caps[3])}) {
    item->next = nullptr;
    appendWithTail(item, &outline, &tail);
  }
  return ItemListPtr(outline);
}

ItemListPtr channelRoundedOutline(const CpSettings& cp, const LineItem& s) {
  const float a = cp.toolRadius;
  if (!(a > 0.0f)) return nullptr;
  LineItem* q1 = offsetElement(s, -a, false, a, nullptr, nullptr);
  LineItem* q2 = offsetElement(s, a, false, a, nullptr, nullptr);
  if (!q1 || !q2) {
    Item* x = q1;
    Item* y = q2;
    freeItem(&x);
    freeItem(&y);
    return nullptr;
  }
  // Read before the reversal swaps them: the half circles join the sides by the direction of s,
  // first round its start, then round its end.
  const Point2D leftStart = q1->geometry.start;
  const Point2D leftEnd = q1->geometry.end;
  reverseSegment(q1->geometry);
  q1->next = nullptr;
  q2->next = nullptr;
  LineItem* cap1 = nullptr;
  LineItem* cap2 = nullptr;
  halfCircleFromItem(nullptr, s, leftStart, q2->geometry.start, cap1);
  halfCircleFromItem(nullptr, s, q2->geometry.end, leftEnd, cap2);
  Item* outline = nullptr;
  Item* tail = nullptr;
  for (Item* item : {static_cast<Item*>(q1), static_cast<Item*>(cap1), static_cast<Item*>(q2),
                     static_cast<Item*>(cap2)}) {
    item->next = nullptr;
    appendWithTail(item, &outline, &tail);
  }
  return ItemListPtr(outline);
}

void buildChannelOutlines(Item** source, Item** channelItems) {
  CpSettings& cp = cpSettings();
  Item* items = nullptr;
  collectChannelItems(source, &items);
  *channelItems = nullptr;
  Item* outTail = nullptr;
  ChannelRecord** link = &cp.channels;
  while (*link) link = &(*link)->next;
  while (items) {
    Item* s = items;
    items = s->next;
    s->next = nullptr;
    const LineItem* line = asLine(s);
    if (!line || s->typeCode == kTakenOutLineType) {
      freeItem(&s);
      continue;
    }
    // A missing pointed outline drops the channel item, while a missing rounded one still gives a
    // record, with a null list and a null tree.
    ItemListPtr pointed = channelPointedOutline(cp, *line);
    if (!pointed) {
      freeItem(&s);
      continue;
    }
    ChannelRecord* r = newChannelRecord();
    r->item = s;
    r->pointed = pointed.release();
    treeOver(&r->pointed, &r->pointedTree);
    r->rounded = channelRoundedOutline(cp, *line).release();
    treeOver(&r->rounded, &r->roundedTree);
    *link = r;
    link = &r->next;
    // The record owns s, so the caller receives a copy that it can free independently.
    appendWithTail(copyItem(s), channelItems, &outTail);
  }
}

void splitChannelItemAtCrossings(const ItemTreeNode* tree, LineItem& item) {
  const float r = cpSettings().toolRadius;
  SegmentGeom& g = item.geometry;
  BoundingBox window;
  segmentBox(g, &window);
  window.xmin -= r;
  window.ymin -= r;
  window.xmax += r;
  window.ymax += r;
  struct Place {
    float along;
    Point2D foot;
  };
  std::vector<Place> places;
  forEachItemMeeting(tree, window, [&](const Item* other) {
    const LineItem* line = asLine(other);
    if (!line || line == &item) return;
    Point2D hits[2];
    // The tolerance r lets items count that stop short of the channel by up to the tool radius;
    // the window is widened by r for the same reason.
    if (intersectSegmentsBounded(g, line->geometry, r, hits) <= 0) return;
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(hits[0], g, foot, along, offset);
    if (along <= kPointTolerance || along >= g.length - kPointTolerance || std::fabs(offset) > r) return;
    places.push_back(Place{along, foot});
  });
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.along < b.along; });
  for (size_t i = 0; i + 1 < places.size();) {
    // Of two places closer than the tolerance the earlier goes, so that no piece of nearly zero
    // length arises.
    if (places[i + 1].along - places[i].along < kPointTolerance) places.erase(places.begin() + long(i));
    else ++i;
  }
  if (places.empty()) return;
  // For a length of 10 and places at 3 and 7, the item becomes 0 to 3 and is followed by copies 3
  // to 7 and 7 to 10. The last copy keeps the old end, and the items formerly after the item
  // follow it.
  const SegmentGeom whole = g;
  Item* after = item.next;
  Item* link = &item;
  for (size_t i = 0; i < places.size(); ++i) {
    LineItem* piece = asLine(copyItem(&item));
    piece->geometry = whole;
    moveSegmentEnd(kMoveStart, places[i].foot, piece->geometry);
    if (i + 1 < places.size()) moveSegmentEnd(kMoveEnd, places[i + 1].foot, piece->geometry);
    link->next = piece;
    link = piece;
  }
  link->next = after;
  moveSegmentEnd(kMoveEnd, places.front().foot, g);
}

}  // namespace engine
