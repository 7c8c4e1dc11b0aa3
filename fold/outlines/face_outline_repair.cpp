/*
 * Checks the outlines of a design's faces and rebuilds those that are open, doubled back, flat or
 * in several pieces. The check counts gaps and turn-backs, picks a repair, and the repairs work on
 * copies cut into chains, which are joined with the face's fold lines and stored back as one
 * counter-clockwise list. Storing goes through one function that keeps the face's section, its
 * outline list and the design's copies in step, so a new outline should not be assigned to a face
 * directly. Bridging slots across folds and taking spikes out of loops are separate steps that
 * edit the caller's lists in place.
 */
#include "fold/outlines/face_outline_repair.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"
#include "fold/outlines/face_copy_sync.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr int16_t kCutType = 1;
constexpr int16_t kCreaseType = 2;

// Slots across folds.
constexpr float kShortestSlotFold = 2.0f;
constexpr float kFoldEndClearance = 0.05f;
// Larger than the stand-off below, so a cut shortened by 0.03 keeps at least 0.02 of its length.
constexpr float kEntryClearance = 0.05f;
constexpr float kRangeSlack = 0.002f;
constexpr float kBridgeStandOff = 0.03f;
constexpr float kSlotShareOfOutline = 0.2f;

// Outline checks and repairs.
constexpr int16_t kConstructionType = 99;
constexpr float kGapLimit = 0.02f;
constexpr float kTurnBackShare = 0.7f;
constexpr float kOpenShare = 0.01f;
constexpr float kShortestOutline = 0.2f;
// Area per unit of outline length. An outline of length 100 counts as flat below an area of 0.5,
// which for a long thin shape means a width of about 0.01.
constexpr float kFlatAreaShare = engine::kPointTolerance;
constexpr float kFoldLineNear = 0.05f;
constexpr float kRejoinLimit = 10.0f;
constexpr float kRepairLimit = 100.0f;
constexpr float kFinalGapLimit = 1000.0f;
constexpr float kFinalGapRatio = 0.8f;
// The upper bound of item numbers in a face's outline section.

// Spikes.
constexpr float kShortestSpike = 0.4f;
constexpr float kSpikeLengthMatch = 0.24f;
constexpr int kFewestSpikeLoopItems = 4;

// Null for arcs and other kinds, so callers can test kind and straightness in one step.
LineItem* straightLine(Item* item) {
  LineItem* line = engine::asLine(item);
  return line && engine::isStraight(line->geometry) ? line : nullptr;
}

float lengthOf(const Item* item) { return engine::itemLength(item); }

std::vector<Item*> itemsOf(Item* list) {
  std::vector<Item*> items;
  for (Item* i = list; i; i = i->next) items.push_back(i);
  return items;
}

// Where the straight cut item crosses the straight fold item: the point and
// its distances along both. False when they do not cross.
bool crossing(const LineItem& cut, const LineItem& fold, Point2D* at, float* alongCut, float* alongFold) {
  engine::SegmentIntersection record;
  Point2D hit1, hit2;
  // The slack lets a cut that ends just short of the fold still count as crossing it, so the
  // distances returned can lie slightly outside the items.
  const float slack = std::max(kRangeSlack, kPointTolerance);
  if (engine::intersectSegmentsInto(record, cut.geometry, fold.geometry, slack, hit1, hit2) < 1) return false;
  *at = hit1;
  *alongCut = record.alongA1;
  *alongFold = record.alongB1;
  return true;
}

// The point at the distance along the straight item from its start
// (negative distances before it).
Point2D pointAlong(const LineItem& line, float d) {
  const SegmentGeom& g = line.geometry;
  // The floor keeps an item of zero length from dividing by zero; its start and end are equal, so
  // the result is the start.
  const float len = std::max(g.length, 1e-12f);
  return {g.start.x + (g.end.x - g.start.x) * d / len, g.start.y + (g.end.y - g.start.y) * d / len};
}

