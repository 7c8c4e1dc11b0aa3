// Design outlines with board allowances.
#include "engine/design_geometry/allowance_outlines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/design_geometry/outline_items.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chain_corners.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kWalkTolerance = kPointTolerance;
constexpr float kCheckTolerance = kPointTolerance;
constexpr float kContactTolerance = kPointTolerance;
// How close two bend ends must lie before joinBendChains takes one chain as the continuation of
// the other.
constexpr float kCandidateTolerance = 0.01f;
// Reach of end contacts when outlines are chained; the joining rounds of chainsToOutlineLoops
// start at it and grow.
constexpr float kOutlineTolerance = 0.02f;
constexpr float kBoxMargin = kPointTolerance;
// Directions are compared through the dot product of unit vectors: a value above this cosine means
// they differ by less than the corner angle.
const float kCosThreeDegrees = std::cos(kBendChainCornerAngle);

// ------------------------------------------------------------- helpers

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Both ends read through the item list, so a chain without items must be filtered out before these
// are called.
Point2D chainStart(const Chain& c) { return pathStart(*c.items); }
Point2D chainEnd(const Chain& c) { return pathEnd(*lastOf(c.items)); }

Point2D unitTangent(const Item& item, float t) {
  const float a = pathTangentAngle(item, t);
  return {std::cos(a), std::sin(a)};
}

float chainLength(const Chain& c) { return itemListLength(c.items); }

