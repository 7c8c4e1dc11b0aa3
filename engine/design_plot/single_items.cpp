/*
 * Brings small changes onto the current view's surface without replotting all of it. The drawing
 * routines take their view from drawingView and return quietly when it yields none. Items pass to
 * drawSingleItem, which paints by a temporary section tree, by the file window frame or by
 * drawItemThroughOverlay. Erasing is the same drawing with eraseMode set in the view's plot
 * context; that flag is shared, so the callers of setEraseMode put it back to 0 before they
 * return. drawAwayEntry erases a queued copy and draws the item afresh, while expireQueuedItems
 * only drops entries from the queue.
 */
#include "engine/design_plot/single_items.h"

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/dimensions/plot_substitution.h"
#include "engine/design_plot/line_marks.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/filters/item_attributes.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/file_window_frame.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot_output/styled_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/colour_sections.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// A colour section's class is this base plus its colour number, so colour 3 gives class 1003. The
// base itself means no colour: the tests ask for more than 1000.
constexpr int16_t kColourClassBase = 1000;
constexpr int32_t kImageFrameMode = 0;
constexpr int32_t kFileWindowFrameMode = 4;
constexpr int32_t kPreviewFrameMode = 7;

bool isDimension(ItemKind kind) {
  return kind == ItemKind::Distance || kind == ItemKind::Angle || kind == ItemKind::Radius ||
         kind == ItemKind::Diameter;
}

// The kind is tested first because the cast to ConItem is valid for that kind only.
bool isConstructionCircle(const Item& item) {
  return item.kind == ItemKind::Con && static_cast<const ConItem&>(item).form > 0;
}

// The view draws: a workspace with a section tree, a view with a plot
// context on a surface.
EngineView* drawingView(EngineContext** workspace) {
  EngineView* view = currentView();
  EngineContext* w = currentWorkspace();
  if (!view || !w || !w->root || !view->plot || !view->plot->surface) return nullptr;
  // Written on success only, so callers must test the returned view before they use their
  // workspace pointer.
  if (workspace) *workspace = w;
  return view;
}

// The item numbers the view's filter lets through in its own section
// (every number when it has no item ranges).
bool inItemRanges(const ItemFilter& filter, int16_t number) {
  const RangeNode* first = findFilterCategory(&filter, kCatItems);
  if (!first) return true;
  // Both ends of a range count: with the ranges 1..5 and 9..9, number 9 passes and 7 does not.
  for (const RangeNode* r = first; r; r = r->nextRange)
    if (number >= r->low && number <= r->high) return true;
  return false;
}

// The centre point mark of a construction circle.
void drawConstructionCentre(EngineView* view, const Item& item) {
  if (!isConstructionCircle(item)) return;
  // transformItem changes the item in place, so the placement is applied to a copy and the
  // caller's item keeps its design coordinates.
  Item* copy = copyItem(&item);
  transformItem(view->plotState.plotTransform, copy);
  drawPointMarkPlain(view, copy, view->display1.plotStyles, asCon(copy)->point);
  freeItem(&copy);
}

}  // namespace

bool setEraseMode(PlotContext* plot, bool erase) {
  if (!plot) return false;
  if (erase && plot->mode != kDeviceModeScreen) {
    engineStatus().statusCode.set(status::ADVERS);
    // The callers here do not look at the result, so the mode has to be left at a definite value:
    // on another device the drawing that follows is a normal one.
    plot->eraseMode = 0;
    return false;
  }
  plot->eraseMode = erase ? 1 : 0;
  return true;
}

int32_t shownDepth(const EngineView& view, const SectionCursor& cursor) {
  if (!cursor.section || !view.sectionCursor.section) return 0;
  if (!cursorContains(view.sectionCursor, cursor)) return 0;
  // Levels are counted from the view's own section: with the view at level 2 and the cursor at
  // level 4 the depth is 4 - 2 + 1 = 3. The containment test above keeps the result from being
  // taken for a section outside the view.
  return sectionLevel(cursor) - sectionLevel(view.sectionCursor) + 1;
}

