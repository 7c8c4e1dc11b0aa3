#pragma once
// The builders of fold groups: each judges one candidate the group search
// of the fold stack offers (two folds between the same faces, three folds
// round a vertex, a loop of four folds, a ring of six faces), decides
// whether it is a group, of which kind (fold/model/fold_group.h), in which
// order its folds are stored, and which angles its members share before the
// fold-angle solver folds them.
//
// Angle sharing: a flat fold (|angle - pi| <= 1e-5) of a parallel,
// collinear pair takes the angle, valueF and valueS of its folded partner
// unless the two angles cancel (|a + b| <= 0.02).
//
// The groups belong to the design (its foldGroups list, new groups at the
// end) and come from the group free list; the builders own nothing.
#include <cstdint>

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct SceneDesign;

// A new group of the given kind: fold i and face i at position
// (start + i) mod count, both counts set to count, appended at the end of
// the design's groups.
FoldGroup* newFoldGroup(SceneDesign* design, SceneDesign* linkedDesign, int32_t kind, Fold* const* folds,
                        Face* const* faces, int32_t count, int32_t start);

// 1 when a and b end up in a kind-0 group of the faces A and B (made, or
// extended while it stays within 16 folds all collinear with the new ones),
// else 0. Collinear: within max(caliper, 0.2) + 0.005.
int32_t addCollinearFoldPair(SceneDesign* design, Fold* a, Face* faceA, Fold* b, Face* faceB);

// 1 when a group of the three faces exists or a kind-5 group was made: the
// lone fold at position 0 (marked kind 4), the two folds whose ends coincide
// at positions 1 and 2, turning counter-clockwise round the vertex.
int32_t makeThreeFoldGroup(SceneDesign* design, Fold* f0, Face* face0, Fold* f1, Face* face1, Fold* f2,
                           Face* face2);

// The loop of four folds f[k] with faces F[k]: 1 when it is grouped already
// or a group was made (two parallel pairs: kind 3; a ring of parallel
// folds: kind 1; a loop held by mates: kind 2, which the mates tying its
// corners and their partners then hold; a vertex of the design's special
// construction: 6 or 7), else 0.
int32_t makeFourFoldGroup(SceneDesign* design, Fold* const* folds, Face* const* faces);

// Three pairs (p[i], q[i]) round a ring of six faces: when q of every pair
// lies along p (both ends within 0.02 of p's line) and no fold is a bend
// (kind 2), the flat fold of each pair takes its partner's angles. Always 0.
int32_t shareAnglesOfThreePairs(SceneDesign* design, Fold* const* p, Fold* const* q);

// For every kind-5 group, a copy about the far end of its second fold whose
// lone fold is the member of a kind-0 group with the first fold nearest to
// that second fold (marked kind 4); the copies go after the walk.
void addMirroredVertexGroups(SceneDesign* design);

}  // namespace fold
