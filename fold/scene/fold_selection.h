#pragma once
// The scene's fold selection (Scene3D::foldSelection): the folds the
// fold-angle and bend-panel tools work on, one group per design. A group's
// first entry names the design and its first selected fold and links the
// next group through nextGroup; the design's further folds hang from it
// through nextMember, in the order they were selected.
//
// Toggling takes whole sets: a sub fold of a joined line comes with every
// sub fold of the same main fold, a fold of a fold group with every fold of
// the group. Each fold of the set is toggled on its own; a fold's update
// mark (Fold::updateMark) keeps it from being toggled twice in one change.
//
// Ownership: the scene owns the entries (the selection-entry free list);
// entries only point to designs and folds.
#include <cstdint>

namespace fold {

struct Fold;
struct Scene3D;
struct SceneDesign;

inline constexpr int32_t kFoldToggleNone = 0;
inline constexpr int32_t kFoldAdded = 1;
inline constexpr int32_t kFoldRemoved = 2;

// The line type that separates folds into two classes for "all alike".
inline constexpr int16_t kAlikeClassLineType = 206;
// Folds on lines of this type are never picked.
inline constexpr int16_t kUnpickableLineType = 101;

// The number of selected folds over all designs.
int32_t selectedFoldCount(const Scene3D& scene);
// Adds the fold to its design's group of the selection (a new group at the
// end of the chain for a design not yet selected): kFoldAdded. A fold
// already selected gives kFoldToggleNone without toggle; with toggle it is
// taken out (the group's next member heads a group whose head it was; a
// group left empty leaves the chain): kFoldRemoved. With toggle the fold's
// update mark is set whenever the list changed. kFoldToggleNone without a
// scene, design or fold.
int32_t addFoldToSelection(Scene3D* scene, SceneDesign* design, Fold* fold, bool toggle);
// Toggles every fold of the fold's set (above); the last toggle's result,
// kFoldToggleNone when the fold's update mark is already set.
int32_t toggleFoldInSelection(Scene3D* scene, SceneDesign* design, Fold* fold);
// With allFolds every fold of the design is toggled except folds on lines of
// type 101, folds marked 1 and folds excluded from picking, and, with a fold
// given, folds on the other side of the line-type class of the fold (206 or
// any other); the last non-zero result. Without allFolds the fold's set is
// toggled. The update marks of the design's folds are cleared before and
// after. kFoldToggleNone without a design.
int32_t toggleDesignFoldSelection(Scene3D* scene, SceneDesign* design, Fold* fold, bool allFolds);
// In every fold group of the design whose folds go in pairs (kind 3) and
// that holds the fold, its partner (entries 1 and 2, 3 and 4 ...) takes the
// fold's angle and gets its update mark.
void copyAngleToPairedFold(SceneDesign* design, Fold* fold);
// addFoldToSelection with toggle, leaving no update mark.
int32_t toggleSelectedFold(Scene3D* scene, SceneDesign* design, Fold* fold);
// toggleDesignFoldSelection for the fold's set.
int32_t toggleFoldGroup(Scene3D* scene, SceneDesign* design, Fold* fold);
// toggleDesignFoldSelection for the fold, with allAlike over the design.
int32_t selectFoldAt(Scene3D* scene, SceneDesign* design, Fold* fold, bool allAlike);
// Whether the fold can be picked at all: not broken, with a near face, not
// excluded from picking and not on a line of type 101.
bool foldIsPickable(const Fold* fold);
// True when b moves with a as one set (the same main fold of a joined line,
// or the same fold group).
bool foldsShareSet(const SceneDesign* design, Fold* a, Fold* b);

}  // namespace fold
