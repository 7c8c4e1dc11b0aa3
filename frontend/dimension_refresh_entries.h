#pragma once
// The front-end entry that measures a workspace's dimensions again after its
// units changed, so that their values and texts show the new unit.
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// With the workspace and view current, under the engine lock: every distance,
// radius and diameter dimension of the workspace's item tree is measured
// again from its defining points (a diameter as twice its radius), its value
// text re-formatted and placed again; the box of each, grown by 0.005, joins
// the areas. Angles are left alone (their value has no unit). The items list
// is not used (kept for the callers' form). True when any dimension was
// measured again.
bool engineRefreshDimensions(EngineContext* workspace, EngineView* view, const Item* items,
                             std::vector<BoundingBox>* areas);

}  // namespace engine
