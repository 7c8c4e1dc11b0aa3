#pragma once
// Holders outside the engine core that keep a workspace's address (the
// renderer's context, whose display data belongs to one workspace) are told
// of each workspace released (releaseWorkspace), first, while everything of
// it is still there, so that they let go of it before the record can go.
namespace engine {

struct EngineContext;

using WorkspaceReleaseListener = void (*)(EngineContext* workspace);
// A listener is added once however often it is given.
void addWorkspaceReleaseListener(WorkspaceReleaseListener listener);

}  // namespace engine
