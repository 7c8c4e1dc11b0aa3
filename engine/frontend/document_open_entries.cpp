/*
 * Serves two needs after a design has opened: counting its double lines and refreshing its section
 * boxes. Both check their arguments first, then take the engine lock and make the workspace
 * current without a view. The count goes through an item walk, which hands out temporary marks
 * between the real items.
 */
#include "engine/frontend/document_open_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {
constexpr int kDoubleLineType = 99;
constexpr float kShortestLine = 0.005f;
}  // namespace

int engineCountType99Lines(EngineContext* workspace) {
  if (workspace == nullptr || workspace->root == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, 0.005f, nullptr, false, identityTransform(), false, &walk);
  int count = 0;
  // The walk ends at the first null item. Each item is tested before a mark is freed, because the
  // item must not be read afterwards.
  for (;;) {
    Item* item = nextWalkItem(&walk);
    if (item == nullptr) break;
    // The length test is strict: a line of exactly 0.005 is not counted, one of 0.006 is.
    if (item->kind == ItemKind::Line && item->typeCode == kDoubleLineType && itemLength(item) > kShortestLine)
      ++count;
    // Section and end marks are made for the walk and freed by its caller.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  // The walk is passed by address and may be null by now, so it is ended only if it still exists.
  if (walk != nullptr) endItemWalk(&walk);
  return count;
}

void engineRefreshSections(EngineContext* workspace, int mode) {
  if (workspace == nullptr || mode < 0 || mode > 2) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, nullptr);
  refreshWorkspaceBoxes(workspace);
}

}  // namespace engine
