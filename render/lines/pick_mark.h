#pragma once
// The snap mark of the 3D tools drawn with the scene: the edge the pointer
// marks as a line in front of everything, or the marked point as a dot.
namespace engine {
struct Camera;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;

// The colour of the snap mark (0x00BBGGRR) and the width of its line in
// pixels.
inline constexpr unsigned kPickMarkColour = 0xFF00FF;
inline constexpr float kPickMarkLinePixels = 2.0f;

// Queues the scene's snap mark on the draw-line list: an edge (kind 1)
// longer than 0.005 as a line of kPickMarkLinePixels drawn in front, a
// shorter one and a point (kind 2) as a dot of 4.2 pixels at its start. The
// marks of window points (kinds 3 and 4) belong to the drag overlays and
// queue nothing here. Answers the number of lines queued.
int drawPickMark(RenderState& state, const fold::Scene3D& scene, const engine::Camera& camera);

}  // namespace render
