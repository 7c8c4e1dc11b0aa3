#include "engine/layouts/sheet_upkeep.h"

#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_checks.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr float kAlignTolerance = kPointTolerance;
constexpr float kFarAway = 1e8f;
constexpr int16_t kEdgeEntry = 100;

ItemTreeNode* childSection(EngineContext* workspace, ItemTreeNode* section, const char* name) {
  ItemTreeNode* child = lookupSection(workspace, section, name);
  engineStatus().statusCode.clear();
  return child && child->record && child->record->parentSection == section ? child : nullptr;
}

// Keeps a section (an entry of its parent) for undo before (old) or after a change.
void keepForUndo(EngineContext* workspace, ItemTreeNode* section, bool before) {
  if (!section || !section->record || !section->record->parentSection) return;
  recordUndoItemOf(workspace, section->record->parentSection, section->firstNumber, section->firstNumber, before,
                   before);
}

void moveSectionBy(EngineContext* workspace, ItemTreeNode* section, const Transform2D& t, bool recordUndo) {
  if (!section) return;
  if (recordUndo) keepForUndo(workspace, section, true);
  transformSubtree(section, t);
  if (recordUndo) keepForUndo(workspace, section, false);
}

Transform2D translation(float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

Point2D apply(const Transform2D& t, Point2D p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

Point2D middle(const BoundingBox& box) { return {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f}; }

bool holdsInPlaceReplacement(EngineContext* workspace, ItemTreeNode* section) {
  ItemTreeNode* found = lookupSection(workspace, section, "INPLACEREP");
  engineStatus().statusCode.clear();
  return found != nullptr;
}

// Part n's sub-section of layer i (":S:U" for 0, ":O<i>" above).
ItemTreeNode* partLayerSection(EngineContext* workspace, int layer, int part) {
  ItemTreeNode* section = findLayerWorkSection(workspace, layer);
  if (!section) return nullptr;
  const std::string name = "P" + std::to_string(part);
  return childSection(workspace, section, name.c_str());
}

}  // namespace

const SectionUndoRecorder& sectionUndoRecorder() {
  static const SectionUndoRecorder recorder{
      [](EngineContext* workspace) { (void)beginUndoGroupMarked(workspace); },
      [](EngineContext* workspace, ItemTreeNode* section, bool before) { keepForUndo(workspace, section, before); }};
  return recorder;
}

void alignJobSheets(EngineContext* workspace, int part, const std::vector<Point2D>& oldCorners) {
  if (!workspace) return;
  const int master = getPartMaster(workspace, part);
  float sheets = 0.0f;
  if (master < 1 ||
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                        "STDR.P" + std::to_string(master) + ".NSHEET", sheets) != 1 ||
      sheets == 0.0f) {
    engineStatus().statusCode.clear();
    return;
  }
  const std::vector<int> job = listMasterSheets(workspace, master);
  ItemTreeNode* container = findPartsContainer(workspace);
  ItemTreeNode* own = container ? findPartSectionIn(workspace, container, part) : nullptr;
  ItemTreeNode* edge = own ? findSectionNode(own, kEdgeEntry) : nullptr;
  if (!edge || boxIsVoid(edge->box)) return;
  size_t at = job.size();
  for (size_t i = 0; i < job.size(); ++i)
    if (job[i] == part) at = i;
  if (at >= job.size() || at >= oldCorners.size()) return;
  const float xa = edge->box.xmin;
  const float dy = edge->box.ymin - oldCorners[at].y;
  for (size_t i = 0; i < job.size(); ++i) {
    if (i == at) continue;
    ItemTreeNode* section = findPartSectionIn(workspace, container, job[i]);
    ItemTreeNode* other = section ? findSectionNode(section, kEdgeEntry) : nullptr;
    if (!other || boxIsVoid(other->box)) continue;
    const float dx = xa - other->box.xmin;
    const float shiftY = i > at ? dy : 0.0f;
    if (std::fabs(dx) + std::fabs(shiftY) <= kAlignTolerance || std::fabs(dx) >= kFarAway) continue;
    translateSection(section, dx, shiftY);
    for (ItemTreeNode* layer : listPartLayerSections(workspace, job[i])) translateSection(layer, dx, shiftY);
    workspace->parts[static_cast<size_t>(job[i])].boxStale = 1;
  }
}

