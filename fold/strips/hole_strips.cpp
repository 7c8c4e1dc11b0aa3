/*
 * Joins fold strips found among the hole chains to the pieces they share an edge with.
 * mergeHoleStrips takes each strip off the hole list and looks for the closest piece edge; on a
 * match the strip is taken out of the outline, the shared edge is cut from both, and the rest of
 * the strip is spliced into the piece. A strip without a match becomes a piece of its own and can
 * be matched by later strips, so the order of the holes matters.
 */
#include "fold/strips/hole_strips.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Loop;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kNeighbourReach = 0.024f;
constexpr float kFarAway = 1.0e10f;
constexpr int16_t kCut = 1;
constexpr int16_t kStripCutAttribute = 2;
constexpr int kSpreadRun = 5;

Point2D startOf(const Item& item) { return engine::curveItemStart(item); }
Point2D endOf(const Item& item) { return engine::curveItemEnd(item); }

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

void dropChainsNear(Point2D p, Chain** chains) {
  for (Chain* chain = chains ? *chains : nullptr; chain;) {
    // Read before the chain is freed, as the loop goes on from here.
    Chain* next = chain->next;
    if (chain->items && engine::distanceToList(p, chain->items) < kNeighbourReach) {
      engine::unlinkChainFrom(chain, chains);
      engine::freeItemList(&chain->items);
      engine::freeChain(&chain);
    }
    chain = next;
  }
}

void dropSmallLoopsNear(Point2D p, Loop** loops) {
  Loop** link = loops;
  while (link && *link) {
    Loop* loop = *link;
    // Only loops of exactly four items go; larger ones stay even when they pass close to the
    // point.
    if (engine::countItems(loop->items) == 4 && engine::distanceToList(p, loop->items) < kNeighbourReach) {
      *link = loop->next;
      loop->next = nullptr;
      engine::freeLoopAndContents(&loop);
      // The link already leads to the next loop, so it must not advance.
      continue;
    }
    link = &loop->next;
  }
}

// The items on either side of a removed pair meet again: the end facing the
// gap that lies farther from the strip moves onto the other.
void closeGap(const Item* strip, Item* before, Item* after) {
  // With a single item left, both sides are the same item and there is no gap to close.
  if (!before || !after || before == after) return;
  const Point2D end = endOf(*before);
  const Point2D start = startOf(*after);
  // With the end 0.1 and the start 0.5 from the strip, the start moves onto the end. At equal
  // distances the end moves.
  if (engine::distanceToList(end, strip) < engine::distanceToList(start, strip))
    engine::setItemEnds(end, endOf(*after), *after);
  else
    engine::setItemEnds(startOf(*before), start, *before);
}

// The pair of a strip item and its nearest piece item lying closest.
struct StripMatch {
  Item* stripItem = nullptr;
  Chain* piece = nullptr;
  const Item* pieceItem = nullptr;
  float distance = kFarAway;
};

StripMatch closestPair(const Chain* strip, Chain* pieces) {
  StripMatch best;
  for (Item* item = strip->items; item; item = item->next) {
    Point2D mid;
    engine::itemMidpoint(*item, mid);
    for (Chain* piece = pieces; piece; piece = piece->next) {
      Point2D near;
      float along = 0.0f;
      const Item* nearest = engine::nearestItemInList(piece->items, mid, &near, &along);
      if (!nearest) continue;
      const float d = engine::pointDistance(mid, near);
      // Strictly less, so the first pair found wins a tie.
      if (d < best.distance) best = {item, piece, nearest, d};
    }
  }
  return best;
}

bool matches(const StripMatch& m) {
  // A middle on the piece is not enough. A strip item 10 long on a piece edge of 30 touches it at
  // the middle and both ends, but the lengths differ by 20 and it is no match.
  if (!m.stripItem || m.distance >= kTolerance) return false;
  const Item* piece = m.piece->items;
  return engine::distanceToList(startOf(*m.stripItem), piece) < kTolerance &&
         engine::distanceToList(endOf(*m.stripItem), piece) < kTolerance &&
         std::fabs(engine::itemLength(m.stripItem) - engine::itemLength(m.pieceItem)) < kTolerance;
}

// Tells which way an item leaves a: for a chord from (0,0) to (10,0), an item going from (0,0) to
// (0,4) has its middle 2 away and fails.
bool liesAlong(const Item& item, Point2D a, Point2D b) {
  Point2D mid;
  engine::itemMidpoint(item, mid);
  LineItem* chord = engine::makeLine(a, b);
  const float d = engine::distanceToItem(mid, *chord);
  Item* dead = chord;
  engine::freeItemList(&dead);
  return d < kTolerance;
}

// Cuts the piece's stretch from `from` to `to` off (the piece then runs
// from `to` round to `from`); null when the piece does not run that way
// along the shared item.
engine::ItemListPtr cutStretch(Chain* piece, Point2D from, Point2D to) {
  Item* first = nullptr;
  for (Item* item = piece->items; item; item = item->next)
    if (engine::pointsCoincide(startOf(*item), from) && liesAlong(*item, from, to)) {
      first = item;
      break;
    }
  if (!first) return nullptr;
  // The piece is a ring, so turning its start changes no geometry, even when the search below then
  // fails.
  engine::rotateListStart(first, &piece->items);
  Item* last = piece->items;
  while (last && !engine::pointsCoincide(endOf(*last), to)) last = last->next;
  // Something must remain after the stretch, or the piece would be left empty.
  if (!last || !last->next) return nullptr;
  engine::ItemListPtr stretch(piece->items);
  piece->items = last->next;
  last->next = nullptr;
  return stretch;
}

int countCuts(const Item* list) {
  int n = 0;
  for (; list; list = list->next) n += list->typeCode == kCut ? 1 : 0;
  return n;
}

