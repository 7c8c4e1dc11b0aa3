#pragma once
// Front-end entries a design view uses while it prepares its display: the
// plotting style it draws with, chosen by name, and whether a layer has a
// section in the workspace (a layer without one cannot be shown), and the
// construction-line flag of its display filter. Each takes
// the engine lock for the call.
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;

// Selects the process's plotting style of that name for the view, the first
// style when no style has that name; an empty name, or no style at all,
// changes nothing. True when a style was selected.
bool engineSetViewPlotStyle(EngineContext* workspace, EngineView* view, std::string_view name);

// Whether layer n (0: the main design "S") has its section in the
// workspace's root.
[[nodiscard]] bool engineLayerExists(EngineContext* workspace, int layer);

// Whether the construction-line flag of the view's display filter is set.
// False without a view.
[[nodiscard]] bool engineConstructionLinesShown(EngineView* view);

}  // namespace engine
