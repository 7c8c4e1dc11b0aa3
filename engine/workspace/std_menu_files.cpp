// Reading the parameter menus of a standard design or of a stored file.
#include "engine/workspace/std_menu_files.h"

#include <memory>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/files/codepage.h"
#include "engine/files/design_variables.h"
#include "engine/files/file_layer.h"
#include "engine/files/workspace_file.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"

namespace engine {

namespace {

// The file's "STDV." group as the workspace's "STDVF.": true when copied.
bool copyFileMenus(EngineContext* workspace, const std::string& fileName) {
  // The file is read into a temporary workspace, so only the group copied below reaches the
  // caller's variables.
  WorkspacePtr temporary = makeWorkspace(servicesOf(workspace));
  FileLayer fl;
  if (!readStoredFileVariables(temporary.get(), fl, fileName)) return false;
  platform::StatusWord& status = engineStatus().statusCode;
  VariableWorkspace* vars = &workspace->variables.store;
  // The group left by an earlier file goes first, so that its menus cannot mix with the new ones.
  // The status is then blanked because the test below takes a pending code as a failed copy.
  deleteVariable(vars, status, "STDVF.");
  status.clear();
  const bool copied =
      isVariableDefined(&temporary->variables.store, status, "STDV.") &&
      copyVariableFrom(&temporary->variables.store, vars, status, "STDV.", "STDVF.") == 1 && status.isBlank();
  status.clear();
  return copied;
}

}  // namespace

// The list is emptied before anything can fail, so both early returns leave no old entries in it.
// The last argument tells the reader whether a file was given.
int readStdMenuList(EngineContext* workspace, const std::string* designFile, int n,
                    std::vector<StdMenuEntry>& out) {
  out.clear();
  if (!workspace) return 0;
  if (designFile && !copyFileMenus(workspace, *designFile)) return 0;
  return readStdMenuEntries(&workspace->variables.store, engineStatus().statusCode, n, out, designFile != nullptr);
}

}  // namespace engine
