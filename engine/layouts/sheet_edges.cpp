/*
 * Draws the edge of a sheet as a part's EDGE section, sets parts up as layouts and corrects
 * layouts when a part placed on them is transformed. A part's section lives in a parts container,
 * a root layer that is made on demand. makeLayoutPart builds on makeSheetEdge, which gets its
 * section from getPartSection and its lines from sheetOutline. For undo, existing sections are
 * recorded before and after a change and new ones once they are in place, so changes must stay
 * between those calls.
 */
#include "engine/layouts/sheet_edges.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/layouts/layout_placements.h"

namespace engine {
namespace {

constexpr float kCornerReach = 50.0f;
constexpr int16_t kEdgeNumber = 100;     // 1.00
constexpr int16_t kLayoutNumber = 200;   // 2.00
constexpr int kEdgeNumberLimit = 29900;  // edge lines stay below 299.00
constexpr int kLastLayerEntry = 28900;   // a new layer goes above the root's last entry at or below 289.00
constexpr int kNewSectionGap = 10;

float partNumber(EngineContext* workspace, int part, const char* member) {
  float value = 0.0f;
  const std::string name = "STDR.P" + std::to_string(part) + "." + member;
  // A missing margin or style counts as 0, and the status is cleared so that the failed lookup
  // does not reach later calls.
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
    value = 0.0f;
  engineStatus().statusCode.clear();
  return value;
}

void appendLine(Item** list, Point2D a, Point2D b, int16_t lineType) {
  LineItem* line = makeLine(a, b);
  line->typeCode = lineType;
  appendItem(list, line);
}

void appendRectangle(Item** list, const BoundingBox& box, int16_t lineType) {
  const Point2D corners[] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
  // The sides run counter-clockwise from the lower left corner; the remainder leads the fourth
  // side back to the first corner.
  for (int i = 0; i < 4; ++i) appendLine(list, corners[i], corners[(i + 1) % 4], lineType);
}

// Keeps the number for undo; a missing one is made 0 first (the store keeps
// only variables that exist), which reads as it did.
void keepVariableForUndo(EngineContext* workspace, const char* name) {
  if (workspace->undo.recording == 0) return;
  const std::string text(name);
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, text, value) != 1) {
    engineStatus().statusCode.clear();
    // The group in front of the last dot has to exist before the variable can be set: for
    // STDR.P3.TYPE that is STDR.P3. with its dot. A name without a dot needs no group.
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos)
      defineVariable(&workspace->variables.store, engineStatus().statusCode, text.substr(0, dot + 1));
    engineStatus().statusCode.clear();
    (void)setNumberVariable(&workspace->variables.store, engineStatus().statusCode, text, 0.0f);
  }
  engineStatus().statusCode.clear();
  VariableName parsed;
  parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), parsed);
  // Saves the value held now, so this function has to be called before the variable is changed.
  if (engineStatus().statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
  engineStatus().statusCode.clear();
}

// Empties a section; its box and the boxes above it follow.
void emptySection(ItemTreeNode* section) {
  clearItemNode(section);
  resetBox(&section->box);
  if (section->parent) refreshNodePath(section->parent);
}

// The parts container as a new layer of class 98 named by the text.
ItemTreeNode* makePartsContainer(EngineContext* workspace, const char* name, bool recordUndo) {
  const int layer = layerCount(workspace) + 1;
  if (layer > kMaxLayers) return nullptr;
  // The new layer goes 1.00 above the last root entry at or below 289.00: after an entry at 500 it
  // gets 600. Its number therefore cannot exceed 290.00.
  const int number = itemNumberAtOrBefore(workspace->root, kLastLayerEntry) + 100;
  if (number < 100 || number > kLastLayerEntry + 100) return nullptr;
  char sectionName[16];
  std::snprintf(sectionName, sizeof sectionName, "O%d", layer);
  ItemTreeNode* container =
      defineSection(newNamedSectionNode(sectionName), sectionName, static_cast<int16_t>(number), workspace->root);
  if (!container || !container->record) return nullptr;
  container->record->sectionClass = kPartsContainerClass;
  if (recordUndo) {
    // The layer count is kept for undo before setLayerCount raises it. The container is new, so it
    // has no earlier state to record.
    keepVariableForUndo(workspace, "ZNOL");
    recordUndoItemOf(workspace, workspace->root, container->firstNumber, container->firstNumber, false, false);
  }
  setLayerCount(workspace, layer);
  char variable[16];
  std::snprintf(variable, sizeof variable, "O%dN$", layer);
  (void)setStringVariable(&workspace->variables.store, engineStatus().statusCode, variable, name);
  engineStatus().statusCode.clear();
  return container;
}

}  // namespace

