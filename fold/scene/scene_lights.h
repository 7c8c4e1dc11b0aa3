#pragma once
// The fold library's reading of a workspace's light settings into a scene.
// The lights live in the workspace's fold variables in the renderer's form
// (angles in degrees, packed colours, "FOLD." for a workspace's own scene,
// "FOLDA." for a design shown in another), and the 3D view, built above the
// fold library, owns their reader: the scene workspace's services hold it
// (engine/context/engine_services.h). Without one nothing is read and the
// scene keeps the lights it has.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The reader of the scene workspace's services run on the two workspaces;
// false, with nothing read, when it has none or a workspace is missing.
bool readSceneLights(engine::EngineContext* designWorkspace, engine::EngineContext* sceneWorkspace);

}  // namespace fold
