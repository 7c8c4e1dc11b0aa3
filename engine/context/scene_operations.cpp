#include "engine/context/scene_operations.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

const SceneOperations& installed() { return engineServices().scene; }

// Nothing of the 3D engine runs without the fold library.
void refuse() { engineStatus().statusCode.set(status::UICSYS); }

}  // namespace

void installSceneOperations(const SceneOperations& operations) {
  EngineServices services = engineServices();
  services.scene = operations;
  installEngineServices(services);
}

const SceneOperations& installedSceneOperations() { return installed(); }

int32_t deleteMate(EngineContext* workspace, EngineView* view, int32_t mate) {
  if (installed().deleteMate) return installed().deleteMate(workspace, view, mate);
  refuse();
  return kMateFailed;
}

int32_t glueFaces(EngineContext* workspace, EngineView* view, int32_t first, int32_t second) {
  if (installed().glueFaces) return installed().glueFaces(workspace, view, first, second);
  refuse();
  return kMateFailed;
}

int32_t unglueFaces(EngineContext* workspace, EngineView* view, int32_t mate) {
  if (installed().unglueFaces) return installed().unglueFaces(workspace, view, mate);
  refuse();
  return kMateFailed;
}

int32_t mateAllDesigns(EngineContext* workspace, EngineView* view) {
  if (installed().mateAllDesigns) {
    EngineLockGuard lock(engineLock());
    return installed().mateAllDesigns(workspace, view);
  }
  refuse();
  return kMateFailed;
}

int32_t setBaseFace(EngineContext* workspace, EngineView* view, int32_t design, int32_t face) {
  if (installed().setBaseFace) return installed().setBaseFace(workspace, view, design, face);
  refuse();
  return 1;
}

void saveFoldedState(EngineContext* workspace, EngineView* view, bool picture) {
  if (installed().saveFoldedState) return installed().saveFoldedState(workspace, view, picture);
  refuse();
}

fold::SceneDesign* restoreFoldedDesigns(EngineContext* target, EngineContext* source, bool merge) {
  if (installed().restoreFoldedDesigns)
    return installed().restoreFoldedDesigns(target, source, merge, currentView(), engineStatus());
  refuse();
  return nullptr;
}

fold::SceneDesign* loadDesignInto3D(EngineContext* workspace, EngineContext* design, EngineView* view) {
  if (installed().loadDesignInto3D) return installed().loadDesignInto3D(workspace, design, view);
  refuse();
  return nullptr;
}

bool get3DPlotTransform(EngineContext* workspace, EngineView* view, Transform2D* transform) {
  if (installed().get3DPlotTransform) return installed().get3DPlotTransform(workspace, view, transform);
  refuse();
  return false;
}

void zoomViewToFit(EngineContext* workspace, EngineView* view, int32_t width, int32_t height, float margin) {
  if (installed().zoomViewToFit) return installed().zoomViewToFit(workspace, view, width, height, margin);
  refuse();
}

}  // namespace engine
