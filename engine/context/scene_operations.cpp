#include "engine/context/scene_operations.h"

#include "engine/base/engine_status.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Nothing of the 3D engine runs in this edition.
void refuse() { engineStatus().statusCode.set(status::UICSYS); }

}  // namespace

int32_t deleteMate(EngineContext*, EngineView*, int32_t) {
  refuse();
  return kMateFailed;
}

int32_t glueFaces(EngineContext*, EngineView*, int32_t, int32_t) {
  refuse();
  return kMateFailed;
}

int32_t unglueFaces(EngineContext*, EngineView*, int32_t) {
  refuse();
  return kMateFailed;
}

int32_t mateAllDesigns(EngineContext*, EngineView*) {
  refuse();
  return kMateFailed;
}

int32_t setBaseFace(EngineContext*, EngineView*, int32_t, int32_t) {
  refuse();
  return 1;
}

void saveFoldVariables(EngineContext*, EngineView*) { refuse(); }

void restoreFoldedState(EngineContext*) { refuse(); }

fold::SceneDesign* loadDesignInto3D(EngineContext*, EngineContext*, EngineView*) {
  refuse();
  return nullptr;
}

bool get3DPlotTransform(EngineContext*, EngineView*, Transform2D*) {
  refuse();
  return false;
}

void zoomViewToFit(EngineContext*, EngineView*, int32_t, int32_t, float) { refuse(); }

}  // namespace engine