// Nearest point of the chain to p: its distance, the foot and the distance
// along the chain.
float distanceToChain(const Chain& c, Point2D p, Point2D* foot, float* along) {
  return nearestPointOnList(c.items, p, foot, along, nullptr);
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// The copy has its own items; the original's flag and mark are not carried over.
Chain* copyChain(const Chain& c) {
  Chain* copy = newChain();
  copy->items = copyItemList(c.items);
  copy->placement = c.placement;
  copy->userInts[0] = c.userInts[0];
  copy->userInts[1] = c.userInts[1];
  refreshChainBox(copy);
  return copy;
}

bool isClosedList(const Item* list) {
  // Compares only the first start with the last end: gaps between items inside the list go
  // unnoticed, and an empty list is not closed.
  if (!list) return false;
  return hypotLength(pathStart(*list) - pathEnd(*lastOf(const_cast<Item*>(list)))) <= kContactTolerance;
}

// A groove: a user line type whose entry is a V-notch.
const LineTypeEntry* grooveEntry(EngineContext* workspace, int16_t type) {
  if (type < 41 || type > 79) return nullptr;
  const LineTypeEntry* e = findLineType(workspace, type);
  return e && e->kind == LineTypeKind::VNotch ? e : nullptr;
}

// How a line type cuts: a groove that notches half way cuts (1), a V-notch
// folds (2); other entries by their base type.
int entryCutMode(const LineTypeEntry& e) {
  if (e.kind == LineTypeKind::VNotch) return e.valueDHalves[0] != 0 ? 1 : 2;
  return e.baseType;
}

// The part of the list from distance `at` on is cut off and returned.
Item* cutListAt(Item* list, float at) {
  // The given list is shortened in place. With lines of 3 and 5 and a cut at 4, the second line is
  // cut 1 along and its remaining 4 is returned. An item that is not a line, or a cut within the
  // tolerance of an item's end, is not divided: that item stays whole in the first part. The
  // result is null when nothing follows the cut or the list is shorter than the distance.
  float before = 0.0f;
  for (Item* item = list; item; item = item->next) {
    const float length = itemLength(item);
    if (before + length >= at) {
      LineItem* line = asLine(item);
      Item* rest = item->next;
      item->next = nullptr;
      if (line && at - before > kContactTolerance && before + length - at > kContactTolerance) {
        Point2D p;
        pointAtDistanceOnSegment(line->geometry, at - before, p);
        Item* piece = cutPathItemAt(*item, p).release();
        if (piece) {
          piece->next = rest;
          return piece;
        }
      }
      return rest;
    }
    before += length;
  }
  return nullptr;
}

// The board caliper of a part, read once.
struct PartCaliper {
  // Must be set before the first get(), because the caliper read then is kept. A change of part
  // therefore needs a fresh record, as buildAllowanceOutlines makes.
  int part = -1;
  bool read = false;
  float caliper = 0.0f;
  float get(EngineContext* workspace) {
    if (!read) {
      BoardRecord board;
      getBoardAllowances(workspace, part, &board);
      caliper = board.caliper;
      read = true;
    }
    return caliper;
  }
};

// The items of one part collected by the walk.
struct PartItems {
  // Both lists are owned here until finishPart frees them or hands them on; largest is the
  // greatest absolute offset met and sets how far outline ends may be joined.
  PartCaliper caliper;
  Item* cuts = nullptr;
  Item* allowances = nullptr;
  float largest = 0.0f;
};

// Sorts one walked item (taken) into the part's lists.
void sortItem(EngineContext* workspace, Item* item, PartItems& part, bool* anyAllowance) {
  // Ownership of the item passes here: it ends in one of the two lists or is freed. User types
  // that are neither V-notches nor cutting, and other types such as 2, are dropped.
  const int16_t type = item->typeCode;
  if (type == 1) {
    appendItem(&part.cuts, item);
    return;
  }
  if (type >= 267 && type <= 270) {
    // The offset is read from the item before approximateBeziers, which may put a chain of items
    // in its place; hence also the append as a chain.
    const float offset = lineTypeOffset(workspace, part.caliper.get(workspace), item);
    approximateBeziers(workspace, &item);
    appendItemChain(item, &part.allowances);
    part.largest = std::max(part.largest, std::fabs(offset));
    // 267, 269 and the folding V-notches raise the flag, the same ones whose strips stripLoopsOf
    // builds in reverse.
    if (type == 267 || type == 269) *anyAllowance = true;
    return;
  }
  if (type >= 41 && type <= 79) {
    if (const LineTypeEntry* e = findLineType(workspace, type)) {
      if (e->kind == LineTypeKind::VNotch) {
        const float offset = lineTypeOffset(workspace, part.caliper.get(workspace), item);
        approximateBeziers(workspace, &item);
        appendItemChain(item, &part.allowances);
        part.largest = std::max(part.largest, std::fabs(offset));
        if (entryCutMode(*e) != 1) *anyAllowance = true;
        return;
      }
      if (entryCutMode(*e) == 1) {
        // Retyped as a plain cut, so that the later steps need not look the user type up again.
        item->typeCode = 1;
        appendItem(&part.cuts, item);
        return;
      }
    }
  }
  freeItem(&item);
}

// The bend chains of the allowance items: checked for overlaps, cut at their
// crossings and broken at corners of more than 3 degrees.
Chain* bendChainsOf(EngineContext* workspace, Item** allowances) {
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(workspace, allowances, 0, &tree);
  if (!tree) return nullptr;
  // The order matters: the corner split works on the items as the crossings have divided them, so
  // the intersection must come before the items are collected.
  checkOverlapCrossing(tree, tree, kCheckTolerance);
  intersectTreesByLineType(workspace, tree, tree, kCheckTolerance, TreeSplitRule::kAll);
  Item* items = nullptr;
  collectItemNodes(tree, &items);
  Chain* chains = splitChainsAtCorners(workspace, items, kBendChainCornerAngle);
  freeItemTree(&tree);
  return chains;
}

// The strip loops of one bend chain (its items taken).
void stripLoopsOf(EngineContext* workspace, Chain* chain, PartCaliper& caliper, const Loop* outline,
                  const OutlineSigns& signs, bool boardSide, Loop** out) {
  // The items are taken off the chain, so freeing the chain list later leaves them alone. The
  // chain is empty afterwards, which is why finishPart builds the outline loops first.
  Item* path = chain->items;
  chain->items = nullptr;
  // A chain of no length has no strip.
  if (itemListLength(path) < kWalkTolerance) {
    freeItemList(&path);
    return;
  }
  // The first item's type speaks for the whole chain. Type, groove and offset must all be read
  // before setListType overwrites the type with 1.
  const int16_t type = path->typeCode;
  const LineTypeEntry* groove = grooveEntry(workspace, type);
  const float d = lineTypeOffset(workspace, caliper.get(workspace), path);
  // The four fixed types combine two choices: 267 and 269 flip, 269 and 270 set the side. Grooves
  // take the same choices from their table entry.
  const bool flip = groove ? entryCutMode(*groove) > 1 : (type == 267 || type == 269);
  const bool side = groove ? groove->valueEFlag != 0 : type > 268;
  setListType(path, 1);
  if (flip) reverseItemList(&path);
  Item* halves[2] = {path, nullptr};
  // A closed path has no two separate ends between which a strip could be closed off, so it is cut
  // at half its length and each half gets its own loop. A ring of length 20 made of lines gives
  // two paths of 10.
  if (isClosedList(path)) halves[1] = cutListAt(path, itemListLength(path) / 2.0f);
  for (Item* half : halves) {
    if (!half) continue;
    ItemListPtr copy = copyItemListPtr(half);
    // The copy moves to the right of travel by d (to the left when flipped).
    if (offsetPath(flip ? d : -d, true, copy.head())) copy.reset();
    loopFromTwoPaths(half, copy.release(), outline, 1, false, flip, side, boardSide, signs, out);
  }
}

void finishPart(EngineContext* workspace, PartItems& part, Loop** result, Loop** bendLoops) {
  // Turns the collected items of one part into strip loops appended to the result. A part without
  // allowances yields nothing, and its cuts are only freed.
  if (!part.allowances) {
    freeItemList(&part.cuts);
    return;
  }
  Chain* bends = bendChainsOf(workspace, &part.allowances);
  approximateBeziers(workspace, &part.cuts);
  Chain* cuts = collectSectionChains(workspace, part.cuts, kChainMatching, 0.0f, kWalkTolerance);
  part.cuts = nullptr;  // taken by the chains
  Chain* copies = nullptr;
  // Runs before the outline is built, because chainsToOutlineLoops relies on the marks set here
  // and on the copies of the bends as they were before being lengthened.
  joinBendChains(workspace, cuts, &bends, &copies);
  Loop* outline = chainsToOutlineLoops(workspace, part.largest, bends, copies, cuts, bendLoops);

  const int partNumber = std::max(part.caliper.part, 0);
  const int boardSide = workspace->partCount > 0 ? boardSideCode(workspace, partNumber) : boardSideCode(workspace, 0);
  OutlineSigns signs;
  // The design side picks the first sign, the board side code the second; a code of 0 gives -1.
  signs.first = designSide(workspace) < 0 ? -1.0f : 1.0f;
  signs.second = boardSide == 0 ? -1.0f : 1.0f;
  for (Chain* chain = bends; chain; chain = chain->next)
    stripLoopsOf(workspace, chain, part.caliper, outline, signs, boardSide == 0, result);

  freeLoopList(&outline);
  freeChainList(bends);
  freeChainList(cuts);
  freeChainList(copies);
  part.largest = 0.0f;
}

// Copies of a loop list's loops.
Loop* copyLoops(const Loop* first) {
  // Only the item list is copied, not a loop's tree, so the copies can be freed independently of
  // the originals.
  Loop* out = nullptr;
  for (const Loop* loop = first; loop; loop = loop->next) {
    Loop* copy = newLoop();
    copy->source = loop->source;
    copy->name = loop->name;
    copy->items = copyItemList(loop->items);
    copy->kind = loop->kind;
    copy->rank = loop->rank;
    copy->order = loop->order;
    appendLoop(copy, &out);
  }
  return out;
}

void storeLoops(Loop** loops, std::vector<StoredLoop>* out) {
  // Appends to the vector without clearing it, so a caller that wants a fresh set must empty it
  // first. The source list is freed at the end; the stored loops hold copies.
  for (Loop* loop = *loops; loop; loop = loop->next) {
    StoredLoop stored;
    stored.items.reset(copyItemList(loop->items));
    itemListBox(stored.items.get(), &stored.box);
    stored.loopClass = loop->kind;
    out->push_back(std::move(stored));
  }
  freeLoopList(loops);
}

// The place on chain y where an end of chain x cuts it, if any.
void collectEndCuts(const Chain& x, const Chain& y, std::vector<std::pair<float, Point2D>>* cuts) {
  const float length = chainLength(y);
  for (Point2D end : {chainStart(x), chainEnd(x)}) {
    Point2D foot;
    float along = 0.0f;
    if (distanceToChain(y, end, &foot, &along) > kOutlineTolerance) continue;
    // An end that falls near an end of y needs no cut, since the chains already meet there and a
    // cut would leave a sliver. On a chain of length 5, a foot at 0.01 or 4.99 is skipped and one
    // at 2 is kept.
    if (along <= kOutlineTolerance || length - along <= kOutlineTolerance) continue;
    cuts->push_back({along, foot});
  }
}

void cutChainAt(Chain* y, std::vector<std::pair<float, Point2D>>& cuts) {
  // The farther cut first: the chain keeps its first part, so the nearer cut
  // still falls on it.
  std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // With cuts at 1 and 3 on a chain of length 5, cutting at 3 leaves 0 to 3, which still holds 1.
  // The other way round the chain would end at 1 and the cut at 3 would miss it.
  for (const auto& cut : cuts) splitChainAtPointInPlace(cut.second, y, false);
}

bool endsMeet(Point2D p, const Chain& c, float tolerance) {
  return hypotLength(p - chainStart(c)) <= tolerance || hypotLength(p - chainEnd(c)) <= tolerance;
}

void moveClosedChains(float tolerance, Chain** working, Chain** closed) {
  for (Chain* c = *working; c;) {
    // Saved first, because moving the chain to the other list changes its link. The growing
    // tolerance of the caller also lets chains with a visible gap count as closed.
    Chain* next = c->next;
    if (c->items && hypotLength(chainStart(*c) - chainEnd(*c)) <= tolerance) {
      unlinkChain(c, working);
      appendChainList(c, closed);
    }
    c = next;
  }
}

// ------------------------------------------------------- overlap division

constexpr int16_t kRegionOverlap = 0;
constexpr int16_t kRegionWithout = 1;
// Type by which loopCutGap recognises the offset side of a strip; its cut side has types up to 2.
constexpr int16_t kStripOffsetType = 19;
// Distance kept from either side of the strip when meeting points are searched.
constexpr float kFirstOffset = 0.015f;
constexpr float kCutReach = 10.0f;
// Overlaps smaller than this are the touching of two outlines, not an overlap.
constexpr double kSmallestOverlap = 1e-6;

double areaOf(const Item* items) { return std::fabs(itemListSignedArea(items)); }

// Takes the largest loop's items out of the list; the rest is freed.
Item* takeLargest(Loop** loops) {
  Loop* best = nullptr;
  // Starts below zero so that a loop without area can still be chosen; an empty list gives null.
  double bestArea = -1.0;
  for (Loop* loop = *loops; loop; loop = loop->next) {
    const double area = areaOf(loop->items);
    if (area > bestArea) {
      best = loop;
      bestArea = area;
    }
  }
  Item* items = nullptr;
  if (best) {
    if (best->tree) {
      collectItemNodes(best->tree, &items);
      items = copyItemList(items);
    } else {
      items = best->items;
      // Cleared so that freeing the loops does not free the items being returned.
      best->items = nullptr;
    }
  }
  freeLoopList(loops);
  return items;
}

// The region operation of two closed lists (0 overlap, 1 a without b); the
// lists are not changed. Returns the largest resulting loop's items.
Item* combineLargest(const Item* a, const Item* b, int16_t type) {
  // When the operation leaves several pieces, only the largest survives: a loop split in two by it
  // loses its smaller part.
  if (!a || !b) return nullptr;
  Loop* loops = nullptr;
  combineClosedLists(a, b, type, &loops);
  return takeLargest(&loops);
}

// A loop's items in path order (a loop with a tree keeps its list head too).
const Item* loopItemsOf(const Loop& loop, Item** scratch) {
  *scratch = nullptr;
  return loop.items;
}

void replaceLoopItems(Loop* loop, Item* items) {
  if (loop->tree) {
    // With a tree, the list head refers to items the tree holds. It is cleared after the tree is
    // freed, or the next call would free them a second time.
    freeItemTree(&loop->tree);
    loop->items = nullptr;
  }
  freeItemList(&loop->items);
  loop->items = items;
}

// Where a's cut items moved by ta into a meet b's moved by tb inside r.
bool meetingInside(const Item* aCuts, float ta, const Item* bCuts, float tb, const Item* r, Point2D* out) {
  // Works on offset copies, so neither cut list changes. The first crossing classified as inside r
  // ends the search; crossings on its boundary do not count.
  const ItemListPtr aMoved = offsetItemList(nullptr, aCuts, ta, true, 0.0f);
  const ItemListPtr bMoved = offsetItemList(nullptr, bCuts, tb, true, 0.0f);
  bool found = false;
  for (const Item* x = aMoved.get(); x && !found; x = x->next) {
    for (const Item* y = bMoved.get(); y && !found; y = y->next) {
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      intersectCurves(*x, *y, kContactTolerance, count, hits);
      for (int i = 0; i < count && !found; ++i) {
        if (classifyPointInList(hits[i].point, r, kContactTolerance) != 1) continue;
        *out = hits[i].point;
        found = true;
      }
    }
  }
  return found;
}

// The side of travel a closed loop's inside lies on, as an offset sign
// (offsets are positive to the right).
float inwardSign(const Item* items) { return itemListSignedArea(items) > 0.0 ? -1.0f : 1.0f; }

// Searches from the offset `from` toward `to` for a meeting point.
bool findMeeting(const Item* aCuts, float aSign, const Item* bCuts, float bSign, float scale, float from, float to,
                 float stop, const Item* r, Point2D* out) {
  // Each step halves what is left to the target. From 0.015 toward 0.985 with a stop of 0.02 it
  // tries 0.015, 0.5, 0.7425 and so on, seven offsets in all; the target itself is approached but
  // not tried. b moves by t times scale, so both loops advance by the same share of their own
  // gaps.
  float t = from;
  while (true) {
    if (meetingInside(aCuts, aSign * t, bCuts, bSign * t * scale, r, out)) return true;
    if (std::fabs(to - t) < stop) return false;
    t = 0.5f * (t + to);
  }
}

// The closed rectangle on the left of the line p-q, reach wide.
Item* leftHalfPlane(Point2D p, Point2D q, float reach) {
  // The rectangle runs reach beyond both points and twice reach to the left. For p (0,0), q (1,0)
  // and reach 10 its corners are (-10,0), (11,0), (11,20) and (-10,20). The points must differ, or
  // the line has no direction.
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(p, q, u, length);
  const Point2D s{p.x - u.x * reach, p.y - u.y * reach};
  const Point2D e{q.x + u.x * reach, q.y + u.y * reach};
  const Point2D n{-u.y * 2.0f * reach, u.x * 2.0f * reach};
  Item* list = nullptr;
  const Point2D corners[4] = {s, e, e + n, s + n};
  for (int i = 0; i < 4; ++i) appendItem(&list, makeLine(corners[i], corners[(i + 1) % 4]));
  return list;
}

float distanceToInterior(const Item* piece, Point2D from) {
  Point2D inside;
  // A piece without an interior point counts as farther away than any real one.
  if (!interiorPointOfList(piece, &inside)) return 1e30f;
  return hypotLength(inside - from);
}

// Two loops overlap when their items cross or touch and the overlap has area.
bool loopsMayOverlap(const Loop& a, const Loop& b) {
  // A cheap test by boxes, then by pairs of items. A mere touch gives true, and the area of the
  // overlap is left to separateOverlappingLoops; a loop lying inside another without touching it
  // gives false.
  BoundingBox boxA, boxB;
  itemListBox(a.items, &boxA);
  itemListBox(b.items, &boxB);
  if (!boxesMeet(boxA, boxB, kBoxMargin)) return false;
  for (const Item* x = a.items; x; x = x->next) {
    for (const Item* y = b.items; y; y = y->next) {
      int16_t count = 0;
      CurveHit hits[kMaxCurveHits];
      if (intersectCurves(*x, *y, kContactTolerance, count, hits) > 0) return true;
    }
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------- entries

float loopCutGap(const Loop& loop, Item** cutItems) {
  // Returns the smallest distance between an end of a cut item and an end of an offset item, or 0
  // when either kind is missing. For a cut from (0,0) to (10,0) and an offset side from (0,1) to
  // (10,1) that is 1. The caller owns the copies added to cutItems.
  Item* scratch = nullptr;
  const Item* items = loopItemsOf(loop, &scratch);
  std::vector<Point2D> cutEnds, offsetEnds;
  for (const Item* item = items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    if (item->typeCode <= 2) {
      cutEnds.push_back(pathStart(*item));
      cutEnds.push_back(pathEnd(*item));
      if (cutItems) appendItem(cutItems, copyItem(item));
    } else if (item->typeCode == kStripOffsetType) {
      offsetEnds.push_back(pathStart(*item));
      offsetEnds.push_back(pathEnd(*item));
    }
  }
  freeItemList(&scratch);
  if (cutEnds.empty() || offsetEnds.empty()) return 0.0f;
  // Where the closing lines join the two sides the ends coincide; the gap is
  // measured across the strip.
  float best = 0.0f;
  for (Point2D c : cutEnds)
    for (Point2D o : offsetEnds)
      if (const float d = hypotLength(c - o); d >= kContactTolerance && (best == 0.0f || d < best)) best = d;
  return best;
}

void separateOverlappingLoops(Loop* a, Loop* b) {
  // Divides the overlap along a line between two points where the cut sides, moved inward in step,
  // meet. Each loop then gives up one part of the overlap, so the two no longer share it.
  if (!a || !b) return;
  Item* scratchA = nullptr;
  Item* scratchB = nullptr;
  const Item* itemsA = loopItemsOf(*a, &scratchA);
  const Item* itemsB = loopItemsOf(*b, &scratchB);
  ItemListPtr overlap(combineLargest(itemsA, itemsB, kRegionOverlap));
  Item* cutsA = nullptr;
  Item* cutsB = nullptr;
  const float gapA = loopCutGap(*a, &cutsA);
  const float gapB = loopCutGap(*b, &cutsB);
  ItemListPtr ownCutsA(cutsA), ownCutsB(cutsB);
  // Without a real overlap, or when a loop lacks a cut side or a gap to measure by, both loops
  // stay as they are.
  if (!overlap || areaOf(overlap.get()) < kSmallestOverlap || !cutsA || !cutsB || gapA <= 0.0f || gapB <= 0.0f) {
    freeItemList(&scratchA);
    freeItemList(&scratchB);
    return;
  }
  const float signA = inwardSign(itemsA);
  const float signB = inwardSign(itemsB);
  // With gaps of 1 and 2 the scale is 2: at t = 0.5 the first cut has moved 0.5 and the second 1,
  // each half way across its strip.
  const float scale = gapB / gapA;
  const float stop = std::max(kContactTolerance, 0.02f * gapA);
  // A gap of 1 gives 0.985. For a gap of 0.02 the larger value 0.015 wins, both searches try that
  // one offset, and the equal points then rule out a division.
  const float far = std::max(kFirstOffset, gapA - kFirstOffset);
  Point2D p, q;
  // The first search starts near the cuts, the second near the far sides, so the two points lie
  // toward opposite ends of the dividing line.
  const bool found =
      findMeeting(cutsA, signA, cutsB, signB, scale, kFirstOffset, far, stop, overlap.get(), &p) &&
      findMeeting(cutsA, signA, cutsB, signB, scale, far, kFirstOffset, stop, overlap.get(), &q);
  Item* newA = nullptr;
  Item* newB = nullptr;
  if (found && hypotLength(p - q) > kContactTolerance) {
    // The reach is ten times both gaps together, meant to carry the cutting rectangle past the
    // overlap on every side.
    ItemListPtr half(leftHalfPlane(p, q, kCutReach * (gapA + gapB)));
    ItemListPtr left(combineLargest(overlap.get(), half.get(), kRegionOverlap));
    ItemListPtr right(combineLargest(overlap.get(), half.get(), kRegionWithout));
    Point2D insideA;
    if (left && right && interiorPointOfList(itemsA, &insideA)) {
      // A gives up the part farther from its own interior point and keeps the nearer; B gives up
      // the part A keeps.
      const bool leftFarther = distanceToInterior(left.get(), insideA) > distanceToInterior(right.get(), insideA);
      const Item* fromA = leftFarther ? left.get() : right.get();
      const Item* fromB = leftFarther ? right.get() : left.get();
      newA = combineLargest(itemsA, fromA, kRegionWithout);
      newB = combineLargest(itemsB, fromB, kRegionWithout);
    }
  }
  freeItemList(&scratchA);
  freeItemList(&scratchB);
  // Both loops are replaced or neither: changing one alone would divide the overlap on one side
  // only.
  if (newA && newB) {
    replaceLoopItems(a, newA);
    replaceLoopItems(b, newB);
  } else {
    freeItemList(&newA);
    freeItemList(&newB);
  }
}

void allowanceWalkFilter(const ItemFilter* filter, ItemFilter* out) {
  // The caller's filter is copied, not changed, and gets the default classes only if it names none
  // itself. The caller must reset the result.
  if (filter) {
    copyItemFilter(filter, out);
  } else {
    initItemFilter(out);
  }
  if (!findFilterCategory(out, kCatClasses)) appendFilterCategory(out, parseRangeList(kDefaultClasses, kCatClasses));
}

void joinBendChains(EngineContext* workspace, Chain* cuts, Chain** bends, Chain** copies) {
  (void)cuts;
  // Also skips chains emptied by an earlier join, which stay in the list until the loop is over.
  auto cuttingBend = [&](const Chain& c) {
    if (!c.items) return false;
    const int16_t t = getBendType(workspace, c.items, nullptr, nullptr);
    return t == kBendCut || t == kBendCutReverse;
  };
  for (Chain* chain = *bends; chain; chain = chain->next) {
    if (!cuttingBend(*chain)) continue;
    int contacts[2] = {0, 0};
    Chain* candidate = nullptr;
    int candidateEnd = 0;  // 0: candidate's start at the point, 1 its end
    int atEnd = 0;         // which end of the chain meets it
    // The second end is tried only if the first finds no partner, so a chain is joined at one end
    // at most.
    for (int end = 0; end < 2 && !candidate; ++end) {
      const Item* edge = end == 0 ? chain->items : lastOf(chain->items);
      const Point2D p = end == 0 ? chainStart(*chain) : chainEnd(*chain);
      Point2D out = unitTangent(*edge, end == 0 ? 0.0f : 1.0f);
      // The tangent at the start points into the chain; turned round, it points out of it, as the
      // one at the end already does.
      if (end == 0) out = {-out.x, -out.y};
      for (Chain* other = *bends; other; other = other->next) {
        if (other == chain || !cuttingBend(*other)) continue;
        if (distanceToChain(*other, p, nullptr, nullptr) > kContactTolerance) continue;
        ++contacts[end];
        // Only a clearly longer chain may take this one over: for a chain of length 1, another of
        // 2 is refused and one of 2.5 accepted. The contact has been counted by then in either
        // case.
        if (chainLength(*other) <= 2.0f * chainLength(*chain)) continue;
        for (int otherEnd = 0; otherEnd < 2; ++otherEnd) {
          const Point2D q = otherEnd == 0 ? chainStart(*other) : chainEnd(*other);
          if (hypotLength(p - q) > kCandidateTolerance) continue;
          Point2D in = otherEnd == 0 ? unitTangent(*other->items, 0.0f) : unitTangent(*lastOf(other->items), 1.0f);
          // Direction into the other chain from the meeting end. When it agrees with the outward
          // direction, the two run straight on.
          if (otherEnd == 1) in = {-in.x, -in.y};
          if (dot(out, in) <= kCosThreeDegrees) continue;
          candidate = other;
          candidateEnd = otherEnd;
          atEnd = end;
          break;
        }
        if (candidate) break;
      }
    }
    if (!candidate) {
      chain->userInts[0] = contacts[0];
      chain->userInts[1] = contacts[1];
      // Set when exactly one end touches another cutting bend.
      chain->flag = (contacts[0] > 0) != (contacts[1] > 0) ? 1 : 0;
      continue;
    }
    // The first join saves the candidate as it was; the mark prevents a second, already lengthened
    // copy. chainsToOutlineLoops leaves marked bends out and uses these copies.
    if (!candidate->mark) {
      appendChainList(copyChain(*candidate), copies);
      candidate->mark = 1;
    }
    Item* items = chain->items;
    // An empty list marks the chain as absorbed. It is unlinked only in the sweep below, because
    // the outer loop still walks through it.
    chain->items = nullptr;
    if (candidateEnd == 0) {
      // Prepended: the chain must end where the candidate starts.
      if (atEnd == 0) reverseItemList(&items);
      appendItemChain(candidate->items, &items);
      candidate->items = items;
    } else {
      // Appended: the chain must start where the candidate ends.
      if (atEnd == 1) reverseItemList(&items);
      appendItemChain(items, &candidate->items);
    }
    refreshChainBox(candidate);
  }
  for (Chain* c = *bends; c;) {
    Chain* next = c->next;
    if (!c->items) {
      unlinkChain(c, bends);
      freeChain(&c);
    }
    c = next;
  }
}

Loop* chainsToOutlineLoops(EngineContext* workspace, float largestAllowance, const Chain* bends,
                           const Chain* extra, const Chain* cuts, Loop** bendLoops) {
  // 1. One working list of copies.
  Chain* working = nullptr;
  for (const Chain* c = bends; c; c = c->next) {
    // Marked bends were lengthened by joinBendChains; their earlier shape comes in through extra
    // instead.
    if (!c->items || c->mark) continue;
    const int16_t t = c->items->typeCode;
    const bool usable = (t >= 267 && t <= 270) || grooveEntry(workspace, t) != nullptr;
    if (usable) appendChainList(copyChain(*c), &working);
  }
  for (const Chain* list : {extra, cuts})
    for (const Chain* c = list; c; c = c->next)
      if (c->items) appendChainList(copyChain(*c), &working);

  // 2. Ends of one chain that lie on another cut it.
  std::vector<Chain*> chains;
  for (Chain* c = working; c; c = c->next) chains.push_back(c);
  for (size_t i = 0; i < chains.size(); ++i) {
    for (size_t j = i + 1; j < chains.size(); ++j) {
      if (!boxesMeet(chains[i]->box, chains[j]->box, kBoxMargin)) continue;
      std::vector<std::pair<float, Point2D>> onJ, onI;
      // Both sets of cuts are gathered before either chain is cut, as a cut would create new ends
      // lying on the other chain.
      collectEndCuts(*chains[i], *chains[j], &onJ);
      collectEndCuts(*chains[j], *chains[i], &onI);
      cutChainAt(chains[j], onJ);
      cutChainAt(chains[i], onI);
    }
  }
  // Cutting has shortened chains, so their boxes are measured again.
  for (Chain* c = working; c; c = c->next) refreshChainBox(c);

  // 3. Chains touching others at one end only are loose.
  Chain* loose = nullptr;
  for (Chain* c = working; c; c = c->next) {
    bool touches[2] = {false, false};
    for (const Chain* other = working; other; other = other->next) {
      if (other == c) continue;
      touches[0] = touches[0] || endsMeet(chainStart(*c), *other, kOutlineTolerance);
      touches[1] = touches[1] || endsMeet(chainEnd(*c), *other, kOutlineTolerance);
    }
    // These are copies taken before the types are set to 1 below, so the bend test near the end
    // still sees the original line types.
    if (touches[0] != touches[1]) appendChainList(copyChain(*c), &loose);
  }

  // 4. Closed chains set aside; the others joined in rounds of growing reach.
  for (Chain* c = working; c; c = c->next) setListType(c->items, 1);
  Chain* closed = nullptr;
  for (int i = 0; i < 5; ++i) {
    // With a largest allowance of 2 the five rounds reach 0.02, 0.54, 1.06, 1.58 and 2.10.
    // Starting small lets close ends pair up before distant ones can be joined.
    const float f = kOutlineTolerance * float(i + 1) + 0.25f * largestAllowance * float(i);
    // Closed chains leave the working list before each join, so that none is tied to a neighbour.
    moveClosedChains(f, &working, &closed);
    while (joinNearestChains(f, true, false, false, &working)) moveClosedChains(f, &working, &closed);
  }

  // 5. Loops of what remains, and of the closed chains.
  ItemListPtr rest = mergeChainsToList(&working);
  LoopSearch search;
  if (rest) findLoops(0, kOutlineTolerance, rest.head(), &search);
  rest.reset();
  freeItemList(&search.gapLines);
  Loop* found = search.loops;
  Loop* closedLoops = nullptr;
  for (Chain* c = closed; c; c = c->next) {
    Loop* loop = newLoop();
    loop->items = c->items;
    // The loop now holds the items; the chain is emptied so that freeing it spares them.
    c->items = nullptr;
    appendLoop(loop, &closedLoops);
  }
  freeChainList(closed);
  int16_t counter = 0;
  nestLoops(&closedLoops, &counter);
  appendLoop(closedLoops, &found);
  if (bendLoops) {
    // Copies, because the caller frees the returned loops separately from these.
    appendLoop(copyLoops(found), bendLoops);
    for (Chain* c = loose; c; c = c->next) {
      // Of the loose chains only those with a bend type above 0 are reported, as open loops.
      if (!c->items || getBendType(workspace, c->items, nullptr, nullptr) <= 0) continue;
      Loop* loop = newLoop();
      loop->items = c->items;
      loop->kind = kLoopOpen;
      c->items = nullptr;
      appendLoop(loop, bendLoops);
    }
  }
  freeChainList(loose);
  return found;
}

Loop* buildAllowanceOutlines(EngineContext* workspace, const ItemFilter* filter, const BoundingBox* window,
                             Loop** bendLoops, bool* anyAllowance) {
  // Walks the items and closes a group at each change of part. Strips are then compared across all
  // parts. The caller owns the returned list, which is null without a workspace or root.
  bool any = false;
  Loop* result = nullptr;
  if (workspace && workspace->root) {
    ItemFilter walkFilter;
    allowanceWalkFilter(filter, &walkFilter);
    SectionCursor cursor;
    setSectionCursor(workspace, workspace->root, &cursor);
    ItemWalk* walk = nullptr;
    startItemWalk(cursor, nullptr, kWalkTolerance, &walkFilter, false, identityTransform(), true, &walk);
    if (walk && window) setWalkWindow(*window, walk);
    const bool hasParts = workspace->partCount > 0;
    if (walk && hasParts && getCurrentPart(workspace) > 0) setWalkPart(getCurrentPart(workspace), walk, false);
    PartItems part;
    part.caliper.part = 0;
    bool started = false;
    while (walk) {
      Item* item = nextWalkItem(&walk);
      if (!item) break;
      // The item is filed singly, so a link left from the walk must not drag others along.
      item->next = nullptr;
      if (!isPathItem(item)) {
        freeItem(&item);
        continue;
      }
      if (hasParts) {
        const int number = std::max(partNumberOfNode(walkCurrentSection(walk)), 0);
        if (started && number != part.caliper.part) {
          finishPart(workspace, part, &result, bendLoops);
          // A fresh record, so that the next part reads its own caliper and starts with empty
          // lists.
          part = PartItems{};
        }
        part.caliper.part = number;
      }
      started = true;
      sortItem(workspace, item, part, &any);
    }
    // The walk may already have been ended and cleared through its pointer.
    if (walk) endItemWalk(&walk);
    // The last part sees no change of number after it and must be finished here.
    finishPart(workspace, part, &result, bendLoops);
    resetItemFilter(&walkFilter);
  }
  for (Loop* x = result; x; x = x->next)
    for (Loop* y = x->next; y; y = y->next)
      if (loopsMayOverlap(*x, *y)) separateOverlappingLoops(x, y);
  if (workspace) workspace->outlineState = 1;
  if (anyAllowance) *anyAllowance = any;
  return result;
}

void cacheAllowanceOutlines(EngineContext* workspace) {
  // Without bends the stored loops and the outline state stay untouched.
  if (!workspace || !workspaceHasBends(workspace)) return;
  // Empties both stored lists first, because storeLoops only appends; it also sets the outline
  // state to its cleared value until the new loops are in.
  clearWorkspaceMarks(workspace);
  ItemFilter filter;
  initRangeFilter(kCuttingClasses, "1..2,8,267..270", &filter);
  Loop* bendLoops = nullptr;
  bool any = false;
  Loop* outlines = buildAllowanceOutlines(workspace, &filter, nullptr, &bendLoops, &any);
  resetItemFilter(&filter);
  storeLoops(&outlines, &workspace->loops);
  storeLoops(&bendLoops, &workspace->bendLoops);
  workspace->outlineState = 1;
}

}  // namespace engine
