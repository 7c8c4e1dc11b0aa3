/*
 * Gathers the cut lines of a section into joined chains and answers questions with them.
 * collectOutlineChains comes first; its chains are then given to acceptsFoldElement to judge
 * single items, or to outlineChainsOfPart to pick those touching one part. The picked chains are
 * copies, so they do not share items with the full list.
 */
#include "fold/faces/outline_chains.h"

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/type_params.h"
#include "engine/context/cursor.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/item_scan.h"
#include "fold/outlines/crease_lines.h"

namespace fold {

namespace {

constexpr float kJoin = engine::kPointTolerance;
constexpr int16_t kCut = 1;

}  // namespace

engine::Chain* collectOutlineChains(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                    const engine::Transform2D& transform, const engine::ItemFilter* filter) {
  if (!section.section) return nullptr;
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(section, filter, nullptr, true, transform, 0, &scan);
  engine::Item* cuts = nullptr;
  while (scan) {
    engine::Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    // A null copy also ends the scan, even while the scan handle is still set; the handle is
    // closed after the loop for either exit.
    if (!copy) break;
    copy->next = nullptr;
    // The type is reduced to its base first, so other type codes based on a cut count too. Each
    // scanned copy is either kept in the list or freed.
    if (copy->kind == engine::ItemKind::Line && engine::baseLineType(workspace, copy->typeCode) == kCut)
      engine::appendItem(&cuts, copy);
    else
      engine::freeItem(&copy);
  }
  engine::endItemScan(&scan);
  if (!cuts) return nullptr;
  return engine::collectSectionChains(workspace, cuts, engine::kChainMatching, 0.0f, kJoin);
}

bool acceptsFoldElement(engine::EngineContext* workspace, const engine::Chain* outlineChains,
                        const engine::Item* item, int16_t* baseType) {
  int16_t cls = 0;
  const bool folds = getCreaseClass(workspace, outlineChains, item, &cls, nullptr) == 1;
  // The class is reported even when the item is refused.
  if (baseType) *baseType = cls;
  return folds;
}

engine::Chain* outlineChainsOfPart(const engine::Chain* outlineChains, const engine::ItemTreeNode* part) {
  if (!part) return nullptr;
  engine::Chain* out = nullptr;
  for (const engine::Chain* c = outlineChains; c; c = c->next) {
    // One item whose middle lies within the join tolerance of the part is enough to take the whole
    // chain, including items that lie elsewhere.
    bool inPart = false;
    for (const engine::Item* i = c->items; i && !inPart; i = i->next) {
      engine::Point2D middle{};
      engine::itemMidpoint(*i, middle);
      float distance = 0.0f;
      engine::Point2D nearest{};
      inPart = engine::nearestItemToPoint(part, middle, kJoin, distance, nearest) != nullptr;
    }
    if (!inPart) continue;
    engine::Chain* copy = engine::newChain();
    copy->items = engine::copyItemList(c->items);
    copy->box = c->box;
    engine::appendChainList(copy, &out);
  }
  return out;
}

}  // namespace fold
