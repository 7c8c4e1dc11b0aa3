#pragma once
// The flap priority of a click: the flaps stacked at the picked face are
// collected, grouped, ordered into layers and given their layer offsets
// (fold/closures/flap_priority.h), unless the face belongs to a closure that
// keeps its own order.
#include <cstdint>

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Face;
struct SceneDesign;

// Answers of setFlapPriority.
inline constexpr int32_t kFlapPriorityNothing = 0;      // no face, a copy, or no stack there
inline constexpr int32_t kFlapPrioritySet = 1;          // the layers were set
inline constexpr int32_t kFlapPriorityAlone = 2;        // only one flap lies there
inline constexpr int32_t kFlapPriorityLayered = 3;      // the flaps already lie at different heights
inline constexpr int32_t kFlapPriorityClosureFace = 4;  // a panel or corner face of an erected closure
inline constexpr int32_t kFlapPriorityGlueMate = 5;     // the face of the closure's glue mate or its partner
inline constexpr int32_t kFlapPriorityClosure = 6;      // a face of a closure (its kind written out)

// The face and design under the cursor (x, y: window pixels of the camera)
// as the view's pick found them (either may be null). The scene's fold
// selection is freed first and the closure kind set to 0.
int32_t setFlapPriority(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                        Face* face, int32_t x, int32_t y, int32_t* closureKind);

// Whether the first two flaps of a group overlap enough for layers of their
// own: the overlap of their regions (in the first flap's plane) has an area
// S of at least 0.005 and a width 2S / its length above 1.8 calipers + 3.
bool flapsOverlapForLayers(const Face* first, const Face* second, float caliper);

}  // namespace fold
