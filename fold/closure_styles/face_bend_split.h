#pragma once
// A face of a folded design cut in two along a bend line that the flat
// design does not hold as a crease, the two halves joined by a new fold:
// the gusset and fold-group builders bend a panel this way, and the
// four-panel closures cut their flaps' bends with it.
//
// The caller works on the face's outline in its placed (upright) frame and
// passes the transform of that frame; the results go back into the flat
// design's frame. Copies of the design (the designs with the same master)
// get the new face, the new fold and the moved folds too.
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Most folds a face being split may touch; more is the fold fault "pface".
inline constexpr int kMaxSplitFaceFolds = 20;

// The bend line a-b (placed frame) is shifted sideways by the offset along
// (d.y, -d.x) (d its unit direction), taken on by 8 calipers each way and
// clipped to the outline. Where it crosses the level line y = h + 0.75
// caliper (h the design's crease profile value, the line clipped to the
// outline too), the cut runs along the level line (line type 102) to its
// end nearer the crossing and the bend part (206 with the bend flag, else
// 101) ends at the crossing; otherwise the cut is the bend line (101). On
// return a and b hold the bend part's ends (placed frame).
//
// The old face keeps one part of its outline (the part nearer the
// reference point when one is given, else the part after the cut's end)
// and a new face the other; *outline (a copy of the face's outline in the
// placed frame on entry) receives the new face's outline (flat frame).
// The folds of the face whose middle lies strictly nearer the new face's
// outline move to it (and, with a moved-fold list, out of the design's
// fold lists into it). The new fold (old face to new face, along b to a,
// of the cut's bend type) goes to *newFold. Returns the new face.
Face* splitFaceWithBend2(engine::EngineContext* workspace, SceneDesign* design, Face* face, engine::Point2D* a,
                         engine::Point2D* b, const engine::Point2D* reference, float offset, bool bendFlag,
                         const engine::Transform2D& transform, engine::Item** outline, Fold** newFold,
                         Fold** movedFolds);

}  // namespace fold
