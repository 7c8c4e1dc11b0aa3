// Counter-plate region loops: trimming, insert-loop cuts and the result.
#include "engine/kernel/cp_regions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/cp_crease_ends.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_slot_shapes.h"
#include "engine/kernel/cp_smoothing.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_offsets.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

using namespace cp_items;

namespace {

constexpr int16_t kShapeLineType = 14;

void setStart(LineItem& line, Point2D p) {
  // The end is written directly, so the segment is normalised at once; its derived values would
  // otherwise still belong to the old end.
  line.geometry.start = p;
  normaliseLineSegment(line);
}
void setEnd(LineItem& line, Point2D p) {
  line.geometry.end = p;
  normaliseLineSegment(line);
}

void freeLoopRecord(Loop** loop) {
  releaseItemTree(&(*loop)->tree);
  freeItemList(&(*loop)->items);
  freeLoop(loop);
}

// Whether the start, else the middle, of some item of p lies inside or on s.
bool touchesRegion(const Loop& p, const Item* s) {
  for (const Item* i = p.items; i; i = i->next) {
    if (classifyPointInList(geo(i).start, s, kTol) != 2) return true;
    Point2D m;
    itemMidpoint(*i, m);
    if (classifyPointInList(m, s, kTol) != 2) return true;
    // The end is tested for the last item only, as in a joined list the other ends are the starts
    // of the following items.
    if (!i->next && classifyPointInList(geo(i).end, s, kTol) != 2) return true;
  }
  return false;
}

// Consecutive pieces that continue each other, as chains.
std::vector<Item*> chainsOf(Item* pieces) {
  std::vector<Item*> chains;
  Item* current = nullptr;
  Item* tail = nullptr;
  while (pieces) {
    Item* piece = pieces;
    pieces = piece->next;
    piece->next = nullptr;
    if (current && !pointsCoincide(geo(tail).end, geo(piece).start)) {
      chains.push_back(current);
      current = nullptr;
      tail = nullptr;
    }
    appendWithTail(piece, &current, &tail);
  }
  if (current) chains.push_back(current);
  // A closed outline cut once round its start: its last chain runs on
  // into its first.
  if (chains.size() > 1 && pointsCoincide(geo(lastOf(chains.back())).end, geo(chains.front()).start)) {
    // The first chain is hung behind the last, which then takes its place. With a single closed
    // chain this would link it to itself, hence the check for more than one.
    appendItemChain(chains.front(), &chains.back());
    chains.front() = chains.back();
    chains.pop_back();
  }
  return chains;
}

}  // namespace

// Cuts off the overshoot where a and c cross. In mode 1 b is led to the crossing and c starts
// there; otherwise a ends there and b starts from it. The lines stay as they are unless the
// crossing falls strictly inside the one being shortened.
void cpMeetChord(int mode, LineItem& a, LineItem& b, LineItem& c) {
  const float t = cpSettings().channelWidth;
  Point2D foot;
  float at = 0.0f;
  float offset = 0.0f;
  if (mode == 1) {
    // Only an end that falls over the first half of c counts, so c loses its beginning and not its
    // greater part.
    projectPointOnSegment(a.geometry.end, c.geometry, foot, at, offset);
    if (!(at > 0.0f && at < c.geometry.length / 2.0f)) return;
  } else {
    projectPointOnSegment(c.geometry.start, a.geometry, foot, at, offset);
    if (!(at > a.geometry.length / 2.0f && at < a.geometry.length)) return;
  }
  SegmentIntersection record;
  Point2D h1;
  Point2D h2;
  if (intersectSegmentsInto(record, a.geometry, c.geometry, t, h1, h2) <= 0) return;
  // Measured along the line that will be shortened: c in mode 1, else a.
  const float d = mode == 1 ? record.alongB1 : record.alongA1;
  const float limit = mode == 1 ? c.geometry.length : a.geometry.length;
  if (!(d > 0.0f && d < limit)) return;
  if (mode == 1) {
    setEnd(b, h1);
    setStart(c, h1);
  } else {
    setEnd(a, h1);
    setStart(b, h1);
  }
}

