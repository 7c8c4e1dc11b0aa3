#pragma once
// Changing the screen between full repaints: one item or one section drawn
// or erased in the current view, the items queued on a view drawn away and
// redrawn as they are now, one item highlighted, a range of item numbers
// drawn into the view.
//
// Items are only read: the caller keeps them. The surface references handed
// in are released before the routines return.
#include <cstdint>

#include "engine/plot/screen_plot.h"

namespace engine {

struct EngineView;
struct Item;
struct ItemTreeNode;
struct PlotContext;
struct QueuedViewItem;
struct SectionCursor;
struct StyleSet;

// Sets the plot context's erase mode; on a device other than the screen
// asking for it leaves "ADVERS" in the status word and the mode clear.
// Answers whether the mode is now as asked.
bool setEraseMode(PlotContext* plot, bool erase);

// The depth at which the cursor's section is shown in the view (1: the
// view's own section, 2 one below, ...), 0 when it is not shown.
int32_t shownDepth(const EngineView& view, const SectionCursor& cursor);

// Draws (erase false) or erases one item that lies in the cursor's section
// of the current view, when the view shows it: a SECTION item replots that
// section, other items are drawn alone with their line marks. Erasing a
// LINE first draws away the items queued on the view. Nothing is drawn
// after a plot of the view whose item scan was special.
void drawItemInView(const SectionCursor& cursor, const Item& item, bool erase);
// The same for every item of the cursor's section.
void drawSectionInView(const SectionCursor& cursor, bool erase);
// Draws one item in the current view as a repaint draws it: texts,
// dimensions and items of colour sections through the item plotter, images
// and file windows directly, the rest through the view's overlay. node is
// the item's section node or null; preview asks for images as outlines.
void drawSingleItem(ItemTreeNode* node, const Item& item, bool preview);

// Draws the queued entry away (its copy erased) and its current version, as
// found by its path and number, normally.
void drawAwayEntry(const QueuedViewItem& entry);
// Draws away every entry queued on the view and empties the queue (also
// when no workspace is shown).
void drawQueuedItems(ScreenPlotRef surface, EngineView* view);
// The expiry check of the view's queue: entries whose expiry value is
// negative go, and so do the lines of their own (entries with a second
// text) whose expiry value is positive. True when an entry went.
bool expireQueuedItems(EngineView* view);
// Draws away and removes the queued entries of the current view that hold
// item `number` of the cursor's section (and, when the cursor passes an
// external section, of the same one); lines of their own stay. True when
// one was removed, or when, lines of their own being queued, the expiry
// check removed an entry.
bool unhighlightItem(ScreenPlotRef surface, const SectionCursor& cursor, int16_t number);
// Draws one item in the current view with the erase mode set as asked.
void highlightItem(ScreenPlotRef surface, const Item& item, bool erase);
// Draws one item of the design with its output style through the view's
// placement, in the current view.
void drawItemThroughOverlay(const Item& item, StyleSet* styles);
// Draws the items numbered low..high of the current section into the
// current view, when that section and the view's lie one within the other.
void drawItemRangeInView(int16_t low, int16_t high);

}  // namespace engine