// One bridging pass over the fold item; true when a slot was bridged.
bool bridgeOnce(Item** outline, LineItem* fold) {
  const std::vector<Item*> items = itemsOf(*outline);
  const size_t n = items.size();
  size_t foldAt = 0;
  while (foldAt < n && items[foldAt] != fold) ++foldAt;
  if (foldAt == n) return false;
  const float foldLength = fold->geometry.length;
  const auto clearOfFoldEnds = [&](float along) {
    return along > kFoldEndClearance && along < foldLength - kFoldEndClearance;
  };
  for (size_t a = 0; a < n; ++a) {
    LineItem* first = straightLine(items[a]);
    if (!first || first->typeCode != kCutType) continue;
    Point2D hit;
    float alongCut = 0.0f, alongFold = 0.0f;
    if (!crossing(*first, *fold, &hit, &alongCut, &alongFold)) continue;
    if (!clearOfFoldEnds(alongFold) || alongCut <= kEntryClearance || alongCut >= first->geometry.length + kRangeSlack)
      continue;
    // The entry lies 0.03 before the crossing and the exit 0.03 after the return crossing, so both
    // are on the side the first cut comes from. The shortened cuts no longer reach the fold, which
    // lets the caller repeat the pass until it finds nothing.
    const Point2D entry = pointAlong(*first, alongCut - kBridgeStandOff);
    // The exit: among the items after the first, up to the fold item.
    for (size_t k = 1; k < n; ++k) {
      const size_t b = (a + k) % n;
      // Reaching the fold item ends the search, so the fold itself is not among the items deleted
      // below.
      if (b == foldAt) break;
      LineItem* second = straightLine(items[b]);
      if (!second || second->typeCode != kCutType) continue;
      float alongSecond = 0.0f, alongFold2 = 0.0f;
      if (!crossing(*second, *fold, &hit, &alongSecond, &alongFold2)) continue;
      if (!clearOfFoldEnds(alongFold2) || alongSecond < -kRangeSlack ||
          alongSecond > second->geometry.length - kEntryClearance)
        continue;
      const Point2D exit = pointAlong(*second, alongSecond + kBridgeStandOff);
      float between = 0.0f;
      // Indices wrap round the list's end, since a slot may start near the tail and finish near
      // the head.
      for (size_t j = (a + 1) % n; j != b; j = (j + 1) % n) between += lengthOf(items[j]);
      // On an outline of length 100 a detour longer than 20 is taken for real shape and not for a
      // slot.
      if (between > kSlotShareOfOutline * engine::itemListLength(*outline)) return false;
      for (size_t j = (a + 1) % n; j != b; j = (j + 1) % n) {
        Item* doomed = items[j];
        engine::deleteItem(outline, &doomed);
      }
      engine::moveItemEnd(engine::kMoveEnd, entry, *first);
      engine::moveItemEnd(engine::kMoveStart, exit, *second);
      // Copying the first cut gives the bridge its line type and other attributes; only the
      // geometry is replaced.
      auto* bridge = static_cast<LineItem*>(engine::copyItem(first));
      (void)engine::segmentFromPoints(entry, exit, &bridge->geometry);
      bridge->next = first->next;
      first->next = bridge;
      return true;
    }
    return false;
  }
  return false;
}

// The last spike of the loop's items as the index of its first item; -1
// when there is none.
int lastSpike(const std::vector<Item*>& items) {
  // A spike is a straight item followed by one that runs back over it, the last item being paired
  // with the first. Both are close in length, and the first one's start falls on the second about
  // a full first length from the tip. From (0,0) to (10,0) and back to (-0.1,0), the start
  // projects at 10 with offset 0, so the pair counts.
  int found = -1;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    const LineItem* a = straightLine(items[i]);
    const LineItem* b = straightLine(items[(i + 1) % n]);
    if (!a || !b) continue;
    const float la = a->geometry.length;
    const float lb = b->geometry.length;
    if (la <= kShortestSpike || std::fabs(la - lb) > kSpikeLengthMatch) continue;
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    engine::projectPointOnSegment(a->geometry.start, b->geometry, foot, along, offset);
    // A second item that simply continues the first also has offset 0, but the start then does not
    // project a full length forward along it, and the pair is passed over.
    if (std::fabs(offset) > kPointTolerance || along < la - kPointTolerance) continue;
    found = int(i);
  }
  return found;
}

