#pragma once
// The order the draw list is drawn in: see-through surfaces far to near,
// after everything opaque.
#include <cstddef>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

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

// The farthest depth (along the camera's line of sight) of the design's
// faces: each face's display node centre through the face frame, the frame
// when useFrame is set, and the camera's view frame, plus the node's radius;
// the nearest depth less the radius goes to *nearest. -1e10 and 1e10 for a
// design without display nodes.
float designDepthRange(const engine::Camera& camera, const fold::SceneDesign* design, bool useFrame,
                       const engine::Frame3D& frame, float* nearest);

// What collectDrawList lists.
struct DrawListRequest {
  const engine::Frame3D* moved = nullptr;  // copy modes 1 and 3: the marked designs' placement
  std::int32_t copyCount = 0;              // copy modes 2, 4, 6 and 7: the copies of the marked designs
  int drawTarget = 1;                      // 1 the view
  int drawingKind = 0;                     // 1 and 4 list cartons face by face; 4 the marked designs only
  bool allDesigns = true;                  // drawing kind 4 lists every design
};

// Appends the scene's draw entries from entries[*count] on, *count growing:
// a design taken (not hidden; a hidden one only for draw target 1 while it
// is drawn as the scene shows hidden designs, and never with a negative
// shadow setting; drawing kind 4 without all designs only the designs marked
// for copying) gives one entry for its solid model, one for a carton drawn
// whole (drawing kinds other than 1 and 4; at its farthest depth), else one
// per face (display nodes made where missing); the marked designs' copies
// follow copy by copy. An entry beyond the capacity is the fold fault
// "nsortdes", nothing written beyond it. Answers the nearest depth less
// radius over the entries (1e10 when none).
float collectDrawList(engine::EngineContext* workspace, const engine::Camera& camera, DrawEntry* entries,
                      std::int32_t* count, std::int32_t capacity, const DrawListRequest& request);

}  // namespace render
