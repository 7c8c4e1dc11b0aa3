#include "frontend/new_document_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/scene_sections.h"
#include "fold/model/scene3d.h"
#include "platform/status_codes.h"

namespace engine {

using fold::Scene3D;

int32_t engineNewDesignDocument(EngineContext* workspace) {
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  {
    EngineLockGuard again(engineLock());
    initEngineView(view.get());
    CurrentContextScope scope(workspace, view.get());
    enterFoldedSection(workspace, view.get());
  }
  applyNewDesignTextDefaults(&workspace->frontEndState.textSettings);
  return engineRunCommand(workspace, view.get(), nullptr, "EXE NEWDESDOC");
}

int32_t engineNew3DDocument(EngineContext* workspace) {
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  {
    EngineLockGuard again(engineLock());
    CurrentContextScope scope(workspace, view.get());
    enterFoldedSection(workspace, view.get());
  }
  fold::newScene3D(workspace);
  build3DSectionTree(workspace, false);
  return 1;
}

}  // namespace engine
