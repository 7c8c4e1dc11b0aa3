#pragma once
// Cutting and tying folds while the faces of a design are found: folds are
// cut where later folds and the design's cut lines cross them, each face's
// outline elements name the folds they lie on (which gives every fold its two
// faces), and two small tests the joining of fold pieces rests on: how the
// gap between two pieces is bridged and whether a run of folds of a face has
// a fold opposite it.
//
// Order: findFaces (face_finding.h) runs splitFoldsAtCrossings right after
// the folds are built from the creases, and assignFoldFaces for every face
// once the faces are known.
//
// Ownership: the folds stay the design's; pieces cut off a fold are new folds
// linked after it in the design's fold list. Items handed back belong to the
// caller.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "fold/outlines/design_section_walk.h"

namespace engine {
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Pieces of this length or shorter are dropped when a fold is cut.
inline constexpr float kShortestFoldPiece = 1.5f;

// The fold's end margin, the values of the tolerance record: [0] a margin
// along the crossing cut lines, [2] twice the end margin limit.
struct FoldSplitTolerance {
  float values[3] = {0.0f, 0.0f, 0.0f};
};

// Cuts every straight fold of the design where a later straight fold or a
// cut line (line types 1 and 261) of the section crosses it more than the end
// margin from its ends. Pieces of 1.5 or less are dropped; the others become
// folds of their own after the first ("name#k" for a named fold) with order
// number 0. Curved folds whose chord is shorter than half their length are
// cut in two at half their length. Returns the number of split points found.
int splitFoldsAtCrossings(engine::ItemTreeNode* section, SceneDesign* design,
                          const FoldSplitTolerance* tolerance);

// For a design without folds: every line of a foldable line type is cut with
// the cut lines (line types 1 and 261) it crosses. Of the crossings with one
// cut line the one farthest (along it) from the cut line's nearer end is
// taken, unless within 0.01 of it; the cut line keeps its part up to the
// crossing, and the fold line, when the crossing lies more than 0.01 from
// both its ends, its longer part. The parts cut off become the section
// "SPLIT" of the section, numbered 0.01 after its last item. Returns the
// number of cut lines cut.
int splitCrossingLines(engine::ItemTreeNode* section);

// Walks the face's outline elements and makes the face the first face of the
// fold an element lies along in the fold's direction (the element becomes the
// fold's elementA), the second face of one it lies along against it (its
// elementB). Elements shorter than 1.5 and of line types that
// neither fold nor bend name no fold.
void assignFoldFaces(SceneDesign* design, Face* face);

// The bridge from the end of list a to the start of list b: the straight
// segment when they meet within 0.1 (smooth when their tangents agree), or an
// arc when both tangents lie within 20 degrees of the gap and agree (then
// smooth); otherwise the straight segment, not smooth.
[[nodiscard]] bool bridgePieces(const engine::Item* a, const engine::Item* b, engine::SegmentGeom* bridge);

// Whether a fold of the face other than the n given ones runs opposite them:
// parallel, of a comparable length, and across from the group's centre.
[[nodiscard]] bool hasOppositeFold(const SceneDesign* design, const Face* face, Fold* const* folds,
                                   int count);

}  // namespace fold
