// Loop areas of a design's outline with the bridged holes kept apart.
#include "engine/diemaking/loop_areas.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

constexpr int16_t kFirstUserLineType = 41;
constexpr int16_t kLastUserLineType = 79;
// How near the middle of a bridged chain must come to a loop to lie on it.
constexpr float kOnLoopDistance = 0.02f;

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
