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
  uint16_t firstCode = 0;
  int16_t secondCode = 0;
  std::array<float, 3> angles{};  // degrees; the closure erection reads the first two
  FoldGroup* next = nullptr;      // the next group of the design; the free-list link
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

// The list, for checks.
const FreeList<FoldGroup, &FoldGroup::next>& foldGroupFreeList();

}  // namespace fold