void dropZeroLengthItems(Item** list) {
  for (Item** slot = list; *slot;) {
    // The self-link test leaves an item alone that is its own successor, as unlinking it would not
    // take it out of the list.
    if ((*slot)->kind == engine::ItemKind::Line && lengthOf(*slot) < kPointTolerance && (*slot)->next != *slot) {
      Item* doomed = *slot;
      *slot = doomed->next;
      // Cutting the link first makes the list free take this one item and not the rest behind it.
      doomed->next = nullptr;
      engine::freeItemList(&doomed);
    } else {
      slot = &(*slot)->next;
    }
  }
}

// Compares per axis, so the points may differ by nearly the tolerance in x and in y at once.
bool coincide(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) < kPointTolerance && std::fabs(a.y - b.y) < kPointTolerance;
}

Point2D startOf(const Item* item) {
  Point2D s, e;
  engine::itemEndPoints(item, &s, &e);
  return s;
}

Point2D endOf(const Item* item) {
  Point2D s, e;
  engine::itemEndPoints(item, &s, &e);
  return e;
}

// Drops lines of type 99 from a copy, so the checks can ignore them while the face's outline keeps
// them.
engine::ItemListPtr copyWithoutConstruction(const Item* outline) {
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  engine::deleteLinesOfType(kConstructionType, copy.head());
  return copy;
}

float chainLength(const engine::Chain* chain) { return engine::itemListLength(chain->items); }

// The earlier chain wins a tie; an empty list gives null.
engine::Chain* longestChain(engine::Chain* list) {
  engine::Chain* longest = nullptr;
  for (engine::Chain* c = list; c; c = c->next)
    if (!longest || chainLength(c) > chainLength(longest)) longest = c;
  return longest;
}

bool chainClosed(const engine::Chain* chain) {
  Point2D s, e;
  engine::itemListEndPoints(chain->items, &s, &e);
  return chain->items && coincide(s, e);
}

// The distance of the fold-line chain from the outline chain: from its
// middle, or for a fold-type outline chain the larger of its ends' when that
// is smaller and the middle lies within half the fold line of it.
float foldLineDistance(const engine::Chain* foldLine, const engine::Chain* outline) {
  Point2D a, b;
  engine::itemListEndPoints(foldLine->items, &a, &b);
  const Point2D middle{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  const float d = engine::distanceToList(middle, outline->items);
  if (!isFoldElement(outline->items)) return d;
  const float ends = std::max(engine::distanceToList(a, outline->items), engine::distanceToList(b, outline->items));
  // A fold outline that bows 1 away from the middle of a fold line of length 10 but passes through
  // both its ends has d 1 and ends 0. As 1 is less than 5 the result is 0, and the fold line
  // counts as present.
  return ends < d && d < 0.5f * engine::hypotLength(a - b) ? ends : d;
}

}  // namespace

// Takes over the list and makes it the face's outline. The list must not share items with the
// current outline, because that one is released before the new one is in place. With a section the
// items go into it and the outline becomes the linked run of its items; without one the face holds
// the list itself.
void storeFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, engine::ItemListPtr&& list) {
  if (face->outlineSection) {
    engine::clearItemNode(face->outlineSection);
    // The old outline was made of the section's items, so its pointer is dropped here instead of
    // being freed as a list of its own.
    face->outline = nullptr;
    engine::insertNumberedItems(workspace, std::move(list), face->outlineSection, kFaceOutlineItemBound);
    engine::collectItemNodes(face->outlineSection, &face->outline);
  } else {
    engine::freeItemList(&face->outline);
    face->outline = list.release();
  }
  // Comes last so that the copies receive the new pointers; until then theirs still name the
  // released items.
  syncFaceToCopies(workspace, design, face);
}

