#pragma once
// The working copy of a line's bridge and nick layout, and the table that
// shares equal stored layouts (BridgeSet) between lines. Code that changes a
// layout expands it, edits the copy and stores it back with setLineBridges,
// which finds an equal stored set or stores a new one.
#include <array>
#include <cstdint>

#include "engine/base/bridge_set.h"
#include "engine/base/item.h"

namespace engine {

constexpr int kMaxLayoutBridges = 300;
constexpr int kMaxLayoutNicks = 120;

// Bridge modes: 0 none, 1 centred equal spacing, 2 equal spacing from a first
// position, 3 explicit positions, 4 corner (carried by a line without a set).
struct BridgeLayout {
  int16_t mode = 0;
  int16_t sideCode = 0;  // 10..29: side in the tens digit, edge kind in the units
  int16_t bridgeCount = 0;
  int16_t nickCount = 0;
  int16_t nickSide = 0;
  int16_t perWidth = 0;  // set: every bridge and nick has its own width
  float bridgeWidth = 0.0f;
  float nickWidth = 0.0f;
  std::array<float, kMaxLayoutBridges> bridgePositions{};
  std::array<float, kMaxLayoutNicks> nickPositions{};
  std::array<float, kMaxLayoutBridges> bridgeWidths{};
  std::array<float, kMaxLayoutNicks> nickWidths{};
};

// The number of bridge positions a layout or set keeps: all of them in mode
// 3, the first one in mode 2, none otherwise.
int storedBridgePositions(int mode, int bridgeCount);

// The working copy of a line's mode byte and stored set (or none).
void expandBridgeSet(int lineMode, const BridgeSet* set, BridgeLayout& out);
// expandBridgeSet for a LINE item; other kinds give an empty layout.
void lineBridgeLayout(const Item* item, BridgeLayout& out);
// Stores the layout on the line (either may be null): the line releases its
// set and takes the layout's mode byte, then points to an equal stored set or
// to a new one. Returns the stored set, or null when the layout has no
// usable bridges and no nicks (the line then keeps only its mode byte).
BridgeSet* setLineBridges(const BridgeLayout* layout, Item* line);
// setLineBridges for a layout of mode 1 with that bridge count and width and
// nothing else (no nicks, no own widths), without building the layout: the
// shared set is looked up by mode, count and width alone.
BridgeSet* setLineCountedBridges(int bridgeCount, float bridgeWidth, Item* line);
// Bucket 0..39 of a layout or stored set in the sharing table.
int bridgeSetHash(const BridgeLayout& layout);
int bridgeSetHash(const BridgeSet& set);
// Empties the sharing table and the free lists (engine start): sets that no
// line holds are freed, sets that lines still hold stay with them outside
// the table.
void clearBridgeSetTable();
// Takes a set out of the sharing table (releaseBridgeSet, when its last
// reference goes).
void unlinkStoredBridgeSet(BridgeSet* set);

// Keeps a line's bridges and nicks valid after its length changed from
// previousLength: code 0 re-check only, 1 stretched, 2 changed at its end, 3
// at its start, 4 and 5 as 2 and 3 for a piece cut from a longer line, 6 as 1
// without the nick clean-up at the ends.
void distributeBridges(int code, float previousLength, LineItem& line);
// distributeBridges(1, its own length) for every LINE item of the list.
void revalidateListBridges(Item* list);
// The length a bridge of the width takes along the line for the edge kind
// (units digit of the side code): 0 the width, 4 1.8229166 times it, else
// the width plus twice the width times tan a, a = 0 for kinds up to 1, 30
// degrees for 2, 45 degrees from 3 on.
float bridgeWidthForSideKind(int kind, float width);

}  // namespace engine
