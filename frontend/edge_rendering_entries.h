#pragma once
// Whether the renderer failed to find the edges of a workspace's 3D scene
// for its edge-rendering mode since the view last asked.
namespace engine {

struct EngineContext;

// True when the last edges picture of the scene could not be made; the
// report is taken (cleared) by asking, so a view tells the user once per
// failure. False without a scene.
bool engineTakeEdgeRenderingFailure(EngineContext* workspace);

}  // namespace engine
