// Finishing of the counter-plate region loops: set-aside stretches, chords
// and arcs in place of wandering periphery runs, corners after crease ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/cp_crease_ends.h"
#include "engine/kernel/cp_insert_loops.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/cp_regions.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_slot_shapes.h"
#include "engine/kernel/cp_smoothing.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

using namespace cp_items;

namespace {

// A working mark that lives only inside one pass of cpFinishRegions: the stretches split off by an
// insert loop carry it until the first and last are found, then go back to periphery.
constexpr int16_t kInsertCutLineType = 19;

// Quarter turn counter-clockwise, so (1, 0) gives (0, 1). Where the right-hand side is wanted the
// code writes {v.y, -v.x} instead.
Point2D leftOf(Point2D v) {
  return Point2D{-v.y, v.x};
}

// Ends the life of the set-aside marks: whatever is not a crease end becomes plain periphery with
// the free pen. Crease-end items keep type, pen and marker, since later steps still look for them.
void retypeFree(Item* list) {
  for (Item* i = list; i; i = i->next) {
    if (i->typeCode == kCreaseEndToolType) continue;
    i->typeCode = kPeripheryToolType;
    i->pen = kFreePen;
    if (LineItem* line = asLine(i)) line->marker = 0;
  }
}

// Gives the caller both a tree and the list collected back out of it; an empty list leaves the
// tree null. The callers here release the tree before they free or edit the list.
void treeOver(Item** list, ItemTreeNode** tree) {
  *tree = nullptr;
  if (!*list) return;
  buildItemTree(list, 0, tree);
  collectItemNodes(*tree, list);
}

// Takes out the closed detours that are more set-aside than periphery.
void removeClosedDetours(Item** list) {
  // Each item that is not periphery is tried as the start of a detour. The walk does not wrap past
  // the list's end, so cpFinishRegions first rotates the list to a periphery item.
  std::vector<Item*> items = itemsOf(*list);
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Item* a = items[i];
    if (!a || a->typeCode == kPeripheryToolType) continue;
    float periphery = 0.0f;
    float other = 0.0f;
    // The value n stands for "never came back to the start of a".
    size_t closes = n;
    for (size_t j = i; j < n && items[j]; ++j) {
      (items[j]->typeCode == kPeripheryToolType ? periphery : other) += len(items[j]);
      if (pointsCoincide(geo(items[j]).end, geo(a).start)) {
        closes = j;
        break;
      }
    }
    // A tie counts as a detour. With 12 of other items, a closed stretch holding 5 or 12 of
    // periphery goes and one holding 13 stays.
    if (closes == n || periphery > other) continue;
    for (size_t j = i; j <= closes; ++j) freeItem(&items[j]);
    i = closes;
  }
  *list = relink(items).release();
}

// The signed offset (positive to the left) and the distance along the chord.
void onChord(Point2D q, const SegmentGeom& chord, float* s, float* t) {
  Point2D foot;
  // The projection yields the distance along first and the offset second, the reverse of this
  // function's own parameter order.
  projectPointOnSegment(q, chord, foot, *t, *s);
}

// Whether the chord replaces the candidate run: little of it lies on the
// wrong side of the region, and it keeps clear of the channels.
bool chordFits(const Item* c, bool reversed, const SegmentGeom& chord) {
  const CpSettings& cp = cpSettings();
  const float length = chord.length;
  LineItem* probe = makeLine(chord.start, chord.end);
  // The loop c has been turned to positive area, and reversed tells that it first ran the other
  // way. The wrong side is therefore outside c for an outer loop and inside it for a hole.
  Item* pieces = piecesBy(c, reversed, ItemListPtr(probe)).release();
  float total = 0.0f;
  bool loose = false;
  for (const Item* p = pieces; p; p = p->next) {
    total += len(p);
    // A wrong-side piece is tolerated only where it touches an end of the chord; one lying in the
    // middle means that the chord crosses the boundary and comes back.
    if (!pointsCoincide(geo(p).start, chord.start) && !pointsCoincide(geo(p).end, chord.end)) loose = true;
  }
  freeItemList(&pieces);
  // On a chord of 10, a wrong-side piece of 4 at one end passes, 6 fails, and 1 in the middle
  // fails as well.
  if (total > length / 2.0f || loose) return false;
  for (const ChannelRecord* r = cp.channels; r; r = r->next) {
    // Every test needs a fresh line because piecesBy takes ownership of the list it cuts. A
    // channel without a rounded outline cannot reject the chord.
    Item* outside = piecesBy(r->rounded, false, ItemListPtr(makeLine(chord.start, chord.end))).release();
    const float free = itemListLength(outside);
    freeItemList(&outside);
    if (r->rounded && !(free > length - kTol)) return false;
  }
  return true;
}

