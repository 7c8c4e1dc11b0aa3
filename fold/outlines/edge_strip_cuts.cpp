/*
 * Cuts strips off the faces of a chain list along runs of nearly straight edge lines. For each
 * face the runs are found and offset inward, neighbouring runs and offsets are joined at their
 * corners, and each run is closed with its offset into a strip. The strip is then limited to what
 * is left of the face, subtracted from it and appended as a new chain. Joining must come before
 * building, because the strips copy the adjusted ends, and each strip works on the outline its
 * predecessors left. The equal splitting of lines at the end of the helpers also sizes the sides
 * of the strips.
 */
#include "fold/outlines/edge_strip_cuts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"
#include "engine/kernel/list_split.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/region_split.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::ItemListPtr;
using engine::LineItem;
using engine::Point2D;

constexpr int kMaxRuns = 100;
constexpr int kShortestRun = 5;  // items
// Both limits are exclusive and are tested on items that continue a run, not on the one that opens
// it.
constexpr float kRunItemMin = 0.3f;
constexpr float kRunItemMax = 26.0f;
// For unit tangents this allows a turn of about 14 degrees between items of a run. The corner
// limit below, about 18 degrees, is looser, so a corner found with it also ends a run.
constexpr float kSmooth = 0.97f;
constexpr float kCornerDot = 0.95f;
constexpr float kNearOutlineShare = 0.5f;
constexpr float kCloseOffsetShare = 0.7f;
constexpr float kKeptClipShare = 0.8f;
constexpr float kRunEndGap = 0.5f;
constexpr float kCornerReach = 0.2f;
constexpr float kCornerAlongL = 0.6f;
constexpr float kCornerAlongF = 0.4f;
constexpr float kPieceRounding = 0.4f;
constexpr float kCoveredShare = 0.6f;
constexpr int16_t kStripLineType = 14;

bool isRunType(int16_t type) { return type == 3 || type == 103 || type == 105; }

// An item that is not a line gives a zero tangent. Its dot with any other is 0, so it reads as a
// corner and ends a run.
Point2D startTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentStartTangent(line->geometry, t);
  return t;
}
Point2D endTangent(const Item* item) {
  Point2D t{};
  if (const LineItem* line = engine::asLine(item)) engine::segmentEndTangent(line->geometry, t);
  return t;
}
Point2D startOf(const Item* item) { return engine::curveItemStart(*item); }
Point2D endOf(const Item* item) { return engine::curveItemEnd(*item); }

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Turns the closed list to start at the item.
void rotateToStart(Item** list, Item* start) {
  // The start must be an item of this list, or the search below runs past its end.
  if (!start || start == *list) return;
  Item* before = *list;
  while (before->next != start) before = before->next;
  // The ring is closed before it is opened at the new place; the other way round, lastOf would
  // stop at the item before the start. A, B, C, D started at C becomes C, D, A, B.
  lastOf(*list)->next = *list;
  before->next = nullptr;
  *list = start;
}

// Where the outline starts: at its last cut line; else after its first
// corner (tangents' dot below 0.95) between two items that are not
// perforations; else after its sharpest corner.
Item* startingItem(Item* list) {
  // A cut is no run type, so with it at the head no run is broken in two by the list's end.
  Item* lastCut = nullptr;
  for (Item* i = list; i; i = i->next)
    if (i->typeCode == 1) lastCut = i;
  if (lastCut) return lastCut;
  Item* sharpest = nullptr;
  // Above any dot of unit tangents, so the first joint is taken as sharpest to begin with.
  float smallest = 2.0f;
  for (Item* i = list; i; i = i->next) {
    Item* next = i->next ? i->next : list;
    const float dot = engine::dot(endTangent(i), startTangent(next));
    const bool perforated = i->typeCode == 3 || i->typeCode == 103 || next->typeCode == 3 || next->typeCode == 103;
    if (dot < kCornerDot && !perforated) return next;
    if (dot < smallest) {
      smallest = dot;
      sharpest = next;
    }
  }
  return sharpest ? sharpest : list;
}

