#pragma once
// Fold groups: sets of folds of one design that fold together, made by the
// closure analysis and the mate and erection operations. A design keeps its
// groups in one list (`foldGroups`, linked through `next`), in the order they
// were made, and frees them with itself. The group refers to the design's
// folds and faces and owns nothing.
//
// Groups come zeroed from one process-wide free list (record_lists.h).
#include <array>
#include <cstdint>

#include "fold/model/record_lists.h"

namespace fold {

struct Face;
struct Fold;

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

// The list, for checks.
const FreeList<FoldGroup, &FoldGroup::next>& foldGroupFreeList();

}  // namespace fold