void drawSingleItem(ItemTreeNode* node, const Item& item, bool preview) {
  EngineContext* workspace = nullptr;
  EngineView* view = drawingView(&workspace);
  if (!view) return;
  StyleSet* styles = view->display1.plotStyles;
  int16_t sectionClass = 0;
  // With a node the class comes from the enclosing colour section, and the item's own typeCode is
  // not consulted. Without one, as for the copies in the draw queue, a typeCode above 1000 is
  // itself taken as the class, except in a preview.
  if (node) {
    const ColourSection colour = enclosingColourSection(node, 0);
    if (colour.colour > 0) sectionClass = static_cast<int16_t>(kColourClassBase + colour.colour);
  } else if (!preview && item.typeCode > kColourClassBase) {
    sectionClass = item.typeCode;
  }
  // Texts and dimensions take this way even with class 0; other kinds need a colour class. END and
  // SECTION items never do, since the item is to be wrapped alone in a section of its own.
  const bool plotted = item.kind == ItemKind::Text || isDimension(item.kind) ||
                       (sectionClass > 0 && item.kind != ItemKind::End && item.kind != ItemKind::Section);
  if (plotted) {
    // A temporary SECTION of that class (blank name, no fill mode) around a
    // copy, drawn by the item plotter so that the item looks exactly as in
    // a repaint: the walk meets the SECTION and takes up its colour.
    ItemTreeNode* section = newNamedSectionNode("");
    Item* copy = copyItem(&item);
    copy->next = nullptr;
    copy->number = kFirstItemNumber;
    BoundingBox box;
    itemBox(copy, &box);
    SectionItem* holder = newNamedSectionItem("", kFirstItemNumber);  // consumed by the tree
    holder->typeCode = sectionClass;
    holder->box = box;
    // Receives the node made for the holder, so that the copy lands inside the coloured section;
    // the outer section serves when no node comes back.
    ItemTreeNode* inner = nullptr;
    insertItemInSection(workspace, holder, section, &inner);
    insertItemInSection(workspace, copy, inner ? inner : section, nullptr);
    section->box = box;
    SectionCursor cursor;
    setSectionCursor(workspace, section, &cursor);
    // A fresh filter without categories, so the view's own filter has no say here. A caller that
    // wants it applied must test the item beforehand, as drawItemInView does.
    ItemFilter all;
    initItemFilter(&all);
    ItemPlotRequest request;
    request.cursor = &cursor;
    request.filter = &all;
    request.scanMode = 1;
    request.placement = view->plotState.plotTransform;
    request.settings = &view->display1;
    plotItems(workspace, view, view->plot, request);
    resetItemFilter(&all);
    // The copy and the holder were handed to the tree, so they go with it and must not be freed
    // separately.
    freeItemTree(&section);
    return;
  }
  if (item.kind == ItemKind::Image || item.kind == ItemKind::FileWin) {
    Item* copy = copyItem(&item);
    copy->next = nullptr;
    transformItem(view->plotState.plotTransform, copy);
    FileWindowFrameState state;
    // Preview decides before the kind does: an image and a file window both get mode 7 in a
    // preview, otherwise 0 and 4.
    const int32_t mode =
        preview ? kPreviewFrameMode : item.kind == ItemKind::Image ? kImageFrameMode : kFileWindowFrameMode;
    drawFileWindowFrame(view, view->plot, &state, *copy, mode);
    freeItem(&copy);
    return;
  }
  drawItemThroughOverlay(item, styles);
}

void drawItemThroughOverlay(const Item& item, StyleSet* styles) {
  EngineContext* workspace = nullptr;
  EngineView* view = drawingView(&workspace);
  if (!view || item.kind == ItemKind::End || item.kind == ItemKind::Section) return;
  // The copy is placed in view coordinates and then given up to the drawing, neither of which may
  // happen to the caller's item. Cutting next keeps the items that follow it in a list out of the
  // drawing.
  Item* copy = copyItem(&item);
  copy->next = nullptr;
  transformItem(view->plotState.plotTransform, copy);
  // drawStyledItem consumes what it draws; a kind it does not know is
  // handed back.
  if (drawStyledItem(workspace, view, view->plot, ClipRecord{}, false, nullptr, copy, styles, 0, nullptr) != 0)
    freeItem(&copy);
  drawStyledItem(workspace, view, view->plot, ClipRecord{}, false, nullptr, nullptr, styles, 0, nullptr);
  // What the drawing substituted for the workspace goes after an erase.
  if (view->plot->eraseMode) freeWorkspaceScratch(workspace);
}

