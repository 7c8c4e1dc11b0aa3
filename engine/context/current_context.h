#pragma once
// The current-context registers: the workspace and output object that engine
// operations work on, set together around each engine call.

namespace engine {

struct EngineContext;
struct EngineView;

EngineContext* currentWorkspace();
EngineView* currentView();
void setCurrentWorkspace(EngineContext* workspace);
void setCurrentView(EngineView* view);

// Sets both registers for its lifetime and restores the previous ones after.
class CurrentContextScope {
 public:
  CurrentContextScope(EngineContext* workspace, EngineView* view);
  ~CurrentContextScope();
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  EngineContext* savedWorkspace_;
  EngineView* savedView_;
};

}  // namespace engine