// Builds a closed outline round the channel item from its two side offsets, joined at each end by
// a notch that reaches back to the item's own end point. Returns nothing if the record has no line
// item or either offset fails.
ItemListPtr cpChannelShape(const ChannelRecord& record) {
  const CpSettings& cp = cpSettings();
  const LineItem* p = asLine(record.item);
  if (!p) return nullptr;
  const float b = cp.channelWidth;
  const float a = 0.65f * std::min(cp.channelWidth, cp.offset);
  const float c = cp.toolRadius;
  LineItem* r1 = offsetElement(*p, -b, false, c, nullptr, nullptr);
  LineItem* r2 = offsetElement(*p, b, false, c, nullptr, nullptr);
  if (!r1 || !r2) {
    Item* x = r1;
    Item* y = r2;
    freeItem(&x);
    freeItem(&y);
    return nullptr;
  }
  // One side must run backwards for the outline to go round in a single direction.
  reverseSegment(r1->geometry);
  r1->typeCode = kShapeLineType;
  r2->typeCode = kShapeLineType;
  r1->next = r2->next = nullptr;
  const SegmentGeom& g = p->geometry;
  const Point2D s = g.start;
  const Point2D e = g.end;
  const Point2D ts = segmentTangentAt(g, 0.0f);
  const Point2D te = segmentTangentAt(g, g.length);
  const Point2D ls{-ts.y, ts.x};
  const Point2D le{-te.y, te.x};
  const Point2D qs = along(s, ts, -a);
  const Point2D qe = along(e, te, a);
  // For an item from (0, 0) to (10, 0) with b 2 and a 1, the start is rounded by (-1, 2), (0, 0)
  // and (-1, -2), and the far end by (11, -2), (10, 0) and (11, 2).
  const Point2D points[] = {along(qs, ls, b), s, along(qs, ls, -b)};
  const Point2D far[] = {along(qe, le, -b), e, along(qe, le, b)};
  Item* outline = nullptr;
  Item* tail = nullptr;
  appendWithTail(r1, &outline, &tail);
  Point2D at = r1->geometry.end;
  for (Point2D q : points) {
    appendWithTail(cpStraightCopy(r1, at, q), &outline, &tail);
    at = q;
  }
  appendWithTail(cpStraightCopy(r1, at, r2->geometry.start), &outline, &tail);
  appendWithTail(r2, &outline, &tail);
  at = r2->geometry.end;
  for (Point2D q : far) {
    appendWithTail(cpStraightCopy(r2, at, q), &outline, &tail);
    at = q;
  }
  appendWithTail(cpStraightCopy(r2, at, r1->geometry.start), &outline, &tail);
  return ItemListPtr(outline);
}

