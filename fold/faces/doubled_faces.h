#pragma once
// Doubled faces of the face finder: a face lying between the two main folds
// of joined fold groups is doubled over by them, and the member folds that
// split a face of such a pair from the main folds are tied to them.
//
// Works in place on one design's faces and folds; allocates nothing.
namespace fold {

struct SceneDesign;

// Face kinds this step reads and sets.
inline constexpr short kFaceBetweenMainFolds = 1;
inline constexpr short kFaceSplitByMembers = 2;
inline constexpr short kDoubledFace = 3;
inline constexpr short kDoubledSplitFace = 4;

// Every face of kind 1 that lies on a side of exactly two main folds (group
// role 1; F1 and F2 in list order) becomes kind 3. Then on every face of
// kind 2, of its member folds (role 2), b is the last whose main fold is F1
// and a the last whose main fold is F2: with b, F1 and b get roles 3 and 4,
// b is broken (and preset broken) and, with a too, the face becomes kind 4;
// with a, F2 and a get roles 3 and 4. True when a b was found.
[[nodiscard]] bool markDoubledFaceFolds(SceneDesign* design);

}  // namespace fold