// Draws two lines at each corner of o, each ending r beyond the matching corner of i. With o
// starting at 0, i at 10 and r 50, the lower left mark runs 60 along the bottom edge. Passing the
// same box twice gives marks of length r.
Item* cornerMarks(const BoundingBox& o, const BoundingBox& i, float r, int16_t lineType) {
  Item* list = nullptr;
  appendLine(&list, {o.xmin, i.ymin + r}, {o.xmin, o.ymin}, lineType);
  appendLine(&list, {o.xmin, o.ymin}, {i.xmin + r, o.ymin}, lineType);
  appendLine(&list, {i.xmax - r, o.ymin}, {o.xmax, o.ymin}, lineType);
  appendLine(&list, {o.xmax, o.ymin}, {o.xmax, i.ymin + r}, lineType);
  appendLine(&list, {o.xmax, i.ymax - r}, {o.xmax, o.ymax}, lineType);
  appendLine(&list, {o.xmax, o.ymax}, {i.xmax - r, o.ymax}, lineType);
  appendLine(&list, {i.xmin + r, o.ymax}, {o.xmin, o.ymax}, lineType);
  appendLine(&list, {o.xmin, o.ymax}, {o.xmin, i.ymax - r}, lineType);
  return list;
}

Item* sheetOutline(EngineContext* workspace, int part, const BoundingBox& box) {
  if (!workspace || boxIsVoid(box)) return nullptr;
  // The fraction is dropped, so 2.7 counts as style 2. Style 1 draws both rectangles, style 2 the
  // full edge with corner marks for the margin, higher styles corner marks for both, and 0 or less
  // the edge alone.
  const int style = static_cast<int>(std::trunc(partNumber(workspace, part, "SSTYLE")));
  BoundingBox inner = box;
  // Each margin moves its own side inwards; margins of 0 make the inner box equal to the sheet.
  inner.xmin += partNumber(workspace, part, "MARL");
  inner.xmax -= partNumber(workspace, part, "MARR");
  inner.ymin += partNumber(workspace, part, "MARB");
  inner.ymax -= partNumber(workspace, part, "MART");
  Item* list = nullptr;
  if (style > 2) list = cornerMarks(box, inner, kCornerReach, kSheetEdgeLineType);
  else appendRectangle(&list, box, kSheetEdgeLineType);
  if (style == 1) appendRectangle(&list, inner, kSheetMarginLineType);
  else if (style >= 2) appendItemChain(cornerMarks(inner, inner, kCornerReach, kSheetMarginLineType), &list);
  return list;
}

ItemTreeNode* getPartSection(EngineContext* workspace, int part, const char* containerName, bool create,
                             bool recordUndo) {
  if (!workspace || !workspace->root || part < 1) return nullptr;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) {
    // A container name is what permits a new container; create governs the part's section alone.
    // The name is not used when a container exists.
    if (!containerName || !*containerName) return nullptr;
    container = makePartsContainer(workspace, containerName, recordUndo);
    if (!container) return nullptr;
  }
  ItemTreeNode* section = findPartSectionIn(workspace, container, part);
  if (section || !create) return section;
  // New part sections follow the last one at a distance of 10, starting at 100 or above: after 140
  // comes 150. Beyond 30000 there is no room and the result is null.
  const int number = std::max(lastItemNumber(container) + kNewSectionGap, 100);
  if (number > 30000) return nullptr;
  const std::string name = "P" + std::to_string(part);
  section = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), static_cast<int16_t>(number), container);
  if (section && recordUndo) recordUndoItemOf(workspace, container, section->firstNumber, section->firstNumber, false, false);
  return section;
}

bool makeSheetEdge(EngineContext* workspace, int part, bool recordUndo, const BoundingBox& box, const Point2D* shift) {
  if (!workspace || boxIsVoid(box)) return false;
  const bool undo = recordUndo && workspace->undo.recording != 0;
  // This has to be asked before getPartSection, which may create the section. A section that is
  // made there is recorded for undo there, so the before and after records below are for one that
  // existed.
  const bool existed = findPartsContainer(workspace) && findPartSection(workspace, part);
  ItemTreeNode* section = getPartSection(workspace, part, "LAYOUT", true, undo);
  if (!section || !section->record) return false;
  ItemTreeNode* container = section->record->parentSection;
  const int16_t number = section->firstNumber;
  ItemTreeNode* edge = lookupChildSection(workspace, section, "EDGE");
  std::vector<ItemTreeNode*> layers;
  // The part's layers are needed just when an edge exists, because then they move along with it.
  if (edge) layers = listPartLayerSections(workspace, part);
  if (undo && existed) {
    // The earlier state has to be recorded before the section or a layer is moved or emptied.
    recordUndoItemOf(workspace, container, number, number, true, true);
    for (ItemTreeNode* layer : layers)
      if (layer->record && layer->record->parentSection)
        recordUndoItemOf(workspace, layer->record->parentSection, layer->firstNumber, layer->firstNumber, true, true);
  }
  ItemListPtr outline{sheetOutline(workspace, part, box)};
  if (!edge) {
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, outline.head(), 0, &tree);
    // Without an EDGE section whatever the part's section held is dropped, and the outline becomes
    // its first content. If no tree came out of the outline, an empty EDGE section takes its
    // place.
    emptySection(section);
    if (!tree) tree = newNamedSectionNode("EDGE");
    defineSection(tree, "EDGE", kEdgeNumber, section);
  } else {
    // The shift is read from the old edge's box, so it must be worked out before the edge is
    // emptied, which resets that box. An edge at (10, 10) and a new box at (0, 20) give a move of
    // (-10, 10).
    const Point2D move = shift ? *shift : Point2D{box.xmin - edge->box.xmin, box.ymin - edge->box.ymin};
    // The whole section moves, so that content beside the edge keeps its place on the sheet. The
    // edge is then drawn anew at the box's own position, and the part's layers follow by the same
    // move.
    translateSection(section, move.x, move.y);
    emptySection(edge);
    insertNumberedItems(workspace, std::move(outline), edge, kEdgeNumberLimit);
    engineStatus().statusCode.clear();
    for (ItemTreeNode* layer : layers) translateSection(layer, move.x, move.y);
  }
  if (undo && existed) {
    // The new state is recorded for the same sections as the earlier one, once all of them are
    // moved and redrawn.
    recordUndoItemOf(workspace, container, number, number, false, false);
    for (ItemTreeNode* layer : layers)
      if (layer->record && layer->record->parentSection)
        recordUndoItemOf(workspace, layer->record->parentSection, layer->firstNumber, layer->firstNumber, false, false);
  }
  return true;
}

