#pragma once
// The marks pass of the item plotter: after the items are drawn, a second
// scan over the same section visits every line and Bezier for its marks
// (engine/design_plot/line_marks.h) and every placed design for its name.
#include <cstdint>

#include "engine/base/transform2d.h"

namespace engine {

struct DisplaySettings;
struct EngineView;
struct ItemFilter;
struct ItemListEntry;
struct PlotContext;
struct SectionCursor;
struct StyleSet;

struct MarksPassRequest {
  const SectionCursor* cursor = nullptr;
  const ItemFilter* filter = nullptr;  // the plot's filter, its window in plot coordinates
  const ItemListEntry* itemList = nullptr;
  int32_t scanMode = 1;
  Transform2D placement = identityTransform();
  const DisplaySettings* settings = nullptr;
  StyleSet* plotStyles = nullptr;
  int16_t partNumber = 0;  // above 0: only that part of the workspace
};

// Whether the settings ask for the pass: line marks or section names.
bool marksPassWanted(const DisplaySettings& settings);

// Runs the pass; answers the count of items visited. A scan that cannot
// start draws nothing and leaves the status word blank.
int32_t runMarksPass(EngineView* view, PlotContext* plot, const MarksPassRequest& request);

}  // namespace engine
