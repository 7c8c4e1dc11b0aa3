/*
 * Loads a file with a temporary view as the current context, then reduces the engine's status
 * codes to one result. The command state is cleared before and after the load. Both ways out reset
 * the current context to null, because the view is destroyed when the function returns.
 */
#include "frontend/load_entry.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_lock.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "frontend/command_runner.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The codes the user interface gets back by name, to say why a file was refused.
bool namedLoadFailure(const StatusBuffer& code) {
  const std::string_view text(code.data(), code.size());
  return text == status::NICODW.view() || text == status::UWSPCE.view() || text == status::CICODE.view();
}

}  // namespace

int engineLoadWorkspaceFile(int loadMode, std::string_view fileName, std::string_view secondName,
                            EngineContext* workspace, const WorkspaceLoadRequest& options, LoadEntryOutcome& out) {
  out = LoadEntryOutcome{};
  EngineLockGuard lock(engineLock());
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  setCurrentContext(workspace, view.get());
  EngineGlobals& g = engineGlobals();
  clearCommandState(g);
  // The caller's options stay untouched; the file name and kind are replaced in the copy, the
  // display name only when a second name is given.
  WorkspaceLoadRequest request = options;
  request.fileName = std::string(fileName);
  if (!secondName.empty()) request.displayName = std::string(secondName);
  request.kind = loadMode == 1 ? kLoadWithoutCursor : kLoadIntoWorkspace;
  WorkspaceLoadResult result;
  loadWorkspaceFile(workspace, request, result);
  out.noticeKind = result.resultCode;
  out.noticeText = result.messageText;
  clearCommandState(g);
  // The pending code counts only while the main status is blank; with both set, the load takes the
  // error path below.
  if (g.statusCode.isBlank() && g.pendingStatusCode == status::NICODW) {
    // The reader keeps no list of the records it passed over yet: the
    // damage list stays empty.
    g.pendingStatusCode.clear();
    setCurrentContext(nullptr, nullptr);
    return 2;
  }
  takeEngineErrorCode();
  setCurrentContext(nullptr, nullptr);
  const StatusBuffer& code = engineLastErrorCode();
  // The return statement reads the last-error buffer again, so a code cleared here ends as 1.
  if (code[0] == 'W' || std::string_view(code.data(), code.size()) == status::ZZSTOP.view()) clearEngineLastError();
  // Six characters are copied; the seventh stays zero from the reset at the top and ends the
  // string.
  if (namedLoadFailure(code)) std::copy(code.begin(), code.end(), out.errorCode.begin());
  return engineLastErrorCode()[0] == ' ' ? 1 : 0;
}

}  // namespace engine
