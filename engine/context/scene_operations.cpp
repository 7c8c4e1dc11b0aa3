/*
 * Forwards each 3D request to a function table found through the workspace's services. A filled
 * entry does the work and its result goes back unchanged; an empty one leads to the refusal status
 * and a failure value, except for the move of saved frames, which quietly answers 0. Some calls
 * add engine state the caller does not pass, such as the JPEG quality, the current view or the
 * status record.
 */
#include "engine/context/scene_operations.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/images/image_registry.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The wrappers look the table up once to test an entry and again to call it, so an entry must not
// be cleared in between.
const SceneOperations& of(const EngineContext* workspace) {
  return servicesOf(workspace).scene;
}

// Nothing of the 3D engine runs without the fold library.
void refuse() { engineStatus().statusCode.set(status::UICSYS); }

}  // namespace

int32_t deleteMate(EngineContext* workspace, EngineView* view, int32_t mate) {
  if (of(workspace).deleteMate) return of(workspace).deleteMate(workspace, view, mate);
  refuse();
  return kMateFailed;
}

int32_t glueFaces(EngineContext* workspace, EngineView* view, int32_t first, int32_t second) {
  if (of(workspace).glueFaces) return of(workspace).glueFaces(workspace, view, first, second);
  refuse();
  return kMateFailed;
}

int32_t unglueFaces(EngineContext* workspace, EngineView* view, int32_t mate) {
  if (of(workspace).unglueFaces) return of(workspace).unglueFaces(workspace, view, mate);
  refuse();
  return kMateFailed;
}

int32_t mateAllDesigns(EngineContext* workspace, EngineView* view) {
  if (of(workspace).mateAllDesigns) {
    // The guard lives until the entry has returned, so the whole mating runs under the lock. The
    // other wrappers here take no lock themselves.
    EngineLockGuard lock(engineLock());
    return of(workspace).mateAllDesigns(workspace, view);
  }
  refuse();
  return kMateFailed;
}

int32_t setBaseFace(EngineContext* workspace, EngineView* view, int32_t design, int32_t face) {
  if (of(workspace).setBaseFace) return of(workspace).setBaseFace(workspace, view, design, face);
  refuse();
  // Success is 0 for this operation, so 1 is enough to signal failure; kMateFailed is not used
  // here.
  return 1;
}

void saveFoldedState(EngineContext* workspace, EngineView* view, bool picture) {
  // Returning the void call is what skips the refusal below.
  if (of(workspace).saveFoldedState)
    return of(workspace).saveFoldedState(workspace, view, picture, storedJpegQuality());
  refuse();
}

fold::SceneDesign* restoreFoldedDesigns(EngineContext* target, EngineContext* source, bool merge) {
  // The target's table is used even when the source's services differ, and the entry reports into
  // the same status record that a refusal writes.
  if (of(target).restoreFoldedDesigns)
    return of(target).restoreFoldedDesigns(target, source, merge, currentView(), engineStatus());
  refuse();
  return nullptr;
}

fold::SceneDesign* loadDesignInto3D(EngineContext* workspace, EngineContext* design, EngineView* view) {
  if (of(workspace).loadDesignInto3D) return of(workspace).loadDesignInto3D(workspace, design, view);
  refuse();
  return nullptr;
}

bool get3DPlotTransform(EngineContext* workspace, EngineView* view, Transform2D* transform) {
  if (of(workspace).get3DPlotTransform) return of(workspace).get3DPlotTransform(workspace, view, transform);
  refuse();
  // The caller's transform is left untouched on refusal, so its contents mean something only after
  // true.
  return false;
}

void zoomViewToFit(EngineContext* workspace, EngineView* view, int32_t width, int32_t height, float margin) {
  if (of(workspace).zoomViewToFit) return of(workspace).zoomViewToFit(workspace, view, width, height, margin);
  refuse();
}

int32_t moveSavedFoldFrames(EngineContext* workspace, int32_t part, const Transform2D& move) {
  // A null workspace is caught before its services are looked up. No status is set, so moving a
  // part does not fail merely because no 3D library is installed.
  if (!workspace || !of(workspace).moveSavedFoldFrames) return 0;
  return of(workspace).moveSavedFoldFrames(workspace, part, move);
}

}  // namespace engine
