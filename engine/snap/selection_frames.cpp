// Selection frames and the redraw regions of hints and frames.
#include "engine/snap/selection_frames.h"

#include <cmath>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/segments.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/redraw_regions.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/snap/snap_points.h"

namespace engine {

namespace {

// About 162 degrees. Towards a half turn the tangents at an arc's ends become parallel and their
// meeting point runs off to infinity, so wider arcs get no corner.
constexpr float kCornerSweepLimit = 0.9f * std::numbers::pi_v<float>;
constexpr int kNearSearchFlags = 0x2C9FE;

bool isStraightLine(const Item* item) {
  const LineItem* line = asLine(item);
  return line && line->geometry.radius <= 0.0f;
}

// Calls visit for every item of the list's entries, scanned with the filter
// (null: everything). A failed scan resets the status to blank; visit may
// return true to keep the scan out of the section just met.
template <typename Visit>
bool scanListItems(const ItemListEntry* list, const ItemFilter* filter, Visit visit) {
  bool failed = false;
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    // The copy is cut off from its successors so that each scan covers one entry, starting from
    // that entry's own cursor.
    ItemListEntry single = *entry;
    single.next = nullptr;
    ItemScan* scan = nullptr;
    startItemScan(entry->cursor, filter, &single, false, identityTransform(), 2, &scan);
    for (Item* met = nullptr; scan;) {
      nextScanItem(&scan, &met);
      if (!met) break;
      // Ownership is taken here and the item is released at the end of the pass, so visit must not
      // keep the pointer.
      ItemPtr own(met);
      if (visit(met, scan->depth) && scan->walk) walkSkipCurrent(scan->walk);
    }
    // A failure in one entry does not stop the others; clearing the status keeps it from being
    // counted again for the next entry.
    if (!engineStatus().statusCode.isBlank()) failed = true, clearStatus(engineStatus());
  }
  return !failed;
}

// The box of the frame's items: a class-992 section by its own box, other
// sections by their contents; construction items, masks and ends add nothing.
BoundingBox framedBox(const ItemListEntry* list, const ItemFilter* filter) {
  BoundingBox box;
  resetBox(&box);
  // The scan's result is not used: after a failure the box covers whatever was met. With no items
  // it stays as resetBox left it.
  scanListItems(list, filter, [&](const Item* met, int) {
    if (met->kind == ItemKind::Section) {
      // Returning false lets the scan go on into the section, whose contents then add their own
      // boxes. For an image frame, true skips the contents, so parts reaching beyond the frame do
      // not enlarge the box.
      if (met->typeCode != kClassImageFrame) return false;
      unionBox(static_cast<const SectionItem*>(met)->box, &box);
      return true;
    }
    if (met->kind == ItemKind::Con || met->kind == ItemKind::Mask || met->kind == ItemKind::End) return false;
    BoundingBox b;
    itemBox(met, &b);
    if (!isBoxEmpty(b)) unionBox(b, &box);
    return false;
  });
  return box;
}

// The class of the one item the list names when that is a section of class
// 900 or more; 0 otherwise.
int16_t singleSectionClass(const ItemListEntry* list) {
  // One entry with one range of one number is required: 7..7 qualifies, 7..8 gives 0.
  if (!list || list->next || !list->ranges || list->ranges->next) return 0;
  if (list->ranges->first != list->ranges->last || !list->cursor.section) return 0;
  const ItemTreeNode* node = findSectionNode(list->cursor.section, list->ranges->first);
  const int16_t sectionClass = node && node->record ? node->record->sectionClass : int16_t(0);
  return sectionClass >= 900 ? sectionClass : int16_t(0);
}

void addWidened(BoundingBox box, RectNode** list) {
  growBox(box, kPointTolerance, &box);
  addBoxToRectList(box, list);
}

// Once the whole view is redrawn, single boxes add nothing, so they are freed;
// eraseSelectionFrames reads the flag and stops collecting.
void setFullRedraw(RedrawRegion* region) {
  region->fullRedraw = 1;
  freeRectList(&region->boxes);
}

}  // namespace

bool isPlainSelection(EngineContext* workspace, const ItemListEntry* list) {
  (void)workspace;
  if (!list) return true;
  bool plain = true;
  // visit returns false throughout, so section contents are examined too, at a greater depth. A
  // section of class 950 keeps the selection plain at depth 0 but not at depth 1.
  const bool scanned = scanListItems(list, nullptr, [&](const Item* met, int depth) {
    switch (met->kind) {
      case ItemKind::Text:
      case ItemKind::Con:
      case ItemKind::Mask:
      case ItemKind::Image:
      case ItemKind::FileWin: plain = false; break;
      case ItemKind::Section:
        if (met->typeCode > 900 && depth != 0) plain = false;
        break;
      default: break;
    }
    return false;
  });
  // A list that could not be scanned completely counts as plain, even if an item met before the
  // failure said otherwise.
  return !scanned || plain;
}

