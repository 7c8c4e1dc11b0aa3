/*
 * Forwards the light tool's calls to the render functions through callSceneEntry, which hands each
 * lambda the scene. The fourth argument is the answer for a workspace without a scene, so it has
 * to match what the entry says for "no light". Entries that need a camera take it from the view
 * and test the view inside the lambda. Setters return a dummy 0 there that nobody reads.
 */
#include "frontend/light_entries.h"

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "frontend/entry_forms.h"
#include "render/lights/light_handles.h"

namespace engine {

using fold::Scene3D;

// Without a scene both the index and the count are 0. Since 0 is also the index of the first
// light, the count is what tells the two cases apart.
int32_t engineGetCurrentLight(EngineContext* workspace, int32_t* count) {
  if (count) *count = 0;
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    if (count) *count = scene->lightCount;
    return scene->currentLight;
  });
}

// Reading has a side effect: the present colours become the base that engineSetLightBrightness
// scales. Call it once before a series of changes, not between them, or colours already scaled
// become the new base. A brightest byte of 51 answers 20.
int32_t engineGetLightBrightness(EngineContext* workspace) {
  return callSceneEntry(kContext, workspace, nullptr, 0,
                        [](Scene3D* scene) { return render::saveLightBaseColours(scene); });
}

void engineSetLightBrightness(EngineContext* workspace, float brightness) {
  callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    render::setLightBrightness(scene, brightness);
    return 0;
  });
}

int32_t enginePickLight(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance) {
  return callSceneEntry(kContext, workspace, view, -1, [&](Scene3D* scene) {
    // The same -1 as without a scene, because 0 would name the first light.
    if (!view) return -1;
    return render::pickLight(scene, view->view3d.camera, static_cast<float>(x), static_cast<float>(y),
                             tolerance);
  });
}

void engineDragLight(EngineContext* workspace, EngineView* view, int32_t light, int32_t x, int32_t y) {
  callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    if (view)
      render::dragLightTo(scene, view->view3d.camera, light, static_cast<float>(x), static_cast<float>(y));
    return 0;
  });
}

int32_t engineAddLight(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    if (!view) return 0;
    return render::addLight(scene, view->view3d.camera, static_cast<float>(x), static_cast<float>(y));
  });
}

int32_t engineDeleteLight(EngineContext* workspace, int32_t light) {
  return callSceneEntry(kContext, workspace, nullptr, 0,
                        [&](Scene3D* scene) { return render::deleteLight(scene, light); });
}

void engineShowLights(EngineContext* workspace, int32_t on) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // Stored as exactly 0 or 1, so engineLightsShown answers 1 for whatever non-zero value was
    // passed.
    scene->showLightMarkers = on != 0 ? 1 : 0;
    return 0;
  });
}

int32_t engineLightsShown(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [](Scene3D* scene) { return int32_t{scene->showLightMarkers}; });
}

bool engineDropSceneShadow(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false,
                        [](Scene3D* scene) { return render::dropSceneShadow(scene); });
}

}  // namespace engine
