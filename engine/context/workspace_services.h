#pragma once
// Front-end services around workspaces: the per-workspace front-end record,
// serial numbers, the chain of sub-workspaces opened for external designs and
// their destruction, and cloning of workspace settings.
#include <string>

#include "engine/context/design_text_settings.h"

namespace engine {

struct EngineContext;

// What the front end keeps with a workspace: a text and the text settings of
// its design documents.
struct FrontEndRecord {
  std::string text;
  DesignTextSettings textSettings;
  // The canvas view's part-detach switch, and the switch the geometry
  // manager's part undo reads; both are passed through unchanged.
  int32_t partDetach = 0;
  int32_t partUndoMode = 0;
};

void constructFrontEndRecord(FrontEndRecord* record);
void initFrontEndRecord(FrontEndRecord* record);

// Stores the next value of the process-wide workspace counter (from 1).
void assignWorkspaceSerial(EngineContext* workspace);

// Appends the workspace at the end of the chain that starts at *chain.
void appendWorkspaceToChain(EngineContext* workspace, EngineContext** chain);
// The workspace of that file title in the chain of the top workspace (the
// given one's parent, or itself), compared without regard to case; else a new
// workspace with that title, opened for external sections, appended there
// (without a workspace: a new one on no chain).
EngineContext* getWorkspaceForFile(EngineContext* workspace, const char* fileName);
// The workspace of the chain, from its head (the top workspace) on, whose
// file title is the name's (case ignored), or null; null without a workspace.
EngineContext* findWorkspaceByName(EngineContext* workspace, const char* name);
// Unlinks a sub-workspace from its top workspace's chain, releases its
// contents and frees it.
void destroyWorkspace(EngineContext* workspace);
// releaseWorkspace when given.
void releaseWorkspaceData(EngineContext* workspace);
// Frees the two loop lists and sets the outline state to 0x10000.
void clearWorkspaceMarks(EngineContext* workspace);
// Member-wise copy of the source's settings into the destination, whose own
// contents (tree, part lists, chain, scratch) then start empty.
void cloneWorkspace(const EngineContext* source, EngineContext* destination);

}  // namespace engine
