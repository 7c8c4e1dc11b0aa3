// The outline items of a design and its bend lines.
#include "engine/design_geometry/outline_items.h"

#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loop_storage.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

// Section numbers are held in hundredths, so 25100 is section 251.00; a section whose firstNumber
// is higher is passed over.
constexpr int16_t kLastOutlineSection = 25100;

// Expects a base line type. The user types 41 to 79 are in neither set, so a caller that doesn't
// resolve them first loses those lines.
bool outlineType(int16_t t, bool creaseAndCut) {
  if (creaseAndCut) return t == 1 || t == 19;
  return (t >= 1 && t <= 9) || t == 13 || t == 15 || t == 16 || t == 223 || t == 224 || (t >= 251 && t <= 256);
}

}  // namespace

ItemTreeNode* collectOutlineItems(EngineContext* workspace, bool creaseAndCut, bool currentPart, int part) {
  if (!workspace || !workspace->root) return nullptr;
  int limit = part;
  // A part above 0 wins over currentPart. If currentPart is asked for but the workspace has no
  // parts or no current one, limit stays at 0 and the walk is not narrowed.
  if (limit <= 0 && currentPart && workspace->partCount > 0 && getCurrentPart(workspace) > 0) {
    limit = getCurrentPart(workspace);
  }
  ItemFilter filter;
  initRangeFilter("0..98,903,911..", nullptr, &filter);
  std::vector<ItemTreeNode*> sections;
  namedChildSections(workspace->root, &sections);
  Item* copies = nullptr;
  Item* tail = nullptr;
  for (ItemTreeNode* section : sections) {
    if (section->firstNumber > kLastOutlineSection || !section->record || section->record->sectionClass > 2) continue;
    SectionCursor cursor;
    setSectionCursor(workspace, section, &cursor);
    ItemWalk* walk = nullptr;
    // The walk runs in copy mode, so each item it hands out belongs to this loop, which either
    // appends it to the list or frees it.
    startItemWalk(cursor, nullptr, kPointTolerance, &filter, false, identityTransform(), true, &walk);
    if (walk && limit > 0) setWalkPart(limit, walk, false);
    // The walk yields copies in outer coordinates, which are ours.
    while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
      item->next = nullptr;
      int16_t type = item->typeCode;
      // The base type serves the test only; the copy keeps its own typeCode, so a user type can
      // still be recognised in the finished tree.
      if (type >= 41 && type <= 79) type = baseLineType(type);
      if (isPathItem(item) && outlineType(type, creaseAndCut)) {
        appendWithTail(item, &copies, &tail);
      } else {
        freeItem(&item);
      }
    }
    if (walk) endItemWalk(&walk);
  }
  resetItemFilter(&filter);
  ItemTreeNode* tree = nullptr;
  if (copies) buildItemTreeIn(workspace, &copies, 0, &tree);
  return tree;
}

// The line-type table is looked at first because one groove entry settles the answer without
// walking the design. Such an entry counts even when no item uses it.
bool workspaceHasBends(EngineContext* workspace) {
  if (!workspace) return false;
  loadLineTypeTable(workspace);
  for (const LineTypeEntry& entry : workspace->lineTypes) {
    if (entry.kind == LineTypeKind::VNotch) return true;
  }
  if (!workspace->root) return false;
  ItemFilter filter;
  initRangeFilter(kCuttingClasses, "267..270", &filter);
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, &filter, false, identityTransform(), false, &walk);
  bool found = false;
  // Leaves are the stored items; the SECTION and END items are new.
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if (isPathItem(item)) {
      found = true;
      // Leaving early is why the walk is ended after the loop. The item found is a stored one and
      // must not be freed.
      break;
    }
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
  return found;
}

}  // namespace engine