// Replaces each crease-end run that is not held by the stretch of v that best fits between its
// neighbours. The replaced items move to the removed list, whether or not a fill was found.
void cpFillGapRuns(const Item* v, Item** loop, bool inside, Item** removed) {
  const CpSettings& cp = cpSettings();
  if (!*loop) return;
  if (cp.skipChannelOutlines) {
    cpSetListType(*loop, kFreePen, kPeripheryToolType);
    return;
  }
  // A copy with the small gaps at the edges of its crease-end runs closed.
  ItemListPtr copy = copyItemListPtr(*loop);
  {
    // Only the copy is closed up, by drawing the crease-end item to its periphery neighbour; the
    // index wraps so that the joint between last and first item is treated as well.
    const std::vector<Item*> c = itemsOf(copy.get());
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
      Item* a = c[i];
      Item* b = c[(i + 1) % n];
      const float gap = pointDistance(geo(a).end, geo(b).start);
      if (gap < kTol || gap > cp.spliceDistance + kTol) continue;
      if (a->typeCode == kPeripheryToolType && b->typeCode == kCreaseEndToolType) {
        geo(b) = straightSegment(geo(a).end, geo(b).end);
      } else if (a->typeCode == kCreaseEndToolType && b->typeCode == kPeripheryToolType) {
        geo(a) = straightSegment(geo(a).start, geo(b).start);
      }
    }
  }
  // The copy cuts v, and the parts on the wanted side become the candidate chains.
  std::vector<Item*> chains = chainsOf(piecesBy(copy.get(), inside, copyItemListPtr(v)).release());

  copy.reset();
  std::vector<Item*> items = itemsOf(*loop);
  std::vector<Item*> out;
  std::vector<Item*> inserted;
  const size_t n = items.size();
  for (size_t i = 0; i < n;) {
    if (items[i]->typeCode != kCreaseEndToolType) {
      out.push_back(items[i]);
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < n && items[last + 1]->typeCode == kCreaseEndToolType) ++last;
    if (items[last]->pen == kHeldPen) {
      for (size_t k = i; k <= last; ++k) out.push_back(items[k]);
      i = last + 1;
      continue;
    }
    const Point2D s = i > 0 ? geo(items[i - 1]).end : geo(items[n - 1]).end;
    const Point2D e = last + 1 < n ? geo(items[last + 1]).start : geo(items[0]).start;
    const Item* best = nullptr;
    float bestSum = kFar;
    // When the neighbours already meet, there is nothing to bridge and the run is simply taken
    // out.
    if (!pointsCoincide(s, e)) {
      for (const Item* chain : chains) {
        Item* chainLast = lastOf(const_cast<Item*>(chain));
        // Start is compared with start and end with end, so a chain running the other way scores
        // badly.
        const float sum = pointDistance(e, geo(chainLast).end) + pointDistance(s, geo(chain).start);
        if (sum < bestSum) {
          bestSum = sum;
          best = chain;
        }
      }
    }
    if (best && bestSum < std::max(2.1f * cp.spliceDistance, 1.8f * cp.toolRadius)) {
      // A copy, because the same chain may also suit another run; the chains themselves are freed
      // after the loop.
      Item* fill = copyItemList(best);
      LineItem& first = *asLine(fill);
      setStart(first, s);
      // Moving the end of an arc can leave it sweeping almost full circle, which is replaced by a
      // straight line.
      straightenWide(first.geometry);
      LineItem& end = *asLine(lastOf(fill));
      setEnd(end, e);
      straightenWide(end.geometry);
      flattenArcsThenMerge(0.03f, fill);
      for (Item* f = fill; f;) {
        Item* next = f->next;
        out.push_back(f);
        inserted.push_back(f);
        f = next;
      }
    }
    for (size_t k = i; k <= last; ++k) {
      items[k]->next = nullptr;
      appendItem(removed, items[k]);
    }
    i = last + 1;
  }
  for (Item*& chain : chains) freeItemList(&chain);
  *loop = relink(out).release();
  if (inserted.empty()) return;
  Item* longest = inserted.front();
  for (Item* f : inserted)
    if (len(f) > len(longest)) longest = f;
  Point2D m;
  itemMidpoint(*longest, m);
  LineItem& cut = *asLine(longest);
  // The list is made to begin in the middle of the longest inserted piece, so the start of the
  // loop lies on a fill and not at one of its joints.
  splitItemAtPoint(cut, m);
  rotateListStart(cut.next, loop);
}

