#include "engine/layouts/size_records.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/part_sizes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

ItemTreeNode* sizeHolder(EngineContext* workspace, ItemTreeNode** design) {
  *design = lookupSection(workspace, workspace->root, "S:D");
  ItemTreeNode* holder = *design ? lookupSection(workspace, *design, "PARTSIZES") : nullptr;
  engineStatus().statusCode.clear();
  return holder;
}

}  // namespace

void setPartSizeSectionWithUndo(EngineContext* workspace, int part, const BoundingBox& box) {
  if (workspace == nullptr || workspace->root == nullptr) return;
  if (workspace->undo.recording == 0) return setPartSizeSection(workspace, part, box);
  ItemTreeNode* design = nullptr;
  ItemTreeNode* holder = sizeHolder(workspace, &design);
  if (const ItemTreeNode* old = holder ? getPartSizeSection(workspace, part) : nullptr)
    recordUndoItemOf(workspace, holder, old->firstNumber, old->firstNumber, true, true);
  engineStatus().statusCode.clear();
  setPartSizeSection(workspace, part, box);
  if (!holder) {
    // The size store itself is new: its making is what undo takes back.
    holder = sizeHolder(workspace, &design);
    if (holder) recordUndoItemOf(workspace, design, holder->firstNumber, holder->firstNumber, false, false);
    return;
  }
  if (const ItemTreeNode* made = getPartSizeSection(workspace, part))
    recordUndoItemOf(workspace, holder, made->firstNumber, made->firstNumber, false, false);
  engineStatus().statusCode.clear();
}

bool deletePartSizeSectionWithUndo(EngineContext* workspace, int part) {
  ItemTreeNode* size = getPartSizeSection(workspace, part);
  engineStatus().statusCode.clear();
  if (!size || !size->record || !size->record->parentSection) return false;
  if (workspace->undo.recording != 0)
    recordUndoItemOf(workspace, size->record->parentSection, size->firstNumber, size->firstNumber, true, true);
  return deletePartSizeSection(workspace, part);
}

}  // namespace engine