// The replacement of one wandering run; the items of the run are items
// [o, d] of the list. Answers the insert loop the cut-off part reached into
// (its chord in *chordOut), whose clearance the caller cuts in.
Loop* cutBackRun(const Item* c, bool reversed, std::vector<Item*>& items, size_t o, size_t d,
                 Item** chordOut) {
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  *chordOut = nullptr;
  // A single item has nothing to wander from. Up to the chordFits test below nothing is changed,
  // so a null return until then leaves the run as it was.
  if (o == d) return nullptr;
  SegmentGeom chord = straightSegment(geo(items[o]).start, geo(items[d]).end);
  const float l = chord.length;
  if (!(l > kTol)) return nullptr;
  float tn = 0.0f;
  // Starting at -kTol means that only points more than the tolerance to the right of the chord
  // count as a dip; tn remembers where along the chord the deepest one lies.
  float most = -kTol;
  bool dips = false;
  bool bulges = false;
  // h and o2 describe the high point nearest the chord's start, tl and e2 the one nearest its end.
  // The initial values l and 0 mean that none was found.
  float h = l;
  float tl = 0.0f;
  size_t o2 = o;
  size_t e2 = d + 1;
  float previous = -1e30f;
  for (size_t k = o; k <= d; ++k) {
    float s = 0.0f;
    float t = 0.0f;
    onChord(geo(items[k]).start, chord, &s, &t);
    float se = 0.0f;
    float te = 0.0f;
    onChord(geo(items[k]).end, chord, &se, &te);
    if (s < most) {
      most = s;
      tn = t;
      dips = true;
    }
    if (s > kTol) bulges = true;
    // A high point is an item start that is no lower than both the previous start and the item's
    // own end. The first item has no predecessor, hence the very low initial value of previous.
    if (s >= previous - kTol && s >= se - kTol) {
      if (t > kTol && t < h) {
        h = t;
        o2 = k;
      }
      if (t < l - kTol && t > tl) {
        tl = t;
        e2 = k;
      }
    }
    previous = s;
  }
  size_t first = o;
  size_t last = d;
  // Part of the run lies left of the chord, so the chord is narrowed to the high points on both
  // sides of the deepest dip. With peaks at 20 and 80 and the dip at 50 on a chord of 100, it
  // spans 20 to 80; with only the peak at 20, it spans 20 to the run's end.
  if (bulges) {
    if (h > tn) {
      first = o;
      h = 0.0f;
    } else {
      first = o2;
    }
    // endItem is exclusive: the peak is the start of item e2, so the last item replaced is the one
    // before it.
    size_t endItem = d + 1;
    if (tl < tn) {
      tl = l;
    } else {
      endItem = e2;
    }
    if (!(dips && h < tn && tn < tl && first != endItem) || endItem == 0 || endItem <= first) return nullptr;
    last = endItem - 1;
    chord = straightSegment(geo(items[first]).start, geo(items[last]).end);
  }
  if (!(chord.length > kTol) || !chordFits(c, reversed, chord)) return nullptr;
  // The chord in place of the candidate.
  Item* removed = nullptr;
  // The slots are set to null instead of being erased, so the indices the caller holds stay valid
  // and relinking passes over the gaps. The first item remains in the list and becomes the chord
  // itself.
  for (size_t k = first + 1; k <= last; ++k) {
    items[k]->next = nullptr;
    appendItem(&removed, items[k]);
    items[k] = nullptr;
  }
  LineItem& line = *asLine(items[first]);
  // The copy must be taken before the next line overwrites the geometry, because the cut-off loop
  // needs the item's old shape.
  Item* firstRemoved = removed ? copyItem(items[first]) : nullptr;
  line.geometry = chord;
  std::vector<Item*> live;
  size_t at = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    if (!items[k]) continue;
    if (k == first) at = live.size();
    live.push_back(items[k]);
  }
  // The neighbours are looked up modulo n because the list is a ring: for a chord at index 0 of 5
  // items the two before it are 4 and 3.
  const size_t n = live.size();
  if (n >= 3) {
    LineItem& b = *asLine(live[(at + n - 1) % n]);
    LineItem& a = *asLine(live[(at + n - 2) % n]);
    cpMeetChord(1, a, b, line);
    LineItem& b2 = *asLine(live[(at + 1) % n]);
    LineItem& c2 = *asLine(live[(at + 2) % n]);
    cpMeetChord(0, line, b2, c2);
  }
  // Only one item was replaced by its own chord, so there is no cut-off loop to build and no
  // insert loop to report.
  if (!removed) return nullptr;
  // The cut-off loop K: the removed items and the chord back.
  firstRemoved->next = removed;
  Item* k = firstRemoved;
  LineItem* back = cpStraightCopy(&line, line.geometry.end, line.geometry.start);
  appendItem(&k, back);
  ItemTreeNode* kTree = nullptr;
  treeOver(&k, &kTree);
  Item* circles = nullptr;
  for (const Item* circle = cp.circles; circle; circle = circle->next) {
    if (classifyPointInList(geo(circle).centre, k, kTol) == 1) appendItem(&circles, copyItem(circle));
  }
  Loop* cut = nullptr;
  // The search stops at the first insert loop that either contains the start of the cut-off loop
  // or has a piece inside it; at most one is reported for each run.
  for (Loop* insert = cp.insertLoops; insert && !cut; insert = insert->next) {
    if (!insert->items) continue;
    if (classifyPointInList(geo(k).start, insert->items, kTol) == 1) {
      cut = insert;
      continue;
    }
    Item* inside = piecesBy(k, true, copyItemListPtr(insert->items)).release();
    if (inside) cut = insert;
    freeItemList(&inside);
  }
  Item* chordList = &line;
  Item* after = line.next;
  if (circles) {
    line.next = nullptr;
    detourAroundCircles(&chordList, &circles);
    Item* tail = chordList;
    while (tail->next) tail = tail->next;
    tail->next = after;
    freeItemList(&circles);
  } else if (!(1.4f * w > l)) {
    // The bulge is limited both by the setting and by the chord: a chord of 10 allows 3.5 at most.
    // Chords shorter than 1.4 times the offset stay straight.
    float q = std::min(cp.bulgeLimit, 0.35f * l);
    const float step = 0.05f * cp.channelWidth;
    Point2D nk;
    Point2D mk;
    itemMidpoint(*k, mk);
    segmentNormalAt(geo(k), mk, nk);
    SegmentGeom arc;
    bool made = false;
    // The bulge is lowered until all but a tenth of the channel width of the arc lies within the
    // cut-off loop. With q at 2 and a channel width of 10 it tries 2, 1.5, 1 and 0.5. A zero step
    // allows one trial, and if none fits the line stays straight.
    while (q > kTol) {
      arcThroughThreePoints(line.geometry.start, along(mk, nk, -q), line.geometry.end, arc);
      Item* probe = cpStraightCopy(&line, arc.start, arc.end);
      asLine(probe)->geometry = arc;
      Item* inside = piecesBy(k, true, ItemListPtr(probe)).release();
      const float within = itemListLength(inside);
      freeItemList(&inside);
      if (arc.length - 0.1f * cp.channelWidth <= within) {
        made = true;
        break;
      }
      if (!(step > 0.0f) || step > q) break;
      q -= step;
    }
    if (made && q > kTol) line.geometry = arc;
  }
  releaseItemTree(&kTree);
  freeItemList(&k);
  if (cut) *chordOut = &line;
  return cut;
}

}  // namespace

