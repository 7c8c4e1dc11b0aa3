// Clipping the fills of an item walk to its window, piece by piece.
#include "engine/walks/fill_clip_walk.h"

#include <utility>

#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

bool isFillLineType(int16_t lineType) { return lineType >= 1000 && lineType <= 1999; }

bool isFillPieceHeader(const SectionItem& section) {
  return isFillLineType(section.lineType) && section.typeCode == kFillPieceClass && section.marginMode == 0;
}

// Takes over the chain. The head is released first because appending to an empty list has to set a
// new one, and the smart pointer must not hold the old head meanwhile.
void appendOwned(ItemListPtr& list, Item* chain) {
  Item* head = list.release();
  appendItemChain(chain, &head);
  list.reset(head);
}

// The fill section's box, grown by its width when its code asks for it.
void noteFillBox(FillClipState& s, const SectionItem& section) {
  BoundingBox box = section.box;
  // The last digit of the mode decides: 10 leaves the box as it is, 11 widens it by the margin on
  // all four sides.
  if (section.marginMode % 10 != 0) {
    box.xmin -= section.margin;
    box.ymin -= section.margin;
    box.xmax += section.margin;
    box.ymax += section.margin;
  }
  s.fillBox = box;
  s.fillBoxKnown = true;
}

// Each section raises the depth, piece headers included, so that its own END can lower it again.
// Only a piece header separates outlines; the first other section is kept as the fill's header and
// later ones merely count.
void stepSection(FillClipState& s, SectionItem& section, bool wholeWindow, bool mirrored) {
  ++s.depth;
  if (isFillLineType(section.lineType)) s.lineType = section.lineType;
  if (isFillPieceHeader(section)) {
    // A new header ends the piece before it. For the first header of a fill with nothing collected
    // yet there is nothing to close.
    if (s.collected || s.insideFill) closePiece(s, wholeWindow, mirrored);
    s.insideFill = true;
    return;
  }
  if (!s.header) {
    s.header.reset(copyItem(&section));
    if (section.typeCode >= kFillAreaClass && isFillLineType(section.lineType)) noteFillBox(s, section);
  }
}

// The fill is finished: its header, the pieces made and its END are handed
// out, then the other items met inside it; a fill of which nothing remains
// hands out only those.
void finishFill(FillClipState& s) {
  Item* out = nullptr;
  if (s.output) {
    Item* header = s.header.release();
    if (!header) {
      SectionItem* made = newNamedSectionItem("FILL", 0);
      made->typeCode = kFillAreaClass;
      made->lineType = s.lineType ? s.lineType : kClipFillLineType;
      header = made;
    }
    appendItem(&out, header);
    appendItemChain(s.output.release(), &out);
    appendItem(&out, newItemOf<Item>(ItemKind::End));
  }
  appendItemChain(s.pending.release(), &out);
  appendOwned(s.handOut, out);
  // What is left of the finished fill is dropped, so a later header or outline cannot mix with it;
  // the hand-out list stays, as the caller still has to empty it.
  s.header.reset();
  s.fillOutline.reset();
  s.collected.reset();
  s.insideFill = false;
  s.fillBoxKnown = false;
  s.active = false;
}

}  // namespace

bool walkIsMirrored(const ItemWalk* walk) { return walk && walkMirrors(walk); }

void beginFillClip(ItemWalk* walk, int16_t lineType, int16_t depthLimit) {
  FillClipState& s = walk->fillClip;
  s.collected.reset();
  s.fillOutline.reset();
  s.output.reset();
  s.handOut.reset();
  s.pending.reset();
  s.header.reset();
  // With the walk at level 2 this is 3: the fill's header raises the depth from 2 to 3, a piece to
  // 4, the piece's END brings it back to 3, and only the fill's END takes it to 2, below the
  // limit.
  s.fillDepth = static_cast<int16_t>(walk->level + 1);
  s.depth = walk->level;
  s.lineType = lineType;
  s.depthLimit = depthLimit;
  s.fillClip = depthLimit > 9;
  s.insideFill = false;
  s.fillBoxKnown = false;
  s.pieceCount = 0;
  s.clipping = walk->windowMode == kWindowBox;
  if (s.clipping) s.window = walk->windowBox;
  s.active = true;
}

void fillClipStep(EngineContext*, ItemWalk* walk, int mode, bool wholeWindow, Item** slot) {
  FillClipState& s = walk->fillClip;
  Item* item = *slot;
  *slot = nullptr;
  if (!item) return;
  const bool mirrored = (mode & kFillClipReverseMirrored) != 0 && walkIsMirrored(walk);
  // Two lists grow side by side: the outline keeps the uncut copy, the collected list what lies in
  // the window. When clipping, the item itself is freed since its cut pieces replace it; otherwise
  // it moves into the list.
  if (isLineKind(item->kind)) {
    appendOwned(s.fillOutline, copyItem(item));
    if (s.clipping) {
      Item* pieces = nullptr;
      clipItemToBox(*item, s.window, &pieces);
      appendOwned(s.collected, pieces);
      freeItem(&item);
    } else {
      appendOwned(s.collected, item);
    }
    return;
  }
  if (SectionItem* section = asSection(item)) {
    stepSection(s, *section, wholeWindow, mirrored);
    freeItem(&item);
    return;
  }
  if (item->kind == ItemKind::End) {
    --s.depth;
    // The last piece has no following header to close it, so it is closed here, before the fill is
    // put together from the output.
    if (s.depth < s.fillDepth) {
      closePiece(s, wholeWindow, mirrored);
      finishFill(s);
    }
    freeItem(&item);
    return;
  }
  appendOwned(s.pending, item);
}

bool nextClippedItem(ItemWalk* walk, Item** out) {
  FillClipState& s = walk->fillClip;
  Item* item = s.handOut.release();
  if (!item) return false;
  // The rest of the chain goes back before the item is unlinked; the caller thus gets a single
  // item and frees nothing else with it.
  s.handOut.reset(item->next);
  item->next = nullptr;
  if (item->kind == ItemKind::Section) ++walk->level;
  if (item->kind == ItemKind::End) --walk->level;
  s.lastKind = item->kind;
  *out = item;
  return true;
}

void rewalkForFillClip(EngineContext* workspace, ItemWalk* walk, Item** list) {
  const int16_t level = walk->level;
  // The running state is set aside whole, because the steps below use the same member of the walk;
  // it is moved back at the end.
  FillClipState saved = std::move(walk->fillClip);
  walk->fillClip = FillClipState{};
  beginFillClip(walk, kClipFillLineType, kFillClipDepthLimit);
  FillClipState& s = walk->fillClip;
  // beginFillClip takes the window from the walk alone, so a window already set in the saved state
  // is carried over. The border line type and tolerance were cleared with the fresh state and need
  // the same.
  if (saved.clipping) {
    s.window = saved.window;
    s.clipping = true;
  }
  s.borderLineType = saved.borderLineType;
  s.tolerance = saved.tolerance;
  Item* result = nullptr;
  for (Item* item = *list; item;) {
    // The step consumes the item, so its successor is read and the link cut beforehand.
    Item* next = item->next;
    item->next = nullptr;
    fillClipStep(workspace, walk, kFillClipReverseMirrored, true, &item);
    for (Item* produced = nullptr; nextClippedItem(walk, &produced);) appendItem(&result, produced);
    item = next;
  }
  *list = result;
  walk->fillClip = std::move(saved);
  walk->level = level;
}

}  // namespace engine