void moveLayoutPartSections(EngineContext* workspace, ItemTreeNode* container, int part,
                            const Transform2D& partTransform, const Transform2D& layerTransform, bool recordUndo,
                            bool moveLayers) {
  if (!workspace || !container) return;
  const bool undo = recordUndo && workspace->undo.recording != 0;
  moveSectionBy(workspace, findPartSectionIn(workspace, container, part), partTransform, undo);
  if (moveLayers)
    for (ItemTreeNode* layer : listPartLayerSections(workspace, part))
      moveSectionBy(workspace, layer, layerTransform, undo);
  workspace->parts[static_cast<size_t>(part)].boxStale = 1;
}

bool movePartWithLayers(EngineContext* workspace, int part, const BoundingBox& box, bool recordUndo, Transform2D& t,
                        Transform2D* layerTransform) {
  if (!workspace || part < 1 || part > kMaxPartNumber) return false;
  Transform2D layer = t;
  BoundingBox partBoxMoved = emptyBox();
  BoundingBox reference = emptyBox();
  std::vector<ItemTreeNode*> plain, replacements;
  bool moveLayers = false;
  const bool layout = getPartType(workspace, part) == kPartTypeLayout;
  if (layout) {
    transformBox(t, box, &partBoxMoved);
    invertTransform(t, layer);
    moveLayers = layerHoldsInPlaceReplacement(workspace);
    reference = partBoxMoved;
    for (ItemTreeNode* section : listPartLayerSections(workspace, part))
      if (!boxIsVoid(section->box)) unionBox(section->box, &reference);
  } else {
    for (int i = 0; i <= layerCount(workspace); ++i) {
      ItemTreeNode* section = partLayerSection(workspace, i, part);
      if (!section || isNodeEmpty(section)) continue;
      if (holdsInPlaceReplacement(workspace, section)) {
        replacements.push_back(section);
      } else {
        plain.push_back(section);
        unionBox(section->box, &partBoxMoved);
      }
    }
    t = identityTransform();
    if (plain.empty() || replacements.empty()) return false;
    reference = partBoxMoved;
    for (ItemTreeNode* section : replacements) unionBox(section->box, &reference);
  }
  // The layer transform turns about the middle of the reference box.
  const Point2D u = middle(reference);
  layer.ox = layer.oy = 0.0f;
  const Point2D turned = apply(layer, u);
  layer.ox = u.x - turned.x;
  layer.oy = u.y - turned.y;
  const Point2D c = middle(partBoxMoved);
  const Point2D moved = apply(layer, c);
  t.ox += moved.x - c.x;
  t.oy += moved.y - c.y;
  if (layerTransform) *layerTransform = layer;
  if (layout) {
    moveLayoutPartSections(workspace, findPartsContainer(workspace), part, t, layer, recordUndo, moveLayers);
    return true;
  }
  const bool undo = recordUndo && workspace->undo.recording != 0;
  for (ItemTreeNode* section : plain) moveSectionBy(workspace, section, t, undo);
  for (ItemTreeNode* section : replacements) moveSectionBy(workspace, section, layer, undo);
  workspace->parts[static_cast<size_t>(part)].boxStale = 1;
  return true;
}

int listBoardMatchingDesignParts(EngineContext* workspace, const BoardRecord& board, std::vector<int>& parts,
                                 std::vector<int>& counts) {
  parts.clear();
  counts.clear();
  if (!workspace) return 0;
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int p = 1; p <= count; ++p) {
    if (isPartDeleted(workspace, p) || getPartType(workspace, p) != kPartTypeOrdinary) continue;
    if (!partBoardMatches(workspace, board, p)) continue;
    BoundingBox box;
    if (getPartBoxEx(workspace, nullptr, layerCount(workspace), p, true, &box) != kPartBoxFromItems ||
        boxIsVoid(box))
      continue;
    parts.push_back(p);
    counts.push_back(0);
  }
  engineStatus().statusCode.clear();
  return static_cast<int>(parts.size());
}

}  // namespace engine
