#pragma once
// Marks the item plotter writes beside layouts: the count of each rubber
// sheet used more than once ("x3" at the top-left corner of its sub-section
// "S<sheet>RT<type>" of the section "RLAYOUT"), and the names of the parts
// placed on the sheets of a canvas's layouts.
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

// The pen and colour (before the contrast rule) of the part names.
inline constexpr int32_t kPartNamePen = 3;
inline constexpr uint32_t kPartNameColour = 0xFFAAAA;

// The size part names start from: with W the view's width in millimetres,
// on the screen 3 up to W = 300 and 0.005 more for every millimetre beyond,
// on other outputs 0.012 W; the names are fitted at 1.5 times it.
float partNameBaseSize(const EngineView* view, bool onScreen);

// On every placement "N<i>P<j>" of the layout parts (type 4, not hidden;
// only the current one with partOnly when there is a current part) whose box
// through the placement meets the plot's view box: part j's name fitted to
// the box's width and written in its middle with kPartNamePen in the
// contrast form of kPartNameColour, slanted by the settings'
// sectionNameSlant. Nothing in simplified drawing. Answers the count of
// names written.
int drawPartNames(EngineContext* workspace, EngineView* view, PlotContext* plot, const DisplaySettings& settings,
                  const Transform2D& placement, bool partOnly);

}  // namespace engine