// Replaces the chord by a path that leaves its start on a tangent to the first circle, rounds it,
// runs on to the last circle and leaves that on a tangent to the chord's end, with the circles on
// its left. The circles come back sorted and still belong to the caller; with none the chord is
// untouched.
void detourAroundCircles(Item** chord, Item** circles) {
  // Sorted by the distance of their centres along the chord.
  std::vector<Item*> sorted = itemsOf(*circles);
  const SegmentGeom base = geo(*chord);
  auto at = [&](const Item* c) {
    Point2D foot;
    float t = 0.0f;
    float s = 0.0f;
    projectPointOnSegment(geo(c).centre, base, foot, t, s);
    return t;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
      // The strict comparison leaves circles with equal distances in place, so the passes come to
      // an end.
      if (at(sorted[i]) > at(sorted[i + 1])) {
        std::swap(sorted[i], sorted[i + 1]);
        swapped = true;
      }
    }
  }
  *circles = relink(sorted).release();
  if (sorted.empty()) return;
  const Point2D a = base.start;
  const Point2D b = base.end;
  const Point2D c1 = geo(sorted.front()).centre;
  const float ra = geo(sorted.front()).radius;
  const Point2D cl = geo(sorted.back()).centre;
  const float r = geo(sorted.back()).radius;
  Point2D u;
  float bd = 0.0f;
  unitVectorBetween(a, c1, u, bd);
  // Length of the tangent from a to the circle. With the centre 5 away and radius 3 it is 4, and
  // the touching point lies 16/5 = 3.2 towards the centre and 12/5 = 2.4 to the side. An end
  // inside the circle gives 0, which puts the touching point on a.
  const float dd = std::sqrt(std::max(0.0f, bd * bd - ra * ra));
  const Point2D nu{u.y, -u.x};
  const Point2D t1 = along(along(a, u, bd > 0.0f ? dd * dd / bd : 0.0f), nu, bd > 0.0f ? dd * ra / bd : 0.0f);
  Point2D v;
  float m = 0.0f;
  unitVectorBetween(b, cl, v, m);
  const float e = std::sqrt(std::max(0.0f, m * m - r * r));
  // The direction v runs from b back against the path, so its left is the same side of the circles
  // as the right taken at the first tangent.
  const Point2D t2 = along(along(b, v, m > 0.0f ? e * e / m : 0.0f), leftOf(v), m > 0.0f ? e * r / m : 0.0f);
  const Item* tmpl = *chord;
  std::vector<Item*> pieces;
  pieces.push_back(cpStraightCopy(tmpl, a, t1));
  auto arcAbout = [&](Point2D centre, float radius, Point2D from, Point2D to) {
    LineItem* arc = cpStraightCopy(tmpl, from, to);
    arc->geometry.centre = centre;
    arc->geometry.radius = radius;
    arc->geometry.sweep = kPi / 2.0f;
    normaliseLineSegment(*arc);
    return arc;
  };
  // A single circle is both first and last, so one arc joins the two touching points. With more,
  // only the first and the last shape the path; those between add no piece.
  if (sorted.size() == 1) {
    pieces.push_back(arcAbout(c1, r, t1, t2));
  } else {
    Point2D s;
    float dist = 0.0f;
    unitVectorBetween(c1, cl, s, dist);
    const Point2D sr{s.y, -s.x};
    pieces.push_back(arcAbout(c1, r, t1, along(c1, sr, r)));
    pieces.push_back(cpStraightCopy(tmpl, along(c1, sr, r), along(cl, sr, r)));
    pieces.push_back(arcAbout(cl, r, along(cl, sr, r), t2));
  }
  pieces.push_back(cpStraightCopy(tmpl, t2, b));
  // The old chord serves as the template of every new piece, so it can be freed only after the
  // last copy is made.
  freeItemList(chord);
  *chord = relink(pieces).release();
}

