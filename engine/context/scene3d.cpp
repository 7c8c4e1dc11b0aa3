#include "engine/context/scene3d.h"

#include "engine/context/scene_records.h"

namespace engine {

void newScene3D(Scene3D** scene) {
  if (!scene) return;
  freeScene3D(scene);
  *scene = new Scene3D();
}

void freeScene3D(Scene3D** scene) {
  if (!scene || !*scene) return;
  freeScene3DLists(&(*scene)->restored);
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

}  // namespace engine
