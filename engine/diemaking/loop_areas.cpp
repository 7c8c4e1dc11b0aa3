// Loop areas of a design's outline with the bridged holes kept apart.
#include "engine/diemaking/loop_areas.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

constexpr int16_t kFirstUserLineType = 41;
constexpr int16_t kLastUserLineType = 79;
// How near the middle of a bridged chain must come to a loop to lie on it.
constexpr float kOnLoopDistance = 0.02f;
// Item numbers of a section stay below this.
constexpr int kLastSectionNumber = 29900;

bool itemBridged(EngineContext* workspace, const Item* item) {
  if (item->kind != ItemKind::Line) return false;
  BridgeLayout layout;
  lineBridgeLayout(item, layout);
  if (layout.bridgeCount > 0) return true;
  if (!workspace || item->typeCode < kFirstUserLineType || item->typeCode > kLastUserLineType) return false;
  const LineTypeEntry* entry = findLineType(workspace, item->typeCode);
  return entry && (entry->kind == LineTypeKind::Wave || entry->kind == LineTypeKind::Zigzag) &&
         entry->valueD > kPointTolerance;
}

// Copies of the list's path items split where they cross one another.
Item* splitCopies(const Item* items) {
  Item* list = copyPathItems(items).release();
  if (!list) return nullptr;
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  intersectItemTreesDefault(tree, tree);
  Item* pieces = nullptr;
  collectItemNodes(tree, &pieces);
  releaseItemTree(&tree);
  return pieces;
}

// The closed loops (findLoops mode 7) of the list, which is consumed.
Loop* closedLoops(Item* list, float tolerance) {
  LoopSearch search;
  findLoops(7, tolerance, &list, &search);
  freeItemList(&search.gapLines);
  return search.loops;
}

