#pragma once
// Offsets of whole item lists.
//
// offsetItemList moves every line and arc of a copy of the list sideways on
// its own (offsetElement, engine/geometry/element_offsets.h), Beziers first
// becoming arcs; the pieces are not joined.
//
// offsetOpenList and the entries built on it rebuild the corners so that the
// result is again a connected outline: the list is cut into runs of items
// each starting where the one before it ends (a gap beside a connector item,
// line type 32767 with marker 101, does not cut), runs whose ends meet are
// joined, each run is offset with its corners joined (offsetRun,
// run_offsets.h), and the offset runs are put together by assembleOffsetRuns
// (offset_assembly.h). A positive distance lies to the right of travel: a
// counterclockwise closed list grows with it. The other entries retry in
// half steps, keep the longest loop, check inward results against the
// source box and fall back to offsetByRegions (region_offsets.h).
//
// Failure is an empty list (or null) and, for offsetOpenList, a result code;
// nothing reports a message. Lists given in/out are replaced; new lists
// belong to the caller. Engine thread only: the run free list is
// process-wide and unguarded.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;

// A new list of the offset copies of the list's items, by d to the right of
// travel; items dropped by offsetElement are left out. Beziers are
// approximated by arcs (fixed tolerance 0.0635) before the offset.
ItemListPtr offsetItemList(EngineContext* workspace, const Item* list, float d, bool keepCollapsed, float minimum);

// One run of a list while offsetOpenList works.
struct RunRecord {
  RunRecord() = default;
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;

  Item* items = nullptr;     // the run's items, owned until handed on
  BoundingBox box;           // box of the offset items (the crossing pre-test)
  uint8_t closed = 0;        // the run's end meets its start
  Point2D start;             // start of the first item
  Point2D end;               // end of the last item
  uint8_t orientation = 0;   // closed: counterclockwise; open: distance below 0
  RunRecord* link = nullptr; // next run, or next idle record
};

// A record from the head of the free list (allocated when it is empty),
// every field cleared.
RunRecord* takeRunRecord();
// Frees the record's items and puts it at the head of the free list.
void returnRunRecord(RunRecord* record);
// Frees every idle record; the free list becomes empty.
void freeRunRecords();
// The number of idle records on the free list.
int idleRunRecordCount();

// Corner styles of the offsetting entries (as offsetRun's).
inline constexpr uint8_t kOffsetRoundCorners = 0;
inline constexpr uint8_t kOffsetSharpCorners = 1;

// Result codes of offsetOpenList.
inline constexpr int kOffsetDone = 0;
inline constexpr int kOffsetRepeatedStart = 1;  // the assembly kept starting at one point
inline constexpr int kOffsetGap = 2;            // a gap while gaps are not allowed, or a path covered nothing
inline constexpr int kOffsetEmpty = 3;          // an empty result while gaps are not allowed

// Replaces the list by its offset. Returns kOffsetDone (also when every
// run's offset vanished and the list is empty) or a code, the list freed
// and emptied.
[[nodiscard]] int offsetOpenList(float distance, uint8_t sharp, uint8_t gapsAllowed, Item** list);
// An open list goes to offsetOpenList without gaps; a closed list to
// offsetClosedList, giving 1 when it came out empty.
[[nodiscard]] int offsetPath(float distance, uint8_t sharp, Item** list);
// Replaces a closed list by its offset: the longest loop of the offset, or
// the region offset when that fails or an inward result comes closer than
// 0.9 |distance| - 0.005 to the source box; empty when none is found.
void offsetClosedList(float distance, uint8_t sharp, Item** list);

// Modes of offsetKeepLargestLoop.
inline constexpr int kKeepEverything = 0;
inline constexpr int kKeepLongestLoop = 1;
inline constexpr int kRejectOpenRuns = 2;
// The offset of a copy of the source (gaps allowed), retried in half steps
// (up to depth 32) when it is empty or not longer than the minimum length,
// then reduced by the mode. halved tells that the result is the first of two
// half steps whose second failed. The source is not changed.
void offsetKeepLargestLoop(float distance, uint8_t sharp, int16_t depth, float minimumLength, int mode,
                           const Item* source, Item** result, uint8_t* halved);
// The offset of a copy, retried in two half steps when it is empty or, for a
// distance of 0 or more with gaps allowed, not longer than the source. A
// copy for |distance| <= 0.005; null for a null source.
ItemListPtr offsetListSafe(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source);
// A copy offset by half the distance twice; a copy for |distance| <= 0.005.
ItemListPtr offsetListTwoHalves(float distance, uint8_t sharp, uint8_t gapsAllowed, const Item* source);
// As offsetListSafe with gaps allowed, then halving recursively while the
// depth is below 6 and |distance| above 0.015; null when nothing came out.
ItemListPtr offsetListRecursive(float distance, uint8_t sharp, const Item* source, int depth);
ItemListPtr offsetListAdaptive(float distance, uint8_t sharp, const Item* source);
// Replaces a path by the closed band around it, |distance| wide on either
// side (a closed path is first opened by 0.5 at its end); empty when either
// side fails.
void offsetBothSides(float distance, Item** list);

}  // namespace engine
