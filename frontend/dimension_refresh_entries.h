#pragma once
// The front-end entry that measures a workspace's dimensions again after its
// units changed, so that their values and texts show the new unit.
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// With the workspace and view current, under the engine lock:
// remeasureDimensions over the workspace (the distance, radius and diameter
// dimensions that follow the workspace's unit, unit code 0); the changed
// areas merged into the list. The items list is not used (kept for the
// callers' form). True when any dimension was measured again.
bool engineRefreshDimensions(EngineContext* workspace, EngineView* view, const Item* items,
                             std::vector<BoundingBox>* areas);

}  // namespace engine
