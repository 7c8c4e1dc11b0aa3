#pragma once
// The item plotter: draws the items of one section of a workspace, with
// everything below it, onto a plot context. It copies the filter, starts an
// item scan over the section under the placement (windowed or whole), runs
// the item loop (engine/design_plot/item_loop.h) over what the scan yields,
// flushes what is held back, draws the end mark, and on the screen moves any
// drawing error into the pending status so that a repaint never fails the
// engine call.
//
// Around the walk it draws the overlays that are not items of the section
// (engine/design_plot/plot_overlays.h, die_overlays.h, view_markers.h,
// canvas_frames.h, canvas_loops.h, layout_marks.h): the canvas parts'
// frames and loop bands, the die board's margin, hand-hole clearances,
// stripping areas and the rule paths' markers, the view's markers and rule
// crossings before it; the part names of a canvas's layouts, the blanking
// grid's numbers, the rubber sheet counts and the temporary dimensions after
// it; the counter plate's channels shaded by depth under the walk. Rubber
// fills, canvas sheets and the layout's part boxes have no service here yet
// and are not drawn. A marks
// pass over the same section then draws the marks of lines and the names of
// placed designs (engine/design_plot/marks_pass.h).
#include <cstdint>

#include "engine/base/transform2d.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct Item;
struct ItemFilter;
struct ItemListEntry;
struct PlotContext;
struct SectionCursor;

// Command codes the plotter knows: a plot made while SAVe runs runs as PLOt.
inline constexpr int32_t kSaveCommandCode = 321;
inline constexpr int32_t kPlotCommandCode = 284;

// What plotItems draws with besides the workspace, view and plot context.
struct ItemPlotRequest {
  const SectionCursor* cursor = nullptr;
  const ItemFilter* filter = nullptr;           // null: every item
  const ItemListEntry* itemList = nullptr;      // ITEMREF items only; null: all
  int32_t scanMode = 1;
  Transform2D placement = identityTransform();  // section to plot coordinates
  void* overlayNode = nullptr;                  // the view's overlay record, passed on
  bool windowed = false;                        // walk only what meets the filter's window
  DisplaySettings* settings = nullptr;
  bool secondPass = false;
  int16_t lineTypeOutputMode = 0;
  Item** collector = nullptr;  // items set aside for a second pass
  bool endMark = false;        // an angle arrow at the end of the last line drawn
  bool partOnly = false;       // only the workspace's current part
};

// Draws the request's section; answers the count of items the walk visited
// (0 when the walk did not start; the status word is then blank).
int32_t plotItems(EngineContext* workspace, EngineView* view, PlotContext* plot, const ItemPlotRequest& request);

// Frees the item lists the style entries of `settings` collected (as many
// entries as their count, at most twenty) and nulls them.
void freeStyleEntryLists(DisplaySettings* settings);

}  // namespace engine
