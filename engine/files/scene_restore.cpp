/*
 * Loads the 3D part of a design into the workspace and turns the readers' answers into a status.
 * The scene is read first, and the sections that refer to its designs and models follow only if
 * that succeeds. When those sections report both, too new takes precedence over corrupt; a missing
 * scene sets no status.
 */
#include "engine/context/scene_records.h"
#include "engine/files/design_restore.h"
#include "engine/files/scene_readers.h"
#include "platform/status_codes.h"

namespace engine {

void DesignRestoreSteps::read3DPart(WorkspaceFile& file) {
  if (!workspace_) return;
  Scene3DLists& lists = sceneListsOf(workspace_);
  const std::int32_t table = sceneDesignTable(fl_, file, &options_);
  sceneResult = readSceneDesigns(lists, fl_, file, table, converter_);
  bool corrupt = sceneResult == kSceneCorrupt;
  bool tooNew = sceneResult == kSceneTooNew;
  if (sceneResult >= 0) {
    const int animations = readAnimations(lists, fl_, file, table, converter_);
    // Mates follow animations because stream entries add states to their snapshots, and the named
    // states need the finished mate table.
    const int mates = readMates(lists, fl_, file, table, converter_);
    resolveAnimationMates(lists);
    const int states = readWorkspaceSection34(lists, fl_, file, table, converter_);
    readWorkspaceSection31(lists, fl_, file, table);
    tooNew = animations == kSceneTooNew || states == kSceneTooNew;
    // A section that runs past its end is refused like a corrupt scene.
    corrupt = !tooNew && (animations == kSceneCorrupt || mates == kSceneCorrupt || states == kSceneCorrupt);
  }
  if (corrupt) {
    fl_.status.set(status::CICODE);
    sceneLoadProblem = kSceneLoadProblem;
  } else if (tooNew) {
    fl_.status.set(status::UWSPCE);
    sceneLoadProblem = kSceneLoadProblem;
  }
}

}  // namespace engine
