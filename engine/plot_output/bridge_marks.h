#pragma once
// Marks that a plot of a die draws at the bridges of its cutting lines to
// show each bridge's width: a tick across the line, two ticks at the gap
// ends, a named symbol, the width as text, or a line over the bridge. The
// mark comes from a table handed in by the item scan, sorted by width: the
// first entry whose threshold reaches the bridge's width. A bridge split
// over the joint of two lines of a chain gets one mark, on the line that
// holds its centre.
//
// Lines are given in plot coordinates; d, the scale of the plot transform
// (the square root of its absolute determinant, 1 without one), brings
// widths and positions back to design units for the table and the texts,
// and marks are drawn d times their table size.
//
// Kinds: 1 tick, 2 two ticks at the gap ends, 3 a named symbol (its items
// of line type 17 through the origin are its tick; its items take line type
// 17, type 99 kept), 4 the width as text at the entry's offset with a tick,
// 5 the width as text of half the size v with a tick of length v, 6 a tick
// of length v (v = size base + width x size per width), 7 a line along the
// line over the bridge. A symbol that cannot be loaded gives a tick.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;
struct ItemScan;

struct BridgeMarkEntry {
  float threshold = 0.0f;  // bridge widths up to it (design units)
  int kind = 1;
  float tickFrom = 0.0f;  // across-line offsets of the tick
  float tickTo = 0.0f;
  float textHeight = 0.0f;
  float textOffset = 0.0f;
  float sizeBase = 0.0f;      // kinds 5 and 6
  float sizePerWidth = 0.0f;  // kinds 5 and 6
  std::string symbolName;
  // The loaded symbol, and whether loading was tried.
  ItemListPtr symbol;
  bool symbolLoaded = false;
};
static_assert(!std::is_copy_constructible_v<BridgeMarkEntry> && std::is_nothrow_move_constructible_v<BridgeMarkEntry>);

struct BridgeMarkTable {
  BridgeMarkTable() = default;
  BridgeMarkTable(const BridgeMarkTable&) = delete;
  BridgeMarkTable& operator=(const BridgeMarkTable&) = delete;
  std::vector<BridgeMarkEntry> entries;
};

// The marks of the line's bridges as a new list (the caller's), null when
// it has none. scan: the scan the line came from (its neighbours are looked
// up in the scan's section), or null: then listStart is an element of the
// line's list before it. mirror flips the marks across the line.
Item* makeBridgeMarks(EngineContext* workspace, ItemScan* scan, const Item* listStart, const LineItem& line,
                      BridgeMarkTable& table, const Transform2D* plotTransform, bool mirror);

// Whether a bridge at the line's start (end 1) or end (end 2) is one bridge
// with the last (first) bridge of the neighbouring line: 1 when its centre
// lies on this line (or within 0.005 of the joint), 2 when on the
// neighbour, 0 when they are not one bridge or there is no such neighbour.
int bridgeAtChainJoin(ItemScan* scan, const Item* listStart, float scale, int end, const LineItem& line);

}  // namespace engine
