#pragma once
// Front-end entries a view uses to build a group command: the engine's name
// of a numbered section and the group mode the next group command runs with.
#include <string>

namespace engine {

struct EngineContext;

// The name of section n (layer n; 0: the main design) of the workspace, its
// blanks removed; empty without a workspace or when the section is missing.
std::string engineSectionName(EngineContext* workspace, int section);

// Sets the group mode for the next group command: 1 when the switch is set,
// else 2. The workspace is the one the command will run on.
void engineSetGroupMode(EngineContext* workspace, int on);
// The group mode last set (0 before any).
int engineGroupMode();

}  // namespace engine
