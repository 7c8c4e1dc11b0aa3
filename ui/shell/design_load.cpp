/*
 * Loads one design into a workspace held by the loader and turns engine status codes into
 * printable text. The constructor prepares the workspace, calls the load entry and reduces its
 * answer to two flags, from which callers get their exit code. A refused load is reported with the
 * engine's last error, a partial one with a fixed code.
 */
#include "ui/shell/design_load.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "frontend/load_entry.h"
#include "frontend/document_entries.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace shell {

namespace {

// The load entry's answer for a file whose readable part was loaded.
constexpr int kLoadedWithDamage = 2;

}  // namespace

std::string statusText(const engine::StatusBuffer& code) {
  platform::StatusWord status;
  std::copy(code.begin(), code.end(), status.text.begin());
  const std::string text = engine::engineMessageTextForCode(std::string_view(code.data(), code.size()));
  return status.trimmed() + ": " + platform::escapeControlChars(text);
}

std::string lastErrorText() {
  engine::StatusBuffer code = engine::engineLastErrorCode();
  if (code[0] == ' ') std::copy_n(status::NICODW.view().begin(), code.size(), code.begin());
  return statusText(code);
}

LoadedDesign::LoadedDesign(const std::string& path) {
  engine::constructWorkspace(&workspace_);
  engine::initWorkspace(&workspace_);
  std::error_code error;
  // With the error_code overload a failed lookup does not throw; a throw here would leave the
  // constructor and skip the destructor's release.
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  engine::LoadEntryOutcome outcome;
  const int answer = engine::engineLoadWorkspaceFile(0, error ? path : full.string(), "", &workspace_,
                                                     engine::WorkspaceLoadRequest{}, outcome);
  // Answer 2 with a root sets both flags, so doneCode() gives 1; answer 2 with a null root counts
  // as refused.
  loaded_ = answer != 0 && workspace_.root;
  partial_ = loaded_ && answer == kLoadedWithDamage;
  if (!loaded_)
    std::fprintf(stderr, "Zoreza: %s: not restored (status %s)\n", platform::escapeControlChars(path).c_str(),
                 lastErrorText().c_str());
  if (partial_) {
    engine::StatusBuffer damaged{};
    std::copy_n(status::NICODW.view().begin(), damaged.size(), damaged.begin());
    std::fprintf(stderr, "Zoreza: %s: restored in part (status %s)\n", platform::escapeControlChars(path).c_str(),
                 statusText(damaged).c_str());
  }
}

// Runs after a refused load too, since the constructor still completes.
LoadedDesign::~LoadedDesign() { engine::releaseWorkspace(&workspace_); }

}  // namespace shell
