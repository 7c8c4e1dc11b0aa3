// A 3D or manufacturing file opened into a workspace of its own.
#include "fold/state/workspace_open.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "fold/model/scene3d.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/folded_scene_restore.h"
#include "fold/state/folded_state_restore.h"

namespace fold {

namespace {

using engine::EngineContext;

constexpr float kInchScale = 25.4f;
constexpr float kMetricTolerance = engine::kPointTolerance;

// Whether one of the two spellings first stands after the path's first
// character.
bool hasExtensionAfterStart(std::string_view path, std::string_view upper, std::string_view lower) {
  for (std::string_view spelling : {upper, lower}) {
    const size_t at = path.find(spelling);
    if (at != std::string_view::npos && at > 0) return true;
  }
  return false;
}

void fixUnits(EngineContext* workspace) {
  platform::StatusWord status;
  engine::VariableWorkspace* store = &workspace->variables.store;
  std::string units;
  if (engine::getStringVariableStd(store, status, "UNI$", units) != 1) {
    units = std::fabs(store->unitScale - 1.0f) < kMetricTolerance ? "M" : "I";
    (void)engine::defineVariable(store, status, "UNI$");
    (void)engine::setStringVariable(store, status, "UNI$", units);
  }
  const bool inches = units == "I";
  store->unitScale = inches ? kInchScale : 1.0f;
  workspace->tolerance = inches ? kMetricTolerance / kInchScale : kMetricTolerance;
  float parts = 0.0f;
  (void)engine::getNumberVariable(store, status, "STDR.NPARTS", parts);
  workspace->partCount = static_cast<int32_t>(std::lround(parts));
}

// The new workspace until it is handed over: released and freed when the
// open fails or a fold fault unwinds it.
struct WorkspaceOwner {
  EngineContext* workspace = nullptr;
  ~WorkspaceOwner() {
    if (!workspace) return;
    engine::releaseWorkspace(workspace);
    delete workspace;
  }
};

}  // namespace

bool isSceneFilePath(std::string_view path) {
  return hasExtensionAfterStart(path, ".X3Q", ".x3q");
}

bool isManufacturingFilePath(std::string_view path) {
  return hasExtensionAfterStart(path, ".MFG", ".mfg");
}

EngineContext* openWorkspaceFile(const engine::EngineServices& services, engine::EngineView* view,
                                 const char* path, void* /*loadContext*/) {
  if (!path) return nullptr;
  auto* workspace = new EngineContext(services);
  // The new workspace and the view are the current ones while the file is
  // read, and once it has a scene that scene too; the caller's come back
  // after, also when a fold fault unwinds, and a workspace that is not
  // handed out is released before, while it is still the current one.
  engine::CurrentContextScope registers(workspace, view);
  std::optional<engine::CurrentContextScope> sceneRegisters;
  WorkspaceOwner owner{workspace};
  engine::constructWorkspace(workspace);
  // The open keeps its own status: a failure is the null answer.
  engine::EngineStatus status;

  const bool sceneFile = isSceneFilePath(path);
  engine::WorkspaceLoadRequest request;
  request.fileName = path;
  request.displayName = path;
  request.kind = engine::kLoadIntoWorkspace;
  engine::WorkspaceLoadResult result;
  (void)engine::withStatus(status, [&] { return engine::loadWorkspaceFile(workspace, request, result); });

  const bool blank = status.statusCode.isBlank();
  const bool has3DPart = workspace->sceneLists && !workspace->sceneLists->designs.empty();
  if (has3DPart || (sceneFile && blank)) {
    newScene3D(workspace);
    sceneRegisters.emplace(workspace, view);
    (void)restoreFoldedScene(workspace, sceneOf(workspace), view, status);
  }
  if (status.statusCode.isBlank()) {
    fixUnits(workspace);
    if (isManufacturingFilePath(path)) {
      engine::ensureManufacturingSections(workspace, status.statusCode);
      // The root's entries may have moved: the designs find their sections again.
      if (workspace->scene3d) bindDesignSections(workspace);
    }
  }
  if (!status.statusCode.isBlank()) return nullptr;
  owner.workspace = nullptr;
  return workspace;
}

}  // namespace fold
