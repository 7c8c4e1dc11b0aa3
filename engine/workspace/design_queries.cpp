#include "engine/workspace/design_queries.h"

#include <cmath>

#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kHighestItemNumber = 30000;  // 300.00 in hundredths

bool showsWorkspace(const ItemTreeNode* node, const EngineContext* shown) {
  return node && node->record && node->record->ref && node->record->ref->workspace == shown;
}

// The first node of the section, by item number, that is an external
// section of the shown workspace; null when there is none.
ItemTreeNode* findViewOf(ItemTreeNode* section, const EngineContext* shown) {
  if (!section || !shown) return nullptr;
  for (int n = itemNumberAtOrAfter(section, 0); n <= kHighestItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (showsWorkspace(node, shown)) return node;
  }
  return nullptr;
}

}  // namespace

int32_t counterPlateType(EngineContext* workspace) {
  if (!workspace) return 0;
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, "CNTP.TYPE", value) != 1 || !std::isfinite(value)) return 0;
  if (std::fabs(value) >= 2.0e9f) return 0;  // no whole number of this size
  return static_cast<int32_t>(std::trunc(value));
}

void cursorToViewOfWorkspace(EngineContext* workspace, const EngineContext* shown, SectionCursor* cursor) {
  if (!cursor) return;
  *cursor = SectionCursor{};
  if (!workspace || !workspace->root) return;
  cursor->workspace = workspace;
  cursor->section = workspace->root;
  ItemTreeNode* layout = lookupSection(workspace, workspace->root, "L1");
  cursor->stack[0] = findViewOf(layout, shown);
  cursor->depth = 1;
}

}  // namespace engine