void drawItemInView(const SectionCursor& cursor, const Item& item, bool erase) {
  EngineContext* workspace = nullptr;
  EngineView* view = drawingView(&workspace);
  if (!view || view->display1.specialScan) return;
  // A working copy that moves down into the section for a SECTION item. The caller's cursor stays
  // as it was and is still used below for drawing the item and building its label.
  SectionCursor at = cursor;
  ItemTreeNode* node = nullptr;
  if (item.kind == ItemKind::Section) {
    if (!cursor.section) return;
    node = findItemByNumber(cursor.section, item.number);
    if (!node || node->kind < kSectionNode) return;
    // An external section continues in another workspace: its node goes on the stack and the
    // cursor moves to that workspace's root. When the reference is not there or the stack is full,
    // the cursor stays on the node itself.
    if (node->kind == kExternalNode && node->record && node->record->ref && node->record->ref->workspace &&
        at.depth < kMaxCursorDepth) {
      at.stack[at.depth++] = node;
      at.workspace = node->record->ref->workspace;
      at.section = at.workspace->root;
    } else {
      at.section = node;
    }
    // Comes after the stack, workspace and section have been changed, because the transform has to
    // belong to the new position.
    updateCursorTransform(false, &at);
    if (!at.section) return;
  }
  const int32_t depth = shownDepth(*view, at);
  if (depth <= 0) return;
  if (item.kind != ItemKind::Section) {
    // The item ranges refer to numbers in the view's own section, so they are applied at depth 1
    // only. In a deeper section the same number belongs to a different item.
    if (depth == 1 && !inItemRanges(view->filter, item.number)) return;
    if (!itemPassesFilter(workspace, &view->filter, &item)) return;
  }
  // Must come before setEraseMode: drawAwayEntry ends by setting eraseMode to 0, which would turn
  // the erase of this line into a normal drawing.
  if (erase && item.kind == ItemKind::Line) drawQueuedItems(nullptr, view);
  setEraseMode(view->plot, erase);
  if (item.kind == ItemKind::Section) {
    redrawViewSection(depth, false, at);
  } else {
    drawSingleItem(cursor.section, item, false);
    if (view->display1.showLineMarks && (item.kind == ItemKind::Line || item.kind == ItemKind::Bezier)) {
      Item* copy = copyItem(&item);
      copy->next = nullptr;
      transformItem(view->plotState.plotTransform, copy);
      std::string label;
      relativeSectionPath(cursor, view->sectionCursor, &label);
      // Counts sections below the view's own. For an item at depth 3 this is 2; without
      // labelWithPath it is cut to 1 and the path is emptied, while at depth 1 it is 0 and the
      // label is left alone.
      int32_t labelDepth = depth - 1;
      if (!view->display1.labelWithPath && labelDepth >= 1) {
        label.clear();
        labelDepth = 1;
      }
      const OutputStyle style = itemOutputStyle(copy, nullptr, view->display1.plotStyles);
      drawLineMarks(view, view->plot, view->display1, copy, label, labelDepth, style.pen % 100);
      freeItem(&copy);
    }
  }
  view->plot->eraseMode = 0;
}

void drawSectionInView(const SectionCursor& cursor, bool erase) {
  EngineView* view = drawingView(nullptr);
  if (!view) return;
  const int32_t depth = shownDepth(*view, cursor);
  if (depth <= 0) return;
  setEraseMode(view->plot, erase);
  redrawViewSection(depth, false, cursor);
  view->plot->eraseMode = 0;
}

void drawAwayEntry(const QueuedViewItem& entry) {
  EngineContext* workspace = nullptr;
  EngineView* view = drawingView(&workspace);
  if (!view || !entry.item) return;
  setEraseMode(view->plot, true);
  // The queued copy is drawn without a node, so its colour can only come from its own typeCode.
  drawSingleItem(nullptr, *entry.item, false);
  if (isConstructionCircle(*entry.item)) drawConstructionCentre(view, *entry.item);
  view->plot->eraseMode = 0;
  // The item as it is now, found by its section path and number.
  const std::string path = stringToStd(entry.path);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  SectionCursor at;
  platform::StatusWord status;
  resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), root, &at, &status);
  // An item or section that is no longer found is simply left erased. What getItemByNumber hands
  // out is freed here after the drawing.
  if (status.isBlank() && at.section && entry.number > 0) {
    Item* now = nullptr;
    if (getItemByNumber(at, entry.number, &now).isBlank() && now) {
      drawSingleItem(at.section, *now, false);
      freeItem(&now);
    }
  }
  // A failed lookup or a refused erase is no error for the caller. The clear also drops a status
  // that was set before the call, so read that one first.
  engineStatus().statusCode.clear();
}

