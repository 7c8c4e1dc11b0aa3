#pragma once
// The reset of a camera whose perspective is switched on but has no effect,
// done before a 3D view is fitted to its scene.
namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// The perspective amount at or below which perspective counts as flat.
inline constexpr float kFlatPerspectiveAmount = 1e-5f;

// With the view camera's perspective on and its amount (getCameraPerspective)
// kFlatPerspectiveAmount or less, the camera's distance becomes the scene's
// view distance (calcSceneViewDistance) and its dolly distance 0. Any other
// camera, and a missing view, are left alone.
void resetFlatPerspective(engine::EngineContext* workspace, engine::EngineView* view);

}  // namespace render
