#pragma once
// Binding the faces of a folded design and of its copies to their sections
// again. A face keeps a direct reference to its section "FACE%d" (face n) in
// the master design's section; inserting into the master's section may move
// its entries into new nodes, so whoever adds a section there binds the
// faces of the master and of every copy of it again (each design through
// rebindFaceSections, fold_sections.h).
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// rebindFaceSections for every design of the list (through nextDesign)
// whose master is the given design's master.
void rebindCopiesFaceSections(engine::EngineContext* workspace, SceneDesign* designs, const SceneDesign* design);

}  // namespace fold