Item* lastItem(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Whether the middle of the chain lies on a loop of the list: within 0.005
// of its box and within 0.02 of its items.
bool liesOnLoop(const Item* chain, const Loop* loops) {
  Point2D middle;
  if (!pointAtDistanceOnList(chain, 0.5f * itemListLength(chain), &middle)) return false;
  for (const Loop* loop = loops; loop; loop = loop->next) {
    const BoundingBox box = loopBox(*loop);
    if (middle.x < box.xmin - kPointTolerance || middle.x > box.xmax + kPointTolerance ||
        middle.y < box.ymin - kPointTolerance || middle.y > box.ymax + kPointTolerance)
      continue;
    if (nearestPointOnList(loop->items, middle, nullptr, nullptr, nullptr) <= kOnLoopDistance) return true;
  }
  return false;
}

// Takes out of the chains the first whose start or end meets the point; its
// items, reversed when its end met, are returned (null for none).
Item* takeChainFrom(std::vector<Chain*>& chains, Point2D end) {
  for (Chain*& chain : chains) {
    if (!chain) continue;
    Item* items = chain->items;
    const bool forward = pointsCoincide(pathStart(*items), end);
    if (!forward && !pointsCoincide(pathEnd(*lastItem(items)), end)) continue;
    chain->items = nullptr;
    freeChain(&chain);
    if (!forward) reverseItemList(&items);
    return items;
  }
  return nullptr;
}

// Extends the path at its end by chains of the plain and the bridged lists
// in turn until none continues it or it closes; a closed path becomes a hole
// of the loop list, an open one is freed.
void closeBridgedPath(Item* path, std::vector<Chain*>& plain, std::vector<Chain*>& bridged, Loop** loops) {
  bool fromPlain = true;
  for (;;) {
    Item* last = lastItem(path);
    if (pointsCoincide(pathEnd(*last), pathStart(*path))) break;
    Item* next = takeChainFrom(fromPlain ? plain : bridged, pathEnd(*last));
    if (!next) {
      freeItemList(&path);
      return;
    }
    last->next = next;
    fromPlain = !fromPlain;
  }
  if (itemListSignedArea(path) > 0.0) reverseItemList(&path);
  Loop* loop = newLoop();
  loop->items = path;
  loop->kind = kLoopHole;
  appendLoop(loop, loops);
}

// A loose section holding copies of the items, reversed; null when they do
// not fit its numbering (the status is left as it was).
ItemTreeNode* reversedCopySection(const Item* items) {
  Item* copies = copyItemList(items);
  reverseItemList(&copies);
  ItemTreeNode* section = newNamedSectionNode("TEMP");
  const platform::StatusWord before = engineStatus().statusCode;
  if (!insertNumberedItems(nullptr, ItemListPtr(copies), section, kLastSectionNumber)) {
    engineStatus().statusCode = before;
    freeItemTree(&section);
  }
  return section;
}

bool boxesOverlap(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

bool boxesMatch(const BoundingBox& a, const BoundingBox& b) {
  return std::fabs(a.xmin - b.xmin) <= kOnLoopDistance && std::fabs(a.xmax - b.xmax) <= kOnLoopDistance &&
         std::fabs(a.ymin - b.ymin) <= kOnLoopDistance && std::fabs(a.ymax - b.ymax) <= kOnLoopDistance;
}

// Whether the loop crosses the other: their items meet in a point.
bool loopsCross(const Loop& a, const Loop& b) {
  Item* aItems = copyItemList(a.items);
  Item* bItems = copyItemList(b.items);
  ItemTreeNode* aTree = nullptr;
  ItemTreeNode* bTree = nullptr;
  buildItemTree(&aItems, 0, &aTree);
  buildItemTree(&bItems, 0, &bTree);
  const bool cross = aTree && bTree && itemTreesIntersect(aTree, bTree);
  freeItemTree(&aTree);
  freeItemTree(&bTree);
  return cross;
}

// The loop's region without the other's, as items (null when nothing is
// left): the kernel's combination on reversed copies of both.
ItemListPtr loopWithout(const Loop& loop, const Loop& cut) {
  ItemTreeNode* first = reversedCopySection(cut.items);
  ItemTreeNode* second = reversedCopySection(loop.items);
  Item* items = nullptr;
  if (first && second) {
    combineLoopsWithFrame(kPointTolerance, first, second);
    Item* tail = nullptr;
    collectPathItemCopies(second, &items, &tail);
  }
  freeItemTree(&first);
  freeItemTree(&second);
  return ItemListPtr(items);
}

// Holes of the full loop list that a loop of the plain items alone crosses
// lose that loop's region, which joins the list as a hole of its own (unless
// a loop of the list already has its box): a cut-out drawn across another is
// counted once.
void mergeCrossingLoops(Loop** loops, const Loop* plainLoops) {
  std::vector<Loop*> candidates;
  for (Loop* loop = *loops; loop; loop = loop->next)
    if (loop->kind != kLoopOuter) candidates.push_back(loop);
  for (Loop* hole : candidates) {
    for (const Loop* cut = plainLoops; cut; cut = cut->next) {
      const BoundingBox holeBox = loopBox(*hole);
      const BoundingBox cutBox = loopBox(*cut);
      if (!boxesOverlap(holeBox, cutBox)) continue;
      if (cutBox.xmax - cutBox.xmin > holeBox.xmax - holeBox.xmin - kOnLoopDistance ||
          cutBox.ymax - cutBox.ymin > holeBox.ymax - holeBox.ymin - kOnLoopDistance)
        continue;
      if (!loopsCross(*hole, *cut)) continue;
      ItemListPtr combined = loopWithout(*hole, *cut);
      const double area = std::fabs(itemListSignedArea(combined.get()));
      const double margin = kPointTolerance * itemListLength(cut->items);
      if (!(area > margin && area < std::fabs(itemListSignedArea(hole->items)) - margin)) continue;
      if (hole->tree) {
        freeItemTree(&hole->tree);
      } else {
        ItemListPtr former(hole->items);
      }
      hole->items = combined.release();
      bool known = false;
      for (const Loop* loop = *loops; loop && !known; loop = loop->next) known = boxesMatch(loopBox(*loop), cutBox);
      if (known) continue;
      Loop* added = newLoop();
      added->items = copyItemList(cut->items);
      added->kind = kLoopHole;
      appendLoop(added, loops);
    }
  }
}

void freeChains(std::vector<Chain*>& chains) {
  for (Chain*& chain : chains) {
    if (!chain) continue;
    freeItemList(&chain->items);
    freeChain(&chain);
  }
}

}  // namespace

bool hasBridgedRules(EngineContext* workspace, const Item* items) {
  for (const Item* item = items; item; item = item->next)
    if (itemBridged(workspace, item)) return true;
  return false;
}

float designLoopAreas(EngineContext* workspace, const Item* items, float tolerance, float* outerArea,
                      float* bridgedHoleArea, Loop** loopsOut) {
  *outerArea = 0.0f;
  *bridgedHoleArea = 0.0f;
  if (loopsOut) *loopsOut = nullptr;
  ItemListPtr split(splitCopies(items));
  if (!split) return 0.0f;

  std::vector<Chain*> plain, bridged;
  Chain* chains = collectSectionChains(workspace, copyPathItems(split.get()).release(), kChainMatching, 0.0f,
                                       tolerance);
  while (chains) {
    Chain* chain = chains;
    chains = chain->next;
    chain->next = nullptr;
    (hasBridgedRules(workspace, chain->items) ? bridged : plain).push_back(chain);
  }

  // The loops of the plain chains alone, when some chains are bridged.
  Loop* plainLoops = nullptr;
  if (!plain.empty() && !bridged.empty()) {
    Item* plainItems = nullptr;
    for (const Chain* chain : plain) appendItemChain(copyItemList(chain->items), &plainItems);
    plainLoops = closedLoops(plainItems, tolerance);
  }
  Loop* loops = closedLoops(split.release(), tolerance);
  for (Chain*& chain : bridged) {
    if (!chain) continue;
    if (liesOnLoop(chain->items, loops)) continue;
    Item* path = chain->items;
    chain->items = nullptr;
    freeChain(&chain);
    closeBridgedPath(path, plain, bridged, &loops);
  }
  freeChains(plain);
  freeChains(bridged);
  mergeCrossingLoops(&loops, plainLoops);
  freeLoopList(&plainLoops);

  double outer = 0.0, holes = 0.0, bridgedHoles = 0.0;
  for (Loop* loop = loops; loop; loop = loop->next) {
    const double area = itemListSignedArea(loop->items);
    if (loop->kind == kLoopOuter) {
      outer += area;
    } else if (hasBridgedRules(workspace, loop->items)) {
      loop->kind = kLoopBridgedHole;
      bridgedHoles += std::fabs(area);
    } else {
      holes += std::fabs(area);
    }
  }
  if (loopsOut) {
    *loopsOut = loops;
  } else {
    freeLoopList(&loops);
  }
  *outerArea = static_cast<float>(outer);
  *bridgedHoleArea = static_cast<float>(bridgedHoles);
  return static_cast<float>(outer - holes);
}

}  // namespace engine