void addSelectionFrame(EngineContext* workspace, EngineView* view, const SelectionOwner* owner) {
  if (!view || !owner) return;
  const bool everything = owner->items || (workspace && workspace->mode == 2);
  ItemPtrOf<SectionItem> frame(newItemOf<SectionItem>());
  frame->box = framedBox(owner->items, everything ? nullptr : &view->filter);
  frame->number = 0;
  frame->typeCode = singleSectionClass(owner->items);
  SelectionFrame node;
  node.item = std::move(frame);
  // Only the pointer is stored, and eraseSelectionFrames reads the owner's kind and items through
  // it, so the owner must outlive the frame.
  node.owner = owner;
  view->selectionFrames.push_back(std::move(node));
}

void addItemRedrawRegion(const Item* item, const SectionCursor& cursor, RectNode** list) {
  (void)cursor;
  if (!item || !list) return;
  BoundingBox box;
  switch (item->kind) {
    case ItemKind::Line: {
      const SegmentGeom& s = asLine(item)->geometry;
      // Straight lines add no region; eraseSelectionFrames therefore asks for a full redraw before
      // it gets here with one.
      if (s.radius <= 0.0f) return;
      // The box of the full circle is taken even for a short arc, which spares working out which
      // extremes the arc passes.
      box = {s.centre.x - s.radius, s.centre.x + s.radius, s.centre.y - s.radius, s.centre.y + s.radius};
      // The corner can lie outside the circle's box: with radius 10 around the origin, an arc from
      // 45 to 135 degrees has its tangents meet at about (0, 14.1), while the box ends at 10.
      if (std::fabs(s.sweep) < kCornerSweepLimit) {
        Point2D corner;
        arcTangentCorner(s, corner);
        addPointToBox(corner, &box);
      }
      break;
    }
    case ItemKind::Text:
    case ItemKind::Arrow:
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: itemBox(item, &box); break;
    case ItemKind::Bezier: {
      const BezierItem* c = asBezier(item);
      itemBox(item, &box);
      // This is the curve's point at parameter 1/2: with x values 0, 0, 8 and 8 it gives (0 + 0 +
      // 24 + 8) / 8 = 4. The control points are added because they can lie well off the curve.
      addPointToBox((c->start + 3.0f * c->control1 + 3.0f * c->control2 + c->end) / 8.0f, &box);
      addPointToBox(c->control1, &box);
      addPointToBox(c->control2, &box);
      break;
    }
    case ItemKind::Section:
    case ItemKind::Image: {
      BoundingBox whole;
      itemBox(item, &whole);
      if (isBoxEmpty(whole)) return;
      // Nine small boxes stand in for the whole one, so the inside of a large frame is not
      // redrawn. Each is widened here and once more in addWidened, and the return below avoids
      // adding the unset outer box.
      for (int i = 0; i < 9; ++i) {
        BoundingBox handle;
        boxFromPoints(frameHandlePoint(whole, i), frameHandlePoint(whole, i), &handle);
        growBox(handle, kPointTolerance, &handle);
        addWidened(handle, list);
      }
      return;
    }
    default: return;
  }
  addWidened(box, list);
}

bool eraseHints(EngineView* view, RedrawRegion* region) {
  if (!view) return false;
  // Noted before the list is cleared, because it decides both the redraw and the result. Without a
  // region the hints are still removed.
  const bool any = !view->constructionLines.empty();
  // The view's hints carry no item of their own: their areas are not known
  // and the view is redrawn whole.
  if (region && any) setFullRedraw(region);
  view->constructionLines.clear();
  return any;
}

void eraseSelectionFrames(EngineView* view, RedrawRegion* region) {
  if (!view) return;
  for (SelectionFrame& frame : view->selectionFrames) {
    // With no region to fill, or the whole view already due, the remaining frames need no boxes;
    // the list is cleared below in either case.
    if (!region || region->fullRedraw) break;
    if (!frame.item || isStraightLine(frame.item.get())) {
      setFullRedraw(region);
      break;
    }
    // The box may be replaced below, so a copy is changed and the stored frame stays as it was.
    ItemPtr copy(copyItem(frame.item.get()));
    // For a list box owner the box is worked out again from the items as they are now, unfiltered,
    // instead of using the one stored when the frame was added.
    if (frame.owner && frame.owner->kind == kListBoxOwner && copy && copy->kind == ItemKind::Section)
      static_cast<SectionItem*>(copy.get())->box = framedBox(frame.owner->items, nullptr);
    addItemRedrawRegion(copy.get(), frame.section, &region->boxes);
  }
  view->selectionFrames.clear();
}

bool nearItemsOutsideList(EngineContext* workspace, EngineView* view, Point2D point, float aperture,
                          const ItemListEntry* list) {
  if (!workspace || !view) return false;
  const SnapCandidateList near = collectSnapCandidates(view, point, aperture, workspace->currentSection, nullptr,
                                                       kNearSearchFlags, false, kSnapAxisFull);
  if (near.empty()) return false;
  // One candidate from the list is enough for false: of three nearby items, two outside and one
  // inside still give false. Candidates without an item do not count against the result.
  for (const SnapCandidate& c : near)
    if (c.item && isItemInListEntries(list, c.cursor, c.item->number)) return false;
  return true;
}

}  // namespace engine
