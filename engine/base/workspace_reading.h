#pragma once
// The engine's flag that a workspace file is being read into a workspace.
// The workspace's font table is freed for the read, so texts are not
// measured in its fonts while the flag is set. The restore sets it from the
// open of the file to its close; the engine's start clears it.
namespace engine {

bool workspaceFileBeingRead();
void setWorkspaceFileBeingRead(bool reading);

// Sets the flag for its lifetime and puts the earlier value back after it,
// so that a read inside another read leaves the flag as it found it.
class WorkspaceReadingScope {
 public:
  WorkspaceReadingScope() : previous_(workspaceFileBeingRead()) { setWorkspaceFileBeingRead(true); }
  ~WorkspaceReadingScope() { setWorkspaceFileBeingRead(previous_); }
  WorkspaceReadingScope(const WorkspaceReadingScope&) = delete;
  WorkspaceReadingScope& operator=(const WorkspaceReadingScope&) = delete;

 private:
  bool previous_;
};

}  // namespace engine
