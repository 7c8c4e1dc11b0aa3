#pragma once
// The 3D seam: the operations of the fold model, the fold solver, the mate
// operations and the 3D renderer that the guarded 3D entry points of the
// front end call. The engine core declares them and never includes the 3D
// libraries; the start-up routine puts the fold library's table into the
// engine's services (engine/context/engine_services.h). Each operation takes
// the workspace (its 3D scene) and the view it works on.
//
// Without a table in a workspace's services, and for every operation a table leaves null,
// the built-in operations answer: they do no work, leave "UICSYS" in the
// engine's status and return their failure value, so that no caller reports
// success for work that was not done. The flat display of a scene (its mode
// 2) is 2D work and is done by the front end.
#include <cstdint>

#include "engine/base/transform2d.h"

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;
struct EngineStatus;

// The failure value of the mate operations.
inline constexpr int32_t kMateFailed = 99;

// The table the fold library installs.
struct SceneOperations {
  // Mate operations: delete a mate, mate two faces, undo a mate, mate every
  // design of the scene; kMateFailed when they fail.
  int32_t (*deleteMate)(EngineContext* workspace, EngineView* view, int32_t mate) = nullptr;
  int32_t (*glueFaces)(EngineContext* workspace, EngineView* view, int32_t first, int32_t second) = nullptr;
  int32_t (*unglueFaces)(EngineContext* workspace, EngineView* view, int32_t mate) = nullptr;
  int32_t (*mateAllDesigns)(EngineContext* workspace, EngineView* view) = nullptr;
  // The base face of a design: 0 on success.
  int32_t (*setBaseFace)(EngineContext* workspace, EngineView* view, int32_t design, int32_t face) = nullptr;
  // The scene-level fold variables of the workspace brought up to date with
  // its scene; with picture set also the picture of the folded view.
  // Its picture is stored as JPEG of the given quality.
  void (*saveFoldedState)(EngineContext* workspace, EngineView* view, bool picture, int jpegQuality) = nullptr;
  // The folded designs of the source (its file's 3D part, its older fold
  // variables or its scene) restored into the target's scene, seen from the
  // view and reporting into the status; the first restored design, null
  // when none.
  fold::SceneDesign* (*restoreFoldedDesigns)(EngineContext* target, EngineContext* source, bool merge,
                                             EngineView* view, EngineStatus& status) = nullptr;
  // Loads the design of the other workspace into the scene; the added design.
  fold::SceneDesign* (*loadDesignInto3D)(EngineContext* workspace, EngineContext* design, EngineView* view) = nullptr;
  // The transform of the view's 3D plot; false leaves it as it is.
  bool (*get3DPlotTransform)(EngineContext* workspace, EngineView* view, Transform2D* transform) = nullptr;
  // Fits the view's camera to the scene.
  void (*zoomViewToFit)(EngineContext* workspace, EngineView* view, int32_t width, int32_t height,
                        float margin) = nullptr;
  // The saved fold frames of the 3D designs of a canvas part moved with the
  // part's 2D transform.
  int32_t (*moveSavedFoldFrames)(EngineContext* workspace, int32_t part, const Transform2D& move) = nullptr;
};

// The operations of the workspace's services (the built-in answers in
// brackets); a test that stands in for the fold library gives its
// workspace services of its own.
int32_t deleteMate(EngineContext* workspace, EngineView* view, int32_t mate);  // kMateFailed
int32_t glueFaces(EngineContext* workspace, EngineView* view, int32_t first, int32_t second);  // kMateFailed
int32_t unglueFaces(EngineContext* workspace, EngineView* view, int32_t mate);  // kMateFailed
int32_t mateAllDesigns(EngineContext* workspace, EngineView* view);  // kMateFailed; under the engine lock
int32_t setBaseFace(EngineContext* workspace, EngineView* view, int32_t design, int32_t face);  // 1
void saveFoldedState(EngineContext* workspace, EngineView* view, bool picture);
// The restore seen from the current view, reporting into the engine's status;
// the target's services.
fold::SceneDesign* restoreFoldedDesigns(EngineContext* target, EngineContext* source, bool merge);  // null
fold::SceneDesign* loadDesignInto3D(EngineContext* workspace, EngineContext* design, EngineView* view);  // null
bool get3DPlotTransform(EngineContext* workspace, EngineView* view, Transform2D* transform);  // false
void zoomViewToFit(EngineContext* workspace, EngineView* view, int32_t width, int32_t height, float margin);
// Without the fold library a workspace keeps no 3D designs to move: 0, and
// nothing is refused.
int32_t moveSavedFoldFrames(EngineContext* workspace, int32_t part, const Transform2D& move);

}  // namespace engine