// Marks periphery runs that are too short, swaps the marked crease-end runs for copies of nearby
// crease-end paths, then splits the periphery and cuts the corners. A loop left without periphery
// is freed.
void cpTrimRegionLoop(const Item* designCopy, const CreaseEndPath* paths, Item** loop) {
  const CpSettings& cp = cpSettings();
  const float d = std::max(1.1f * cp.spliceDistance, 5.0f * cp.toolRadius + 0.5f * cp.offset);
  bool found = false;
  rotateListToLineType(kPeripheryToolType, loop, 1, &found);
  std::vector<Item*> items = itemsOf(*loop);
  const size_t n = items.size();
  // Runs of one line type: [first, last] index pairs.
  auto runsOf = [&](int16_t type) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < items.size();) {
      if (!items[i] || items[i]->typeCode != type) {
        ++i;
        continue;
      }
      size_t last = i;
      while (last + 1 < items.size() && items[last + 1] && items[last + 1]->typeCode == type) ++last;
      runs.emplace_back(i, last);
      i = last + 1;
    }
    return runs;
  };
  for (auto [a, b] : runsOf(kPeripheryToolType)) {
    float total = 0.0f;
    for (size_t k = a; k <= b; ++k) total += len(items[k]);
    // With clearance 10, two pieces of 4 make 8 and are converted, while two of 5 make 10 and
    // stay.
    if (total < 0.9f * cp.clearance) {
      for (size_t k = a; k <= b; ++k) {
        items[k]->typeCode = kCreaseEndToolType;
        items[k]->pen = kHeldAtMinimumPen;
      }
    }
  }
  // Runs are collected afresh, so a converted stretch has joined its crease-end neighbours and the
  // mark spreads over the whole joined run.
  for (auto [a, b] : runsOf(kCreaseEndToolType)) {
    bool held = false;
    for (size_t k = a; k <= b; ++k) held = held || items[k]->pen == kHeldAtMinimumPen;
    if (held)
      for (size_t k = a; k <= b; ++k) items[k]->pen = kHeldAtMinimumPen;
  }
  bool allHeld = n > 0;
  for (Item* i : items) allHeld = allHeld && i->typeCode == kCreaseEndToolType;
  if (allHeld) {
    freeItemList(loop);
    return;
  }
  // The pen-3 runs, spliced with the nearest crease-end paths.
  std::vector<std::pair<size_t, size_t>> runs;
  for (auto [a, b] : runsOf(kCreaseEndToolType))
    if (items[a]->pen == kHeldAtMinimumPen) runs.emplace_back(a, b);
  // One place before each item and one after the last, for a replacement that wraps round the end
  // of the list.
  std::vector<Item*> insertAt(n + 1, nullptr);
  const size_t count = runs.size();
  for (size_t r = 0; r < count;) {
    const Point2D p0 = geo(items[runs[r].first]).start;
    const Point2D p1 = geo(items[runs[r].second]).end;
    const Point2D p2 = geo(items[runs[(r + 1) % count].second]).end;
    const Point2D p3 = geo(items[runs[(r + 2) % count].second]).end;
    const CreaseEndPath* winner = nullptr;
    int kind = 0;
    float best = kFar;
    for (const CreaseEndPath* path = paths; path; path = path->next) {
      if (!path->items || !path->firstCopy || !path->lastCopy) continue;
      const float a = pointDistance(geo(path->firstCopy).start, p0);
      if (!(a < d)) continue;
      // Paths that bridge two or three runs get a bonus of a fifth of their length per extra run.
      // For length 10, an end 3 from p1 and 4 from p2 scores 3 against 2, so two runs are
      // replaced.
      const float b = 0.2f * itemListLength(path->items);
      const Point2D q = geo(path->lastCopy).start;
      const float c = pointDistance(q, p1);
      // With few runs the indices wrap to the same run again; the far value keeps it from being
      // counted twice.
      const float f = pointsCoincide(p2, p1) ? kFar : pointDistance(q, p2) - b;
      const float g = pointsCoincide(p3, p1) ? kFar : pointDistance(q, p3) - 2.0f * b;
      float least = c;
      int k = 1;
      if (f < least) {
        least = f;
        k = 2;
      }
      if (g < least) {
        least = g;
        k = 3;
      }
      if (!(least < d)) continue;
      if (a + least < best) {
        best = a + least;
        winner = path;
        kind = k;
      }
    }
    if (!winner) {
      ++r;
      continue;
    }
    const size_t from = runs[r].first;
    const size_t to = runs[(r + kind - 1) % count].second;
    const bool wraps = r + kind - 1 >= count;
    // The periphery items between the bridged runs go too, since the path replaces the whole span.
    // Freed entries become null and are skipped from here on.
    for (size_t k = from; k < (wraps ? n : to + 1); ++k) {
      if (items[k]) freeItem(&items[k]);
      items[k] = nullptr;
    }
    if (wraps)
      for (size_t k = 0; k <= to; ++k) {
        if (items[k]) freeItem(&items[k]);
        items[k] = nullptr;
      }
    Item* copy = copyItemList(winner->items);
    const Point2D ps = geo(copy).start;
    const Point2D pe = geo(lastOf(copy)).end;
    Point2D j1;
    Point2D j2;
    const float sd = cp.spliceDistance;
    if (kind == 1 && winner->turnBack) {
      const float chord = pointDistance(ps, pe);
      Point2D u;
      float dist = 0.0f;
      unitVectorBetween(ps, pe, u, dist);
      // With a splice distance of 1, a chord of 5 gets joints at 1 and 4, while on a chord of 1.5
      // these would cross over, so both joints fall at its middle.
      if (chord < 2.0f * sd) {
        j1 = j2 = midPoint(ps, pe);
      } else {
        j1 = along(ps, u, sd);
        j2 = along(pe, u, -sd);
      }
    } else {
      // The joints lie on the region's side of the path, to its left as
      // the tool paths lie to the left of the design (the right-hand
      // normal would put them outside the design).
      Point2D n1;
      Point2D n2;
      segmentNormalAt(geo(copy), ps, n1);
      segmentNormalAt(geo(lastOf(copy)), pe, n2);
      j1 = along(ps, n1, -sd);
      j2 = along(pe, n2, -sd);
    }
    // The neighbours of the copy meet it at the joints.
    size_t before = from;
    // Walks back to the nearest item that still exists, as direct neighbours may have been freed
    // by an earlier replacement.
    for (size_t k = 0; k < n; ++k) {
      before = (from + n - 1 - k) % n;
      if (items[before]) break;
    }
    size_t after = to;
    for (size_t k = 0; k < n; ++k) {
      after = (to + 1 + k) % n;
      if (items[after]) break;
    }
    if (items[before]) {
      LineItem& l = *asLine(items[before]);
      l.geometry = straightSegment(l.geometry.start, j1);
    }
    // If a single item remains, it is both neighbours at once, and only its end is moved.
    if (items[after] && after != before) {
      LineItem& l = *asLine(items[after]);
      l.geometry = straightSegment(j2, l.geometry.end);
    }
    insertAt[wraps ? n : from] = copy;
    r += size_t(kind);
    // A wrapping replacement has used up runs at the start of the list, so nothing is left to
    // treat.
    if (wraps) break;
  }
  std::vector<Item*> out;
  for (size_t k = 0; k <= n; ++k) {
    for (Item* i = insertAt[k]; i;) {
      Item* next = i->next;
      out.push_back(i);
      i = next;
    }
    if (k < n && items[k]) out.push_back(items[k]);
  }
  *loop = relink(out).release();
  for (Item* i = *loop; i; i = i->next) i->number = 0;
  splitLongPeriphery(cp.offset / 2.0f, *loop);
  splitLongPeriphery(cp.offset / 4.0f, *loop);
  rotateListToLineType(kCreaseEndToolType, loop, 0, &found);
  cutCornerAfterCreaseEnd(designCopy, 0, loop);
  // The corner step is run once in each direction. The list is rotated again after the turn
  // because its start has changed, and the second turn restores the direction.
  reverseItemList(loop);
  rotateListToLineType(kCreaseEndToolType, loop, 0, &found);
  cutCornerAfterCreaseEnd(designCopy, 1, loop);
  reverseItemList(loop);
}

