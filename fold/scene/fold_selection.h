#pragma once
// The scene's fold selection (Scene3D::foldSelection): the folds the
// fold-angle and bend-panel tools work on, one group per design. A group's
// first entry names the design and its first selected fold and links the
// next group through nextGroup; the design's further folds hang from it
// through nextMember, in the order they were selected.
//
// Toggling takes whole sets: a sub fold of a joined line comes with every
// sub fold of the same main fold, a fold of a fold group with every fold of
// the group. Whether the set goes in or out is decided by the fold named:
// when it is selected the whole set leaves the selection, otherwise every
// member not yet selected is added.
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
// Adds the fold alone or takes it out; kFoldAdded or kFoldRemoved
// (kFoldToggleNone without a design or a fold).
int32_t toggleSelectedFold(Scene3D* scene, SceneDesign* design, Fold* fold);
// Toggles the fold with its set (above).
int32_t toggleFoldGroup(Scene3D* scene, SceneDesign* design, Fold* fold);
// toggleFoldGroup, or with allAlike every pickable fold of the design whose
// line-type class (206 or any other) is the fold's, in and out as the fold
// goes.
int32_t selectFoldAt(Scene3D* scene, SceneDesign* design, Fold* fold, bool allAlike);
// Whether the fold can be picked at all: not broken, with a near face, not
// excluded from picking and not on a line of type 101.
bool foldIsPickable(const Fold* fold);
// True when b moves with a as one set (the same main fold of a joined line,
// or the same fold group).
bool foldsShareSet(const SceneDesign* design, Fold* a, Fold* b);

}  // namespace fold
