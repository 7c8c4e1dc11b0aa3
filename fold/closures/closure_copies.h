#pragma once
// The closure records of design copies. Copies of a design share their
// master's fold model, but the closure blocks refer to the elements of one
// design: when a block is copied every pointer in it is re-pointed to the
// matching element of the target (the nearest fold, the face whose section
// lies nearest, the mate of the same name and kind near the same anchor, the
// fold group of the same kind whose corner point lies nearest). Beside the
// copies stand the small operations that fold a closure again through the
// fold selection after a copy, a restore or a mate change.
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FiveFoldClosure;
struct Mate;
struct SceneDesign;

// Faces collected from a design's closure groups, with their joint box.
struct ClosureFaceList {
  static constexpr int kRoom = 64;
  Face* faces[kRoom] = {};
  int32_t count = 0;
  engine::BoundingBox box;
};

// Copies the design's five-fold closure block to every copy (and to the
// design itself when includeSelf is above 0).
void copyClosureToCopies(engine::EngineContext* workspace, int32_t includeSelf, SceneDesign* design);
// Copies the block of `source` over the block of `target`, re-pointing it.
void copyClosureData(engine::EngineContext* workspace, SceneDesign* source, SceneDesign* target);
// Re-points the faces and folds of every fold group of the design, and the
// main and side folds of its closure entries, to the design's own elements.
void remapFoldGroupRefs(SceneDesign* design);
// Re-points the target's corner records from the source's.
void remapClosureCorners(SceneDesign* source, SceneDesign* target);
// The number of distinct faces collected.
int32_t collectClosureFaces(const SceneDesign* design, ClosureFaceList* list);
// Takes the closure block from a copy whose entry `index` is mated.
void copyClosureFromCopy(engine::EngineContext* workspace, SceneDesign* design, int32_t index);
// Folds every milk-carton top of the design again to its main fold's angle.
void reapplyMilkTopAngles(engine::EngineContext* workspace, SceneDesign* design, int32_t mode);
// Folds the closure of the mate's face again to its main fold's angle.
void reapplyClosureMainFold(engine::EngineContext* workspace, SceneDesign* design, Mate* mate);
// The second main (or side) fold of a two-corner closure follows the first.
void followClosureFold(engine::EngineContext* workspace, SceneDesign* design, FiveFoldClosure* closure);
// Marks the gable folds a carton's fold groups drive as broken and locked
// (the third of each kind-12 group, the fourth of each kind-14 group, the
// second extra gable list; the first list is freed of both), then, with a
// workspace, folds each top again to its main fold's angle.
void refreshMilkCartonFolds(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
