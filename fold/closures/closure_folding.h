#pragma once
// Folding the folds of an analysed closure: folding chosen folds through the
// fold-angle solver, the hinge folds of the flaps, the bend of one flap, the
// flaps following the main fold while the closure erects, the fold of a
// mate's closure group folded again to its own angle, and lining up a
// four-entry fold group with a set of slots.
//
// Order: foldClosureFolds is the one way these operations fold: it stands a
// selection of the given folds in for the scene's fold selection, solves
// them to the angle (degrees) with the groups they belong to, and on success
// places the faces of every design again; the scene's own selection is back
// when it returns, also when a fold fault unwinds. A fold no group holds is
// set to the angle itself (a reversed fold negated).
//
// Angles: the fold records hold radians (pi flat); a flap angle is the
// flap's turn away from flat, so its fold or bend goes to pi - angle.
#include <array>
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// The spread foldHingeTo reports for a design without a fold group of kind 2.
inline constexpr float kNoHingeSpread = -2000.0f;

// Folds the one or two folds of the design to the angle (degrees); the
// solver's answer (0 nothing to fold, 1 folded, 2 a group without solution).
[[nodiscard]] int32_t foldClosureFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* first,
                                       Fold* second, float degrees);

// Folds the fold that closes a mate's group G alone: to a quarter turn
// (with the sign of its angle) in mode 1 when G is of kind 2, else to the
// angle its crease asks for (its own angle when it asks none). The solver's
// answer.
[[nodiscard]] int32_t solveMateFoldTo(engine::EngineContext* workspace, FoldGroup* group, Fold* fold, int32_t mode);

// After a solve that placed only part of a group: each fold gets its kept
// angle B back, and a fold pair (groups of kinds 3 to 5) led by it takes the
// half angle C = (B - pi) / 2 + pi (B > 0; else (B + pi) / 2 - pi): a kind-5
// group's first fold B and the two others C, other pairs both C. The folds
// set are flagged to be placed again.
void restorePartlySolvedGroup(SceneDesign* design, FoldGroup* group, const float* kept, int32_t count);

// foldClosureFolds, then *spread = the largest minus the smallest angle of
// the four folds of the design's last fold group of kind 2 (kNoHingeSpread
// without one). The solver's answer.
int32_t foldHingeTo(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, Fold* second, float degrees,
                    float* spread);

// With the closure analysis' hinge flag set: the four flaps' hinge folds go
// back to flat and the design's faces are placed again.
void resetClosureHinges(engine::EngineContext* workspace, SceneDesign* design);

// Flap `piece` of the closure turned by the angle: a flap with a hinge fold
// bends its face's first bend to pi - angle; a flap whose face bends without
// a hinge fold splits the turn between its two bends (the first takes d of
// it, d = 0.9 when the length exceeds the flap's stored length, else the
// larger of 0.6 and length x 0.9 / stored length); a flap whose face does
// not bend turns its fold to pi - angle. Faces are not placed here.
void setClosureFlapAngle(SceneDesign* design, float length, int32_t piece, float angle);

// The flaps follow the group's main fold (its first): with its angle b in
// degrees (its magnitude; 180 flat) the factor c is 0 below 70 and
// min(1, (b - 70) / 20) above; each flap fold's F value becomes c x its
// maximum and its S value -c x its maximum; flaps of kind 3 bend their face
// to pi - c x the analysis' flap value (first bend) and its negation
// (second); other flaps of a kind above 0 are solved to clear their
// neighbour. Sets the hinge flag and places the faces again.
void adaptClosureFlaps(engine::EngineContext* workspace, FoldGroup* group);

// For a mate whose first fold group is of kind 2: the fold of the group
// nearest the centre of the box of the group's four faces is folded again to
// its present angle. 1 when the solver folded it, else 0.
int32_t refoldMateGroup(engine::EngineContext* workspace, SceneDesign* design, Mate* mate);

// Lines the group's four faces up with the slots: r is the turn at which the
// group's face r holds the first slot's face; the slots 1 to 3 take the
// group's faces and folds turned by r, and every slot's value takes its
// fold's angle. The turn, or -1 when the first slot's face is not in the
// group (nothing changes).
int32_t rotateClosureSlots(const FoldGroup& group, std::array<Face*, 4>* faces, std::array<Fold*, 4>* folds,
                           std::array<float, 4>* values);

}  // namespace fold
