// The target section of the reading commands.
#include "engine/report_commands/target_section.h"

#include <string>

#include "engine/commands/file_channels.h"
#include "engine/commands/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/sections/section_names.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionSection = 225;

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

// The design of FILe, read into a workspace of its own for the command.
WorkspacePtr loadDesign(const std::string& fileName) {
  WorkspacePtr workspace(newWorkspace());
  initWorkspace(workspace.get());
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  WorkspaceLoadResult result;
  if (loadWorkspaceFile(workspace.get(), request, result) == nullptr || !workspace->root) {
    if (engineGlobals().statusCode.isBlank())
      engineGlobals().statusCode.set(status::UFANEX);
    workspace.reset();
  }
  return workspace;
}

}  // namespace

bool getTargetSection(EngineGlobals& g, WorkspacePtr& fileWorkspacePtr, SectionCursor& target) {
  if (optionPresent(g, kOptionFile)) {
    std::string fileName;
    getTextParamAsString(g, kOptionFile, fileName);
    fileWorkspacePtr = loadDesign(fileName);
    if (!fileWorkspacePtr) return false;
  }
  EngineContext* fileWorkspace = fileWorkspacePtr.get();
  std::string sectionText;
  const bool hasSection = optionPresent(g, kOptionSection);
  if (hasSection) getTextParamAsString(g, kOptionSection, sectionText);
  if (fileWorkspace) {
    SectionCursor root;
    setSectionCursor(fileWorkspace, fileWorkspace->root, &root);
    if (!hasSection || sectionText.empty()) {
      target = root;
    } else {
      findSectionFrom(sectionText.data(), static_cast<int>(sectionText.size()), root, &target);
    }
  } else if (hasSection) {
    findSectionByName(sectionText.data(), static_cast<int>(sectionText.size()), &target);
  } else if (EngineView* view = currentView(); view && view->targetCursor.section) {
    target = view->targetCursor;
  } else if (EngineContext* workspace = currentWorkspace()) {
    target = workspace->currentSection;
    if (!target.section) setSectionCursor(workspace, workspace->root, &target);
  }
  if (blank(g) && !target.section) g.statusCode.set(status::UFAINC);
  return blank(g);
}

}  // namespace engine
