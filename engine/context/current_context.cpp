#include "engine/context/current_context.h"

namespace engine {

namespace {
EngineContext* workspaceRegister = nullptr;
EngineView* viewRegister = nullptr;
}  // namespace

EngineContext* currentWorkspace() { return workspaceRegister; }
EngineView* currentView() { return viewRegister; }
void setCurrentWorkspace(EngineContext* workspace) { workspaceRegister = workspace; }
void setCurrentView(EngineView* view) { viewRegister = view; }

CurrentContextScope::CurrentContextScope(EngineContext* workspace, EngineView* view)
    : savedWorkspace_(workspaceRegister), savedView_(viewRegister) {
  workspaceRegister = workspace;
  viewRegister = view;
}

CurrentContextScope::~CurrentContextScope() {
  workspaceRegister = savedWorkspace_;
  viewRegister = savedView_;
}

}  // namespace engine