// Owns both of its lists. The joining steps move their ends before buildStrip copies them.
struct Run {
  ItemListPtr run;     // a copy of the run
  ItemListPtr offset;  // one straight item
  float d = 0.0f;      // mean item length
  float f = 0.0f;      // offset distance
  // Set when the end of this offset meets the start of the next one; buildStrip then divides the
  // side there by the next run's sizes.
  bool cornerJoined = false;
};

// The run offset inward by the distance as one straight item, or null.
ItemListPtr offsetRun(const Item* run, float distance) {
  ItemListPtr offset = engine::offsetListSafe(-distance, 0, 0, run);
  for (Item* i = offset.get(); i; i = i->next) {
    i->typeCode = kStripLineType;
    i->pen = 0;
  }
  // The offset of a straight run merges into one item. If more remain, the run bends too much for
  // a strip and is refused.
  if (offset) engine::mergeContinuingItems(offset.get(), engine::kPointTolerance, 2);
  if (engine::countItems(offset.get()) != 1) return nullptr;
  return offset;
}

// The entry of a run, or none when its offset does not come out as one
// straight item well inside the face.
std::unique_ptr<Run> makeRun(ItemListPtr run, int count, const Item* outline) {
  // The first try offsets by the mean item length: ten items 20 long together give 2.
  auto entry = std::make_unique<Run>();
  entry->d = engine::itemListLength(run.get()) / static_cast<float>(count);
  ItemListPtr offset = offsetRun(run.get(), entry->d);
  if (!offset) return nullptr;
  Point2D middle{};
  engine::itemMidpoint(*offset, middle);
  entry->f = entry->d;
  // In a narrow face the offset comes close to the far edge. With d = 10 in a face 14 deep its
  // middle is 4 from that edge, less than 5, so it is made again at 7.
  if (engine::distanceToList(middle, outline) < kNearOutlineShare * entry->d) {
    entry->f = kCloseOffsetShare * entry->d;
    offset = offsetRun(run.get(), entry->f);
    if (!offset) return nullptr;
  }
  const float before = engine::itemListLength(offset.get());
  engine::Loop* loop = engine::newLoop();
  loop->items = engine::copyItemList(outline);
  ItemListPtr clipped = engine::clipListToLoops(&loop, std::move(offset));
  // Clipping to the face must leave one item with more than 80% of the length: of an offset 20
  // long, more than 16.
  if (engine::countItems(clipped.get()) != 1 || !(engine::itemLength(clipped.get()) > kKeptClipShare * before))
    return nullptr;
  entry->run = std::move(run);
  entry->offset = std::move(clipped);
  return entry;
}

// The runs of the outline (which starts where a run cannot continue).
std::vector<std::unique_ptr<Run>> findRuns(const Item* list, const Item* outline) {
  std::vector<std::unique_ptr<Run>> runs;
  const Item* i = list;
  while (i) {
    if (!isRunType(i->typeCode)) {
      i = i->next;
      continue;
    }
    const Item* first = i;
    int count = 1;
    while (i->next && isRunType(i->next->typeCode)) {
      const Item* n = i->next;
      const float length = engine::itemLength(n);
      // An item refused here, or by the tangent test, is not lost: it opens the next run.
      if (!(length > kRunItemMin && length < kRunItemMax)) break;
      if (!(engine::dot(endTangent(i), startTangent(n)) > kSmooth)) break;
      i = n;
      ++count;
    }
    const Item* last = i;
    i = i->next;
    // Runs of fewer than five items are dropped, as are those found once 100 entries are held.
    if (count < kShortestRun || static_cast<int>(runs.size()) >= kMaxRuns) continue;
    ItemListPtr run;
    for (const Item* k = first;; k = k->next) {
      // The run gets copies, so moving its ends later leaves the searched list alone.
      engine::appendItemChain(engine::copyItem(k), run.head());
      if (k == last) break;
    }
    if (std::unique_ptr<Run> entry = makeRun(std::move(run), count, outline)) runs.push_back(std::move(entry));
  }
  return runs;
}

