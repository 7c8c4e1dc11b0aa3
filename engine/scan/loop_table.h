#pragma once
// The engine's loop table: one process-wide counted table of item lists that
// commands mark (the loops a selection collects, the loop a prompt's pick
// stores in its first entry), and the engine's pending picks: the results of
// picks in a view that the running command has not taken yet.
//
// Both belong to the engine, not to a workspace; they are used under the
// engine lock only. Clearing a workspace empties them, because their items
// were copied out of its design.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_cursor.h"

namespace engine {

// ---- the loop table ----

// Entries in the order they were added; each owns its element chain.
struct EngineLoopTable {
  std::vector<ItemListPtr> entries;
  int32_t count() const { return static_cast<int32_t>(entries.size()); }
};

EngineLoopTable& engineLoopTable();
// Adds a chain as the last entry (the table takes it); a null chain adds an
// empty entry. Returns the entry's index from 0.
int32_t addLoopTableEntry(Item* chain);
// The chain of entry index (from 0), null when there is none.
Item* loopTableChain(int32_t index);
// Frees the element chains of every entry and sets the count to 0.
void clearEngineLoopTable();

// ---- picks ----

// The result of one pick in a view: the point, whether something was hit,
// the best and the second item (copies, owned) with their section paths, and
// how the point lies on the best item.
struct PickResult {
  Point2D point{};
  uint8_t hit = 0;
  ItemListPtr best;
  std::string bestPath;
  ItemListPtr second;
  std::string secondPath;
  uint8_t endFlag = 1;       // 1 the start end, 0 the far end
  uint8_t intersection = 0;  // the point is where best and second cross
  uint8_t onItem = 0;
  uint8_t midpoint = 0;
  uint8_t centre = 0;
  float relativePosition = 0.0f;
  std::string markerText;
  // The segments the best and the second item were measured by (a
  // construction item's segment stands for it; length 1e10 while there is
  // no best), and the section the best lies in.
  SegmentGeom bestSegment{};
  SegmentGeom secondSegment{};
  SectionCursor bestCursor{};
  // Asked by the caller: of two coinciding lines the one in a part (3 or
  // 4, by the part sections' margin modes) or of the preferred line types.
  uint8_t partPreference = 0;
  uint8_t lineTypePreference = 0;
};

// Hit flag 0, both item slots empty, flags and counters 0, end flag 1.
void resetPickResult(PickResult* pick);
// Frees the best and the second item and clears the hit flag.
void freePickResult(PickResult* pick);

// The picks made in a view and not yet taken by the running command, oldest
// first.
std::vector<std::unique_ptr<PickResult>>& pendingPicks();
// Frees every pending pick and empties the list.
void freePendingPicks();

}  // namespace engine
