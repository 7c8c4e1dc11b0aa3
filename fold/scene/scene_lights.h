#pragma once
// The seam through which the fold library reads a workspace's light
// settings into a scene. The lights live in the workspace's fold variables
// in the renderer's form (angles in degrees, packed colours, "FOLD." for a
// workspace's own scene, "FOLDA." for a design shown in another), and the
// renderer, built above the fold library, owns their reader; the front end
// installs it at engine start. Until then nothing is read and the scene
// keeps the lights it has.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// Reads the lights of the design workspace's variables into the scene of
// the scene workspace.
using SceneLightReader = void (*)(engine::EngineContext* designWorkspace,
                                  engine::EngineContext* sceneWorkspace);

// The last installation holds; null takes the reader away again.
void installSceneLightReader(SceneLightReader reader);

// The installed reader run on the two workspaces; false, with nothing read,
// when no reader is installed or a workspace is missing.
bool readSceneLights(engine::EngineContext* designWorkspace, engine::EngineContext* sceneWorkspace);

}  // namespace fold
