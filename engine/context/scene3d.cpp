#include "engine/context/scene3d.h"

#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"

namespace engine {

namespace {

SceneDesignServices& services() {
  static SceneDesignServices installed;
  return installed;
}

}  // namespace

void installSceneDesignServices(const SceneDesignServices& installed) { services() = installed; }

void purgeSceneRecordLists() {
  if (services().purgeRecordLists) services().purgeRecordLists();
}

void releaseDesignList(fold::SceneDesign** first) {
  if (!first || !*first) return;
  // Only the fold library makes designs, and it installs the release first.
  services().releaseDesigns(first);
  *first = nullptr;
}

void releaseSceneDesigns(Scene3D* scene) {
  if (!scene) return;
  scene->currentDesign = nullptr;
  releaseDesignList(&scene->designs);
}

bool sceneHoldsDesign(const Scene3D* scene, const fold::SceneDesign* design) {
  if (!scene || !design) return false;
  for (const fold::SceneDesign* d = scene->designs; d; d = services().nextDesign(d))
    if (d == design) return true;
  return false;
}

void newScene3D(Scene3D** scene) {
  if (!scene) return;
  freeScene3D(scene);
  *scene = new Scene3D();
}

void freeScene3D(Scene3D** scene) {
  if (!scene || !*scene) return;
  freeScene3DLists(&(*scene)->restored);
  releaseSceneDesigns(*scene);
  delete *scene;
  *scene = nullptr;
}

SceneCamera* sceneCameraOf(Scene3D* scene, const EngineView* view) {
  if (!scene || !view) return nullptr;
  for (SceneCamera& camera : scene->cameras)
    if (camera.view == view) return &camera;
  scene->cameras.emplace_back();
  scene->cameras.back().view = view;
  return &scene->cameras.back();
}

SceneAnimation* currentSceneAnimation(Scene3D* scene) {
  if (!scene || scene->currentAnimation < 0) return nullptr;
  if (scene->currentAnimation >= static_cast<int32_t>(scene->animations.size())) return nullptr;
  return &scene->animations[static_cast<size_t>(scene->currentAnimation)];
}

namespace {

// Names compare on their first eight bytes, as the file stores them.
bool isConfigName(const std::string& name) {
  return name.compare(0, 8, kConfigAnimationName, 0, 8) == 0;
}

}  // namespace

SceneAnimation* findAnimation(Scene3D* scene, bool wantConfig) {
  if (!scene) return nullptr;
  for (auto a = scene->animations.rbegin(); a != scene->animations.rend(); ++a)
    if (isConfigName(a->name) == wantConfig) return &*a;
  return nullptr;
}

void selectCurrentAnimation(Scene3D* scene) {
  if (!scene) return;
  SceneAnimation* chosen = findAnimation(scene, true);
  if (!chosen || static_cast<int>(chosen->value) != 1) chosen = findAnimation(scene, false);
  scene->currentAnimation = chosen ? static_cast<int32_t>(chosen - scene->animations.data()) : -1;
}

int32_t getAnimationFrameCount(EngineContext* workspace, int32_t* frame) {
  Scene3D* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene) return 0;
  const SceneAnimation* a = findAnimation(scene, false);
  if (!a || a->frameCount == 0) {
    if (frame) *frame = 0;
    return 0;
  }
  if (frame) *frame = a->currentFrame;
  return a->frameCount;
}

}  // namespace engine
