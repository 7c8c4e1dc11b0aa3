#pragma once
// The operations of the fold model, the fold solver, the mate operations and
// the 3D renderer that the risky 3D entry points call. This edition builds
// no fold model, solver or renderer: each operation here does no work,
// leaves "UICSYS" in the engine's status and answers its failure value, so
// that no caller reports success for work that was not done. The flat
// display of a scene (its mode 2) is 2D work and is done by the front end.
#include <cstdint>

#include "engine/base/transform2d.h"

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;

// The failure value of the mate operations.
inline constexpr int32_t kMateFailed = 99;

// Mate operations: delete a mate, mate two faces, undo a mate, mate every
// design of the scene. kMateFailed.
int32_t deleteMate(EngineContext* workspace, EngineView* view, int32_t mate);
int32_t glueFaces(EngineContext* workspace, EngineView* view, int32_t first, int32_t second);
int32_t unglueFaces(EngineContext* workspace, EngineView* view, int32_t mate);
int32_t mateAllDesigns(EngineContext* workspace, EngineView* view);
// The base face of a design: 0 on success; here 1.
int32_t setBaseFace(EngineContext* workspace, EngineView* view, int32_t design, int32_t face);
// The fold state of the scene into the workspace's variables.
void saveFoldVariables(EngineContext* workspace, EngineView* view);
// The folded state restored from the workspace's variables into its scene.
void restoreFoldedState(EngineContext* workspace);
// Loads the design of the other workspace into the scene; the added design,
// here null.
fold::SceneDesign* loadDesignInto3D(EngineContext* workspace, EngineContext* design, EngineView* view);
// The transform of the view's 3D plot; false (the transform left as it is).
bool get3DPlotTransform(EngineContext* workspace, EngineView* view, Transform2D* transform);
// Fits the view's camera to the scene.
void zoomViewToFit(EngineContext* workspace, EngineView* view, int32_t width, int32_t height, float margin);

}  // namespace engine
