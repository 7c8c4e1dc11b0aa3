/*
 * Moves layouts and parts about the canvas and works out how much room placed parts take.
 * Justifying shifts only the contents of one layout section to a position within the sheet
 * margins. Moving parts clear first lets the clearance overload decide, and falls back on a plain
 * transform when that overload translated nothing. The transform path handles the sections of the
 * parts container first and then the parts that are not layouts. Undo is recorded only on request.
 */
#include "engine/layouts/layout_moves.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/sheet_edges.h"
#include "engine/layouts/sheet_settings.h"
#include "engine/layouts/sheet_upkeep.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"

namespace engine {
namespace {

constexpr float kNoTarget = 9e9f;
constexpr size_t kMaxGrownPlacements = 304;
constexpr int16_t kReferenceEntry = 200;

}  // namespace

// The code runs from 0 to 8 like the cells of a 3 by 3 grid: code % 3 picks left, centre or right,
// and code / 3 picks top, middle or bottom. Code 5 gives h = 2 and v = 1, the right margin at
// middle height.
void justifyLayoutOnSheet(EngineContext* workspace, int part, int code, bool recordUndo) {
  if (!workspace || code < 0 || code > 8) return;
  ItemTreeNode* section = findPartSection(workspace, part);
  if (!section) return;
  ItemTreeNode* layout = lookupChildSection(workspace, section, "LAYOUT");
  ItemTreeNode* edge = lookupChildSection(workspace, section, "EDGE");
  if (!layout || !edge || isNodeEmpty(layout) || isNodeEmpty(edge)) return;
  SheetSettings sheet;
  getPartSheet(workspace, part, &sheet);
  const int h = code % 3, v = code / 3;
  const BoundingBox& l = layout->box;
  Point2D source{0.0f, 0.0f};
  if (!boxIsVoid(l)) {
    source.x = h == 0 ? l.xmin : h == 2 ? l.xmax : (l.xmin + l.xmax) / 2.0f;
    source.y = v == 0 ? l.ymax : v == 2 ? l.ymin : (l.ymin + l.ymax) / 2.0f;
  }
  const BoundingBox& e = edge->box;
  Point2D target{0.0f, 0.0f};
  // A left limit of 9e9 or more means the edge has no usable box, and the target then stays at the
  // origin.
  if (e.xmin + sheet.left < kNoTarget) {
    const float left = e.xmin + sheet.left, right = e.xmax - sheet.right;
    const float top = e.ymax - sheet.top, bottom = e.ymin + sheet.bottom;
    // Centring is between the margins, not the sheet edges: an edge from 0 to 1000 with margins of
    // 10 left and 20 right gives (10 + 980) / 2 = 495.
    target.x = h == 0 ? left : h == 2 ? right : (left + right) / 2.0f;
    target.y = v == 0 ? top : v == 2 ? bottom : (top + bottom) / 2.0f;
  }
  const bool undo = recordUndo && workspace->undo.recording != 0 && section->record &&
                    section->record->parentSection;
  // The section is recorded once before the move and once after it, with the flags reversed. The
  // translation has to stay between the two calls.
  if (undo)
    recordUndoItemOf(workspace, section->record->parentSection, section->firstNumber, section->firstNumber, true,
                     true);
  translateSection(layout, target.x - source.x, target.y - source.y);
  if (undo)
    recordUndoItemOf(workspace, section->record->parentSection, section->firstNumber, section->firstNumber, false,
                     false);
}

int moveLayoutPartsClear(EngineContext* workspace, const BoundingBox* box, const Transform2D* transform,
                         bool recordUndo, bool includeHidden) {
  const bool undo = recordUndo && workspace && workspace->undo.recording != 0;
  bool translated = false;
  // A 0 from the overload ends the move at once. The recorder is passed only while the workspace
  // is recording, and null otherwise.
  if (moveLayoutPartsClear(workspace, box, includeHidden, undo ? &sectionUndoRecorder() : nullptr, &translated) == 0)
    return 0;
  // The caller's transform is a fallback: once the overload has translated the parts, applying it
  // too would move them twice.
  if (!translated && transform) return moveLayoutPartsByTransform(workspace, *transform, recordUndo, includeHidden);
  return 1;
}

int moveLayoutPartsByTransform(EngineContext* workspace, const Transform2D& transform, bool recordUndo,
                               bool includeHidden) {
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return 0;
  // No box is given here, because only the list of parts is wanted from the clearance.
  const LayoutClearance clearance = layoutPartsClearance(workspace, nullptr, includeHidden);
  for (int part : clearance.parts) {
    ItemTreeNode* section = findPartSectionIn(workspace, container, part);
    if (!section) continue;
    BoundingBox box = section->box;
    // A section may have no box of its own although its children do, so their union takes its
    // place.
    if (boxIsVoid(box)) {
      box = emptyBox();
      for (ItemTreeNode* child : childSections(section))
        if (!boxIsVoid(child->box)) unionBox(child->box, &box);
    }
    Transform2D t = transform;
    (void)movePartWithLayers(workspace, part, box, recordUndo, t, nullptr);
  }
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int part = 1; part <= count; ++part) {
    const int type = getPartType(workspace, part);
    if (isPartDeleted(workspace, part) ||
        !(type == kPartTypeOrdinary || type == kPartTypeHardware || type == kPartTypeProduct))
      continue;
    // Each part gets its own copy of the transform, and the same copy goes on to
    // followPartTransform when the move succeeds.
    Transform2D t = transform;
    if (movePartWithLayers(workspace, part, partBox(workspace, part), recordUndo, t, nullptr))
      followPartTransform(workspace, part, t, false);
  }
  engineStatus().statusCode.clear();
  return 1;
}

// The box grows to take in the parts placed on shown layouts that overlap it; a void result leaves
// it as it was.
void growBoxByPlacedParts(EngineContext* workspace, BoundingBox* box) {
  if (!workspace || !box) return;
  int current = 0;
  const int count = readPartCount(workspace, current);
  ItemTreeNode* container = findPartsContainer(workspace);
  if (count < 1 || !container) return;
  // The union is gathered apart from the caller's box, so that each layout is tested against the
  // original box. Growing it in place would let one layout pull in the next and make the result
  // depend on part order.
  BoundingBox result = emptyBox();
  for (int part = 1; part <= count; ++part) {
    if (isPartDeleted(workspace, part) || getPartType(workspace, part) != kPartTypeLayout ||
        !isMasterPartShown(workspace, part))
      continue;
    BoundingBox span;
    ItemTreeNode* section = partSectionsBox(workspace, container, part, &span);
    if (!section || boxIsVoid(span) || !boxesOverlap(span, *box)) continue;
    ItemTreeNode* layout = lookupChildSection(workspace, section, "LAYOUT");
    if (!layout) continue;
    for (ItemTreeNode* placement : listPlacementSections(layout, false, kMaxGrownPlacements)) {
      ItemTreeNode* entry = findSectionNode(placement, kReferenceEntry);
      if (!entry || entry->kind != kExternalNode || !entry->record || !entry->record->ref) continue;
      BoundingBox placed;
      // Only a status below kPartBoxDeleted comes with a box that may be used, and void boxes are
      // left out of the union.
      if (getPartBox(workspace, nullptr, layerCount(workspace), entry->record->ref->partNumber, &placed) <
              kPartBoxDeleted &&
          !boxIsVoid(placed))
        unionBox(placed, &result);
    }
  }
  engineStatus().statusCode.clear();
  if (!boxIsVoid(result)) unionBox(result, box);
}

}  // namespace engine
