#pragma once
// Closing a document's workspace and small queries of a workspace: the
// reference through which a document holds its workspace, the file name a
// document shows and the grain direction.
#include <cstddef>
#include <string>

namespace engine {

struct EngineContext;

// A document's hold on a workspace; owned: the document frees it on close.
struct WorkspaceRef {
  EngineContext* workspace = nullptr;
  bool owned = false;
};

// When the reference owns its workspace: releases and frees the top
// workspace of its chain (with every sub-workspace), unless that is the
// current workspace, which is never freed here. An owned pointer is cleared
// in either case; a reference that does not own its workspace is left alone.
void closeWorkspaceRef(WorkspaceRef* ref);

// The file name the workspace was read from; false when there is no
// workspace or it holds no design. A canvas of more than one part answers
// the name of its related workspace (the part file that names it) when it
// has one.
bool workspaceFileName(const EngineContext* workspace, std::string& name);
// The same into a caller's buffer of capacity bytes, cut to fit and always
// terminated; false (buffer emptied) when there is no name.
bool workspaceFileNameC(const EngineContext* workspace, char* buffer, std::size_t capacity);

// The numeric variable "GRAIN" as an integer (0 when undefined); while the
// design's axes are shown swapped (WorkspaceGlobals::swappedAxes), 3 minus it.
int grainDirection(EngineContext* workspace);

}  // namespace engine
