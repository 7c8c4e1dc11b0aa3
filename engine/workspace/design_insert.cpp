#include "engine/workspace/design_insert.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/files/type_merge.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"

namespace engine {

namespace {

void join(BoundingBox& to, const BoundingBox& box) {
  if (boxIsVoid(box)) return;
  to.xmin = std::min(to.xmin, box.xmin);
  to.xmax = std::max(to.xmax, box.xmax);
  to.ymin = std::min(to.ymin, box.ymin);
  to.ymax = std::max(to.ymax, box.ymax);
}

ItemTreeNode* rootSection(EngineContext* workspace, const char* name) {
  ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, name) : nullptr;
  engineStatus().statusCode.clear();
  return section;
}

// The boxes of the receiver's layers (the parts container left out): all of
// them, and those of class 2 or less (the main layers).
void canvasExtents(EngineContext* workspace, BoundingBox& all, BoundingBox& main) {
  for (int layer = 0; layer <= layerCount(workspace); ++layer) {
    char path[16];
    layerSectionName(layer, path);
    ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, path) : nullptr;
    engineStatus().statusCode.clear();
    if (!section || !section->record || section->record->sectionClass == kPartsContainerClass) continue;
    join(all, section->box);
    if (section->record->sectionClass <= 2) join(main, section->box);
  }
}

// Where the placed box B goes (see the header).
Point2D placementOffset(EngineContext* receiver, const BoundingBox& b, Point2D point, bool centre) {
  const int current = currentPartIndex(receiver);
  engineStatus().statusCode.clear();
  if (current > 0) {
    const BoundingBox own = partBox(receiver, current);
    if (!boxIsVoid(own)) return {own.xmin - b.xmin, own.ymax + kPasteGapAbovePart - b.ymin};
    const ItemTreeNode* size = getPartSizeSection(receiver, current);
    if (size && !boxIsVoid(size->box)) return {size->box.xmin - b.xmin, size->box.ymin - b.ymin};
  }
  if (centre) return {point.x - (b.xmin + b.xmax) / 2, point.y - (b.ymin + b.ymax) / 2};
  BoundingBox all, main;
  canvasExtents(receiver, all, main);
  if (boxIsVoid(all)) return {-b.xmin, -b.ymin};
  const BoundingBox& level = boxIsVoid(main) ? all : main;
  return {all.xmax + kPasteGapRight - b.xmin, level.ymin - b.ymin};
}

}  // namespace

int placePastedDesign(EngineContext* receiver, EngineContext* scratch, Point2D point, bool centre) {
  if (!receiver || !scratch || !scratch->root) return 0;
  ItemTreeNode* placed = rootSection(scratch, "FOLDED");
  if (!placed) {
    placed = scratch->root;
    freePasteSection(scratch);
    if (ItemTreeNode* rebuild = rootSection(scratch, "REBUILD")) deleteItemByNumber(scratch->root, rebuild->firstNumber);
  }
  SectionCursor target;
  target.workspace = receiver;
  target.section = placed;
  mergeTypeTables(scratch, 0, target);
  engineStatus().statusCode.clear();

  const Point2D offset = placementOffset(receiver, placed->box, point, centre);
  Transform2D move = identityTransform();
  move.ox = offset.x;
  move.oy = offset.y;
  if (!receiver->root) return 0;
  const auto number = static_cast<int16_t>(pasteBufferTop(receiver) + 1);
  if (!newPasteEntry(receiver, number)) return 0;
  ItemTreeNode* paste = pasteSection(receiver);
  deleteItemByNumber(paste, number);
  ItemTreeNode* entry = copyItemTree(placed, &move);
  const std::string name = "P" + std::to_string(number);
  defineSection(entry, name.c_str(), number, paste);
  refreshNodePath(entry);
  reloadTypeTables(receiver);
  return 1;
}

int insertDesignFile(EngineContext* receiver, EngineView* view, const std::string& fileName, Point2D point,
                     bool centre) {
  (void)view;
  if (!receiver) return 0;
  WorkspacePtr scratch = makeWorkspace();
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  request.kind = kLoadWithoutCursor;
  request.search = true;
  request.skipScene = true;
  WorkspaceLoadResult result;
  const bool loaded = loadWorkspaceFile(scratch.get(), request, result) != nullptr;
  if (!loaded || !engineStatus().statusCode.isBlank() || !scratch->root || isNodeEmpty(scratch->root)) {
    engineStatus().statusCode.clear();
    return 0;
  }
  return placePastedDesign(receiver, scratch.get(), point, centre);
}

}  // namespace engine
