#pragma once
// The current-context registers: the workspace, its 3D scene (the fold state)
// and the output object that engine operations work on, set together around
// each engine call; and the context stack, through which an entry called
// while another pair is current makes its own pair current and puts the
// outer one back afterwards.
//
// The registers are plain process-wide state, valid only for the thread
// inside the engine (under the engine lock). Between engine calls they are
// empty.

namespace engine {

struct EngineContext;
struct EngineView;
struct Scene3DCore;

EngineContext* currentWorkspace();
Scene3DCore* currentFoldState();
EngineView* currentView();

// Each sets its register alone; the fold state is not derived.
void setCurrentWorkspace(EngineContext* workspace);
void setCurrentFoldState(Scene3DCore* scene);
void setCurrentView(EngineView* view);

// Sets workspace and view, and the fold state from the workspace's scene
// (null without a workspace); two nulls clear all three. Returns the new
// fold state.
Scene3DCore* setCurrentContext(EngineContext* workspace, EngineView* view);

// Saves the current workspace and view on the stack, makes the given pair
// current and derives the fold state. The stack has no fixed depth.
void pushCurrentContext(EngineContext* workspace, EngineView* view);
// Restores the pair of the matching push; on an empty stack only the fold
// state is derived again from the current workspace.
void popCurrentContext();
// Pairs saved on the stack (for tests and checks).
int currentContextDepth();

// The unit scale of the current workspace: 1 for a metric design, 25.4 for
// an inch design; 25.4 when no workspace is current.
float currentUnitScale();

// Makes the pair current for its lifetime, with the fold state of the
// workspace's scene as setCurrentContext does, and puts all three previous
// registers back after (between engine calls: three nulls), also when an
// exception unwinds it.
class CurrentContextScope {
 public:
  CurrentContextScope(EngineContext* workspace, EngineView* view);
  ~CurrentContextScope();
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  EngineContext* savedWorkspace_;
  EngineView* savedView_;
  Scene3DCore* savedFoldState_;
};

}  // namespace engine
