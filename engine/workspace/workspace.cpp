/*
 * Handles the life of a workspace record: construction, naming, release of its contents and
 * deletion. Release and deletion are separate steps: releaseWorkspace empties the record but
 * leaves it allocated, and freeWorkspaceRecord then deletes it. The owning pointer from
 * makeWorkspace runs both in that order. A top workspace also owns the chain of sub-workspaces
 * behind it and takes them down with it.
 */
#include "engine/context/workspace.h"

#include <algorithm>
#include <vector>

#include "engine/base/owned_record.h"
#include "engine/context/scene3d.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace_globals.h"
#include "engine/context/workspace_release.h"
#include "engine/design_plot/canvas_loops.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/layouts/layout_record.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/import_brackets.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {
// The file name without its directory: everything after the last "\", "/"
// or drive ":".
std::string withoutDirectory(const std::string& name) {
  // The last of the three characters wins, so "C:\jobs\box.dat" gives "box.dat"; a name ending in
  // a separator gives an empty title.
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}
}  // namespace

void constructWorkspace(EngineContext* workspace) {
  constructFrontEndRecord(&workspace->frontEndState);
  workspace->fileTitle.clear();
  workspace->filePath.clear();
  initWorkspace(workspace);
}

void initWorkspace(EngineContext* workspace) {
  // Start values are the record's member initialisers; the services stay.
  const EngineServices& services = *workspace->services;
  // The record is rebuilt at the same address, so pointers to it stay good, but its old tree and
  // chain pointers are overwritten without being freed. Release a filled workspace before calling
  // this.
  std::destroy_at(workspace);
  std::construct_at(workspace, services);
  dropLayoutRecord(workspace);
  initFrontEndRecord(&workspace->frontEndState);
  initItemFilter(&workspace->filter);
  assignWorkspaceSerial(workspace);
  workspace->bridgeSettings = workspaceGlobals().bridgeDefaults;
}

namespace {
std::vector<WorkspaceReleaseListener>& releaseListeners() {
  static std::vector<WorkspaceReleaseListener> listeners;
  return listeners;
}
}  // namespace

void addWorkspaceReleaseListener(WorkspaceReleaseListener listener) {
  std::vector<WorkspaceReleaseListener>& listeners = releaseListeners();
  // Null and already registered listeners are ignored, so each one runs once per release.
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void releaseWorkspace(EngineContext* workspace) {
  if (!workspace) return;
  // Listeners run first, while the section tree, variables and sub-workspaces are still there to
  // be looked at.
  for (WorkspaceReleaseListener listener : releaseListeners()) listener(workspace);
  // The history first: kept variable groups live in the store.
  clearUndoHistory(workspace);
  discardImportStack(workspace);
  if (workspace->root) freeItemTree(&workspace->root);
  releaseVariableStore(workspace->variables.store);
  resetItemFilter(&workspace->filter);
  workspace->markState = WorkspaceMarks{};
  workspace->sheetList = CanvasSheetList{};
  dropLayoutRecord(workspace);

  // A top workspace releases its sub-workspaces, then destroys them.
  if (!workspace->parentWorkspace) {
    // Two passes: every sub-workspace gives up its data while all records of the chain still
    // exist, and only then are the records deleted.
    for (EngineContext* sub = workspace->nextWorkspace; sub; sub = sub->nextWorkspace)
      releaseWorkspaceData(sub);
    EngineContext* sub = workspace->nextWorkspace;
    while (sub) {
      // The link is read before the delete, since it lies in the record being freed.
      EngineContext* next = sub->nextWorkspace;
      destructWorkspaceMembers(sub);
      delete sub;
      sub = next;
    }
    workspace->nextWorkspace = nullptr;
  }

  workspace->scratch.clear();
  workspace->scratch.shrink_to_fit();
  workspace->storedCommands.clear();
  workspace->storedCommandGroups = 0;
  workspace->storedTextLines.clear();
  freeTypeTables(workspace);
  if (workspace->partCount > 0) {
    // Slot 0 is skipped, and every later slot is visited whatever the part count is.
    for (int part = 1; part < kPartSlots; ++part) freeItemList(&workspace->parts[part].outline);
  }
  clearWorkspaceMarks(workspace);
  freeScene3D(&workspace->scene3d);
  freeScene3DLists(&workspace->sceneLists);
  // The loops the canvas overlay kept for this workspace go with it.
  forgetWorkspaceLoops(workspace);
}

void destructWorkspaceMembers(EngineContext* workspace) {
  workspace->fileTitle.clear();
  workspace->filePath.clear();
  workspace->frontEndState.text.clear();
}

void setWorkspaceFileName(EngineContext* workspace, const char* fileName) {
  // A null name leaves the present path and title as they are.
  if (!fileName) return;
  workspace->filePath = fileName;
  workspace->fileTitle = withoutDirectory(workspace->filePath);
}

EngineContext* newWorkspace(const EngineServices& services) {
  auto* workspace = new EngineContext(services);
  constructWorkspace(workspace);
  return workspace;
}

// Deletes the record only, so its contents must have been released before. The caller's pointer
// becomes null, which makes a second call harmless.
void freeWorkspaceRecord(EngineContext** workspace) {
  if (!*workspace) return;
  destructWorkspaceMembers(*workspace);
  delete *workspace;
  *workspace = nullptr;
}

void WorkspaceDeleter::operator()(EngineContext* workspace) const {
  releaseWorkspace(workspace);
  freeWorkspaceRecord(&workspace);
}

WorkspacePtr makeWorkspace(const EngineServices& services) {
  return WorkspacePtr(newWorkspace(services));
}

}  // namespace engine