bool bridgeSlotsAcrossFolds(Item** outline) {
  if (!outline || !*outline) return false;
  Item* longest = nullptr;
  for (Item* item = *outline; item; item = item->next)
    if (isFoldElement(item) && (!longest || lengthOf(item) > lengthOf(longest))) longest = item;
  if (!longest) return false;
  // Starting the list at the longest fold item fixes the order in which items are visited and
  // searched for slots.
  engine::rotateListStart(longest, outline);
  bool changed = false;
  // The walk goes over a snapshot because bridging adds and frees items. The membership test
  // compares pointers before the item is read, which a freed item would not allow.
  for (Item* item : itemsOf(*outline)) {
    // A bridge frees the items it cuts off, fold items among them.
    if (!engine::listContains(item, *outline)) continue;
    LineItem* fold = straightLine(item);
    if (!fold || !isFoldElement(fold) || fold->geometry.length <= kShortestSlotFold) continue;
    while (bridgeOnce(outline, fold)) changed = true;
  }
  return changed;
}

// Shortens both sides of a spike to its foot and appends the removed length to the caller's list
// as one line from foot to tip. This repeats until no spike is left or the loop has fewer than
// four items.
void removeLoopSpikes(engine::Loop* loops, Item** slot) {
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    bool removed = false;
    for (;;) {
      const std::vector<Item*> items = itemsOf(loop->items);
      if (int(items.size()) < kFewestSpikeLoopItems) break;
      const int at = lastSpike(items);
      if (at < 0) break;
      LineItem* a = straightLine(items[size_t(at)]);
      LineItem* b = straightLine(items[(size_t(at) + 1) % items.size()]);
      // The foot is the free end of the shorter side, which lies on the longer one. For (0,0) to
      // (10,0) and back to (0.1,0) the foot is (0.1,0): the first item shrinks to 0.1, the second
      // to nothing, and a line from (0.1,0) to (10,0) is handed out.
      const Point2D foot = a->geometry.length > b->geometry.length ? b->geometry.end : a->geometry.start;
      // Read before the items are moved, as the tip is the end that the next steps pull back.
      const Point2D tip = a->geometry.end;
      auto* cut = static_cast<LineItem*>(engine::copyItem(a));
      (void)engine::segmentFromPoints(foot, tip, &cut->geometry);
      engine::appendItem(slot, cut);
      engine::moveItemEnd(engine::kMoveEnd, foot, *a);
      engine::moveItemEnd(engine::kMoveStart, foot, *b);
      removed = true;
      // Items a tree holds are dropped when the tree is rebuilt below.
      if (!loop->tree) dropZeroLengthItems(&loop->items);
    }
    if (!removed) continue;
    if (!loop->tree) {
      dropZeroLengthItems(&loop->items);
    } else {
      // The items belong to the tree, so they are copied before it is freed. Empty items are
      // dropped from the copy, and the loop then points into the new tree again.
      Item* linked = nullptr;
      engine::collectItemNodes(loop->tree, &linked);
      loop->items = engine::copyItemList(linked);
      engine::freeItemTree(&loop->tree);
      dropZeroLengthItems(&loop->items);
      engine::buildItemTree(&loop->items, 0, &loop->tree);
      engine::collectItemNodes(loop->tree, &loop->items);
    }
  }
}

// Gives one chain with a single crease line for each fold that names the face in one of its four
// face links, in the design's fold order. The caller owns the chains; null means that no fold
// touches the face.
engine::Chain* foldLinesOfFace(const SceneDesign* design, const Face* face) {
  if (!design || !face) return nullptr;
  engine::Chain* first = nullptr;
  engine::Chain** tail = &first;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    const bool touches = fold->face1 == face || fold->face2 == face || fold->nearFace == face || fold->farFace == face;
    if (!touches) continue;
    engine::Chain* chain = engine::newChain();
    LineItem* line = engine::makeLine(fold->start, fold->end);
    line->typeCode = kCreaseType;
    chain->items = line;
    engine::itemListBox(chain->items, &chain->box);
    *tail = chain;
    tail = &chain->next;
  }
  return first;
}