// Where two items cross within the tolerance, the one nearest to p.
bool crossing(const Item* a, const Item* b, float tolerance, Point2D p, Point2D* hit) {
  const LineItem* la = engine::asLine(a);
  const LineItem* lb = engine::asLine(b);
  if (!la || !lb) return false;
  Point2D h1{}, h2{};
  // The hit is written on success only. Of two crossings the one nearer to p is chosen.
  const int n = engine::intersectSegmentsEx(la->geometry, lb->geometry, tolerance, tolerance, false, h1, h2);
  if (n <= 0) return false;
  *hit = (n == 2 && engine::hypotLength(h2 - p) < engine::hypotLength(h1 - p)) ? h2 : h1;
  return true;
}

float alongItem(const Item* item, Point2D p) {
  Point2D nearest{};
  float along = 0.0f, distance = 0.0f;
  engine::nearestPointOnItem(p, *item, &nearest, &along, &distance);
  return along;
}

// Runs of neighbouring entries that almost meet are joined.
void joinRunEnds(std::vector<std::unique_ptr<Run>>& runs) {
  // A single run would be its own neighbour here.
  if (runs.size() < 2) return;
  for (size_t k = 0; k < runs.size(); ++k) {
    Item* last = lastOf(runs[k]->run.get());
    Item* first = runs[(k + 1) % runs.size()]->run.get();
    const float gap = engine::hypotLength(startOf(first) - endOf(last));
    // Ends that already meet within the tolerance need no change, and runs 0.5 or more apart are
    // not treated as meeting.
    if (!(gap > engine::kPointTolerance && gap < kRunEndGap)) continue;
    Point2D hit{};
    if (!crossing(last, first, kRunEndGap, endOf(last), &hit)) continue;
    engine::moveItemEnd(engine::kMoveEnd, hit, *last);
    engine::moveItemEnd(engine::kMoveStart, hit, *first);
  }
}

// The offsets of neighbouring entries meet at their corners, or stand back
// from them by their offset distances.
void joinOffsetCorners(std::vector<std::unique_ptr<Run>>& runs) {
  if (runs.size() < 2) return;
  for (size_t k = 0; k < runs.size(); ++k) {
    Run& here = *runs[k];
    Run& next = *runs[(k + 1) % runs.size()];
    Item* l = lastOf(here.offset.get());
    Item* f = next.offset.get();
    // Measured anew in each round, because the first offset of a pair may have been shortened at
    // its other end in the round before.
    const float lengthL = engine::itemLength(l);
    const float lengthF = engine::itemLength(f);
    const LineItem* ll = engine::asLine(l);
    const LineItem* lf = engine::asLine(f);
    bool joined = false;
    if (ll && lf) {
      Point2D h1{}, h2{};
      // The lines may miss each other by up to a fifth of the shorter length.
      const float reach = kCornerReach * std::min(lengthL, lengthF);
      const int n = engine::intersectSegmentsEx(ll->geometry, lf->geometry, engine::kPointTolerance, reach, false, h1,
                                                h2);
      // The crossing must lie in the last 40% of the one offset and the first 40% of the next.
      // With lengths 10 and 6 that is beyond 6 on the first and before 2.4 on the second.
      if (n > 0 && alongItem(l, h1) > kCornerAlongL * lengthL && alongItem(f, h1) < kCornerAlongF * lengthF) {
        engine::moveItemEnd(engine::kMoveEnd, h1, *l);
        engine::moveItemEnd(engine::kMoveStart, h1, *f);
        here.cornerJoined = true;
        joined = true;
      }
    }
    if (!joined) {
      Point2D p{};
      // Without a corner each offset draws back by its own distance: one 20 long with f = 3 now
      // ends at 17. An offset no longer than its distance is left as it is.
      if (lengthL > here.f) {
        engine::pointAtDistanceOnSegment(ll->geometry, lengthL - here.f, p);
        engine::moveItemEnd(engine::kMoveEnd, p, *l);
      }
      if (lengthF > next.f) {
        engine::pointAtDistanceOnSegment(lf->geometry, next.f, p);
        engine::moveItemEnd(engine::kMoveStart, p, *f);
      }
    }
  }
}

