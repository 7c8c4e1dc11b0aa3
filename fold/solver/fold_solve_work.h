#pragma once
// The work record of one fold-angle solve: one target per fold the solve
// deals with and one entry per fold group those folds belong to.
//
// The record itself is the caller's (usually a local); its two arrays are
// general-allocator blocks the solve allocates and freeFoldSolveWork frees.
// The folds, designs, mates and groups named belong to the scene.
#include <array>
#include <cstdint>

namespace fold {

struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// Target states.
inline constexpr int16_t kTargetFree = 0;
inline constexpr int16_t kTargetRequested = 1;
inline constexpr int16_t kTargetSolvedUnchanged = 2;
inline constexpr int16_t kTargetSolvedChanged = 3;

struct FoldTarget {
  Fold* fold;
  SceneDesign* design;  // through which the fold is reached (a fold-linked mate's design)
  Mate* mate;           // the fold-linked mate found for the fold, or null
  int16_t state;
  float angle;  // radians
};

inline constexpr int kGroupEntrySlots = 10;

struct GroupEntry {
  FoldGroup* group;
  int16_t done;
  std::array<FoldTarget*, kGroupEntrySlots> slots;  // slot i: fold i of the group; null none yet
};

struct FoldSolveWork {
  GroupEntry* groupEntries = nullptr;  // owned
  int32_t groupEntryCount = 0;
  FoldTarget* targets = nullptr;  // owned
  int32_t targetCount = 0;
};

// Frees both arrays when present and nulls them; the counts become 0.
void freeFoldSolveWork(FoldSolveWork* work);

}  // namespace fold
