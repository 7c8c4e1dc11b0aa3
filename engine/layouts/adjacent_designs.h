#pragma once
// The neighbours of a placed design: while a design placed on a layout is
// edited with reference to one of its placements (EngineContext's
// editedPlacement and adjacentMargin), the lines of the designs placed
// around that placement are shown in the design as the reference layer
// "Adjacent Designs", taken into the design's own coordinates.
namespace engine {

struct EngineContext;
struct EngineView;

// The name of the reference layer.
inline constexpr const char* kAdjacentDesignsLayer = "Adjacent Designs";

// Rebuilds the layer from the layout the design belongs to: the lines and
// arcs of generic type 1 in the layout's "L1" section within the
// placement's box grown to at least 10 each way and by the margin, other
// than those of the placement itself, as line type 14. The layer is found by
// its name or added in front of the others (the view keeps showing the
// layers it showed, and shows the new one). False when there is nothing to
// show: no edited placement, no layout, no such placement or no placement
// transform.
bool refreshAdjacentDesigns(EngineContext* design, EngineView* view);

}  // namespace engine
