#pragma once
// Plotting a view: the single entry through which a view of a design is
// drawn onto a plot device (screen repaints, plot commands, pictures). It
// sets the plot context's clip box, narrows the filter's window to what the
// device shows, decides whether the item walk is windowed, calls the item
// plotter, runs the second pass for items set aside, and draws the origin
// mark. Beside it, plotExtentsBox: the box a plot of a section covers.
//
// The caller holds the engine lock with the workspace and view current.
#include <cstdint>

#include "engine/base/bounding_box.h"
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

// Option numbers the view plot reads of the command being run.
inline constexpr int kOptionOptional = 184;
inline constexpr int kOptionUpdate = 280;
inline constexpr int kOptionWindow = 291;

// A design reaching further than this many view widths or heights beyond the
// visible area is walked through the window.
inline constexpr float kWindowedWalkReach = 8.0f;

// Line segments are kept back for a pen-friendly order while a command
// plots on a device with the OPTional option; cleared after a device plot.
uint8_t& optimisedPlot();

// What plotViewContents draws besides the view and plot context.
struct ViewPlotRequest {
  const SectionCursor* cursor = nullptr;  // the section to plot
  ItemFilter* filter = nullptr;           // gets (or narrows) its window node
  bool commandMode = false;               // a command plots (PLOt, pictures); false: a repaint
  ItemListEntry** itemList = nullptr;     // ITEMREF items; released in command mode
  Transform2D placement = identityTransform();
  void* overlayNode = nullptr;
  DisplaySettings* settings = nullptr;
  int32_t passValue = 0;   // not 0: the end mark after the last line
  bool passFlag = false;   // only the workspace's current part
};

// The second pass of a view plot: the items the item plotter set aside (the
// list is consumed) are plotted as a temporary section of their own with a
// scratch copy of the view's display settings, without overlays.
void plotSetAsideItems(EngineContext* workspace, EngineView* view, PlotContext* plot, Item** collected);

// Draws the section; answers the count of items the walk visited (0 when
// the item plotter did not run: a status set on entry stays and nothing is
// drawn).
int32_t plotViewContents(EngineView* view, PlotContext* plot, const ViewPlotRequest& request);

// The extent of a plot of the cursor's section under the placement: the
// window of the filter when the running command has WINdow; else with
// walkItems the union of the items' boxes (END, CON and MASK add nothing, a
// clip group of class 992 adds its section box and is not entered); else
// the section's stored box through the cursor's placement. The empty box
// stays empty.
void plotExtentsBox(const SectionCursor& cursor, const ItemFilter* filter, bool walkItems,
                    const Transform2D& placement, BoundingBox* box);

}  // namespace engine