// Grows a copy of the insert loop and leads the periphery stretch between f and p round it. The
// insert is used only if a channel item runs beside k on its right, within four tool radii plus
// the channel width.
void cpOffsetInsertLoop(const ItemTreeNode* designTree, const Item* channelItems, const LineItem& k,
                        Loop& insert, Item* f, Item* p, Item** loop, float distance) {
  (void)distance;  // the clearance follows from the channels and the design, not the call's distance
  const CpSettings& cp = cpSettings();
  const float r = cp.toolRadius;
  const float w = cp.channelWidth;
  const SegmentGeom& kg = k.geometry;
  float c = kFar;
  for (const Item* n = channelItems; n; n = n->next) {
    const SegmentGeom& ng = geo(n);
    Point2D foot;
    float a1 = 0.0f;
    float o1 = 0.0f;
    float a2 = 0.0f;
    float o2 = 0.0f;
    projectPointOnSegment(ng.start, kg, foot, a1, o1);
    projectPointOnSegment(ng.end, kg, foot, a2, o2);
    if (!(-o1 > 0.0f && -o1 < 4.0f * r + w && -o2 > 0.0f && -o2 < 4.0f * r + w)) continue;
    // Channel items wholly before or beyond k do not count.
    if (std::max(a1, a2) < 0.0f || std::min(a1, a2) > kg.length) continue;
    for (const Item* i = insert.items; i; i = i->next) {
      Point2D m;
      itemMidpoint(*i, m);
      c = std::min({c, distanceToItem(geo(i).start, *n), distanceToItem(m, *n)});
    }
  }
  if (!(c < kFar)) return;
  // Set as soon as a channel is found, so the insert counts as done even if a later step leaves
  // the loop unchanged.
  insert.order = 1;
  Item* s = copyItemList(insert.items);
  float e = 0.0f;
  if (!insert.mark) {
    e = (c - r) * cp.scaleA;
  } else {
    const float fc = cp.clearance;
    const float g = cp.offset;
    const float h = 2.0f * fc;
    const float l = 1.5f * g + h;
    float m = l;
    for (const Item* i = s; i; i = i->next) m = std::min(m, cpTreeDistance(designTree, geo(i).start, l));
    // The three cases meet without a jump. With clearance 1 and offset 2, h is 2 and l is 5: a
    // design distance of 1 gives 0.5, 3 gives 1.4, and 5 or more gives 2.2.
    e = h > m ? m / 2.0f : (l > m ? (m - h) * 0.4f + fc : 0.6f * g + fc);
  }
  if (e > kTol) {
    Item* grown = nullptr;
    offsetByRegions(e, 0, 1, 1, s, &grown);
    freeItemList(&s);
    s = grown;
    // A fixed direction is needed because the choice of the way round further down depends on it.
    if (s && itemListSignedArea(s) < 0.0) reverseItemList(&s);
  }
  if (!s) return;
  // The stretch between the crease-end items round F and P.
  std::vector<Item*> items = itemsOf(*loop);
  const size_t n = items.size();
  const auto fi = std::find(items.begin(), items.end(), f);
  const auto pi = std::find(items.begin(), items.end(), p);
  if (fi == items.end() || pi == items.end()) {
    freeItemList(&s);
    return;
  }
  size_t from = 0;
  for (size_t i = size_t(fi - items.begin()); i-- > 0;) {
    if (items[i]->typeCode == kCreaseEndToolType) {
      from = i + 1;
      break;
    }
  }
  size_t to = n - 1;
  for (size_t i = size_t(pi - items.begin()) + 1; i < n; ++i) {
    if (items[i]->typeCode == kCreaseEndToolType) {
      to = i - 1;
      break;
    }
  }
  if (from > to) {
    freeItemList(&s);
    return;
  }
  Item* stretch = nullptr;
  for (size_t i = from; i <= to; ++i) appendItem(&stretch, copyItem(items[i]));
  // Keeps the parts of the stretch outside the grown loop. A gap between consecutive parts shows
  // where the stretch ran through it, and without a gap the loop stays as it was.
  std::vector<Item*> pieces = itemsOf(piecesBy(s, false, ItemListPtr(stretch)).release());
  size_t firstGap = pieces.size();
  size_t lastGap = pieces.size();
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (pointsCoincide(geo(pieces[i]).end, geo(pieces[i + 1]).start)) continue;
    if (firstGap == pieces.size()) firstGap = i;
    lastGap = i;
  }
  if (firstGap == pieces.size()) {
    for (Item*& piece : pieces) freeItem(&piece);
    freeItemList(&s);
    return;
  }
  // The bridge spans from the first gap to the last, so short pieces that surface between two gaps
  // are dropped.
  const Point2D p1 = geo(pieces[firstGap]).end;
  const Point2D p2 = geo(pieces[lastGap + 1]).start;
  Item* bridge = nullptr;
  Item* cut1 = splitItemAtListPoint(s, p1);
  // Beginning the loop at p1 lets the second cut at p2 divide it into the way there and the way
  // back.
  if (cut1 && cut1->next) rotateListStart(cut1->next, &s);
  Item* cut2 = cut1 ? splitItemAtListPoint(s, p2) : nullptr;
  if (cut1 && cut2) {
    Item* there = nullptr;
    Item* back = nullptr;
    bool second = false;
    for (const Item* i = s; i; i = i->next) {
      appendItem(second ? &back : &there, copyItem(i));
      if (i == cut2) second = true;
    }
    // An extended insert is passed in the direction of the loop, any other by the opposite way;
    // that one is reversed so that it too leads from p1 to p2.
    if (insert.mark) {
      bridge = there;
      freeItemList(&back);
    } else {
      bridge = back;
      reverseItemList(&bridge);
      freeItemList(&there);
    }
    releaseItemTree(&insert.tree);
    if (insert.items) {
      buildItemTree(&insert.items, 0, &insert.tree);
      collectItemNodes(insert.tree, &insert.items);
    }
  } else {
    // If either point cannot be found on the grown loop, a straight line closes the gap.
    bridge = cpStraightCopy(pieces[firstGap], p1, p2);
  }
  std::vector<Item*> fresh;
  for (size_t i = 0; i <= firstGap; ++i) fresh.push_back(pieces[i]);
  for (Item* b = bridge; b;) {
    Item* next = b->next;
    fresh.push_back(b);
    b = next;
  }
  for (size_t i = firstGap + 1; i <= lastGap; ++i) freeItem(&pieces[i]);
  for (size_t i = lastGap + 1; i < pieces.size(); ++i) fresh.push_back(pieces[i]);
  Item* replacement = relink(fresh).release();
  cpSetListType(replacement, kFreePen, kPeripheryToolType);
  std::vector<Item*> out;
  for (size_t i = 0; i < from; ++i) out.push_back(items[i]);
  for (Item* i = replacement; i;) {
    Item* next = i->next;
    out.push_back(i);
    i = next;
  }
  // The stretch was replaced by copies, so its originals go; f and p may be among them and must
  // not be used after the call.
  for (size_t i = from; i <= to; ++i) freeItem(&items[i]);
  for (size_t i = to + 1; i < n; ++i) out.push_back(items[i]);
  *loop = relink(out).release();
  freeItemList(&s);
}

