#pragma once
// Starting a new document on a workspace: the design document's start
// (its text settings and the start-up program "NEWDESDOC") and the 3D
// document's start.
#include <cstdint>

namespace engine {

struct EngineContext;

// Under the engine lock: a temporary view is put on the workspace's
// folded-design section, the workspace's design text settings take their
// new-design values, and "EXE NEWDESDOC" runs with the last-error buffer as
// its status. 1 when the command ran without error, else 0.
int32_t engineNewDesignDocument(EngineContext* workspace);

// Prepares the workspace of a new 3D document under the engine lock: a
// temporary view is put on its folded-design section, then the workspace
// gets a new empty 3D scene and the section tree of a 3D document (a root
// with "FOLDED" 200 and "UNFOLDED" 300), its "FOLD." and "FOLD.NBASES"
// variables cleared. Always 1 (0 only for a null workspace).
int32_t engineNew3DDocument(EngineContext* workspace);

}  // namespace engine
