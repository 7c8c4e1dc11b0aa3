#pragma once
// The engine command that empties a workspace.
namespace engine {

struct EngineContext;
struct EngineView;

// Empties the workspace: its filter state and the view's queued and marker
// items go first. When the workspace holds a design, the view's plot state
// is released, the design (section tree, stored command lines, line-type and
// font tables, scratch) is freed, the view's state flags and display records
// are reset, the line "  Workspace clear." is written to the text output
// unless a program runs, the workspace's load count goes down by one and the
// section cursors of workspace and view are cleared. The variables, the
// file name and the chain of sub-workspaces stay. The view may be null.
void clearWorkspaceCommand(EngineContext* workspace, EngineView* view);

}  // namespace engine