bool makeLayoutPart(EngineContext* workspace, int part, bool recordUndo, const BoundingBox& box) {
  if (!workspace || part < 1 || part > kMaxPartNumber || boxIsVoid(box)) return false;
  if (!makeSheetEdge(workspace, part, recordUndo, box)) return false;
  ItemTreeNode* section = findPartSection(workspace, part);
  // An existing LAYOUT section stays with its contents, so calling this again for a part changes
  // its edge without losing what is placed on it.
  if (section && !lookupChildSection(workspace, section, "LAYOUT")) {
    const bool undo = recordUndo && workspace->undo.recording != 0;
    ItemTreeNode* container = section->record->parentSection;
    // makeSheetEdge has finished its own undo records, so adding the LAYOUT section needs a pair
    // of its own.
    if (undo) recordUndoItemOf(workspace, container, section->firstNumber, section->firstNumber, true, true);
    defineSection(newNamedSectionNode("LAYOUT"), "LAYOUT", kLayoutNumber, section);
    if (undo) recordUndoItemOf(workspace, container, section->firstNumber, section->firstNumber, false, false);
  }
  // The old type must be kept before setPartType overwrites it.
  if (recordUndo) keepVariableForUndo(workspace, ("STDR.P" + std::to_string(part) + ".TYPE").c_str());
  setPartType(workspace, part, kPartTypeLayout);
  engineStatus().statusCode.clear();
  return true;
}

void followPartTransform(EngineContext* workspace, int part, const Transform2D& t, bool recordUndo) {
  if (!workspace || part < 1) return;
  const int type = getPartType(workspace, part);
  // Parts of other types, layouts among them, leave the placements as they are.
  if (type != kPartTypeDesign3D && type != kPartTypeOrdinary) return;
  // The placements take up the inverse to cancel the part's own change: for a part shifted 10 to
  // the right they shift its contents 10 to the left, so the copies on the sheet stay put.
  Transform2D inverse = identityTransform();
  invertTransform(t, inverse);
  int current = 0;
  const int count = readPartCount(workspace, current);
  // The part boxes are refreshed once at most, and not at all when there is no other part of type
  // layout.
  bool boxesFresh = false;
  for (int d = 1; d <= count; ++d) {
    if (d == part || getPartType(workspace, d) != kPartTypeLayout) continue;
    if (!boxesFresh) {
      // The outline made again falls back on the part's box as it is now.
      refreshPartBoxes(workspace, nullptr, 1);
      boxesFresh = true;
    }
    ItemTreeNode* section = findPartSection(workspace, d);
    ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
    engineStatus().statusCode.clear();
    if (!layout) continue;
    const std::vector<ItemTreeNode*> placements = listPlacementSections(layout);
    // The result holds indices into placements, so that list must stay unchanged until the loop
    // below has used them.
    const std::vector<int> changed = refreshPlacementBoxes(workspace, placements, part);
    // The stored outline is dropped so that a new one is made from the part as it is now.
    dropPartOutline(workspace, part);
    ensurePartOutline(workspace, part, true);
    engineStatus().statusCode.clear();
    // A layout with no affected placement is skipped before anything is recorded for undo.
    if (changed.empty()) continue;
    ItemTreeNode* holder = section->record ? section->record->parentSection : nullptr;
    const int16_t number = section->firstNumber;
    if (recordUndo && holder) recordUndoItemOf(workspace, holder, number, number, true, true);
    for (int i : changed) {
      ItemTreeNode* reference = findSectionNode(placements[size_t(i)], 200);
      // The transform is changed in place, so each placement may take the inverse just once per
      // call.
      if (reference && reference->record && reference->record->ref)
        composeTransform(inverse, reference->record->ref->placement, reference->record->ref->placement);
    }
    (void)refreshPlacementBoxes(workspace, placements, part);
    // Recorded after the placement boxes are worked out again, so that the saved state holds both
    // the new transforms and their boxes.
    if (recordUndo && holder) recordUndoItemOf(workspace, holder, number, number, false, false);
  }
}

}  // namespace engine
