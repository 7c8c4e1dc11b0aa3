#pragma once
// Showing a selection and the marks drawn on top of a screen plot: the items
// of the selection (the engine's loop table) drawn in the view's marked look
// or plainly again, a section made the only selection, square point marks,
// and everything a screen plot shows over the design afterwards (the marked
// selection, the workspace's point symbols, the highlighted items, the
// view's point list and its drag feedback).
//
// All drawing goes to the current view; without one nothing is drawn. Items
// handed in are only read.
#include "engine/base/point2d.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct EngineView;
struct Item;
struct ItemTreeNode;
struct StyleSet;

// Draws one item in the current view, in the marked look when mark is set.
void redrawItem(bool mark, const Item& item);
// Draws the items of one list, marked or plainly: colour line types (1000
// and above) put their colour on the device once per run of equal types when
// drawn plainly; texts and dimensions of colour line types are drawn through
// a copy of line type 20 (classes up to 1999) or class + 39.
void drawMarkedList(bool mark, const Item* items);
// The same for every entry of the selection.
void drawMarkedItems(bool mark);
// Makes the section (or the single item of a leaf node) the only entry of
// the selection and draws it; with mark set the old selection is first drawn
// plainly.
void selectSection(bool mark, ItemTreeNode* node);

// A point mark (a filled 5 by 5 pixel square) at a plot point, in the pen of
// the item's output style unless the pen colour is locked. A pixel right of
// or below the view is skipped.
void drawPointMarkStyled(const Item* item, StyleSet* styles, Point2D point);
// A point mark at a design point brought through the view's placement, in
// the pen of the item's output style with the view's plot styles.
void drawSnapPointMark(ScreenPlotRef surface, const Item* item, Point2D point);
// The marks drawn after a screen plot; answers the current view.
EngineView* drawViewMarks(ScreenPlotRef surface);

}  // namespace engine
