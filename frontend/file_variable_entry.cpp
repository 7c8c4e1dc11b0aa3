/*
 * Answers a question about a stored design by loading it into a temporary workspace and view,
 * evaluating the reference there and taking both down again. Evaluation runs only after a load
 * that returned non-zero, and every path past the argument check reaches the same cleanup.
 */
#include "frontend/file_variable_entry.h"

#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "frontend/command_runner.h"
#include "frontend/load_entry.h"
#include "engine/workspace/workspace_load.h"

namespace engine {

bool engineQueryFileVariable(std::string_view fileName, std::string_view reference) {
  if (fileName.empty() || reference.empty()) return false;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  WorkspaceLoadRequest request;
  LoadEntryOutcome outcome;
  bool found = false;
  if (engineLoadWorkspaceFile(1, fileName, fileName, &workspace, request, outcome) != 0) {
    const std::string text(reference);
    float number = 0.0f;
    std::string value;
    // The text evaluation runs only when the numeric one returns 0; the values themselves are
    // dropped.
    found = evalNumberLocked(&workspace, view.get(), text.c_str(), number) != 0 ||
            evalTextLocked(&workspace, view.get(), text.c_str(), value) != 0;
  }
  // Failed attempts may leave an error behind, so it is cleared before returning.
  clearEngineLastError();
  view.reset();
  releaseWorkspace(&workspace);
  return found;
}

}  // namespace engine
