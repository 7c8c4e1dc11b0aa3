#pragma once
// The fold stack: the breadth-first walk that decides which fold places
// which face of a found design. The walk starts at the base face; each face
// is placed across the fold through which the walk first reached it (a tree
// fold, state 0), and every other fold that reaches a face already reached
// is broken (state 1) or found to close a loop of faces (state 2).
//
// A fold moves fold list -> stack -> the design's placed-fold list
// (`SceneDesign::foldStack`, linked through `nextFold` like the other two);
// nothing is allocated, the lists are relinked. A face's walk mark is its
// `placed` field and a fold's preset state its `locked` field: callers clear
// the marks and copy the preset states before a new walk.
//
// The closure steps of the walk (closure analysis, closure priorities and
// roles, loop search, the post-processing of closures) belong to the
// closure analysis and the fold-group search above this folder: the walk
// takes them as a table (FoldStackServices), by default the fold library's
// own (foldStackServices). A step left null is left out; without a loop
// search a fold that reaches a face already reached is broken.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// Fold states of the walk (the fold's `broken` field).
inline constexpr int16_t kTreeFold = 0;
inline constexpr int16_t kBrokenFold = 1;
inline constexpr int16_t kClosingFold = 2;

// The closure services the walk calls; any entry may be null.
struct FoldStackServices {
  void (*analyseClosures)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Takes the folds that the closure analysis appended after `last` off the
  // fold list (does nothing for a design without erection data).
  void (*detachAddedFolds)(SceneDesign* design, Fold* last) = nullptr;
  int (*closurePriority)(const SceneDesign* design, const Fold* fold) = nullptr;
  int (*closureFoldRole)(const SceneDesign* design, const Fold* fold, int mode) = nullptr;
  // 1 when the fold closes a loop of faces with the folds processed so far
  // (the list from `processed`, through nextFold), else 0.
  int (*findClosingLoop)(SceneDesign* design, const Fold* fold, const Fold* processed) = nullptr;
  void (*pairMirroredFolds)(SceneDesign* design) = nullptr;
  void (*alignFiveFoldClosures)(SceneDesign* design) = nullptr;
  void (*classifyFoldLoops)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  void (*syncClosureFoldAngles)(SceneDesign* design) = nullptr;
  void (*findParallelFoldPairs)(SceneDesign* design) = nullptr;
  void (*copyKind5Closures)(SceneDesign* design) = nullptr;
};

// The fold library's closure steps, one constant table: declared here,
// defined by the library's operations (fold/operations/fold_operations.cpp)
// from the closure analysis, the fold-group search and the closure styles.
const FoldStackServices& foldStackServices();

// Unlinks the fold from the source list and appends it to the target list
// with its next link cleared; false, and nothing changed, when the fold is
// not in the source list.
[[nodiscard]] bool removeFold(Fold* fold, Fold** source, Fold** target);
// Exchanges the near and far faces, their side data and the line's ends, and
// negates the direction; the middle, the items and the angle stay.
void flipFold(Fold* fold);
// Exchanges the line's ends, negates the direction and the angle, and
// reverses the order of the fold's line and split items; the faces stay.
void reverseFold(Fold* fold);
// Moves every tree fold of the list that has the face on a side to the end of
// the stack, turned so that the face is its near face (mode 2, with fold
// groups: highest closure priority first); then folds shorter than twice
// the board thickness plus 3 go behind all others of the stack.
void pushFaceFolds(SceneDesign* design, int mode, Face* face, Fold** list, Fold** stack,
                   const FoldStackServices& services = foldStackServices());
// Starts a new walk from the design's base face: every fold's state is
// reset to its preset state (`locked`), a fold without placement sides takes
// its two faces (near the first, far the second; so does one whose sides
// are no longer its two faces), the faces' walk marks are
// cleared and the base face is marked; the tree folds of the fold list that
// touch the base face go onto the stack (pushFaceFolds). False, with an
// empty stack, when the design has no base face or no fold touches it.
bool buildFoldTree(SceneDesign* design, int mode, Fold** stack,
                   const FoldStackServices& services = foldStackServices());
// Walks the stack until it is empty, classifying each fold when the check is
// on (1 classify, 2 classify with closure priorities), and following the tree
// folds to their far faces; the folds taken end up at the end of the
// design's placed-fold list. Mode 1 (a re-run) and 2 run the closure
// post-processing at the end.
void procfoldstack(engine::EngineContext* workspace, SceneDesign* design, int mode, int check, Fold** stack,
                   const FoldStackServices& services = foldStackServices());

}  // namespace fold
