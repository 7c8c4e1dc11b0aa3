/*
 * Walks a named section and returns copies of its line items of one type as a list that the caller
 * owns. The result is null when the workspace, its root, the path or the section is missing, or
 * when nothing matches. Unwanted copies are freed during the walk.
 */
#include "engine/store/section_lines.h"

#include "engine/geometry/bezier_arcs.h"
#include "engine/store/item_list.h"
#include "engine/store/item_walk.h"
#include "engine/store/section_cursor.h"
#include "engine/store/section_names.h"
#include "engine/store/transform.h"
#include "engine/store/workspace.h"

namespace engine {

Item* collectSectionLinesOfType(EngineContext* workspace, const char* sectionPath, int16_t lineType) {
  if (!workspace || !workspace->root || !sectionPath) return nullptr;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, sectionPath);
  if (!section) return nullptr;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, 0.005f, nullptr, false, identityTransform(), true, &walk);
  Item* head = nullptr;
  Item* tail = nullptr;
  // Copy mode: every item yielded is the caller's, the unwanted ones included.
  while (Item* item = nextWalkItem(&walk)) {
    if (isLineKind(item->kind) && item->typeCode == lineType) {
      // Cleared so that the item ends the new list, whatever link it came with.
      item->next = nullptr;
      appendWithTail(item, &head, &tail);
    } else {
      freeItem(&item);
    }
  }
  endItemWalk(&walk);
  // The head is passed by address so that the first item can be replaced too.
  approximateBeziers(workspace, &head);
  return head;
}

}  // namespace engine
