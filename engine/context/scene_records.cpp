/*
 * Manages the record lists read from a design file until a scene takes them over. A reader fills
 * the lists that the workspace creates on demand; the hand-over then detaches them, builds the
 * scene's animations if it has none, and either gives the scene the whole block or appends it to
 * what an earlier hand-over left. From then on the scene owns the records.
 */
#include "engine/context/scene_records.h"

#include <iterator>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"

namespace engine {

namespace {

template <typename T>
void appendMoved(std::vector<T>& to, std::vector<T>& from) {
  // Appending keeps the record order. Both vectors must be distinct, and the clear drops the
  // moved-from shells.
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

}  // namespace

void defaultSceneSettings(Scene3DLists& lists) {
  // No stored settings: the scene starts from zero values, which the fold
  // model's own defaults replace when it takes the scene over.
  lists.settings.fill(0.0f);
  lists.settingsRead = false;
}

Scene3DLists& sceneListsOf(EngineContext* workspace) {
  // The caller must pass a workspace. The block stays owned by it until loadFoldedState detaches
  // it.
  if (!workspace->sceneLists) workspace->sceneLists = new Scene3DLists();
  return *workspace->sceneLists;
}

void freeScene3DLists(Scene3DLists** lists) {
  if (!lists || !*lists) return;
  delete *lists;
  *lists = nullptr;
}

int loadFoldedState(EngineContext* workspace) {
  // Without a scene the lists stay on the workspace, so a later call can still hand them over.
  if (!workspace || !workspace->scene3d || !workspace->sceneLists) return 0;
  Scene3DCore* scene = workspace->scene3d;
  Scene3DLists* lists = workspace->sceneLists;
  workspace->sceneLists = nullptr;

  // The designs' records wait with the scene for the fold model, which makes
  // its scene designs from them.
  const int handed = static_cast<int>(lists->designs.size());
  // The number was taken before the append below empties the list. It accumulates: 2 counted
  // earlier and 3 handed now give 5.
  scene->firstCounter += handed;

  // Names and texts are copied, not moved, because the full records with their snapshots are kept
  // in restored as well.
  if (scene->animations.empty() && !lists->animations.empty()) {
    for (const AnimationRecord& record : lists->animations) {
      SceneAnimation animation;
      animation.name = record.name;
      animation.value = record.value;
      animation.frameCount = record.frameCount;
      animation.length = record.value;
      animation.frameNames = record.frameTexts;
      scene->animations.push_back(std::move(animation));
    }
    // Selection stores an index, so it waits until the list is complete.
    selectCurrentAnimation(scene);
  }

  if (!scene->restored) {
    scene->restored = lists;
  } else {
    // Only the vectors are merged; the settings and format level of the first hand-over stay.
    Scene3DLists& kept = *scene->restored;
    appendMoved(kept.models, lists->models);
    appendMoved(kept.designPairs, lists->designPairs);
    appendMoved(kept.designs, lists->designs);
    appendMoved(kept.dimensions, lists->dimensions);
    appendMoved(kept.animations, lists->animations);
    appendMoved(kept.mateLinks, lists->mateLinks);
    appendMoved(kept.mates, lists->mates);
    appendMoved(kept.links, lists->links);
    appendMoved(kept.designStates, lists->designStates);
    freeScene3DLists(&lists);
  }
  scene->currentDesign = nullptr;
  return handed;
}

}  // namespace engine