// A line from p to q of the strip's line type in pieces of at most the
// limit.
Item* sideLine(Point2D p, Point2D q, float limit) {
  LineItem* line = engine::makeLine(p, q);
  line->typeCode = kStripLineType;
  line->pen = 0;
  subdivideItem(limit, line);
  return line;
}

// The closed strip of the entry, or null when its offset is too short.
ItemListPtr buildStrip(Run& entry, const Run* next) {
  // The target length for the pieces of the offset and, as a rule, of the sides.
  const float e = entry.d + entry.f;
  const float length = engine::itemLength(entry.offset.get());
  // Rounds up from a fraction of about 0.6: with e = 4 a length of 10 gives 2 pieces, 10.8 gives
  // 3. Fewer than two pieces make no strip.
  const int n = static_cast<int>(length / e + kPieceRounding);
  if (n < 2) return nullptr;
  ItemListPtr strip = engine::copyItemListPtr(entry.run.get());
  Item* offset = engine::copyItemList(entry.offset.get());
  // subdivideItem makes one piece more than the whole quotient, so a limit of exactly length / n
  // could give n + 1. The small surplus brings it to n: 10 / 5.0005 is cut to 1, plus 1 is 2.
  subdivideItem(length / static_cast<float>(n) * 1.0001f, offset);
  // The run goes forward and the offset must come back, so that run, side, offset and side close
  // into one loop.
  engine::reverseItemList(&offset);
  const Point2D runStart = startOf(strip.get());
  const Point2D runEnd = endOf(lastOf(strip.get()));
  const float firstSide = entry.cornerJoined && next ? next->d + next->f : e;
  engine::appendItemChain(sideLine(runEnd, startOf(offset), firstSide), strip.head());
  const Point2D offsetEnd = endOf(lastOf(offset));
  engine::appendItemChain(offset, strip.head());
  engine::appendItemChain(sideLine(offsetEnd, runStart, e), strip.head());
  return strip;
}

// The signed area depends on the loop's direction, so its absolute value is compared.
float loopArea(const Item* items) { return static_cast<float>(std::fabs(engine::itemListSignedArea(items))); }

}  // namespace

// Keeps the item as the first piece and links the others behind it; an item that is not a line, or
// n below 2, changes nothing.
void splitItemEqually(Item* item, int n) {
  LineItem* line = engine::asLine(item);
  if (!line || n < 2) return;
  // The cuts are measured on this copy of the full shape. Its outer ends are read from the item,
  // so they do not shift by rounding.
  const engine::SegmentGeom whole = line->geometry;
  const float length = whole.length;
  std::vector<Point2D> cuts(size_t(n) + 1);
  cuts[0] = engine::curveItemStart(*line);
  cuts[size_t(n)] = engine::curveItemEnd(*line);
  for (int k = 1; k < n; ++k) engine::pointAtDistanceOnSegment(whole, length * float(k) / float(n), cuts[size_t(k)]);
  // The pieces after the first, in order, then the item cut back to the
  // first piece; each piece is a copy of the item without its bridges.
  Item* after = line->next;
  // Built from the back, so each piece links to the one made before it. At length 9 and n = 3 the
  // pieces 6 to 9 and 3 to 6 are made, and the item itself is cut back to 0 to 3 last, since it
  // serves as the pattern.
  for (int k = n - 1; k >= 1; --k) {
    LineItem* piece = static_cast<LineItem*>(engine::copyItem(line));
    // The bridges stay with the first piece; the copies give up theirs.
    engine::releaseBridgeSet(piece->bridges);
    piece->bridges = nullptr;
    engine::setItemEnds(cuts[size_t(k)], cuts[size_t(k) + 1], *piece);
    piece->next = after;
    after = piece;
  }
  engine::setItemEnds(cuts[0], cuts[1], *line);
  line->next = after;
}

