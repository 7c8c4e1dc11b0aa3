#include "engine/geometry_commands/congruent_editing.h"

#include "engine/context/workspace.h"

namespace engine {

void replicateIfCongruent(EngineContext* workspace) {
  if (!workspace || workspace->congruent.instanceCount == 0) return;
}

}  // namespace engine
