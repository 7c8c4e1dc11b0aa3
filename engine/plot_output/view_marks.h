#pragma once
// View marks and plot state: keeping the point marks of the workspace and
// drawing their symbols, keeping the current-position marker in step with
// the current position, the size of plot symbols, the view's window box and
// extents, and what a PLOt leaves in the view. Without a workspace or a view
// these do nothing. Engine thread only.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/context/view_marks.h"
#include "engine/plot/plot_context.h"
#include "engine/scan/item_refs.h"

namespace engine {

struct EngineContext;
struct EngineView;

// A zero-length line at the point, item number 32767, width -1, the mark
// type given, appended to the current workspace's marks; marksChanged set.
void addPointMark(int16_t markType, Point2D point);
// A mark of type 1 (2): drawn at once when the workspace is plotted.
void markPoint(Point2D point);
void markPointType2(Point2D point);
// The line goes on the list of marked lines (cleared on first use), is drawn
// when the workspace is plotted, and its ends are marked.
void markLineEnds(const LineItem& line);
// The lines whose ends were marked, oldest first.
const Item* markedLines();
// Frees the list of marked lines; the next markLineEnds starts a new one.
void clearMarkedLines();
// The type of the newest mark.
void setLastMarkType(int16_t markType);
// Every mark's symbol drawn: normally (after a plot) or, before the marks
// are cleared, in complement mode to take it off again.
void redrawMarks(bool normal);
// The symbol at the first point in complement mode, then at the second
// normally: the marker moves from one to the other.
void drawPositionSymbols(int32_t symbol, Point2D first, Point2D second, float firstDirection,
                         float secondDirection);
// The position and direction follow the end of a line or arc, then the
// marker is refreshed.
void followItemEnd(const LineItem& item);
// Redraws the marker where the position now is, once per change.
void refreshPositionMarker();
// Plot symbols: 2.6 for an inactive context; with a view box 0.023 of its
// height, at most 2.6; otherwise the text window's character-cell height.
float plotSymbolSize(const PlotContext& plot);
// The character-cell height of the engine's text window (2.6 until the
// front end tells it).
void setTextCellHeight(float height);
float textCellHeight();
// The view's window box in design coordinates (xmin, xmax, ymin, ymax):
// worked out once from the plot's view box under the inverse of the plot
// transform and kept with the plot filter.
void viewWindowBox(float out[4]);
// Window origin (0, 0) and extent of the pixel size times 0.29.
void resetViewExtents();
// The view takes over what a PLOt produced: the plot context (moved in), the
// transform, the filter (whose lists move to the view; it is left passing
// everything), the section, the plotted items and a copy of the item lists.
void saveViewPlotState(PlotContext** plot, const Transform2D& transform, ItemFilter* filter, Item* items,
                       const SectionCursor& section, const ItemListEntry* lists);
// Forgets what the view plotted; with deletePlot its plot context goes too.
void resetViewPlotState(bool deletePlot);

}  // namespace engine