void drawQueuedItems(ScreenPlotRef surface, EngineView* view) {
  ScreenPlotRef held = std::move(surface);
  if (!view) return;
  // Entries are taken off the queue first: drawing an entry away may queue
  // nothing new, but the queue is empty afterwards whatever happens.
  std::deque<QueuedViewItem> entries = std::move(view->drawQueue);
  // A moved-from deque is valid but its content is unspecified, so only this clear guarantees an
  // empty queue.
  view->drawQueue.clear();
  // drawAwayEntry finds the current view by itself; the view passed in supplies only the queue.
  for (const QueuedViewItem& entry : entries) drawAwayEntry(entry);
  if (held) held->Flush();
}

bool expireQueuedItems(EngineView* view) {
  if (!view) return false;
  // Commands never advance the expiry clock and the view keeps no lifetime
  // or limit of its own, so the expiry mark is 0 and every entry with a
  // positive expiry value goes with the trim.
  constexpr int32_t kExpiryMark = 0;
  constexpr int32_t kAgedLimit = 0;
  bool removed = false;
  int32_t lastPositive = kExpiryMark;
  // The walk ends after the first positive expiry. With the values -1, 0, 5, -2 it removes the -1,
  // keeps the 0, stops behind the 5 and never reaches the -2.
  for (auto it = view->drawQueue.begin(); it != view->drawQueue.end() && lastPositive <= kExpiryMark;) {
    const int32_t expiry = it->expiry;
    if (expiry > 0) lastPositive = expiry;
    if (expiry < 0 || (expiry > 0 && expiry <= kExpiryMark)) {
      it = view->drawQueue.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  // Counts every positive expiry, but the loop below removes only those with a second text, so it
  // may reach the end of the queue with aged still above 0. Nothing is redrawn for the entries
  // removed.
  int32_t aged = 0;
  for (const QueuedViewItem& entry : view->drawQueue) aged += entry.expiry > 0 ? 1 : 0;
  for (auto it = view->drawQueue.begin(); aged > kAgedLimit && it != view->drawQueue.end();) {
    if (!it->secondText.empty() && it->expiry > 0) {
      it = view->drawQueue.erase(it);
      --aged;
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

bool unhighlightItem(ScreenPlotRef surface, const SectionCursor& cursor, int16_t number) {
  ScreenPlotRef held = std::move(surface);
  EngineView* view = currentView();
  if (!view || view->drawQueue.empty()) return false;
  bool removed = false;
  int32_t ownLines = 0;
  for (auto it = view->drawQueue.begin(); it != view->drawQueue.end();) {
    if (!it->secondText.empty()) {
      ++ownLines;
      ++it;
      continue;
    }
    // Sections are compared by pointer. When the cursor passes through an external section its
    // outermost one must agree too, because the same section and number can be shown through
    // several of them.
    const bool match = it->section == cursor.section && it->number == number &&
                       (cursor.depth < 1 || it->external == cursor.stack[0]);
    if (!match) {
      ++it;
      continue;
    }
    // The entry is drawn away before it is erased from the queue, as the drawing reads it. This
    // relies on the drawing leaving the queue alone, since an insertion would invalidate the deque
    // iterator. The loop goes on, so duplicates are removed as well.
    drawAwayEntry(*it);
    it = view->drawQueue.erase(it);
    removed = true;
  }
  if (ownLines > 0 && expireQueuedItems(view)) removed = true;
  return removed;
}

void highlightItem(ScreenPlotRef surface, const Item& item, bool erase) {
  ScreenPlotRef held = std::move(surface);
  EngineView* view = drawingView(nullptr);
  if (!view) return;
  setEraseMode(view->plot, erase);
  drawSingleItem(nullptr, item, false);
  drawConstructionCentre(view, item);
  view->plot->eraseMode = 0;
}

void drawItemRangeInView(int16_t low, int16_t high) {
  EngineContext* workspace = nullptr;
  EngineView* view = drawingView(&workspace);
  if (!view) return;
  // Set before the section test, so it is marked even when the range turns out not to be visible.
  view->rangeDrawn = 1;
  const SectionCursor& current = workspace->currentSection;
  if (!cursorContains(view->sectionCursor, current) && !cursorContains(current, view->sectionCursor)) return;
  RangeNode* range = newRangeNode();
  range->category = kCatItems;
  range->low = low;
  range->high = high;
  range->nextRange = nullptr;
  // The range goes in front of the view's categories, which stay linked behind it and keep
  // applying during the redraw.
  range->nextCategory = view->filter.categories;
  RangeNode* saved = view->filter.categories;
  view->filter.categories = range;
  redrawViewSection(1, false, current);
  view->filter.categories = saved;
  // Unlinked before the release, so that the view's own categories, now back in its filter, cannot
  // be released along with the temporary node.
  range->nextCategory = nullptr;
  releaseRangeNode(&range);
}

}  // namespace engine
