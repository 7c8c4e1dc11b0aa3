#pragma once
// The work record of one fold-angle solve: one target per fold the solve
// deals with and one entry per fold group those folds belong to.
//
// The record itself is the caller's (usually a local); its two arrays are
// general-allocator blocks the solve allocates and freeFoldSolveWork frees.
// The folds, designs, mates and groups named belong to the scene.
#include <array>
#include <cstdint>
#include <span>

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
  int32_t groupEntryCapacity = 0;  // room of groupEntries
  FoldTarget* targets = nullptr;   // owned
  int32_t targetCount = 0;
  int32_t targetCapacity = 0;  // room of targets
};

// Allocates both arrays with the given room; the counts start at 0.
void allocateFoldSolveWork(FoldSolveWork* work, int32_t targets, int32_t groupEntries);
// Frees both arrays when present and nulls them; counts and room become 0.
void freeFoldSolveWork(FoldSolveWork* work);

// The fold's target: the last one of the fold and its owning design (the
// last listed design whose fold order holds it), else a new one at the
// fold's angle, state free, with the last connected mate of the owning design
// tied to the fold (or whose partner is; the partner is taken then), whose
// design it is then reached through; with `link` filed into its groups.
// Null when no listed design holds the fold. A full array raises the fold
// fault.
FoldTarget* findOrAddFoldTarget(std::span<SceneDesign* const> designs, Fold* fold, bool link,
                                FoldSolveWork* work);
// The last connected mate of the design tied to the fold (or the partner of
// one, when the partner is the one tied); null when none is.
Mate* mateTiedToFold(const SceneDesign* design, const Fold* fold);
// Files the target into the entry of every group of the listed designs that
// holds its fold (at the last position holding it), adding an entry with
// cleared slots for a group met first; positions past the slots are not
// filed. A full array raises the fold fault.
void linkTargetToGroups(std::span<SceneDesign* const> designs, FoldTarget* target, FoldSolveWork* work);

}  // namespace fold
