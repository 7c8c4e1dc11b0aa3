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

// The mate of the design with the same name and kind whose anchor lies
// within 0.025 of the given mate's; null when none.
[[nodiscard]] Mate* findSameMateNear(const SceneDesign* design, const Mate* mate);

// Copies the source's bag record onto the target. With sameShape, and with
// refresh or the source itself as target, the record is copied (the
// target's mated flag kept unless refresh) and re-pointed to the target's
// nearest faces and folds and its matching bottom mates; without refresh
// into another design the target's record is dropped and its bag found
// afresh. The target's bag fold order is rebuilt. With the source mated,
// `mated` and refresh or the target's own mated flag, the target counts as
// mated and its bottom mates are linked with their partners; into another
// design its bottom mates are then found again. Answers the outcome of the
// last link, or of the bottom-mate search.
uint8_t copyBagClosure(engine::EngineContext* workspace, SceneDesign* source, SceneDesign* target,
                       bool sameShape, bool mated, bool refresh);
// Copies the design's bag record to every copy of its master that has one
// (the design itself only when includeSelf is above 0). Below 1 every copy
// takes it; at 0 each copy keeps its own mated flag and, when mated, its
// bottom line's angle solved again. Above 0 a copy takes it as the same
// shape only when its gusset panels span the design's box (within 0.005).
void copyBagClosureToCopies(engine::EngineContext* workspace, int32_t includeSelf, SceneDesign* design,
                            bool mated, bool refresh);

}  // namespace fold
