/*
 * Answers simple questions about how a view and its workspace's scene are drawn, changing nothing
 * in either. Each entry takes the engine lock, either itself or through callSceneEntry, which is
 * handed a fallback answer and a small function that reads the scene. The scene is only touched
 * inside that function or after an explicit null test.
 */
#include "frontend/view_options_entries.h"

#include "engine/base/chained_string.h"
#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot_output/style_sets.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "frontend/entry_forms.h"
#include "render/drawing/render_services.h"
#include "render/textures/background_picture.h"

namespace engine {

StyleSet* enginePlotStyleList() {
  EngineLockGuard lock(engineLock());
  return firstStyleSet();
}

StyleSet* engineGetViewPlotStyle(EngineView* view) {
  if (!view) return nullptr;
  EngineLockGuard lock(engineLock());
  return view->display1.plotStyles;
}

int16_t engineGetTextureFilter(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, int16_t{0},
                        [](fold::Scene3D* scene) { return scene->filterMode; });
}

// The switch is widened to int32_t so that the function's result has the same type as the fallback
// 0.
int32_t engineGetAltEdges(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [](fold::Scene3D* scene) { return int32_t{scene->altEdges}; });
}

// The name is emptied first, so every early return leaves it empty. A null name is allowed and
// only asks whether there is a picture.
int32_t engineGetBackgroundImageName(EngineContext* workspace, std::string* name) {
  if (name) name->clear();
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  if (!workspace->scene3d) return 0;
  const ImageItem* picture = render::getBackgroundImageItem(workspace);
  if (!picture || !picture->name) return 0;
  std::string text = stringToStd(picture->name);
  // A picture item whose name converts to empty text counts as no picture.
  if (text.empty()) return 0;
  if (name) *name = std::move(text);
  return 1;
}

bool engineSceneHasNoSolids(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, true, [](fold::Scene3D* scene) {
    // The walk stops at the first design with a model. A scene without designs falls through to
    // true.
    for (const fold::SceneDesign* design = scene->designs; design; design = design->nextDesign)
      if (fold::getDesignModel(design) != nullptr) return false;
    return true;
  });
}

}  // namespace engine