void cutBackPeriphery(const ItemTreeNode* t1, const Item* channelItems, Item** list) {
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  if (!*list) return;
  flattenArcsInList(*list);
  // This copy keeps the loop's shape from before the splitting and replacing below, so that every
  // run is judged against the same region. It is owned here and freed at the end.
  Item* c = copyItemList(*list);
  const bool reversed = itemListSignedArea(c) < 0.0;
  if (reversed) reverseItemList(&c);
  for (const ChannelRecord* r = cp.channels; r; r = r->next) {
    const ItemListPtr shape = cpChannelShape(*r);
    if (shape) splitListByRegionSection(shape.get(), false, true, kSetAsideLineType, false, kTol, list);
  }
  for (const Item* circle = cp.circles; circle; circle = circle->next) {
    LineItem* grown = asLine(copyItem(circle));
    // The grown circle has to stand alone as a one-item region, both for the split and for the
    // freeing after it.
    grown->next = nullptr;
    circleSegment(&grown->geometry, geo(circle).centre, geo(circle).radius + cp.toolRadius);
    Item* region = grown;
    splitListByRegionSection(region, false, true, kSetAsideLineType, false, kTol, list);
    freeItemList(&region);
  }
  bool found = false;
  // Starting the list at a set-aside item keeps a periphery run from being broken over the list's
  // end, where its two parts would be measured as separate runs.
  rotateListToLineType(kSetAsideLineType, list, 0, &found);
  std::vector<Item*> items = itemsOf(*list);
  for (size_t i = 0; i < items.size();) {
    if (items[i]->typeCode != kPeripheryToolType) {
      ++i;
      continue;
    }
    size_t last = i;
    float total = 0.0f;
    while (last < items.size() && items[last]->typeCode == kPeripheryToolType) total += len(items[last++]);
    // Runs shorter than half the offset join the set-aside stretches around them and get no chord:
    // with an offset of 4, a run of 1.5 is set aside and one of 2 is kept.
    if (total < w / 2.0f)
      for (size_t k = i; k < last; ++k) items[k]->typeCode = kSetAsideLineType;
    i = last;
  }
  // Repeated because the step above may have set aside the first items of the loop. If there is
  // still no set-aside item, the loop has no separate runs and nothing is replaced.
  rotateListToLineType(kSetAsideLineType, list, 0, &found);
  if (found) {
    // The insert loops are only noted during the replacing, because cutting one in edits the
    // linked list while the vector still holds the items.
    std::vector<std::pair<Loop*, Item*>> cuts;
    cpSplitLongArcs(0.4f, *list);
    items = itemsOf(*list);
    for (size_t i = 0; i < items.size();) {
      if (!items[i] || items[i]->typeCode != kPeripheryToolType) {
        ++i;
        continue;
      }
      size_t last = i;
      while (last + 1 < items.size() && items[last + 1] && items[last + 1]->typeCode == kPeripheryToolType)
        ++last;
      Item* chord = nullptr;
      Loop* cut = cutBackRun(c, reversed, items, i, last, &chord);
      if (cut) cuts.emplace_back(cut, chord);
      i = last + 1;
    }
    *list = relink(items).release();
    // The insert loops the cut-off parts reached into get their clearance
    // cut in at the chord.
    for (auto [insert, chord] : cuts) {
      // The cuts made earlier in this loop change the list, so the chord is looked up again before
      // its items are used.
      if (!listContains(chord, *list) || !chord->next) continue;
      // A loose copy that only guides the cut; it never joins the list and is freed right after.
      LineItem* k = cpStraightCopy(chord, geo(chord).start, geo(chord).end);
      cpOffsetInsertLoop(t1, channelItems, *k, *insert, chord, chord->next, list, 0.0f);
      Item* kk = k;
      freeItem(&kk);
    }
  }
  freeItemList(&c);
  retypeFree(*list);
}

