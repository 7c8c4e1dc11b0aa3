/*
 * Levels the scene's designs inside the crash guard and answers whether that ran through; without
 * a workspace or a scene it answers false and does nothing.
 */
#include "frontend/level_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"
#include "frontend/exception_log.h"
#include "view3d/camera/levelling.h"

namespace engine {

namespace {
constexpr GuardedEntry kLevelDesignsEntry{"engineLevelDesigns", 0, "Trying to level the designs"};
}  // namespace

bool engineLevelDesigns(EngineContext* workspace, EngineView* view) {
  if (!workspace || !fold::sceneOf(workspace)) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  const bool done = runGuardedEntry(
      record, kLevelDesignsEntry,
      [&] {
        render::levelDesigns(workspace, view);
        return true;
      },
      [] { return false; });
  // The error code is taken after success and fault alike and its value dropped, so done is all
  // the caller learns.
  takeEngineErrorCode();
  return done;
}

}  // namespace engine
