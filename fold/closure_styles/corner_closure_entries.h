#pragma once
// The corner closures' entries of the fold library's closure tables
// (fold/operations puts them in): the closure data view, the erection of the
// closures' fold groups and the curved points of the faces hung between a
// closure's hinge folds. The five-fold closure search, the tray flap pairs,
// the closure mates opened again and the gusset twists are the corner
// closures' own functions (five_fold_closure.h, closure_group_services.h,
// gusset_twist_balance.h).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct ClosureDataView;
struct Face;
struct SceneDesign;

// The design's closure block as the erection reads it; false without one.
bool describeFiveFoldClosures(const SceneDesign* design, ClosureDataView* out);
// The design's five-fold closures not yet mated erected through their fold
// groups, their corners' folds recorded in the newest undo step: the first
// code of 9 or more, else 1 when a closure reported a code, else 0 (also
// for a milk carton, which erects through its own style).
int32_t erectFiveFoldClosures(engine::EngineContext* workspace, SceneDesign* design);
// The point and normal (three floats each) of a face hung between a
// closure's hinge folds at (u, v); false for another face.
bool mapHingedFacePointInto(const SceneDesign* design, const Face* face, float u, float v, float* point,
                            float* normal);

}  // namespace fold
