#pragma once
// VARNISH: the coating outline of chosen panels, where varnish or another
// coating goes (or, for a coating-free area, where it must not). Each panel
// traced around its point is grown by the second distance x and kept the
// first distance b clear of the rest of the design grown by b; a panel is
// instead shrunk by x when x lies below -b. The loops are stored as a
// section "VA" and the item number, class 1000, of line type 85 (outside
// coating) or 213 (inside coating, when the layer's class is 18).
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;

inline constexpr int16_t kInsideCoatingLayerClass = 18;

struct CoatingRequest {
  EngineContext* workspace = nullptr;
  ItemTreeNode* section = nullptr;  // where panels are traced
  const ItemFilter* filter = nullptr;
  int part = -1;
  int16_t layerClass = 0;
  std::vector<Point2D> points;
  float outer = 0.0f;  // b
  float inner = 0.0f;  // x
};

// Return codes as makeBleed's: 1 made, 2 no design outline, 0 nothing.
int makeCoatingOutline(const CoatingRequest& request, Item** result);

// The command handler.
void varnishCommand(const CommandCall& call);

}  // namespace engine
