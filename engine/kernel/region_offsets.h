#pragma once
// Offsets of closed outlines by regions: every item of every loop is offset
// on its own, convex corners are filled with a round arc or a mitre, and the
// current run stops wherever the offset would fold back on itself (a
// concave corner, a turn back on the wrong side, an item whose offset
// collapses). Each finished run becomes a closed band: a run that went all
// the way round is its own offset closed up; any other is its offset chain
// joined by two straight connectors to the run traced backwards. The union
// of all bands, without the edges that lie on the source (marked pen
// 32767 for uniteRegions, region_split.h), is the result. No offset piece is
// ever trimmed against another, which makes this the robust road where the
// list offsets (list_offsets.h) fail.
//
// A positive distance lies to the right of travel; loops are oriented
// counterclockwise (outer) and clockwise (holes) first, so it grows a
// region. Join pieces carry line type 299 while the bands are built and take
// the line type of a tangent neighbour (or of the item at the last join)
// before the result is returned. The source list is only read; the result
// belongs to the caller. Engine thread only.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

// Line type of a join piece while the bands are built.
inline constexpr int16_t kJoinPieceLineType = 299;
// Pen of a band edge that lies on the source.
inline constexpr int16_t kSourceSidePen = 32767;

// Work record of one offsetByRegions call.
struct RegionOffsetState {
  float distance = 0.0f;
  uint8_t cpMode = 0;
  uint8_t mitre = 0;
  uint8_t closed = 1;
  std::vector<LineItem*> loop;  // the items of the loop being offset
  size_t current = 0;           // index of w in the loop
  size_t previous = 0;          // index of the item before it (valid when hasPrevious)
  bool hasPrevious = false;
  size_t runFirst = 0;          // first item of the current run
  Item* pending = nullptr;      // offset chain of the current run
  Item* pendingTail = nullptr;  // its last item
  std::vector<Item*> bands;     // the closed bands made so far
  int16_t joinLineType = 0;     // line type of the item at the last join
  int forcedBreaks = 0;         // counter-plate mode: forced breaks in this loop
};

// Sets the result to the offset outline of the closed source list (several
// loops one after another; null when nothing remains). With cpMode set the
// counter-plate mode lays tool paths inside the loops at the distance of the
// CP settings instead (cp_settings.h; the distance argument is not used):
// periphery paths of line type 103 that keep clear of the channel outlines,
// crease-end paths of line type 102 at the channels' ends and the slot
// shapes; the finished regions are kept only round a channel item. Nothing
// writes the CP settings in this edition: with every setting 0 there are no
// channels, so the result is empty.
void offsetByRegions(float distance, uint8_t cpMode, uint8_t mitre, uint8_t closed, const Item* source, Item** result);

// Counter-plate mode: the outline of the union of the channels' rounded
// outlines (with-grain channels shrunk by 0.03 first), null when the CP
// settings leave the channel outlines out or there are none. The result
// belongs to the caller.
ItemListPtr channelOutlineUnion();

// Turns the pending chain of the current run (run first .. previous) into a
// closed band, empties the chain and starts the next run at the current
// item. Nothing happens when the chain is empty.
void closeOffsetBand(RegionOffsetState& state);

}  // namespace engine
