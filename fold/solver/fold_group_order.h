#pragma once
// The fold groups of a design put in order once the fold stack has been
// walked: the fold order and start angles of vertex groups, the groups of
// parallel folds between the same two faces, the angles inside groups of
// folds that move together made equal, and the bend points of the member
// folds of a joined group kept in step with their main fold.
//
// Groups made here come from the group free list (fold/model/fold_group.h)
// and go to the end of the design's list; the design owns them. Nothing
// else is allocated or kept.
#include <cstdint>

namespace fold {

struct BendPoint;
struct Fold;
struct FoldGroup;
struct SceneDesign;

// The vertex groups of the list from `first` on: five-fold vertices that
// share a fold are turned in step (alignFiveFoldClosures); every group of
// kind 6 to 10 starts with all its angles flat, a turned five-fold vertex
// with pi/2, 3 pi/4 and -3 pi/4 at its first three positions; each ring of
// four folds (kind 1) is turned to start at the fold of its two candidates
// (1 and 3 when the steps from fold 0 to 1 and from 1 to 2 lie on the same
// side of fold 0's line, else 0 and 2) whose faces' signed outline areas
// sum larger, the first on a tie; and every grouped fold in state 1
// (broken) goes to state 2 (a closing fold).
void orderStackCorners(FoldGroup* first);
// orderStackCorners over the design's groups (the fold-stack service).
void orderDesignStackCorners(SceneDesign* design);

// Up to ten passes while an angle changes. Kind 3: of the pairs (0, 1) and
// (2, 3) whose angles differ by more than 1e-5, a flat first fold takes the
// second's angle and S value, else the second takes the first's. Kind 0:
// the folded member with the smallest key (state v below 1 gives v, else 3
// - v; keys of 10 or more do not count; the first of equals) leads; every
// other member takes the leader's angle and S value.
void syncGroupAngles(SceneDesign* design);

// For each fold of the folding order that has both faces: the folds
// (itself included) between the same two faces that lie on its line
// (middles within 0.1, or the direction between the middles within 0.9 of
// both folds' directions and the directions within 0.65 of each other).
// Two or more, with no group of those two faces yet, make a kind-0 group:
// fold count the number found (at most 16 listed), face count 2 and the two
// faces at face positions 0 and 1, as the collinear-pair builder makes its
// groups; each listed fold takes the common angle (the last folded one's,
// else flat). The group goes to the end of the design's list.
void findParallelFoldGroups(SceneDesign* design);

// The bend point of the fold's main fold (getParentFold) nearest to b; when
// it lies within 1.0, b takes all its data but the 2D position and the
// point is answered; null (b unchanged) otherwise or without parent bend
// points.
const BendPoint* matchParentBendPoint(const SceneDesign* design, Fold* fold, BendPoint* b);
// Every fold of group role 1, 2 or 3 with bend data: the points of its
// first bend end (role 1), or of its first and second (roles 2 and 3),
// matched against its main fold's (matchParentBendPoint).
void refreshSubFoldBendPoints(SceneDesign* design);

// Whether most bend points of the fold (all but the last) have a first
// normal or a first 3D rib direction of squared length below 0.01.
bool bendMostlyDegenerate(const Fold* fold);

}  // namespace fold
