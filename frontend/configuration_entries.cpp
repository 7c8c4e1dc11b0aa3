/*
 * Lists a design's configurations, tells whether one holds a saved state, and switches the design
 * to it. The two queries return an empty result without a workspace, design or scene, and
 * otherwise run under the engine lock in a guard given that same empty result as its fallback.
 * Going to a configuration first asks the state query, then does the change with the workspace and
 * view current.
 */
#include "frontend/configuration_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "fold/history/design_configurations.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "frontend/exception_log.h"

namespace engine {

namespace {
constexpr GuardedEntry kGotoConfigurationEntry{"engineGotoDesConfiguration", 0,
                                               "Trying to go to a configuration"};
}  // namespace

std::vector<std::string> engineListDesignConfigurations(EngineContext* workspace,
                                                        const fold::SceneDesign* design, bool storedOnly) {
  if (workspace == nullptr || design == nullptr || fold::sceneOf(workspace) == nullptr) return {};
  EngineLockGuard lock(engineLock());
  return runFoldGuarded(std::vector<std::string>{},
                        [&] { return fold::getDesignConfigurationNames(workspace, design, storedOnly); });
}

bool engineConfigurationHasState(EngineContext* workspace, const fold::SceneDesign* design,
                                 const std::string& name) {
  if (workspace == nullptr || design == nullptr || fold::sceneOf(workspace) == nullptr) return false;
  EngineLockGuard lock(engineLock());
  return runFoldGuarded(false, [&] {
    // A configuration can exist by name without a snapshot; that counts as having no state.
    const fold::NamedConfiguration* found = fold::findDesignConfiguration(workspace, design, name);
    return found != nullptr && found->snapshot != nullptr;
  });
}

bool engineGotoDesConfiguration(EngineContext* workspace, EngineView* view, fold::SceneDesign* design,
                                const std::string& name) {
  // The query takes the lock and releases it on return, before this function takes it for the
  // change. It also covers a null workspace or design.
  if (!engineConfigurationHasState(workspace, design, name)) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  CommandCrashRecord record;
  const bool done = runGuardedEntry(
      record, kGotoConfigurationEntry,
      [&] {
        fold::gotoDesConfiguration(workspace, design, name);
        return true;
      },
      [] { return false; });
  // Runs after failure as well as success, so the last-error buffer reflects this call and not an
  // earlier one.
  takeEngineErrorCode();
  return done;
}

int32_t engineDesignTearPieceCount(const fold::SceneDesign* design) {
  (void)design;
  return 0;
}

}  // namespace engine
