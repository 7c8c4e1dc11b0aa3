/*
 * Tries the chains one after the other against the fold line as it stands, so a chain spliced in
 * earlier is part of the line that later ones are measured against. The new line is built
 * completely from a copy before the record is touched, which leaves the old line and its tree
 * intact when the result is refused. Building it uses up the chain's items, hence the copy of them
 * kept for putting back.
 */
#include "fold/creases/fold_line_splicing.h"

#include <utility>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/fold_line_types.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kEndsNear = 2.0f;
constexpr float kFootReach = 0.6f;
constexpr float kShorterLimit = 0.1f;
constexpr int kNumberLimit = 29900;
// Items an emptied section takes when numbered from 1.00 below the limit.
constexpr int kNumberRoom = kNumberLimit - 100;

int listCount(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}
constexpr int16_t kCut = 1;

Item* cutLine(Point2D from, Point2D to) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = kCut;
  return line;
}

// The foot of the point on the list and its distance along it, when the
// item under it is a fold element within reach.
bool foldFoot(const Item* list, Point2D p, Point2D* foot, float* along) {
  const Item* at = nearestPointAlongList(list, p, foot, along);
  return at && engine::pointDistance(*foot, p) <= kFootReach && isFoldElement(at);
}

// The fold line with the chain spliced in between the feet; null when the
// chain does not sit on the line.
engine::ItemListPtr splicedList(const Item* list, Chain* chain) {
  Point2D s = chainStartPoint(chain->items);
  Point2D e = chainEndPoint(chain->items);
  if (engine::pointDistance(s, e) > kEndsNear) return nullptr;
  Point2D footS{}, footE{};
  float alongS = 0.0f, alongE = 0.0f;
  if (!foldFoot(list, s, &footS, &alongS) || !foldFoot(list, e, &footE, &alongE)) return nullptr;
  // From here on the chain must run the way of the line. The tests that turn a chain down come
  // before this, so one that does not sit on the line is not left reversed.
  if (alongS > alongE) {
    engine::reverseItemList(&chain->items);
    std::swap(s, e);
    std::swap(footS, footE);
  }
  engine::ItemListPtr result = engine::copyItemListPtr(list);
  // The foot of S now lies no farther along than the foot of E, so the second split can work on
  // what the first one cut off. The stretch between the feet is then dropped.
  engine::ItemListPtr middle = engine::splitListAtPoint(footS, result.head());
  engine::ItemListPtr tail = engine::splitListAtPoint(footE, middle.head());
  middle.reset();
  if (!engine::pointsCoincide(footS, s)) engine::appendItem(result.head(), cutLine(footS, s));
  engine::appendItemChain(chain->items, result.head());
  // The result owns these items now; clearing the pointer keeps them from being freed again with
  // the chain.
  chain->items = nullptr;
  if (!engine::pointsCoincide(e, footE)) engine::appendItem(result.head(), cutLine(e, footE));
  engine::appendItemChain(tail.release(), result.head());
  engine::dropZeroLengthLines(result.head());
  return result;
}

}  // namespace

void spliceChainIntoFoldLine(engine::EngineContext* workspace, Chain** chains, FoldLineRecord* line) {
  if (!chains || !line || !line->items) return;
  for (Chain* chain = *chains; chain;) {
    Chain* next = chain->next;
    if (!chain->items) {
      chain = next;
      continue;
    }
    engine::ItemListPtr saved = engine::copyItemListPtr(chain->items);
    engine::ItemListPtr spliced = splicedList(line->items, chain);
    if (!spliced) {
      chain = next;
      continue;
    }
    // For an old line of 200 the limit is 199.9: a result of 199.5 is refused, one of 199.95
    // passes. The number of items matters only with a tree, where each one needs a free number.
    if (engine::itemListLength(spliced.get()) < engine::itemListLength(line->items) - kShorterLimit ||
        (line->tree && listCount(spliced.get()) > kNumberRoom)) {
      engine::freeItemList(&chain->items);
      chain->items = saved.release();
      // The items put back are a copy, and the chain's box is brought in line with them.
      engine::refreshChainBox(chain);
      chain = next;
      continue;
    }
    engine::freeItemList(&line->items);
    line->items = spliced.release();
    if (line->tree) {
      engine::clearItemNode(line->tree);
      // The tree gets its own copy, as the record keeps owning the list.
      engine::insertNumberedItems(workspace, engine::copyItemListPtr(line->items), line->tree, kNumberLimit);
    }
    engine::unlinkChain(chain, chains);
    engine::freeChain(&chain);
    chain = next;
  }
}

}  // namespace fold
