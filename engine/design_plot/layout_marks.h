#pragma once
// Marks the item plotter writes on the screen beside a rubber layout: the
// count of each rubber sheet used more than once ("x3" at the top-left
// corner of its sub-section "S<sheet>RT<type>" of the section "RLAYOUT").
#include <cstdint>

#include "engine/base/transform2d.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct PlotContext;

// The pen of the sheet counts.
inline constexpr int32_t kSheetCountPen = 3;

// Writes "x<count>" for every sheet whose variable "RUBS.S<sheet>.NSHEET"
// is above 1, with height 0.254 x the settings' section-name size x the
// placement's scale at (xmin + 0.2 h, ymax - h) of the sub-section's box
// through the placement. Answers the count of texts written; nothing and no
// status when the section or the variables are missing.
int drawRubberSheetCounts(EngineContext* workspace, EngineView* view, PlotContext* plot,
                          const Transform2D& placement, const DisplaySettings& settings);

}  // namespace engine
