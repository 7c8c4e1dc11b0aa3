// The target section of a command.
#include "engine/report_commands/target_section.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/report_commands/file_channels.h"
#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionSection = 225;
constexpr int kOptionAll = 2;
constexpr int kOptionLayoutFlag = 162;  // QNLAYOUT
// Applies to the path as given with FILe; the colon that fileTarget may put in front is not
// counted.
constexpr size_t kLongestSectionPath = 4095;

// The workspaces loaded for marked cursors, until they are released. A cursor
// names its loaded workspace through its root: the section itself, or the
// one enclosing node when the root is an external section.
std::vector<WorkspacePtr>& heldWorkspaces() {
  static std::vector<WorkspacePtr> held;
  return held;
}

// Null at depth 0, where the cursor has passed no section.
ItemTreeNode* loadedRoot(const SectionCursor& c) { return c.depth > 0 ? c.stack[0] : nullptr; }

// Two tests are needed: a plain root leaves the loaded workspace in the cursor, while an external
// root moves the cursor to the content's workspace and leaves the loaded root as the first stack
// entry.
std::vector<WorkspacePtr>::iterator findHeld(const SectionCursor& c) {
  auto& held = heldWorkspaces();
  return std::find_if(held.begin(), held.end(), [&](const WorkspacePtr& w) {
    return w.get() == c.workspace || (w->root != nullptr && w->root == loadedRoot(c));
  });
}

bool blank(const EngineGlobals& g) { return g.statusCode.isBlank(); }

// Returns false so that a caller can set the code and leave in one statement.
bool fail(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
  return false;
}

// The design of FILe, read into a workspace of its own for the command; the
// loader's out flag tells whether the section path is still to be resolved.
WorkspacePtr loadDesign(const std::string& fileName, const std::string& sectionPath, bool layoutFlag,
                        bool& resolvePath) {
  // The file's workspace works with the services of the current one.
  WorkspacePtr workspace(newWorkspace(servicesOf(currentWorkspace())));
  initWorkspace(workspace.get());
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  request.sectionName = sectionPath;
  request.layoutFlag = layoutFlag;
  WorkspaceLoadResult result;
  // A loader that returns a workspace without a root counts as failed too. UFANEX is a fallback: a
  // code the loader has already set is kept.
  if (loadWorkspaceFile(workspace.get(), request, result) == nullptr || !workspace->root) {
    if (engineGlobals().statusCode.isBlank()) engineGlobals().statusCode.set(status::UFANEX);
    workspace.reset();
  }
  resolvePath = result.outFlag != 0;
  return workspace;
}

// The loaded root; an external root is entered, with the loaded root as the
// one section passed.
void loadedRootCursor(EngineContext* workspace, SectionCursor& target) {
  // The plain root is the result unless one of the tests below finds external content with a root
  // of its own.
  setSectionCursor(workspace, workspace->root, &target);
  ItemTreeNode* root = workspace->root;
  if (root->kind != kExternalNode || !root->record || !root->record->ref || !root->record->ref->workspace) return;
  EngineContext* content = root->record->ref->workspace;
  if (content->root == nullptr) return;
  setSectionCursor(content, content->root, &target);
  // The second cursor call has replaced the first, so the passed root is entered by hand. The
  // transform is updated last, when stack and depth are in place.
  target.stack[0] = root;
  target.depth = 1;
  updateCursorTransform(false, &target);
}

