#pragma once
// Binding the faces of a folded design to their sections again. A face
// keeps direct references to its section "FACE%d" (face n) in the master
// design's section and to the sections below it ("OUTSIDE", "INSIDE",
// "PRINT", "BACKPRINT"). Inserting into the master's section may move its
// entries into new nodes, so whoever adds a section there binds the faces
// of the master and of every copy of it again.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Looks up the section "FACE%d" of the n-th face of the design in its
// master's section and gives the face that section and the ones below it
// that exist; a face whose section is missing keeps nothing of it.
void rebindFaceSections(engine::EngineContext* workspace, SceneDesign* design);
// rebindFaceSections for every design of the list (through nextDesign)
// whose master is the given design's master.
void rebindCopiesFaceSections(engine::EngineContext* workspace, SceneDesign* designs, const SceneDesign* design);

}  // namespace fold
