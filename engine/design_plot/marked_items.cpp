/*
 * Draws selected items, point marks and drag feedback over the current view. The selection lives
 * in the engine's shared loop table: selectSection empties it, refills it with copies and draws
 * it, while drawMarkedItems walks it list by list down to single items. drawViewMarks replays that
 * selection first and then works through the view's own queue, point list and drag items, drawing
 * transformed copies so that the stored items keep their design coordinates. The shared
 * penColourLocked flag links the two: while it is set, point marks leave the pen colour alone, so
 * drawMarkedList resets the colour when it ends.
 */
#include "engine/design_plot/marked_items.h"

#include <cstdint>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/single_items.h"
#include "engine/geometry/transform.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/plot_output/styled_items.h"
#include "engine/plot_output/view_marks.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr int32_t kColourLineTypes = 1000;
constexpr int32_t kFirstClassColourTypes = 1999;
constexpr int16_t kPlainColourLineType = 20;
constexpr int16_t kClassLineTypeBase = 39;
constexpr float kPixel = 0.29f;  // mm of the view a screen pixel covers

bool isAnnotation(ItemKind kind) {
  return kind == ItemKind::Text || kind == ItemKind::Distance || kind == ItemKind::Angle ||
         kind == ItemKind::Radius || kind == ItemKind::Diameter;
}

// Only a Con item with a form above 0 counts; drawViewMarks gives such an item a point mark at its
// point besides drawing it.
bool isConstructionCircle(const Item& item) {
  return item.kind == ItemKind::Con && static_cast<const ConItem&>(item).form > 0;
}

// The item colour in force goes: the plot context returns to its own pen.
void resetItemColour(PlotContext* plot) {
  // Without a locked colour there is nothing to undo, so the call can be repeated freely. The flag
  // is cleared before the plot context is asked for its own pen.
  PlotGlobals& g = plotGlobals();
  if (!g.penColourLocked) return;
  g.penColourLocked = 0;
  resetPlotColour(plot);
}

// Draws a point mark at a plot point when its pixel lies neither right of
// nor below the view; styled takes the pen of the output style, plain the
// colour slot.
void pointMark(EngineView* view, const Item* item, StyleSet* styles, Point2D point) {
  if (!view || !view->plot || !view->plot->surface) return;
  const pal::POINT p = mapPlotPoint(view, point);
  if (p.x > view->displayWidth || p.y > view->displayHeight) return;
  CScreenPlot& surface = *view->plot->surface;
  // The colour slot is the remainder of the pen by 100, so pen 203 selects slot 3. A locked colour
  // is left in force.
  if (!plotGlobals().penColourLocked) surface.SetItemColour(itemOutputStyle(item, nullptr, styles).pen % 100);
  surface.SetDashPattern(0);
  // The 2 is the reach to each side of the centre pixel, which gives 2 + 1 + 2 = 5 pixels.
  surface.FillSquare(p.x, p.y, 2);
}

// A copy of the item brought through the transform and drawn with its
// output style (the copy is consumed).
void drawStyledCopy(EngineContext* workspace, EngineView* view, const Item& item, const Transform2D& placement,
                    StyleSet* styles) {
  // The copy is cut from its list so that it stands alone, and the transform then changes the copy
  // and not the caller's item. It is freed here only when drawStyledItem answers nonzero; on 0 it
  // must not be touched again.
  Item* copy = copyItem(&item);
  copy->next = nullptr;
  transformItem(placement, copy);
  if (drawStyledItem(workspace, view, view->plot, ClipRecord{}, false, nullptr, copy, styles, 0, nullptr) != 0)
    freeItem(&copy);
}

}  // namespace

void redrawItem(bool mark, const Item& item) {
  if (!currentView()) return;
  drawSingleItem(nullptr, item, mark);
}

void drawMarkedList(bool mark, const Item* items) {
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!view) return;
  int32_t previous = 0;
  for (const Item* item = items; item; item = item->next) {
    int32_t t = item->typeCode;
    Item* copy = nullptr;
    // Texts and dimensions cannot be drawn with a colour line type directly, so a copy gets a
    // plain type while t keeps the colour. Type 1456 becomes 20 with t still 1456; type 3456
    // becomes 3 + 39 = 42 with t folded to 1456.
    if (t >= kColourLineTypes && isAnnotation(item->kind)) {
      copy = copyItem(item);
      copy->next = nullptr;
      copy->typeCode = t <= kFirstClassColourTypes ? kPlainColourLineType
                                                   : static_cast<int16_t>(t / kColourLineTypes + kClassLineTypeBase);
      t = t % kColourLineTypes + kColourLineTypes;
    }
    // Runs of equal types share one colour call, but a copied annotation sets the colour again
    // even inside a run. Since previous holds the folded t, a line of type 1456 right after an
    // annotation of type 3456 needs no new call.
    if (t != previous || copy) {
      // Type 1000 itself has remainder 0 and is treated as having no colour of its own. Marked
      // drawing also drops the item colour, whatever the type.
      if (t < kColourLineTypes + 1 || mark)
        resetItemColour(view->plot);
      else
        setItemColour(workspace, view->plot, t);
      previous = t;
    }
    redrawItem(mark, copy ? *copy : *item);
    if (copy) freeItem(&copy);
  }
  // The last run may have left its colour locked, which would tint whatever is drawn next.
  resetItemColour(view->plot);
}

