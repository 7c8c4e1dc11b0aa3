// Trimming, marking and splitting one stored item in place.
#include "engine/design_geometry/section_item_split.h"

#include <algorithm>
#include <string>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/undo/change_notices.h"

namespace engine {
namespace {

// Changes to stored items are bracketed by two calls: old = true before the range is touched, old
// = false once it has its new state.
void note(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last, bool old) {
  if (old) recordUndoSectionOld(workspace, section, first, last);
  else recordUndoSectionRange(workspace, section, first, last);
}

// The item's piece between the parameters, in place.
void keepPiece(Item* item, float t0, float t1) {
  // The curve is taken from the whole item first, because curvePieceToItem then overwrites that
  // same item.
  CurveForm form;
  itemToCurve(*item, form);
  if (LineItem* line = asLine(item)) {
    // Read before the cut, since the bridges are redistributed from the length the line had until
    // now.
    const float before = line->geometry.length;
    curvePieceToItem(form, t0, t1, *item);
    // The first argument depends on whether the start was cut away: 5 when t0 is above 0, 4 when
    // the piece still begins at the old start.
    distributeBridges(t0 > 0.0f ? 5 : 4, before, *line);
    return;
  }
  curvePieceToItem(form, t0, t1, *item);
}


// Sections of rubber runs keep their items numbered in run order.
bool isRubberRunSection(ItemTreeNode* section) {
  if (!section->record) return false;
  SectionCursor cursor;
  initSectionCursor(section, &cursor);
  std::string path;
  cursorPathText(cursor, &path);
  static constexpr char kPrefix[] = ":RUBBER:RT";
  // The prefix has 10 characters and at least one more must follow: ":RUBBER:RT1" passes,
  // ":RUBBER:RT" alone does not.
  return path.size() >= 11 && path.compare(0, sizeof(kPrefix) - 1, kPrefix) == 0;
}

// The section's items, the piece right after the item, numbered afresh.
void renumberWithPiece(EngineContext* workspace, ItemTreeNode* section, Item* item, Item* piece) {
  // The old range is read and noted before clearing, as the section's numbers are assigned anew
  // further down.
  const int16_t first = section->firstNumber;
  const int16_t last = section->lastNumber;
  note(workspace, section, first, last, true);
  Item* linked = nullptr;
  collectItemNodes(section, &linked);
  Item* copies = nullptr;
  Item** tail = &copies;
  for (Item* it = linked; it; it = it->next) {
    // Each item yields one copy, and the split item yields two, itself and then the piece, which
    // puts the piece directly behind it.
    for (Item* source : {it, it == item ? piece : nullptr}) {
      if (!source) continue;
      Item* copy = copyItem(source);
      copy->next = nullptr;
      *tail = copy;
      tail = &copy->next;
    }
  }
  // This function takes over the piece; only its copy enters the section, so the caller must not
  // use the piece afterwards.
  freeItem(&piece);
  clearItemNode(section);
  resetBox(&section->box);
  refreshNodePath(section);
  insertNumberedItems(workspace, ItemListPtr(copies), section, 29900);
  // The numbers are read from the section again because the fresh numbering may have changed both
  // ends of the range.
  note(workspace, section, section->firstNumber, section->lastNumber, false);
}

}  // namespace

void splitSectionItem(EngineContext* workspace, ItemTreeNode* section, int16_t number, int mode, Point2D q,
                      Point2D r) {
  Item* item = section ? findItem(section, number) : nullptr;
  if (!item) return;
  if (item->typeCode == kDealtWithLineType) return;
  if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) return;
  const SplitCommandHooks& hooks = runningServices(workspace).splitCommand;
  const bool underSplit = hooks.splitRunning && hooks.splitRunning();
  // True only when storeByItemRef is set, which is why the hook is called below without another
  // test.
  const bool byItemRef = underSplit && hooks.itemRefGiven && hooks.itemRefGiven() && hooks.storeByItemRef;
  // Points beyond an end count as that end. Both parameters refer to the whole item, so they must
  // be worked out before any trimming.
  const float tq = std::clamp(itemParameterAt(q, *item, kPointTolerance, nullptr), 0.0f, 1.0f);
  const float tr = std::clamp(itemParameterAt(r, *item, kPointTolerance, nullptr), 0.0f, 1.0f);
  if ((mode == 0 || mode == 2) && !byItemRef) {
    note(workspace, section, number, number, true);
    keepPiece(item, tq, tr);
    refreshItemEntry(section, number);
    note(workspace, section, number, number, false);
    return;
  }
  if (mode == 1) {
    // Set before the item is copied, so under ITEMREF the new piece carries the marker too. A
    // later call leaves the marked item alone.
    item->typeCode = kDealtWithLineType;
    if (!byItemRef) return;
  }
  if (mode < 0 || mode > 3) return;
  if (mode != 3 && !byItemRef) return;
  // Copied while the item is still whole, so both pieces are cut from the same curve. With q at
  // 0.3 and r at 0.5, the item keeps 0 to 0.3, the piece 0.5 to 1, and the stretch between is
  // dropped.
  Item* piece = copyItem(item);
  piece->next = nullptr;
  if (byItemRef) {
    // The new piece goes where ITEMREF says, numbered by it.
    note(workspace, section, number, number, true);
    keepPiece(item, 0.0f, tq);
    keepPiece(piece, tr, 1.0f);
    refreshItemEntry(section, number);
    note(workspace, section, number, number, false);
    hooks.storeByItemRef(piece);
    if (hooks.drawItem) hooks.drawItem(section, number);
    return;
  }
  // Room for the new piece's number, one hundredth above the item's.
  const int16_t wanted = static_cast<int16_t>(number + 1);
  int16_t lastMoved = number;
  if (itemNumberAtOrAfter(section, wanted) == wanted) {
    // Looks for the first gap in the numbering, so only the unbroken run behind the item has to
    // move. For item 500 with 501 and 502 taken, free ends at 503 and 501 to 502 are shifted.
    int16_t free = wanted;
    while (free < kLastItemNumber && itemNumberAtOrAfter(section, free) == free) ++free;
    lastMoved = static_cast<int16_t>(free - 1);
    note(workspace, section, wanted, lastMoved, true);
    shiftItemNumbers(section, wanted, lastMoved);
    // After the shift the run reaches up to the former gap, 503 in that example, and the closing
    // undo note must cover it.
    lastMoved = free;
  }
  note(workspace, section, number, number, true);
  keepPiece(item, 0.0f, tq);
  keepPiece(piece, tr, 1.0f);
  // The number has to be set before the piece goes into the tree as a leaf.
  piece->number = wanted;
  refreshItemEntry(section, number);
  noteElementReplaced(workspace, section, *item);
  // Here the piece is handed to the renumbering, which inserts and notes everything itself, so the
  // ordinary insertion below must be skipped.
  if (underSplit && workspace && isRubberRunSection(section)) {
    renumberWithPiece(workspace, section, item, piece);
    noteElementChanged(workspace, section, number);
    return;
  }
  insertItemNode(newItemLeaf(piece), section);
  // Without a shift lastMoved is still the item's own number, so the larger value makes the range
  // include the new piece.
  note(workspace, section, number, std::max(wanted, lastMoved), false);
  if (underSplit && hooks.drawItem) {
    hooks.drawItem(section, number);
    hooks.drawItem(section, wanted);
  }
}

}  // namespace engine
