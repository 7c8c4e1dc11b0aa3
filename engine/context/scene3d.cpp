/*
 * Governs the life of a workspace's 3D scene and decides which of its animations counts as
 * current. A scene enters through adoption, which first frees the slot's previous one, and leaves
 * through the freeing routine, which unwinds lists, designs and file records before the record
 * itself; a process-wide count follows both steps. The animation lookups work on the scene's
 * vector, so the pointers they return go stale when that vector grows.
 */
#include "engine/context/scene3d.h"

#include "engine/context/current_context.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"

namespace engine {

namespace {

int32_t& liveScenes() {
  static int32_t count = 0;
  return count;
}

}  // namespace

void releaseDesignList(Scene3DCore* scene, fold::SceneDesign** first) {
  if (!scene || !first || !*first) return;
  // Called without a null check, so a scene that holds designs must carry this service;
  // releaseSceneLists is the optional one.
  scene->designServices.releaseDesigns(first);
  *first = nullptr;
}

void releaseSceneDesigns(Scene3DCore* scene) {
  if (!scene) return;
  // The lists the fold library hung on the scene (undo steps, selections,
  // configurations and the rest) point into the designs: they go first.
  if (scene->designServices.releaseSceneLists) scene->designServices.releaseSceneLists(scene);
  scene->currentDesign = nullptr;
  releaseDesignList(scene, &scene->designs);
  scene->designCount = 0;
}

bool sceneHoldsDesign(const Scene3DCore* scene, const fold::SceneDesign* design) {
  if (!scene || !design) return false;
  for (const fold::SceneDesign* d = scene->designs; d; d = scene->designServices.nextDesign(d))
    if (d == design) return true;
  return false;
}

void adoptScene3D(Scene3DCore** slot, Scene3DCore* scene) {
  if (!slot) return;
  // The old scene goes first, so the new one must not already be in this slot. A null scene just
  // empties the slot and is not counted.
  freeScene3D(slot);
  *slot = scene;
  if (scene) ++liveScenes();
}

void freeScene3D(Scene3DCore** slot) {
  if (!slot || !*slot) return;
  Scene3DCore* scene = *slot;
  *slot = nullptr;
  // The slot is already null here; clearing the fold state as well keeps the release callbacks
  // from reaching a half-freed scene through either.
  if (currentFoldState() == scene) setCurrentFoldState(nullptr);
  releaseSceneDesigns(scene);
  freeScene3DLists(&scene->restored);
  --liveScenes();
  // Comes last because the steps above still use the record and its services; the core's
  // destructor frees neither designs nor restored.
  scene->destroy(scene);
}

int32_t liveScene3DCount() { return liveScenes(); }

SceneAnimation* currentSceneAnimation(Scene3DCore* scene) {
  if (!scene || scene->currentAnimation < 0) return nullptr;
  if (scene->currentAnimation >= static_cast<int32_t>(scene->animations.size())) return nullptr;
  return &scene->animations[static_cast<size_t>(scene->currentAnimation)];
}

namespace {

// Names compare on their first eight bytes, as the file stores them.
bool isConfigName(const std::string& name) {
  // The constant holds seven bytes, so an eighth byte in the name breaks the match: byte 1
  // followed by "CONFIG2" is an ordinary animation.
  return name.compare(0, 8, kConfigAnimationName, 0, 8) == 0;
}

}  // namespace

SceneAnimation* findAnimation(Scene3DCore* scene, bool wantConfig) {
  if (!scene) return nullptr;
  for (auto a = scene->animations.rbegin(); a != scene->animations.rend(); ++a)
    if (isConfigName(a->name) == wantConfig) return &*a;
  return nullptr;
}

void selectCurrentAnimation(Scene3DCore* scene) {
  if (!scene) return;
  SceneAnimation* chosen = findAnimation(scene, true);
  // With a switch of 1.9 the configuration list stays chosen; 0.5 or 2.0 falls back to the last
  // ordinary animation.
  if (!chosen || static_cast<int>(chosen->value) != 1) chosen = findAnimation(scene, false);
  scene->currentAnimation = chosen ? static_cast<int32_t>(chosen - scene->animations.data()) : -1;
}

int32_t getAnimationFrameCount(EngineContext* workspace, int32_t* frame) {
  Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene) return 0;
  // Asks for the ordinary animation even while the configuration list is the current one.
  const SceneAnimation* a = findAnimation(scene, false);
  if (!a || a->frameCount == 0) {
    if (frame) *frame = 0;
    return 0;
  }
  if (frame) *frame = a->currentFrame;
  return a->frameCount;
}

}  // namespace engine