// Consumes the chains, even when there is no face, and strings their items together in chain
// order. An empty or flat result is replaced by a copy of the present outline without its items of
// line type 0. The returned list still belongs to the face.
Item* setFaceOutlineFromChain(engine::EngineContext* workspace, SceneDesign* design, engine::Chain* chains,
                              Face* face) {
  engine::ItemListPtr items;
  for (engine::Chain* c = chains; c; c = c->next) {
    engine::appendItemChain(c->items, items.head());
    // Emptied so that freeing the chains below leaves the items, which now hang in the new list.
    c->items = nullptr;
  }
  engine::freeChainList(chains);
  if (!face) return nullptr;
  const float length = engine::itemListLength(items.get());
  if (!items || std::fabs(engine::itemListSignedArea(items.get())) < kFlatAreaShare * length) {
    items = engine::copyItemListPtr(face->outline);
    engine::deleteLinesOfType(0, items.head());
  }
  // A negative area means a clockwise run; reversing keeps stored outlines counter-clockwise.
  if (engine::itemListSignedArea(items.get()) < 0.0) engine::reverseItemChain(items.head());
  storeFaceOutline(workspace, design, face, std::move(items));
  return face->outline;
}

// Builds the outline from the face's fold lines alone and ignores the present one, unless the
// result is flat. Without fold lines it returns null and the outline stays.
Item* rejoinFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  engine::Chain* chains = foldLinesOfFace(design, face);
  if (!chains) return nullptr;
  // Ends that nearly meet are joined first, so that the wide reach of the second pass is spent on
  // the gaps that remain.
  while (engine::joinNearestChains(kGapLimit, true, false, false, &chains)) {
  }
  while (engine::joinClosestChains(kRejoinLimit, &chains)) {
  }
  return setFaceOutlineFromChain(workspace, design, chains, face);
}

// Judges a cleaned copy of the outline and rebuilds only when its longest chain neither closes nor
// can be closed through the other chains. The result is the face's outline, old or new; null is
// returned when there was none to begin with.
Item* repairFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!face || !face->outline) return nullptr;
  engine::ItemListPtr copy = copyWithoutConstruction(face->outline);
  cleanOverlapsAndCrossings(engine::servicesOf(workspace).selfOverlapCheck, kPointTolerance, copy.head());
  engine::Chain* others = copy ? engine::collectSectionChains(workspace, copy.release(), engine::kChainAnyNeighbour,
                                                              0.0f, kPointTolerance)
                               : nullptr;
  engine::Chain* longest = longestChain(others);
  if (!longest) return face->outline;
  engine::unlinkChain(longest, &others);
  Point2D s, e;
  engine::itemListEndPoints(longest->items, &s, &e);
  // Closed by itself is enough. Otherwise a path through the other chains has to lead from the
  // chain's end back to its start, meeting both points within the tolerance.
  bool sound = coincide(s, e);
  if (!sound && others) {
    if (const engine::ItemListPtr path = findConnectingPath(&others, e, s)) {
      Point2D ps, pe;
      engine::itemListEndPoints(path.get(), &ps, &pe);
      sound = coincide(ps, e) && coincide(pe, s);
    }
  }
  if (sound) {
    // The chains came from a copy, so they can go while the face keeps its outline untouched.
    engine::freeChainList(longest);
    engine::freeChainList(others);
    return face->outline;
  }
  // The fold lines not yet on the outline's chains join them.
  longest->next = others;
  // From here on one list holds the outline's chains, longest first, and the fold lines are added
  // at its end.
  engine::Chain* all = longest;
  engine::Chain* foldLines = foldLinesOfFace(design, face);
  engine::Chain** tail = &all;
  while (*tail) tail = &(*tail)->next;
  while (foldLines) {
    engine::Chain* line = foldLines;
    foldLines = line->next;
    line->next = nullptr;
    float nearest = 1e30f;
    // Fold lines added earlier are in this list too, so a second fold on the same line is also
    // found near and dropped.
    for (const engine::Chain* c = all; c; c = c->next)
      if (c != line) nearest = std::min(nearest, foldLineDistance(line, c));
    if (nearest < kFoldLineNear) {
      engine::freeChainList(line);
      continue;
    }
    *tail = line;
    tail = &line->next;
  }
  bool joined = false;
  while (engine::joinNearestChains(kGapLimit, true, false, false, &all)) joined = true;
  while (engine::joinClosestChains(kRepairLimit, &all)) joined = true;
  engine::Chain* main = longestChain(all);
  // The last gap is tried on the longest chain alone, after the joins have made it as long as they
  // can.
  const bool closedGap = main && engine::closeChainGap(kFinalGapLimit, kFinalGapRatio, main);
  // Noted only when something was really joined or closed; cleaning alone does not list the
  // design.
  if (joined || closedGap) (void)noteRepairedDesign(workspace, design, face);
  // The whole list is handed over, so chains that stayed separate also end up in the outline.
  return setFaceOutlineFromChain(workspace, design, all, face);
}

