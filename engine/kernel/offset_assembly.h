#pragma once
// Assembly of offset runs: after every run of a list has been offset on its
// own (offsetRun, run_offsets.h), the offsets may cross one another and
// themselves. assembleOffsetRuns groups the runs whose offsets cross, cuts
// the items of a group at their crossings and traces paths through them the
// way a pen follows the outline (forward along every item, turning right at
// each crossing for a distance of 0 or more, left for a negative one), keeps
// the closed loops that turn the wanted way and the open paths that run from
// a run's start to a run's end, and drops the rest.
//
// Order of work: group, merge the group's items, then trace, remove the
// traced stretches and accept or drop the path until nothing of the group is
// left. The run records are consumed (returned to the run free list); the
// output list belongs to the caller.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/kernel/list_offsets.h"

namespace engine {

// Result codes of assembleOffsetRuns (also those of offsetOpenList).
inline constexpr int kAssemblyDone = 0;
inline constexpr int kAssemblyRepeatedStart = 1;
inline constexpr int kAssemblyTracedNothing = 2;

struct MergedItems;

// Work record of one group of crossing runs.
struct AssemblyContext {
  Item** output = nullptr;       // the result being built
  RunRecord* group = nullptr;    // the runs of the current group
  uint8_t anyClosed = 0;         // some run of the group is closed
  uint8_t wantedCcw = 0;         // the turning sense a kept loop must have
  uint8_t groupDone = 0;         // the group's run list became empty
  uint8_t ownStart = 0;          // the last open path began at its own run's start
};

// Builds the output from the runs (consumed) offset by the distance. Returns
// kAssemblyDone, kAssemblyRepeatedStart (tracing kept starting at the same
// point) or kAssemblyTracedNothing (a traced path covered nothing).
int assembleOffsetRuns(RunRecord* runs, float distance, uint8_t gapsAllowed, Item** output);

// Removes from the merged items the stretches that the path covers, with the
// tight tolerances (0.005 across, 0.015 along) or the loose ones (0.1,
// 0.115); removed tells whether anything went.
void removeTracedItems(const Item* path, uint8_t loose, MergedItems& merged, uint8_t* removed);

// Moves the acceptable parts of the path (consumed) to the output: its
// closing loop when it turns the wanted way, is not made mostly of
// collapsed-arc chords and turns at a shared end as the output does; its
// open lead-in when no run is closed and it ends at a run's end (that run
// is dropped from the group).
void acceptTracedPath(Item** path, AssemblyContext& context);

// 1 when going from a into b (b starts where a ends) turns left.
int turnsLeftAt(const LineItem& a, const LineItem& b);

// Unlinks the record from the group and returns it to the run free list;
// the group is done when it becomes empty.
void dropRunRecord(RunRecord* record, AssemblyContext& context);

}  // namespace engine