void drawMarkedItems(bool mark) {
  if (!currentView()) return;
  for (const ItemListPtr& entry : engineLoopTable().entries) drawMarkedList(mark, entry.get());
}

void selectSection(bool mark, ItemTreeNode* node) {
  EngineContext* workspace = currentWorkspace();
  // The old selection has to be drawn plainly before the table is cleared, because afterwards its
  // items can no longer be reached.
  if (mark && workspace && workspace->root && currentView()) drawMarkedItems(false);
  clearEngineLoopTable();
  Item* copies = nullptr;
  if (node && workspace) {
    if (node->kind >= kSectionNode) {
      SectionCursor cursor;
      setSectionCursor(workspace, node, &cursor);
      Item* tail = nullptr;
      ItemScan* scan = nullptr;
      startItemScan(cursor, nullptr, nullptr, false, identityTransform(), 0, &scan);
      // The scan ends either by scan becoming null or by a step that yields no item. Items go
      // straight into the list in scan order, and the kept tail saves walking the list for each
      // one.
      while (scan) {
        Item* item = nullptr;
        nextScanItem(&scan, &item);
        if (!item) break;
        appendWithTail(item, &copies, &tail);
      }
      endItemScan(&scan);
    } else if (Item* lone = loneLeafItem(node)) {
      // The leaf's item stays in the section tree, so the selection gets its own copy, cut from
      // any following items.
      copies = copyItem(lone);
      copies->next = nullptr;
    }
  }
  // The list passes to the table and is not freed here. With no node it is null, and the drawing
  // loop then simply finds no items.
  addLoopTableEntry(copies);
  drawMarkedItems(mark);
}

void drawPointMarkStyled(const Item* item, StyleSet* styles, Point2D point) {
  pointMark(currentView(), item, styles, point);
}

void drawSnapPointMark(ScreenPlotRef surface, const Item* item, Point2D point) {
  ScreenPlotRef held = std::move(surface);
  EngineView* view = currentView();
  if (!view) return;
  Point2D at;
  transformPoint(point, view->plotState.plotTransform, at);
  pointMark(view, item, view->display1.plotStyles, at);
}

EngineView* drawViewMarks(ScreenPlotRef surface) {
  // The reference handed in is kept until the function returns, while the drawing goes to the
  // surface of the current view's plot.
  ScreenPlotRef held = std::move(surface);
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!view || !view->plot || !view->plot->surface) return view;
  drawMarkedItems(true);
  redrawMarks(true);
  const Transform2D& placement = view->plotState.plotTransform;
  StyleSet* styles = view->display1.plotStyles;
  for (const QueuedViewItem& entry : view->drawQueue) {
    // Queue entries that carry a second text or have no item are passed over.
    if (!entry.secondText.empty() || !entry.item) continue;
    if (isConstructionCircle(*entry.item)) {
      Point2D centre;
      transformPoint(asCon(entry.item.get())->point, placement, centre);
      drawPointMarkStyled(entry.item.get(), styles, centre);
    }
    drawStyledCopy(workspace, view, *entry.item, placement, styles);
  }
  for (const ViewPointMark& mark : view->pointList) {
    Point2D at;
    transformPoint(mark.point, placement, at);
    drawPointMarkStyled(mark.item.get(), styles, at);
  }
  if (view->dragFeedbackItems && view->rangeDrawn) {
    // The drag offset in pixels as design distances (pixel y runs down).
    const float scale = transformScale(placement);
    // A pixel covers 0.29 mm of the view, so at scale 2 it is 0.145 design units, and a drag of 10
    // right and 20 down becomes a shift of 1.45 and -2.9. A scale of 0 gives no shift instead of a
    // division by zero.
    const float perPixel = scale > 0.0f ? kPixel / scale : 0.0f;
    const Transform2D shift{view->dragOffset[0] * perPixel, -view->dragOffset[1] * perPixel, 1.0f, 0.0f, 0.0f, 1.0f};
    Transform2D shifted;
    // The shift is in design units, so it is composed ahead of the placement.
    composeTransform(shift, placement, shifted);
    for (const Item* item = view->dragFeedbackItems.get(); item; item = item->next)
      drawStyledCopy(workspace, view, *item, shifted, styles);
  }
  // One last call without an item closes the series of styled items before the surface is flushed.
  drawStyledItem(workspace, view, view->plot, ClipRecord{}, false, nullptr, nullptr, styles, 0, nullptr);
  view->plot->surface->Flush();
  return view;
}

}  // namespace engine
