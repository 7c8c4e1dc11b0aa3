/*
 * Wraps engine calls so that front-end code need not handle the engine lock or the current context
 * itself. Work on a workspace's contents runs inside a scoped guard that takes the lock, makes the
 * workspace current and clears the context on leaving. The search-folder functions bring a folder
 * to one form, with a trailing separator, before they store or compare it, so adding, removing and
 * looking up agree.
 */
#include "frontend/document_entries.h"

#include "frontend/app_entries.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/file_kind.h"
#include "engine/layers/layer_table.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "platform/search_path.h"

namespace engine {

namespace {

// Holds the engine lock with the workspace current; clears the context after.
class WorkspaceCall {
 public:
  // The lock is a member, so it is held before the body sets the context. The destructor's body
  // likewise clears the context before the member gives the lock up.
  explicit WorkspaceCall(EngineContext* workspace) : lock_(engineLock()) { setCurrentContext(workspace, nullptr); }
  ~WorkspaceCall() { setCurrentContext(nullptr, nullptr); }
  WorkspaceCall(const WorkspaceCall&) = delete;
  WorkspaceCall& operator=(const WorkspaceCall&) = delete;

 private:
  EngineLockGuard lock_;
};

// Search-path entries hold folders with a trailing separator.
std::string folderEntry(std::string_view folder) {
  std::string entry(folder);
  // "C:/parts" becomes "C:/parts/", while an empty folder stays empty instead of turning into the
  // root "/".
  if (!entry.empty() && entry.back() != '/' && entry.back() != '\\') entry += '/';
  return entry;
}

}  // namespace

int engineDetectFileKind(const std::uint8_t* bytes, std::size_t count) {
  std::array<std::uint8_t, kFileKindBytes> buffer{};
  // Copies no more than the buffer holds and leaves the rest zero, so the detector can read the
  // full length even for a three-byte file.
  std::copy_n(bytes, std::min(count, buffer.size()), buffer.begin());
  return detectFileKind(buffer.data());
}

void engineAddSearchFolder(std::string_view folder, int list) {
  if (folder.empty() || engineSearchFolderListed(folder, list)) return;
  EngineLockGuard lock(engineLock());
  platform::addSearchPathEntry(list, folderEntry(folder));
}

void engineRemoveSearchFolder(std::string_view folder, int list) {
  EngineLockGuard lock(engineLock());
  std::vector<platform::SearchPathEntry> entries = platform::getSearchPath();
  const std::string entry = folderEntry(folder);
  // Only entries of this list go; those of the other lists keep their order when the whole path is
  // written back.
  std::erase_if(entries, [&](const platform::SearchPathEntry& e) { return e.kind == list && e.folder == entry; });
  platform::setSearchPath(entries);
}

bool engineSearchFolderListed(std::string_view folder, int list) {
  EngineLockGuard lock(engineLock());
  const std::string entry = folderEntry(folder);
  for (const platform::SearchPathEntry& e : platform::getSearchPath()) {
    if (e.kind == list && e.folder == entry) return true;
  }
  return false;
}

std::string engineMessageTextForCode(std::string_view code) {
  EngineLockGuard lock(engineLock());
  std::string text;
  getMessageText(engineGlobals(), code, text);
  // For an all-blank text the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.size() > 131) text.resize(131);
  return text;
}

void engineReleaseDocumentWorkspace(EngineContext* workspace) {
  if (workspace == nullptr) return;
  WorkspaceCall call(workspace);
  releaseWorkspace(workspace);
}

void engineSetWorkspaceFileName(EngineContext* workspace, std::string_view path) {
  if (workspace == nullptr) return;
  const std::string name(path);
  setWorkspaceFileName(workspace, name.c_str());
}

void engineClassifyLayersByName(EngineContext* workspace) {
  if (workspace == nullptr) return;
  WorkspaceCall call(workspace);
  assignLayerClassesByName(workspace);
}

int engineDesignGrain(EngineContext* workspace) {
  float grain = 1.0f;
  if (!engineGetNumberVariable(workspace, "GRAIN", grain)) return 1;
  return grain == 1.0f ? 1 : 2;
}

int engineDesignSide(EngineContext* workspace) {
  float side = 0.0f;
  // A missing variable and the value 0 both give 1.
  return engineGetNumberVariable(workspace, "SIDE", side) && side < 0.0f ? -1 : 1;
}

}  // namespace engine
