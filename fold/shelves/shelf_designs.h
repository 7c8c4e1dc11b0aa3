#pragma once
// The shelf design and the small services the shelf display's operations
// share: the design whose copies are the boards, its loading from
// "SHELFDESIGN.X3Q" on the engine's search path, the gap variables, the
// identity test of a move, and the undo step the layout records its moves
// in.
//
// The step: callers pass a step-opened flag. The first design recorded
// opens one step (the scene's recording mode is cleared and a step of mode
// 1 begun) and sets the flag; later records only add the design's
// placement to it. The caller ends or drops the step.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/model/shelf_display.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct StateSnapshot;

// The file the shelf design is loaded from (its name in the scene and
// findShelfDesign are fold/model/shelf_display.h's).
inline constexpr const char* kShelfDesignFile = "SHELFDESIGN.X3Q";

// Opens "SHELFDESIGN.X3Q" from the search path's workspace folders into a
// workspace of its own, adds its design to the scene under the name
// "SHELFDESIGN.XRQ" and answers it; null when the file is not found or
// cannot be opened. The file's workspace is released: the design keeps no
// source workspace. Callers set the scene's undo list aside around it.
SceneDesign* loadShelfDesign(engine::EngineContext* workspace);
// Defines "SHELF.", sets "SHELF.GUT" and "SHELF.VGUT" and stores both in
// the record when there is one.
void saveShelfGaps(engine::EngineContext* workspace, float gap, float topGap);
// True when the translation is below 0.005 in each component and the first
// two rotation rows are those of the identity within 1e-5.
bool isIdentityFrame(const engine::Frame3D& frame);

// The step of the flag, opened on first need (see above).
StateSnapshot* openShelfStep(engine::EngineContext* workspace, bool* opened);
// Records the design's placement in the step (opened on first need).
void recordShelfPlacement(engine::EngineContext* workspace, bool* opened, SceneDesign* design);
// Records the design's placement and moves it by the frame.
void moveShelfDesign(engine::EngineContext* workspace, bool* opened, SceneDesign* design,
                     const engine::Frame3D& move);
// The design's faces bound to their sections again (bindFaceSections); a
// design that has no section of its own has none to bind.
void rebindShelfDesignFaces(engine::EngineContext* workspace, SceneDesign* design);
// Whether the design is in the workspace's scene.
bool inScene(engine::EngineContext* workspace, const SceneDesign* design);

}  // namespace fold
