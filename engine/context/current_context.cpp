#include "engine/context/current_context.h"

#include <vector>

#include "engine/context/workspace.h"

namespace engine {

namespace {

EngineContext* workspaceRegister = nullptr;
Scene3DCore* foldStateRegister = nullptr;
EngineView* viewRegister = nullptr;

struct SavedContext {
  EngineContext* workspace;
  EngineView* view;
};
std::vector<SavedContext>& contextStack() {
  static std::vector<SavedContext> stack;
  return stack;
}

Scene3DCore* deriveFoldState() {
  foldStateRegister = workspaceRegister ? workspaceRegister->scene3d : nullptr;
  return foldStateRegister;
}

}  // namespace

EngineContext* currentWorkspace() { return workspaceRegister; }
Scene3DCore* currentFoldState() { return foldStateRegister; }
EngineView* currentView() { return viewRegister; }
void setCurrentWorkspace(EngineContext* workspace) { workspaceRegister = workspace; }
void setCurrentFoldState(Scene3DCore* scene) { foldStateRegister = scene; }
void setCurrentView(EngineView* view) { viewRegister = view; }

Scene3DCore* setCurrentContext(EngineContext* workspace, EngineView* view) {
  workspaceRegister = workspace;
  viewRegister = view;
  return deriveFoldState();
}

void pushCurrentContext(EngineContext* workspace, EngineView* view) {
  contextStack().push_back({workspaceRegister, viewRegister});
  viewRegister = view;
  workspaceRegister = workspace;
  deriveFoldState();
}

void popCurrentContext() {
  std::vector<SavedContext>& stack = contextStack();
  if (!stack.empty()) {
    workspaceRegister = stack.back().workspace;
    viewRegister = stack.back().view;
    stack.pop_back();
  }
  deriveFoldState();
}

int currentContextDepth() { return static_cast<int>(contextStack().size()); }

float currentUnitScale() { return workspaceRegister ? workspaceRegister->unitFactor : 25.4f; }

CurrentContextScope::CurrentContextScope(EngineContext* workspace, EngineView* view)
    : savedWorkspace_(workspaceRegister), savedView_(viewRegister), savedFoldState_(foldStateRegister) {
  setCurrentContext(workspace, view);
}

CurrentContextScope::~CurrentContextScope() {
  workspaceRegister = savedWorkspace_;
  viewRegister = savedView_;
  foldStateRegister = savedFoldState_;
}

}  // namespace engine
