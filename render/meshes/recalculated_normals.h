#pragma once
// The "Recalculate Normals" command of the 3D view: the vertex normals of
// the selected designs' solid models made again, as one undo step.
//
// Each solid model of the design selection is treated once (designs sharing
// a model name it once): its display data go, and the normals of its meshes
// are freed and made again (calcPartNormals), each mesh recorded in the
// step first so that Undo brings its old contents back. When any entry of
// the selection names a mesh, only the named meshes are treated; otherwise
// every mesh of each model.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace render {

// The number of solid models treated; with countOnly (and whenever it is 0)
// the number of selection entries whose design has a solid model, and
// nothing is done (no undo step is opened).
int32_t recalculateNormals(engine::EngineContext* workspace, bool countOnly);

}  // namespace render
