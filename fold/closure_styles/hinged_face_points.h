#pragma once
// Faces that hang between hinge folds of a corner closure: a flat point of
// such a face (its curved flag set, the design holding a corner-closure
// block) is placed in 3D by blending between the face's own placement across
// its hinge fold R and the placement of the face beyond its fold K, along
// its side folds L and K; and the bend geometry of every bending fold of a
// design computed again.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Fold kinds of a hinged face's folds.
inline constexpr int16_t kHingeFoldKindR = 6;
inline constexpr int16_t kHingeFoldKindL = 7;
inline constexpr int16_t kHingeFoldKindK = 8;

// The 3D point and normal of the flat point (x, y) of the face, both in the
// face's own coordinates (the face's placement across R undone); false when
// the face is not curved, the design has no corner-closure block, or the
// face lacks a fold of kind 6, 7 or 8. While the first gable top of the
// block is closing the point stays flat: (x, y, 0) with normal (0, 0, -1).
bool mapHingedFacePoint(const SceneDesign* design, const Face* face, float x, float y, engine::Point3D* point,
                        engine::Point3D* normal);

// The bend geometry of every fold of the design of a kind other than 0,
// then of its hinge folds likewise.
void recalcDesignBends(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
