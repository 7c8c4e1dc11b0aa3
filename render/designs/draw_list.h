#pragma once
// The order the draw list is drawn in: see-through surfaces far to near,
// after everything opaque.
#include <cstddef>

namespace engine {
struct Camera;
}

namespace fold {
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct DrawEntry;

// The transparency (percent) above which a design is drawn see-through.
inline constexpr float kSeeThroughTransparency = 0.1f;

// Whether the design is drawn see-through: it is highlighted as a design
// being copied while the scene shows that highlight, its transparency is
// above kSeeThroughTransparency, or it is hidden and drawn as the scene
// shows its hidden designs.
bool isSeeThroughDesign(const fold::Scene3D& scene, const fold::SceneDesign* design);

// Sorts the entries in place (render/state/comb_sort.h) when something can
// be seen through: with the camera's transparency switch on, by depth,
// largest first; otherwise opaque entries before see-through ones, each
// group largest depth first. Without anything see-through the order is
// left as it is.
void sortDrawList(const fold::Scene3D& scene, const engine::Camera& camera, DrawEntry* entries,
                  std::size_t count);

}  // namespace render