// The strip split at the four points that mirror the joints of the five
// items of `run` (only the cuts with `cutsOnly`), scaled to its length.
void spreadAlong(const Item* run, bool cutsOnly, Item* strip) {
  // Unused places stay 0 and add nothing to the total.
  float lengths[kSpreadRun] = {};
  int n = 0;
  for (; run && n < kSpreadRun; run = run->next)
    if (!cutsOnly || run->typeCode == kCut) lengths[n++] = engine::itemLength(run);
  float total = 0.0f;
  for (float l : lengths) total += l;
  const float stripLength = engine::itemListLength(strip);
  // Guards the division below and a strip with no length to share out.
  if (total <= 0.0f || stripLength <= 0.0f) return;
  Point2D points[kSpreadRun - 1];
  float s = 0.0f;
  for (int i = 0; i < kSpreadRun - 1; ++i) {
    s += lengths[i];
    // Measured from the far end, because the strip runs against the run. Lengths 1, 1, 2, 1, 5 on
    // a strip of 20 give points at 18, 16, 12 and 10.
    engine::offsetPointAtDistance(strip, (1.0f - s / total) * stripLength, 0.0f, &points[i]);
  }
  for (const Point2D& p : points) (void)engine::splitItemAtListPoint(strip, p);
}

void mergeIntoPiece(Chain* strip, const StripMatch& m, engine::Item** outline, Chain** extraChains,
                    Loop** loops) {
  Chain* piece = m.piece;
  // Must come first, while the strip is still a whole ring: the outline's items are tested against
  // it.
  subtractHoleStrip(strip, extraChains, loops, outline);
  // Both ends are read now, since the shared item is deleted just below.
  const Point2D a = startOf(*m.stripItem);
  const Point2D b = endOf(*m.stripItem);
  engine::rotateListStart(m.stripItem, &strip->items);
  engine::deleteFirstItem(&strip->items);  // the strip now runs from b round to a
  (void)engine::splitItemAtListPoint(piece->items, a);
  (void)engine::splitItemAtListPoint(piece->items, b);
  // Usually the piece runs the other way along the shared item; when it runs
  // the same way, the strip is turned round to close the joined outline.
  engine::ItemListPtr stretch = cutStretch(piece, b, a);
  if (!stretch) {
    stretch = cutStretch(piece, a, b);
    if (stretch) engine::reverseItemList(&strip->items);
  }
  // The strip needs two items here, so that one remains after the deletion. The piece's
  // neighbouring item is then stretched over the deleted one, which keeps the joined outline
  // closed.
  if (strip->items && strip->items->next && piece->items) {
    if (strip->items->typeCode == kCut) {
      engine::deleteLastItem(&strip->items);
      Item* neighbour = piece->items;
      engine::setItemEnds(endOf(*lastOf(strip->items)), endOf(*neighbour), *neighbour);
    } else {
      engine::deleteFirstItem(&strip->items);
      Item* neighbour = lastOf(piece->items);
      engine::setItemEnds(startOf(*neighbour), startOf(*strip->items), *neighbour);
    }
  }
  // The removed edge was divided into five, or else the piece has five cuts, so the strip opposite
  // gets matching joints.
  if (engine::countItems(stretch.get()) == kSpreadRun)
    spreadAlong(stretch.get(), false, strip->items);
  else if (countCuts(piece->items) == kSpreadRun)
    spreadAlong(piece->items, true, strip->items);
  stretch.reset();
  engine::appendItemChain(strip->items, &piece->items);
  // The piece owns the items now, so the strip lets go of them before it is freed.
  strip->items = nullptr;
  engine::freeChain(&strip);
  // Covers the cut lines of the whole joined piece, not just those that came from the strip.
  for (Item* item = piece->items; item; item = item->next)
    if (item->typeCode == kCut && item->kind == engine::ItemKind::Line)
      static_cast<LineItem*>(item)->pointage = kStripCutAttribute;
  engine::refreshChainBox(piece);
  piece->code = kMergedStripPiece;
}

}  // namespace

void subtractHoleStrip(const Chain* strip, Chain** extraChains, Loop** loops, Item** outline) {
  if (!strip || !strip->items || !outline) return;
  Item* before = nullptr;
  Item* item = *outline;
  // A removal takes an item and its successor, so the walk stops where no successor is left.
  while (item && item->next) {
    Point2D mid;
    engine::itemMidpoint(*item, mid);
    const int16_t where = engine::classifyPointInList(mid, strip->items, kTolerance);
    if (where != 0 && where != 1) {
      before = item;
      item = item->next;
      continue;
    }
    dropChainsNear(mid, extraChains);
    dropSmallLoopsNear(mid, loops);
    Item* successor = item->next;
    Item* after = successor->next;
    engine::deleteItem(outline, &item);
    engine::deleteItem(outline, &successor);
    // The outline is a ring: if items 0 and 1 of six go, item 2 meets item 5, and if the last two
    // go, the one before them meets the first.
    closeGap(strip->items, before ? before : lastOf(*outline), after ? after : *outline);
    item = after;
  }
}

void mergeHoleStrips(Chain** holes, Item** outline, Chain** extraChains, Loop** loops, Chain** pieces) {
  if (!holes || !pieces) return;
  for (Chain* strip = *holes; strip;) {
    // Read first, because the strip is about to be freed or moved to another list.
    Chain* next = strip->next;
    if (strip->code == kFoldStripChain) {
      engine::unlinkChainFrom(strip, holes);
      const StripMatch match = closestPair(strip, *pieces);
      if (matches(match))
        mergeIntoPiece(strip, match, outline, extraChains, loops);
      else
        engine::appendChainList(strip, pieces);
    }
    strip = next;
  }
}

}  // namespace fold
