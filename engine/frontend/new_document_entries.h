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

// A 3D document needs the 3D scene, which this edition does not have: the
// workspace is left unchanged and the answer is 0 with "UICSYS" in the
// last-error buffer.
int32_t engineNew3DDocument(EngineContext* workspace);

}  // namespace engine
