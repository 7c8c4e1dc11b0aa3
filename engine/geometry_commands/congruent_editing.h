#pragma once
// Congruent editing: while a workspace has congruent instances of a master
// selection, the commands that change items carry the master's changes into
// every instance at their end.
namespace engine {

struct EngineContext;

// Brings every instance up to date with the master items when the
// workspace has instances; nothing otherwise.
void replicateIfCongruent(EngineContext* workspace);

}  // namespace engine