void cutCornerAfterCreaseEnd(const Item* design, int side, Item** list) {
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  const float r = cp.toolRadius;
  for (Item* k = *list; k; k = k->next) {
    // Stops at the last item of each group of crease ends that is followed by other items; x to y
    // is then the run up to the next crease end or the end of the list, and e its length.
    if (k->typeCode != kCreaseEndToolType || !k->next || k->next->typeCode == kCreaseEndToolType) continue;
    Item* x = k->next;
    Item* y = x;
    float e = len(x);
    while (y->next && y->next->typeCode != kCreaseEndToolType) {
      y = y->next;
      e += len(y);
    }
    if (y == x) continue;
    const Point2D xs = geo(x).start;
    const float f = pointDistance(xs, geo(y).end);
    const SegmentGeom& kg = geo(k);
    // 1. The end item g.
    float l = len(x);
    Item* m = nullptr;
    Item* a = nullptr;
    Item* o = nullptr;
    bool closeAfterM = false;
    // How near to the run's start counts as having come back: with an offset of 4 and the run's
    // ends 2 apart, it is the smaller of 1 and 0.8.
    const float near = std::min(w / 4.0f, 0.4f * f);
    for (Item* it = x->next; it; it = it->next) {
      // Only the first part of the run may be cut away. In a run of 100 the search ends once 70 is
      // covered, or 50 when an item ahead of the crease end has been found.
      if (!(l < (m ? 0.5f : 0.7f) * e)) break;
      Point2D foot;
      float ak = 0.0f;
      float off = 0.0f;
      projectPointOnSegment(geo(it).start, kg, foot, ak, off);
      // Positive when the item starts ahead of the crease end, measured along its direction. The
      // latest such item is kept in m, and a later return to the start makes a win over it.
      const float beyond = ak - kg.length;
      if (beyond > 0.0f) {
        m = it;
        closeAfterM = false;
      }
      const float back = pointDistance(geo(it).end, xs);
      Item* nextInRun = it == y ? y : it->next;
      if (back < near) {
        a = nextInRun;
        if (m) closeAfterM = true;
      }
      if (back <= f / 4.0f) o = nextInRun;
      l += len(it);
      if (beyond > 0.8f * r || it == y) break;
    }
    // The run has at least two items here, so x has a successor that can serve as the end item.
    if (!a) a = x->next;
    Item* g = m && !closeAfterM ? m : a;
    // 2. How much of the chord to g's end lies outside the design.
    Item* outside = piecesBy(design, false, ItemListPtr(makeLine(xs, geo(g).end))).release();
    const float t = itemListLength(outside);
    freeItemList(&outside);
    // 3. x runs straight to g's start.
    Item* between = x->next;
    if (between != g) {
      Item* lastBetween = between;
      while (lastBetween->next != g) lastBetween = lastBetween->next;
      lastBetween->next = nullptr;
      // o may be one of the items about to be freed, so it is forgotten first; it is read again
      // further down.
      if (o && listContains(o, between)) o = nullptr;
      freeItemList(&between);
      x->next = g;
    }
    LineItem& lx = *asLine(x);
    lx.geometry = straightSegment(xs, geo(g).start);
    Point2D tk;
    segmentEndTangent(kg, tk);
    bool bulge = false;
    bool setOut = false;
    if (t > kTol) {
      bulge = true;
      // The direct way leaves the design, so x instead runs ahead along the crease end and swings
      // out to the given side. An x of length 10 ends 10 ahead and 3.5 to the side, and g is made
      // to start there.
      const Point2D to =
          along(along(xs, tk, len(x)), side == 0 ? leftOf(tk) : Point2D{tk.y, -tk.x}, 0.35f * len(x));
      lx.geometry = straightSegment(xs, to);
      LineItem& lg = *asLine(g);
      lg.geometry.start = to;
      normaliseLineSegment(lg);
    } else {
      const Point2D tx = segmentTangentAt(lx.geometry, 0.0f);
      // A negative product means that x doubles back against the crease end's direction. It is
      // then turned square to that direction instead.
      if (dotProduct(tx, tk) < 0.0f) {
        setOut = true;
        if (!m && o && o != g) {
          Item* from = g;
          Item* lastFreed = from;
          while (lastFreed->next && lastFreed->next != o) lastFreed = lastFreed->next;
          // Items are dropped only when o really comes after g; if the walk reached the list's end
          // without meeting it, the chain is left alone.
          if (lastFreed->next == o) {
            lastFreed->next = nullptr;
            freeItemList(&from);
            x->next = o;
          }
        }
        Item* next = x->next;
        const Point2D left = leftOf(tk);
        const Point2D toNext = geo(next).end - xs;
        const Point2D across = dotProduct(toNext, left) > 0.0f ? left : Point2D{tk.y, -tk.x};
        // Steps out to the side on which the next item ends, by at least half the offset: with an
        // offset of 4 and an x of length 1, the step is 2.
        const Point2D to = along(xs, across, std::max(w / 2.0f, len(x)));
        lx.geometry = straightSegment(xs, to);
        LineItem& ln = *asLine(next);
        ln.geometry.start = to;
        normaliseLineSegment(ln);
      }
    }
    // 5. The corner between x and its successor.
    Item* x2 = x->next;
    if (!x2) continue;
    LineItem& l2 = *asLine(x2);
    // Both legs of the corner are taken equally long, as long as the shorter item, so that one arc
    // can touch both. One of p1 and p2 is therefore an outer end of its item.
    const float cc = std::min(len(x), len(x2));
    if (!(cc > kTol)) continue;
    const Point2D corner = lx.geometry.end;
    const Point2D p1 = len(x) <= cc ? lx.geometry.start : pointOn(lx.geometry, len(x) - cc);
    const Point2D p2 = len(x2) <= cc ? l2.geometry.end : pointOn(l2.geometry, cc);
    Point2D u;
    float du = 0.0f;
    unitVectorBetween(p1, corner, u, du);
    Point2D v;
    float dv = 0.0f;
    unitVectorBetween(corner, p2, v, dv);
    const float cross = crossProduct(u, v);
    // The cross product is the sine of the turn, so items that run almost straight on, or straight
    // back, keep their corner.
    if (std::fabs(cross) <= 0.01f) continue;
    float lengthF = 0.0f;
    float turn = 0.0f;
    vectorToPolar(dotProduct(u, v), cross, lengthF, turn);
    turn = normalizeAngle(turn);
    SegmentGeom piece = straightSegment(p1, p2);
    if (bulge || std::fabs(turn) >= 0.1f) {
      // The radius that touches both legs is cc / tan(turn / 2). Legs of 5 give 5 at a right angle
      // and about 8.66 at 60 degrees. A right turn makes q negative, which moves the centre to the
      // other side.
      const float q = std::cos(turn / 2.0f) * cc / std::sin(turn / 2.0f);
      // An arc this tight in relation to the tool radius is replaced by a straight cut to the end
      // of the second item, unless x was swung or set out above.
      if (!bulge && !setOut && std::fabs(q) < 1.5f * r) {
        piece = straightSegment(p1, l2.geometry.end);
      } else {
        piece.centre = along(p1, leftOf(u), q);
        piece.radius = std::fabs(q);
        piece.sweep = turn;
        piece.length = std::fabs(turn) * std::fabs(q);
      }
    }
    // The shorter item is replaced whole by the corner piece and the longer one is shortened to
    // meet it.
    if (len(x) > len(x2)) {
      moveSegmentEnd(kMoveEnd, p1, lx.geometry);
      l2.geometry = piece;
    } else {
      lx.geometry = piece;
      if (pointsCoincide(piece.end, l2.geometry.end)) {
        // The piece already reaches the end of the second item, which is left with zero length; it
        // stays linked while the loop runs and is meant for removeTinyLines at the end.
        l2.geometry = straightSegment(piece.end, piece.end);
      } else {
        l2.geometry.start = piece.end;
        normaliseLineSegment(l2);
      }
    }
  }
  int16_t count = 0;
  removeTinyLines(list, &count);
}

