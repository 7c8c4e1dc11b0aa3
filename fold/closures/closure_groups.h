#pragma once
// Small operations on the fold groups that hold an analysed bottom or top
// closure: bringing a group's folds into the closure's order, and setting
// the folds of a group from one fold or one angle.
//
// Angles are radians, pi flat; the deviation of an angle a from flat is
// a - pi (a + pi for a negative angle). A fold set here is marked
// (hingeSet 1). Nothing here allocates.
#include <cstdint>

namespace fold {

struct Fold;
struct FoldGroup;
struct SceneDesign;

// The kind of group these operations set a vertex closure as.
inline constexpr int32_t kVertexClosureGroup = 5;
inline constexpr int32_t kNormalisedClosureGroup = 11;

// The deviation of the angle from flat.
[[nodiscard]] float foldDeviation(float angle);

// Turns the group's four folds and faces so that the last of its folds 1 to
// 3 whose two faces are both panels of the design's closure analysis comes
// first (no turn when none is); the group becomes kind 11.
void normaliseFoldGroup(const SceneDesign* design, FoldGroup* group);

// Kind 5: from the fold's deviation d, the first fold takes the fold's angle
// and the second and third flat + d / 2 when the fold is the first; else the
// first takes flat + 2d and the second and third flat + d. Other kinds: the
// first two folds take the fold's angle and its F and S values.
void setClosureFoldPair(FoldGroup* group, const Fold* fold);

// Marks the first two folds set. Kind 5: the first fold takes the angle,
// the second and third (marked too) flat + half its deviation; other kinds:
// the first two take flat + half its deviation.
void setClosureBendAngles(FoldGroup* group, float angle);

}  // namespace fold
