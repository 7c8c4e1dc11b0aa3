#pragma once
// The light handles drawn over the folded view while the light tool is
// current: a bulb for every light at its handle position (render/lights/
// light_handles.h), in the light's colour, ringed in magenta for the
// current light and in black for the others.
namespace engine {
struct Camera;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

// Draws the handles in window pixels over what is drawn, without depth
// test or lighting; the matrices and switches are put back after.
void drawLightMarkers(const fold::Scene3D& scene, const engine::Camera& camera);

}  // namespace render