void subdivideItem(float limit, Item* item) {
  const LineItem* line = engine::asLine(item);
  if (!line || !(limit > 0.0f) || !(line->geometry.length > limit)) return;
  // Length 10 with limit 4 gives 3 pieces. An exact multiple gets one more than needed: 8 with
  // limit 4 also gives 3.
  splitItemEqually(item, static_cast<int>(line->geometry.length / limit) + 1);
}

void cutEdgeStrips(Chain* chains) {
  Chain* tail = chains;
  while (tail && tail->next) tail = tail->next;
  // The last face at the start. Strips are appended behind it, and stopping there keeps them from
  // being cut in turn.
  Chain* const lastFace = tail;
  for (Chain* chain = chains; chain; chain = chain->next) {
    if (!chain->items) {
      if (chain == lastFace) break;
      continue;
    }
    Item* work = engine::copyItemList(chain->items);
    rotateToStart(&work, startingItem(work));
    // Takes ownership after the rotation, when the head is final.
    ItemListPtr held(work);
    std::vector<std::unique_ptr<Run>> runs = findRuns(held.get(), chain->items);
    joinRunEnds(runs);
    joinOffsetCorners(runs);
    // Shrinks with every strip taken, so a later strip cannot claim an area an earlier one already
    // has.
    ItemListPtr remaining = engine::copyItemListPtr(chain->items);
    bool cut = false;
    for (size_t k = 0; k < runs.size(); ++k) {
      const Run* next = runs.size() > 1 ? runs[(k + 1) % runs.size()].get() : nullptr;
      ItemListPtr strip = buildStrip(*runs[k], next);
      if (!strip) continue;
      engine::Loop* overlap = nullptr;
      // Mode 0 gives the area both lists share; mode 1 further down gives the face without the
      // strip.
      engine::combineClosedLists(remaining.get(), strip.get(), 0, &overlap);
      engine::keepLargestLoop(&overlap);
      const float stripArea = loopArea(strip.get());
      const float covered = overlap ? loopArea(overlap->items) : 0.0f;
      // Of a strip with area 10 more than 6 must still lie in the remaining face. No overlap
      // counts as 0.
      if (!(covered > kCoveredShare * stripArea)) {
        engine::freeLoopList(&overlap);
        continue;
      }
      // A strip that is covered but for a sliver keeps its own outline with its divisions.
      // Otherwise the overlap takes its place, so the strip does not reach outside the face.
      if (!(covered > stripArea - engine::kPointTolerance * engine::itemLength(runs[k]->offset.get()))) {
        strip.reset(overlap->items);
        // The strip owns these items now; clearing the pointer keeps freeLoopList from freeing
        // them too.
        overlap->items = nullptr;
      }
      engine::freeLoopList(&overlap);
      // The face keeps the rest of its outline.
      engine::Loop* rest = nullptr;
      engine::combineClosedLists(remaining.get(), strip.get(), 1, &rest);
      engine::keepLargestLoop(&rest);
      // If nothing would be left of the face, the strip is given up and the remaining outline
      // stays as it was.
      if (!rest || !rest->items) {
        engine::freeLoopList(&rest);
        continue;
      }
      remaining.reset(rest->items);
      rest->items = nullptr;
      engine::freeLoopList(&rest);
      engine::mergeContinuingItems(remaining.get(), engine::kPointTolerance, 0);
      Chain* piece = engine::newChain();
      piece->items = strip.release();
      piece->code = 0;
      engine::refreshChainBox(piece);
      tail->next = piece;
      tail = piece;
      cut = true;
    }
    if (cut) {
      // The old outline is freed at the end of this block. A face that lost no strip keeps its own
      // items.
      const ItemListPtr old(chain->items);
      chain->items = remaining.release();
      engine::refreshChainBox(chain);
    }
    if (chain == lastFace) break;
  }
}

}  // namespace fold
