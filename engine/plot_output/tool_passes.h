#pragma once
// Tool paths sent to a machine driver pass by pass. While the tool table of
// the engine (PictureMemory::tools) is active on a driver plot, the styled
// item drawing hands every item here instead of drawing it: consecutive items
// of one tool-path line type (140..169) that continue each other are gathered
// into one path, and a finished path is drawn once per cutting pass, each
// pass with its depth, after the tool's parameters went to the driver.
//
// Ownership: the item handed in is consumed (gathered, or drawn and freed).
#include <cstdint>

#include "engine/plot_output/plot_output.h"
#include "engine/session/engine_defaults.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct ItemWalk;
struct PlotContext;
struct StyleSet;

// Driver parameters of the tool passes.
inline constexpr int32_t kToolKindParameter = 1600;
inline constexpr int32_t kToolValueParameter = 1601;
inline constexpr int32_t kToolNameParameter = 1602;
inline constexpr int32_t kPassDepthParameter = 1603;
inline constexpr int32_t kDefaultDepthParameter = 1604;

// Whether items of this plot go to the tool passes: an active table on a
// driver plot (device mode 2 with a driver, plotDevice 0).
bool toolPassCollectionActive(const PlotContext* plot, const ToolTable& table);

// Takes one item (null: flush the pending path). An item of a tool-path line
// type that starts where the pending path of its type ends joins it;
// otherwise the pending path is drawn in its passes and the item starts the
// next path.
void drawToolPassItems(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, ItemWalk* walk, StyleSet* styles, const ToolTable& table, Item* item,
                       PendingToolPath& pending);

// The number of passes of a tool-path line type's tool and the depth they
// reach: depth ÷ pass depth + 0.99 (truncated) for tool kinds 1..5 with a
// pass depth above 0.005, else 1.
int32_t toolPassCount(const ToolTable& table, int16_t lineType, float& depth);

// Frees the pending path without drawing it.
void resetToolPasses(PendingToolPath& pending);

}  // namespace engine