bool fileTarget(EngineGlobals& g, WorkspacePtr& fileWorkspace, SectionCursor& target) {
  std::string fileName;
  getTextParamAsString(g, kOptionFile, fileName);
  std::string path;
  if (optionPresent(g, kOptionSection)) {
    getTextParamAsString(g, kOptionSection, path);
    if (path.size() > kLongestSectionPath) {
      path.clear();
      return fail(g, status::UITBUF);
    }
    // The loader gets the path with a leading colon, so "A:B" goes in as ":A:B"; the colon is
    // taken off again for resolveSectionPath.
    if (!path.empty() && path[0] != ':') path.insert(path.begin(), ':');
  }
  bool resolvePath = false;
  fileWorkspace = loadDesign(fileName, path, optionPresent(g, kOptionLayoutFlag), resolvePath);
  if (!fileWorkspace) return false;
  loadedRootCursor(fileWorkspace.get(), target);
  // Needed when the loader reports that it left the path unresolved. The starting cursor is a
  // copy, since target is also the output.
  if (resolvePath && !path.empty()) {
    const std::string relative = path.substr(1);
    SectionCursor root = target;
    resolveSectionPath(relative.data(), static_cast<int>(relative.size()), root, &target);
  }
  return blank(g);
}

}  // namespace

// Clears the mark and the cursor first, so an early failure leaves nothing to release. FILe is
// handled completely in the first branch and never falls through to the current workspace.
bool getTargetSection(EngineGlobals& g, bool forWriting, SectionCursor& target) {
  target.temporaryWorkspace = 0;
  setSectionCursor(nullptr, nullptr, &target);
  if (optionPresent(g, kOptionFile)) {
    if (forWriting) {
      // The refused parameter is described before the code is set, and nothing has been loaded
      // yet.
      describeFailedParam(g, kOptionFile, currentUnitScale());
      return fail(g, status::UIKCON);
    }
    WorkspacePtr loaded;
    const bool found = fileTarget(g, loaded, target);
    if (!loaded) return false;
    // Mark and held entry must both be in place before a release: releaseTargetSection does
    // nothing without the mark and looks the workspace up in the held list.
    target.temporaryWorkspace = 1;
    heldWorkspaces().push_back(std::move(loaded));
    if (found && target.section != nullptr) return true;
    // A failed target keeps nothing loaded.
    releaseTargetSection(target);
    // A lookup that ended with a blank status but no section gets USNNOT; otherwise the code of
    // the failure is already set.
    return found ? fail(g, status::USNNOT) : false;
  }
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr || workspace->root == nullptr) return fail(g, status::UWSCUR);
  EngineView* view = currentView();
  if (optionPresent(g, kOptionSection)) {
    // A given SECtion is final: when its lookup fails, neither the view's section nor the root is
    // used instead.
    findSectionParam(g, parameterSlot(g, kOptionSection).firstText, &target);
    if (blank(g) && target.section == nullptr) g.statusCode.set(status::USNNOT);
  } else if (view != nullptr && view->targetCursor.section != nullptr && !optionPresent(g, kOptionAll)) {
    copySectionCursor(view->targetCursor, &target);
  } else {
    setSectionCursor(workspace, workspace->root, &target);
  }
  if (!blank(g)) return false;
  // A depth above 0 means that the section was reached through another one, which is refused for
  // writing.
  if (forWriting && target.depth > 0) return fail(g, status::UISWRT);
  return true;
}

void releaseTargetSection(SectionCursor& target) {
  if (target.temporaryWorkspace == 0) return;
  auto& held = heldWorkspaces();
  // The workspace is looked up before the cursor is cleared, because the lookup needs the cursor's
  // workspace and stack.
  if (auto it = findHeld(target); it != held.end()) held.erase(it);
  setSectionCursor(nullptr, nullptr, &target);
}

bool getTargetSection(EngineGlobals& g, bool forWriting, WorkspacePtr& fileWorkspace, SectionCursor& target) {
  // A design still held from an earlier call is freed before the new one is looked for.
  fileWorkspace.reset();
  const bool ok = getTargetSection(g, forWriting, target);
  if (target.temporaryWorkspace != 0) {
    auto& held = heldWorkspaces();
    if (auto it = findHeld(target); it != held.end()) {
      // Moved out before the erase, so that the erase removes an empty pointer and not the design.
      fileWorkspace = std::move(*it);
      held.erase(it);
    }
  }
  return ok;
}

bool getTargetSection(EngineGlobals& g, WorkspacePtr& fileWorkspace, SectionCursor& target) {
  return getTargetSection(g, false, fileWorkspace, target);
}

}  // namespace engine