namespace {

// Full rebuilds from the outline's own chains plus missing fold lines; FromFoldLines uses the fold
// lines alone.
enum class OutlineRepair { None, Full, FromFoldLines };

// What the outline's chains say when its joints have gaps.
OutlineRepair repairForGaps(engine::EngineContext* workspace, const Item* outline) {
  // The one line type is set on a copy, so the face's items keep theirs.
  engine::ItemListPtr copy = copyWithoutConstruction(outline);
  engine::setListType(copy.get(), kCutType);
  engine::Chain* chains = copy ? engine::collectSectionChains(workspace, copy.release(), engine::kChainAnyNeighbour,
                                                              0.0f, kPointTolerance)
                               : nullptr;
  std::vector<const engine::Chain*> closed;
  for (const engine::Chain* c = chains; c; c = c->next)
    if (chainClosed(c)) closed.push_back(c);
  int nested = 0, separate = 0;
  for (size_t i = 0; i < closed.size(); ++i)
    for (size_t j = i + 1; j < closed.size(); ++j) {
      // A pair is nested when the start of one lies strictly inside the other; a start on the
      // border does not count.
      const bool inside = engine::classifyPointInList(startOf(closed[i]->items), closed[j]->items, kPointTolerance) == 1 ||
                          engine::classifyPointInList(startOf(closed[j]->items), closed[i]->items, kPointTolerance) == 1;
      if (inside)
        ++nested;
      else
        ++separate;
    }
  // Only the number of entries in closed is used after this, since its pointers are stale now.
  engine::freeChainList(chains);
  if (closed.empty()) return OutlineRepair::Full;
  // A border with two holes gives two nested pairs and one separate pair, so it is left alone. Two
  // loops side by side give one separate and no nested pair, and the outline is rebuilt. A single
  // closed chain has no pairs and also stays.
  return separate > 0 && nested == 0 ? OutlineRepair::FromFoldLines : OutlineRepair::None;
}

float boxArea(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return (box.xmax - box.xmin) * (box.ymax - box.ymin);
}

// An outline of several loops: the largest outer loop followed by the holes
// and open pieces; null, with *rebuild set, when another outer loop lies
// outside the largest.
engine::ItemListPtr outlineOfLoops(const Item* outline, bool* rebuild) {
  // Works on a copy and sorts the loops found into outer ones and the rest. Smaller outer loops
  // inside the largest do not reach the result; they are freed with the outer list.
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  engine::LoopSearch search;
  (void)engine::findLoops(7, kPointTolerance, copy.head(), &search);
  engine::freeItemList(&search.gapLines);
  engine::Loop* outer = nullptr;
  engine::Loop* aside = nullptr;
  while (search.loops) {
    engine::Loop* loop = search.loops;
    engine::unlinkLoop(loop, &search.loops);
    engine::appendLoop(loop, loop->kind == engine::kLoopOuter ? &outer : &aside);
  }
  engine::Loop* largest = nullptr;
  for (engine::Loop* l = outer; l; l = l->next)
    if (!largest || boxArea(l->items) > boxArea(largest->items)) largest = l;
  for (engine::Loop* l = outer; l; l = l->next)
    if (l != largest && engine::classifyPointInList(startOf(l->items), largest->items, kPointTolerance) != 1)
      *rebuild = true;
  engine::ItemListPtr result;
  if (!*rebuild) {
    if (largest) {
      engine::unlinkLoop(largest, &outer);
      engine::appendItemChain(largest->items, result.head());
      // The items now belong to the result, so the loop is emptied before it is freed; the same
      // holds for the holes below.
      largest->items = nullptr;
      engine::freeLoop(&largest);
    }
    for (engine::Loop* l = aside; l; l = l->next) {
      engine::appendItemChain(l->items, result.head());
      l->items = nullptr;
    }
  }
  engine::freeLoopList(&outer);
  engine::freeLoopList(&aside);
  return result;
}

}  // namespace