// Empties the regions chain: each loop is cleaned, trimmed and smoothed, then appended to outer or
// inner by the sign of its area, or freed when nothing of it is left. Loops already in the two
// chains stay in front, and the order of the regions is kept.
void cpFinishRegions(CpFrame& frame, Loop** regions, Loop** outer, Loop** inner) {
  const CpSettings& cp = cpSettings();
  Loop** outerTail = outer;
  while (*outerTail) outerTail = &(*outerTail)->next;
  Loop** innerTail = inner;
  while (*innerTail) innerTail = &(*innerTail)->next;
  while (*regions) {
    Loop* region = *regions;
    *regions = region->next;
    region->next = nullptr;
    // The tree describes the items as they were, and everything below edits them.
    releaseItemTree(&region->tree);
    Item** list = &region->items;
    bool found = false;
    rotateListToLineType(kPeripheryToolType, list, 0, &found);
    if (!found) freeItemList(list);
    if (*list) removeClosedDetours(list);
    float s103 = 0.0f;
    float s102 = 0.0f;
    float s82 = 0.0f;
    for (const Item* i = *list; i; i = i->next) {
      if (i->typeCode == kPeripheryToolType)
        s103 += len(i);
      else if (i->typeCode == kCreaseEndToolType)
        s102 += len(i);
      else if (i->typeCode == kSetAsideLineType)
        s82 += len(i);
    }
    // Set-aside length weighs five times against the useful length. With a tool radius of 1 and 3
    // of set-aside, more than 17 of periphery and crease ends is needed to keep the region.
    if (!(s102 + s103 > 2.0f * cp.toolRadius + 5.0f * s82)) freeItemList(list);
    bool isOuter = false;
    if (*list) {
      retypeFree(*list);
      cpTrimRegionLoop(frame.designCopy, frame.paths, list);
      if (*list) {
        // Read once after trimming; this answer also picks the chain at the end, whatever the
        // later steps do to the shape.
        isOuter = itemListSignedArea(*list) > 0.0;
        cutBackPeriphery(frame.t1, frame.channelItems, list);
      }
    }
    if (*list && isOuter) {
      for (Loop* insert = cp.insertLoops; insert; insert = insert->next) {
        if (insert->order != 0 || !insert->tree) continue;
        // Built anew for every insert loop, because cutting in the one before may have replaced
        // items of the list.
        ItemTreeNode* tree = nullptr;
        treeOver(list, &tree);
        const bool crosses = itemTreesIntersect(insert->tree, tree);
        releaseItemTree(&tree);
        if (!crosses) continue;
        splitListByRegionSection(insert->items, false, true, kInsertCutLineType, false, kTol, list);
        Item* f = nullptr;
        Item* lastCut = nullptr;
        for (Item* i = *list; i; i = i->next) {
          if (i->typeCode != kInsertCutLineType) continue;
          if (!f) f = i;
          // The type is restored while searching, so the marks of one insert loop are gone before
          // the next one is tried.
          i->typeCode = kPeripheryToolType;
          lastCut = i;
        }
        Item* p = lastCut ? lastCut->next : nullptr;
        if (f && p) {
          // The stretch from the first cut item up to p, the item after the last one, is what the
          // insert loop's clearance replaces; k is a temporary line back across that stretch.
          LineItem* k = cpStraightCopy(p, geo(p).start, geo(f).start);
          cpOffsetInsertLoop(frame.t1, frame.channelItems, *k, *insert, f, p, list,
                             std::fabs(frame.distance));
          Item* kk = k;
          freeItem(&kk);
        }
      }
    }
    if (*list) {
      bool touched = false;
      cpCheckRegionAgainstTree(frame.tu, list, &touched);
      // When the check reports a touch, the slot shapes and their tree are rebuilt before
      // smoothing, which reads that tree, as does the check of the next region.
      if (frame.u && touched) rebuildSlotShapes(&frame.u, frame.uLast, &frame.tu);
      smoothPeriphery(frame.t1, frame.tu, list);
    }
    if (!*list) {
      freeLoop(&region);
      continue;
    }
    // Pointing at the chosen tail lets the same two lines append to either chain and move its end
    // forward. The region's next was cleared when it was taken out, so the chain stays closed off.
    Loop*** tail = isOuter ? &outerTail : &innerTail;
    **tail = region;
    *tail = &region->next;
  }
}

}  // namespace engine
