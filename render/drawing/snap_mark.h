#pragma once
// The snap mark of the 3D view: the edge or the point a pick points at,
// drawn over the model in the window it was found in. A point is boxed by a
// rectangle 4 pixels wider than its two window positions on each side; an
// edge gets a 4.2-pixel mark at each end and at its middle and the line
// between its ends, 1.5 pixels wide, all in 0x006400.
#include <cstdint>

namespace engine {
struct Camera;
}  // namespace engine
namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;

inline constexpr std::uint32_t kSnapMarkColour = 0x006400;
inline constexpr int32_t kEdgeMark = 1;
inline constexpr int32_t kPointMark = 2;

// Queues the scene's snap mark (other kinds draw nothing).
void drawSnapMark(RenderState& state, const fold::Scene3D& scene, const engine::Camera& camera);

}  // namespace render