// Measures each outline once, then carries out one repair at most. Gaps are looked at first, and
// the tests for turn-backs, further loops and flatness run only when there are none.
void checkFaceOutlines(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  std::vector<Face*> faces;
  for (Face* face = design->faces; face; face = face->nextFace)
    if (face->outline) faces.push_back(face);
  for (Face* face : faces) {
    const std::vector<Item*> items = itemsOf(face->outline);
    const size_t n = items.size();
    const Point2D firstStart = startOf(items[0]);
    int gaps = 0, turnBacks = 0;
    for (size_t i = 0; i < n; ++i) {
      const Item* item = items[i];
      const Item* next = items[(i + 1) % n];
      if (engine::hypotLength(endOf(item) - startOf(next)) > kGapLimit) {
        // Back at the first start the first loop is complete. The jump to whatever follows, such
        // as a hole, is no gap, so counting stops.
        if (coincide(endOf(item), firstStart)) break;
        ++gaps;
      }
      // Only a hint that the next item returns to where this one began: two arcs forming a circle
      // do so as well. The length left after cleaning decides below.
      if (n > 1 && coincide(startOf(item), endOf(next))) ++turnBacks;
    }
    OutlineRepair repair = OutlineRepair::None;
    engine::ItemListPtr newOutline;
    const float length = engine::itemListLength(face->outline);
    if (gaps > 0) {
      repair = repairForGaps(workspace, face->outline);
    } else {
      if (turnBacks > 0) {
        engine::ItemListPtr clean = engine::copyItemListPtr(face->outline);
        cleanOverlapsAndCrossings(engine::servicesOf(workspace).selfOverlapCheck, kPointTolerance,
                                  clean.head());
        // An outline of length 40 that cleans down to 25 is below the limit of 28 and gets the
        // full repair; at 30 it stays.
        if (engine::itemListLength(clean.get()) < kTurnBackShare * length) repair = OutlineRepair::Full;
      }
      const float open = engine::hypotLength(firstStart - endOf(items[n - 1]));
      // An open end at the last item would have been counted as a gap, so with none counted the
      // first loop closed earlier and more loops or pieces follow it. The opening must pass both
      // limits: for a length of 50 it has to exceed 0.5.
      if (repair == OutlineRepair::None && open > kGapLimit && open > kOpenShare * length) {
        bool rebuild = false;
        newOutline = outlineOfLoops(face->outline, &rebuild);
        if (rebuild) repair = OutlineRepair::FromFoldLines;
      }
      if (repair == OutlineRepair::None &&
          (length < kShortestOutline || std::fabs(engine::itemListSignedArea(face->outline)) < kFlatAreaShare * length))
        repair = OutlineRepair::FromFoldLines;
    }
    // A chosen repair goes before the list put together from loops, which is then freed unused at
    // the end of the pass.
    if (repair == OutlineRepair::Full) {
      (void)repairFaceOutline(workspace, design, face);
    } else if (repair == OutlineRepair::FromFoldLines) {
      (void)rejoinFaceOutline(workspace, design, face);
    } else if (newOutline) {
      storeFaceOutline(workspace, design, face, std::move(newOutline));
    }
  }
}

namespace {

constexpr int kRepairedLimit = 4;

}  // namespace

// Adds the design to the scene's short list and returns the new count, or 0 when there is no scene
// or design, the design is listed already, or the list is full. The face is recorded with the
// first note, so later repairs of the same design do not replace it.
int noteRepairedDesign(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  for (int i = 0; i < scene->repairedDesignCount; ++i)
    if (scene->repairedDesigns[static_cast<size_t>(i)] == design) return 0;
  // Keeps the index used below under four; further designs are repaired without being listed.
  if (scene->repairedDesignCount >= kRepairedLimit) return 0;
  design->repairedFace = face;
  scene->repairedDesigns[static_cast<size_t>(scene->repairedDesignCount)] = design;
  return ++scene->repairedDesignCount;
}

}  // namespace fold
