#pragma once
// Layout operations beside setLineBridges: the plain store, the removal of a
// doubled bridge, explicit positions, bridges and nicks taken over from a
// template, end-bridge codes, nicks removed from a list and the automatic
// bridge count of a line's length.
#include <cstdint>

#include "engine/base/bridge_layout.h"

namespace engine {

// setLineBridges after clearing the layout's per-width flag.
BridgeSet* setLineBridgesPlain(const BridgeLayout* layout, Item* line);
// In mode 3 with two bridges or more: removes the last bridge within 0.005
// of the one before it. 1 when one was removed.
int removeDuplicateBridge(BridgeLayout& layout);
// Gives a layout explicit positions (mode 3) for a line of the length: one
// bridge at the middle; several in mode 1 length / n apart from half a step,
// in mode 2 from the first position p in steps of (length - 2p) / (n - 1).
// Modes 0 and above 3 lose their bridges. Every bridge gets the bridge
// width. A layout in mode 3 is left alone.
void makeBridgePositionsExplicit(float length, BridgeLayout& layout);
// The template's bridge positions less the offset, the negative ones skipped
// and from the first one at or beyond the line's length on dropped, become
// the line's bridges with the template's mode and width; the line's nicks
// stay. The result is stored on the line; own widths are given up.
void setBridgesFromTemplate(LineItem& line, const BridgeLayout& from, float offset);
// The same for the nicks, with the template's nick width and side; the
// line's bridges stay.
void setNicksFromTemplate(LineItem& line, const BridgeLayout& from, float offset);
// Every line of the list that has nicks loses them (its bridges stay).
void removeListNicks(Item* list);
// Bridge counts 252, 253 and 254 lengthen the line by the bridge width at
// its start, its end or both and place one bridge centred on each added
// piece; layout and line then have mode 3. Other counts change nothing.
void applyEndBridgeCode(LineItem& line, BridgeLayout& layout);
// The automatic number of bridges of a cutting line of a length.
std::int16_t autoBridgeCount(float length, bool arc);

}  // namespace engine
