#include "engine/scan_stages/pattern_stages.h"

#include "engine/context/current_context.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/geometry/item_list.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"

namespace engine {
namespace {

ItemWalk* walkOf(ScanFilterNode* stage) { return static_cast<ItemWalk*>(stage->scanLink); }

// The copy through the expansion; the slot holds what to hand on. A copy
// that the expansion replaced (not handed on, not held in the run) is freed.
void expandCopy(ItemWalk* walk, int mode, Item** slot) {
  Item* copy = *slot;
  bool changed = false;
  expandPatternedLineType(walk->workspace, walk, mode, false, slot, &changed, 0, nullptr);
  if (copy && walk->patternChain.tail != copy && !listContains(copy, *slot)) freeItem(&copy);
}

}  // namespace

bool keepsPatternWalk(int16_t kind) {
  return kind == kStageActual || kind == kStageBurn || kind == -1 || kind == -2;
}

void startPatternStage(ScanFilterNode* stage) {
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return;
  ItemWalk* walk = startWorkspaceWalk(workspace, identityTransform());
  // The items come as copies, outside any section: no third lines to look for.
  walk->cursor.section = nullptr;
  stage->scanLink = walk;
}

void endPatternStage(ScanFilterNode* stage) {
  ItemWalk* walk = walkOf(stage);
  stage->scanLink = nullptr;
  if (walk) endItemWalk(&walk);
}

void patternStageItem(ScanFilterNode* stage, const Item* item) {
  ItemWalk* walk = walkOf(stage);
  if (!walk) {
    if (item) appendItemToList(stage, copyItem(item));
    return;
  }
  Item* slot = item ? copyItem(item) : nullptr;
  if (slot) slot->next = nullptr;
  expandCopy(walk, stage->kind == kStageBurn ? kOutputBurn : kOutputExpand, &slot);
  appendChainToList(stage, ItemListPtr(slot));
}

Item* expandForBridges(ScanFilterNode* stage, Item* copy) {
  ItemWalk* walk = walkOf(stage);
  if (!walk) return copy;
  Item* slot = copy;
  expandCopy(walk, kOutputBurn, &slot);
  return slot;
}

}  // namespace engine
