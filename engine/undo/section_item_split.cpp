// Trimming, marking and splitting one stored item in place.
#include "engine/undo/section_item_split.h"

#include <algorithm>

#include "engine/base/bridge_layout.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/sections/boxes.h"
#include "engine/sections/loop_queries.h"
#include "engine/sections/loop_storage.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"

namespace engine {
namespace {

bool recording(const EngineContext* workspace) { return workspace && workspace->undo.recording != 0; }

// Takes effect only while recording, with nested contents left out. Callers note the old state
// before touching an item and the new range after.
void note(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last, bool old) {
  if (recording(workspace)) recordUndoItemOf(workspace, section, first, last, old, false);
}

// The item's piece between the parameters, in place.
void keepPiece(Item* item, float t0, float t1) {
  CurveForm form;
  // The form is taken first, because curvePieceToItem writes into the same item.
  itemToCurve(*item, form);
  if (LineItem* line = asLine(item)) {
    // The length before trimming, which distributeBridges needs after the item has been
    // overwritten.
    const float before = line->geometry.length;
    curvePieceToItem(form, t0, t1, *item);
    distributeBridges(t0 > 0.0f ? 5 : 4, before, *line);
    return;
  }
  curvePieceToItem(form, t0, t1, *item);
}

}  // namespace

void splitSectionItem(EngineContext* workspace, ItemTreeNode* section, int16_t number, int mode, Point2D q,
                      Point2D r) {
  Item* item = section ? findItem(section, number) : nullptr;
  if (!item) return;
  if (item->typeCode == kDealtWithLineType) return;
  if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) return;
  // Held between 0 and 1, so a parameter beyond an end of the item cuts at that end.
  const float tq = std::clamp(itemParameterAt(q, *item, 0.005f, nullptr), 0.0f, 1.0f);
  const float tr = std::clamp(itemParameterAt(r, *item, 0.005f, nullptr), 0.0f, 1.0f);
  if (mode == 0 || mode == 2) {
    note(workspace, section, number, number, true);
    keepPiece(item, tq, tr);
    refreshItemEntry(section, number);
    note(workspace, section, number, number, false);
    return;
  }
  if (mode == 1) {
    // Only marks the item, without an undo note; the type test above makes later calls skip it.
    item->typeCode = kDealtWithLineType;
    return;
  }
  if (mode != 3) return;
  // Room for the new piece's number, one hundredth above the item's.
  const int16_t wanted = static_cast<int16_t>(number + 1);
  int16_t lastMoved = number;
  if (itemNumberAtOrAfter(section, wanted) == wanted) {
    // With 101 and 102 taken after item 100, free stops at 103, the items 101 to 102 are moved,
    // and the new range noted at the end is 100 to 103.
    int16_t free = wanted;
    while (free < kLastItemNumber && itemNumberAtOrAfter(section, free) == free) ++free;
    lastMoved = static_cast<int16_t>(free - 1);
    note(workspace, section, wanted, lastMoved, true);
    shiftItemNumbers(section, wanted, lastMoved);
    lastMoved = free;
  }
  note(workspace, section, number, number, true);
  // Copied before the first trim, because both pieces are cut from the full item: 0 to tq stays
  // here and tr to 1 becomes the new item.
  Item* piece = copyItem(item);
  piece->next = nullptr;
  keepPiece(item, 0.0f, tq);
  keepPiece(piece, tr, 1.0f);
  piece->number = wanted;
  refreshItemEntry(section, number);
  insertItemNode(newItemLeaf(piece), section);
  note(workspace, section, number, std::max(wanted, lastMoved), false);
}

}  // namespace engine
