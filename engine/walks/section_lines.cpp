/*
 * Walks a named section, keeps the items of one line type and frees the rest. The kept items are
 * linked in walk order, and the Beziers among them are turned into arcs once the walk has ended.
 */
#include "engine/walks/section_lines.h"

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/walks/item_walk.h"

namespace engine {

Item* collectSectionLinesOfType(EngineContext* workspace, const char* sectionPath, int16_t lineType) {
  if (!workspace || !workspace->root || !sectionPath) return nullptr;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, sectionPath);
  if (!section) return nullptr;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, nullptr, false, identityTransform(), true, &walk);
  Item* head = nullptr;
  Item* tail = nullptr;
  // Copy mode: every item yielded is the caller's, the unwanted ones included.
  while (Item* item = nextWalkItem(&walk)) {
    if (isLineKind(item->kind) && item->typeCode == lineType) {
      item->next = nullptr;
      appendWithTail(item, &head, &tail);
    } else {
      freeItem(&item);
    }
  }
  endItemWalk(&walk);
  // The head goes in by address because the first item may itself be replaced. This comes after
  // the last append, since tail is not updated with it.
  approximateBeziers(workspace, &head);
  return head;
}

}  // namespace engine
