#pragma once
// The front end's entries of design configurations (the named folded
// states of a design, fold/history/design_configurations.h): listing the
// names a design offers, whether one holds a saved state, and going to one.
// Configurations belong to the design's source design; a copy offers its
// source's.
#include <cstdint>
#include <string>
#include <vector>

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;

// The names of the configurations of the design's source design, in the
// scene's order (with storedOnly only those that hold a saved state); empty
// without workspace, scene or design.
std::vector<std::string> engineListDesignConfigurations(EngineContext* workspace,
                                                        const fold::SceneDesign* design, bool storedOnly);
// Whether the source design has a configuration of that name (byte for
// byte) that holds a saved state.
bool engineConfigurationHasState(EngineContext* workspace, const fold::SceneDesign* design,
                                 const std::string& name);
// Sets the design to the named configuration as one undo step, under the
// engine lock with workspace and view current, inside the 3D entries'
// guard. False, with nothing changed, for a configuration that is missing
// or holds no state, and when a fold fault stopped it (the scene as its
// owners put it back).
bool engineGotoDesConfiguration(EngineContext* workspace, EngineView* view, fold::SceneDesign* design,
                                const std::string& name);
// The number of tear pieces of the design (SceneDesign::pieceCount, -1 while
// the parts its tear lines bound are not traced): not 0 for a tearable
// design; 0 without a design.
int32_t engineDesignTearPieceCount(const fold::SceneDesign* design);

}  // namespace engine
