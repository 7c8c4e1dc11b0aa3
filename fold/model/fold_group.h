#pragma once
// Fold groups: sets of folds of one design that fold together, made by the
// group builders of the fold solvers (fold/solver/fold_group_builders), the
// group search of the fold stack (fold/solver/fold_group_search), the
// closure analysis and the mate and erection operations. A design keeps its
// groups in one list (`foldGroups`, linked through `next`) and frees them
// with itself. The group refers to the design's folds and faces and owns
// nothing.
//
// Kinds as the solvers treat them: 0 collinear folds between two faces, 1
// four parallel folds round a ring of faces, 2 a loop of four folds held by
// mates (linkedDesign), 3 two parallel pairs (a crossing), 4 a mirrored pair
// (faces: the shared face, then each fold's other face), 5 three folds round
// a vertex (the lone fold first), 6 and 7 four folds round a vertex (7 with
// a mated face), others made by the closure analysis.
//
// Groups come zeroed from one process-wide free list (record_lists.h).
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"
#include "fold/model/record_lists.h"

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

inline constexpr int kFoldGroupSlots = 16;
inline constexpr int kCornerGroupSlots = 5;

struct FoldGroup {
  FoldGroup() = default;
  FoldGroup(const FoldGroup&) = delete;
  FoldGroup& operator=(const FoldGroup&) = delete;

  int32_t kind = 0;
  int32_t foldCount = 0;
  int32_t faceCount = 0;
  std::array<Fold*, kFoldGroupSlots> folds{};
  std::array<Face*, kFoldGroupSlots> faces{};
  SceneDesign* linkedDesign = nullptr;  // the mated design of a kind-2 loop
  engine::Point2D vertex;               // where the folds of a vertex group meet
  int16_t glueToFoldIndex = 0;          // a glued corner group: the fold touching the glue-to face (-1 none)
  // A closure corner's flap lies outside its wall (0 none; a gusset corner
  // 1 to 4 for the side its gusset lies on).
  int16_t qFlapOutside = 0;
  uint16_t firstCode = 0;
  int16_t secondCode = 0;
  // Corner groups of a gable-top carton: the top's upper corners were
  // found; the group's parallel fold (fold slot 5) is set; its sixth fold
  // follows its in-fold.
  int16_t hasTopFour = 0;
  int16_t parallelMark = 0;
  int16_t followInfold = 0;
  // A five-fold gusset corner's side angles and the skew of its middle
  // folds (degrees).
  float sideAngleA = 0.0f;
  float sideAngleB = 0.0f;
  float middleSkew = 0.0f;
  // The kind-2 group of the closure erection keeps its first angles here in
  // degrees; the vertex solvers keep the last solved angle of each position
  // in radians (kind 12: entries 6 and 7 are two limit angles in degrees).
  std::array<float, kFoldGroupSlots> angles{};
  // Positions (0-4) of particular folds of a closure's vertex group.
  int16_t slotA = 0;
  int16_t slotB = 0;
  int16_t slotC = 0;
  int16_t slotD = 0;
  int16_t variant = 0;
  int16_t stage = 0;
  int16_t closureFlag = 0;     // kind 13: the group leads its closure
  int32_t alternateStart = 0;  // kind 10: 0, 1 or 2
  // A group made from a fold corner (fold/closures): its design, the
  // 1-based face number of each face slot, a mark per fold, the face slot of
  // the glue-to face, and the in-fold roles of a four-fold corner (fold
  // positions 0-3; the position of the fold touching the fifth face; the
  // corner's class; 1 once the corner is found to fold in).
  SceneDesign* design = nullptr;
  std::array<int16_t, kCornerGroupSlots> faceIndices{};
  std::array<uint8_t, kCornerGroupSlots> foldMarks{};
  int16_t glueFaceIndex = 0;
  int16_t infoldIndex = 0;
  int16_t roleIndexA = 0;
  int16_t roleIndexB = 0;
  int16_t roleIndexC = 0;
  int16_t glueFoldIndex = 0;
  int16_t cornerClass = 0;
  int16_t infoldFlag = 0;
  FoldGroup* next = nullptr;  // the next group of the design; the free-list link
};

// A zeroed group from the free list.
FoldGroup* newFoldGroup();
// Pushes the group onto the free list (its contents are not touched) and
// clears the slot.
void freeFoldGroup(FoldGroup** slot);
// freeFoldGroup for every group along next; the slot is cleared.
void freeFoldGroupList(FoldGroup** slot);

// Gives every record on the free list back to the general allocator (the
// engine's stop).
void freeFoldGroupPool();

// The last group of the design of exactly `count` faces that holds every
// one of the faces; with a count of 0 the design's last group; null when
// none.
FoldGroup* findFoldGroup(const SceneDesign* design, Face* const* faces, int32_t count);
// The last group of kind 4 or 5 of the design that lists the fold; null
// when none.
FoldGroup* findFoldGroupOfFold(const SceneDesign* design, const Fold* fold);
// Whether the group lists the fold among its first foldCount folds.
bool groupHoldsFold(const FoldGroup* group, const Fold* fold);

// Copies the solved angles and the closure position fields of a group.
inline void copyVertexFields(const FoldGroup& from, FoldGroup* to) {
  to->angles = from.angles;
  to->slotA = from.slotA;
  to->slotB = from.slotB;
  to->slotC = from.slotC;
  to->slotD = from.slotD;
  to->variant = from.variant;
  to->stage = from.stage;
  to->closureFlag = from.closureFlag;
  to->alternateStart = from.alternateStart;
}

// The list, for checks.
const FreeList<FoldGroup, &FoldGroup::next>& foldGroupFreeList();

// Whether the fold is an inner fold (neither the first nor the last) of a
// closure group of the design (kinds 8, 12 and 13).
bool isClosureInnerFold(const SceneDesign* design, const Fold* fold);

// The fold paired with the given one through a fold group of kind 4, or
// null.
Fold* getPairedFold(const SceneDesign* design, const Fold* fold);

}  // namespace fold
