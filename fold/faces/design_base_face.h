#pragma once
// The base face of one design and the repair of its fold model: making a
// face the base face re-roots the fold tree on it, processes the fold stack
// again (fold/creases/fold_stack) and relinks the fold order in the stack's
// order, so that every face is then placed outward from the base face. A
// fold model read back from a file is repaired first: outline detours and
// stray hole pieces go, folds are given the right faces again and their
// ends refitted to the edge those faces share, folds without faces, empty
// folds and zig-zags of their elements are dropped, the elements are put in
// the order of the outline, and the relief loops along each fold are
// trimmed. A closure that asks for it gets a second pass.
//
// Fold states (Fold::broken): 0 active (a tree fold), 1 provisional,
// duplicate or set aside, 2 set by the fold stack; Fold::locked keeps the
// state a new walk starts from. The design's solveMode is 3 while its base
// face is set.
//
// Everything runs inside one engine call; folds dropped here go back to the
// fold free list, and fold groups that listed them go with them.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Modes of setBaseFace.
inline constexpr int32_t kRerootOnly = 0;         // re-roots the fold tree and the stack
inline constexpr int32_t kRerootAfterLoad = 1;    // after a folded state was loaded: repair first,
                                                  // and outline arcs become chords
inline constexpr int32_t kRerootAfterChange = 2;  // after the fold model changed: rebuild the folds

// The solve mode of a design while its base face is set.
inline constexpr int16_t kSettingBaseFace = 3;

// Makes the face the design's base face (baseFaceNumber its 1-based place
// in the face list, 0 when it is not there) and rebuilds the fold tree, the
// fold stack and the fold order from it. Folds with a preset angle and only
// one face are set aside at the end of the fold list (hasPresetFolds).
void setBaseFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, int32_t mode);

// The repair of a fold model read back from a file (see above).
void repairFoldModel(engine::EngineContext* workspace, SceneDesign* design);

// Gives every fold whose middle does not lie well inside its line on one of
// its faces (the face's outline comes nearest to the middle less than 0.1
// from an end of the line) the face across the fold from the other one; an
// active fold left with a lost face hands its state over to a set-aside fold
// joining the same faces, or is rebuilt along the outline its faces share.
// Returns the number of folds that failed the test.
int32_t relinkFoldFaces(engine::EngineContext* workspace, SceneDesign* design);

// Moves each end of the fold's elements onto the nearer end of the stretch
// of outline its two faces share, when one lies within 0.5, and derives the
// fold's line again. A fold left without elements is set aside (state 1);
// any other becomes active, its former state kept as the state a new walk
// starts from.
void refitFoldToFaces(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);

// Puts the fold's elements in the order of the face's outline (the place of
// each element's middle along it), starting after the widest gap between
// them; elements that run against the outline are ordered against it. The
// elements themselves are not turned.
void orderFoldElements(Fold* fold, const Face* face);

// Keeps of the fold's relief loops those near its elements (boxes meeting
// within 0.02; an open loop, or a closed one starting within 0.02 of the
// elements), freeing the others, joins open loops whose ends meet and turns
// the arcs of the loops into straight pieces (chords relative to the loop's
// size), dropping loops left empty. A loop that runs back within 0.05 of its
// own start or end (more than 1 from either) is cut there and keeps its
// longest piece; a loop of five to seven elements that is a straight
// stretch with a small bevel in it (its corners within 0.025 of the points
// 0.3 and 0.7 along its chord) becomes one straight element. A loop so
// changed replaces its old course (the stretch between its ends holding the
// points 0.4 and 0.6 along it as it was) in the outline of each of the
// fold's faces that has an outline section; the design's copies take the
// new outline too.
void trimFoldLoops(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);

}  // namespace fold