// Settles which loops survive, adds the slot shapes, fills the crease-end runs and moves the
// remaining items into the result. Both loop lists and the slot items of the settings are used up.
void cpAssembleResult(const Item* channelItems, const ItemTreeNode* t1, const ItemTreeNode* tu, const Item* v,
                      Loop** inner, Loop** outer, Item** result) {
  CpSettings& cp = cpSettings();
  // Marks are reused here: 0 is undecided, 1 lies inside a longer inner loop, 2 is an outer loop
  // merged with an inner one.
  for (Loop* l = *inner; l; l = l->next) l->mark = 0;
  for (Loop* l = *outer; l; l = l->next) l->mark = 0;
  // Loops lying inside a longer inner loop.
  for (Loop* s = *inner; s; s = s->next) {
    if (!s->items) continue;
    const float length = itemListLength(s->items);
    for (Loop** list : {inner, outer}) {
      for (Loop* p = *list; p; p = p->next) {
        if (p == s || !p->items || !(itemListLength(p->items) < length)) continue;
        if (touchesRegion(*p, s->items)) p->mark = 1;
      }
    }
  }
  // Inner loops stay, merge into the outer loop they cross, or go.
  for (Loop** link = inner; *link;) {
    Loop* s = *link;
    bool stays = false;
    if (s->mark == 0 && *outer) {
      const float length = itemListLength(s->items);
      for (Loop* o = *outer; o; o = o->next) {
        if (o->mark == 1 || !o->items) continue;
        Item* kept = piecesBy(o->items, true, copyItemListPtr(s->items)).release();
        const float keptLength = itemListLength(kept);
        freeItemList(&kept);
        if (!(keptLength > 0.0f)) continue;
        // For an inner loop of length 100, an outer part of 100 inside it lets it stay, a part of
        // 40 merges the two, and none moves on to the next outer loop.
        if (keptLength >= length - kTol) {
          stays = true;
        } else {
          ItemListPtr hole = copyItemListPtr(s->items);
          // Reversed so that the inner loop runs as a hole when combined.
          reverseItemList(hole.head());
          Loop* combined = nullptr;
          combineClosedLists(o->items, hole.get(), 1, &combined);
          hole.reset();
          if (combined && combined->items) {
            releaseItemTree(&o->tree);
            freeItemList(&o->items);
            o->items = combined->items;
            // The items now belong to the outer loop; without clearing the pointer the cleanup
            // below would free them as well.
            combined->items = nullptr;
            o->mark = 2;
          }
          for (Loop* c = combined; c;) {
            Loop* next = c->next;
            freeLoopRecord(&c);
            c = next;
          }
        }
        // The first outer loop that reaches inside decides; later ones are not tried.
        break;
      }
    }
    if (stays) {
      link = &s->next;
      continue;
    }
    *link = s->next;
    freeLoopRecord(&s);
  }
  // Slot shapes.
  Item* pieces = nullptr;
  const Item* before = nullptr;
  for (const Item* slot = cp.slotItems; slot; before = slot, slot = slot->next) {
    slotShapeForItem(before, *slot, slot->next, cp.skipChannelOutlines != 0, true, &pieces, result);
  }
  // Freed only now, because each slot shape also looks at the slots before and after it.
  freeItemList(&cp.slotItems);
  // Fills of the crease-end runs from the channel outlines.
  if (v || cp.skipChannelOutlines) {
    for (Loop* s = *inner; s; s = s->next) cpFillGapRuns(v, &s->items, true, result);
    for (Loop* o = *outer; o; o = o->next) {
      // A merged outline is smoothed before its gaps are filled, so the smoothing does not touch
      // the inserted fills.
      if (o->mark == 2) smoothPeriphery(t1, tu, &o->items);
      cpFillGapRuns(v, &o->items, false, result);
    }
  }
  if (pieces) appendItemChain(pieces, result);
  while (*inner) {
    Loop* s = *inner;
    *inner = s->next;
    releaseItemTree(&s->tree);
    if (s->items) appendItemChain(s->items, result);
    // The result owns the items from here on, so only the record is freed.
    s->items = nullptr;
    freeLoop(&s);
  }
  while (*outer) {
    Loop* o = *outer;
    *outer = o->next;
    releaseItemTree(&o->tree);
    bool keep = o->mark != 1;
    // An undecided outer loop is kept only if some channel item runs inside it; a merged one needs
    // no such proof.
    if (keep && o->mark == 0) {
      Item* inside = o->items ? piecesBy(o->items, true, copyItemListPtr(channelItems)).release() : nullptr;
      keep = inside != nullptr;
      freeItemList(&inside);
    }
    if (keep && o->items) {
      appendItemChain(o->items, result);
      o->items = nullptr;
    }
    freeItemList(&o->items);
    freeLoop(&o);
  }
}

}  // namespace engine
