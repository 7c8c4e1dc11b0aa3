#pragma once
// The geometry commands' place in the dispatcher: installs their handlers
// under the slots of the commands that own them. The front end's start-up
// (or a test) calls it once before commands run.

namespace engine {

void installGeometryCommandHandlers();

}  // namespace engine
