#include "fold/creases/reference_chains.h"

#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"

namespace fold {

namespace {

constexpr float kJoin = engine::kPointTolerance;
constexpr uint8_t kFoldingMarkers = 8;  // references below this stand for their bends' folds

uint8_t markerOf(const engine::Item* item) {
  if (const engine::LineItem* line = engine::asLine(item)) return line->marker;
  if (item->kind == engine::ItemKind::Bezier) return static_cast<const engine::BezierItem*>(item)->marker;
  return 0;
}

}  // namespace

void addReferenceChains(const engine::Item* references, engine::Chain** chains) {
  engine::Chain* added = nullptr;
  for (const engine::Item* r = references; r; r = r->next) {
    if (r->kind != engine::ItemKind::Line && r->kind != engine::ItemKind::Bezier) continue;
    if (markerOf(r) >= kFoldingMarkers) continue;
    engine::Item* copy = engine::copyItem(r);
    copy->next = nullptr;
    engine::straightenBeziersInList(&copy);
    engine::Chain* chain = engine::newChain();
    chain->items = copy;
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &added);
  }
  while (engine::joinOpenChains(kJoin, 0, &added)) {
  }
  engine::appendChainList(added, chains);
}

}  // namespace fold
