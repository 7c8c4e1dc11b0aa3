#pragma once
// The two patterned line types that are constructed rather than laid from a
// prototype: the tack bridge, which interrupts one item in its middle and
// marks the gap with short tack lines, and the zipper, a perforation of
// slanted teeth built along a whole pattern chain. Lengths of the entry are
// multiplied by the chain's scale; across values lie to the left of the
// direction of travel, and a mirroring walk turns them over.
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

// The slot's item becomes: the item (the part before the gap), the tack
// marks, the copy (the part after the gap). The item takes the entry's base
// type. Items not longer than the gap, and Bezier items, only get the type.
void expandTackBridge(int mode, const PatternChain& chain, Item** slot, const LineTypeEntry& entry);

// Replaces the chain in the slot by its zipper pieces; with a reach box on
// the chain only the teeth that can reach it. When the zipper cannot be
// built (no width, a repeat below 0.1, a chain that does not start with a
// line or arc, more than a million teeth to build) the chain stays as it
// was. Whether the zipper was built.
bool expandZipper(const PatternChain& chain, const LineTypeEntry& entry, Item** chainSlot);

// Drops the zipper's last group of joined pieces when it starts less than
// the land before the chain's end, then cuts or drops what runs past the end.
// Pieces are in the straight frame: x along the chain, y across.
void trimZipperEnd(float chainLength, float scale, float land, std::vector<SegmentGeom>& pieces);

// Two parameters t1 < 0.5 < t2 of the Bezier whose points lie a chord c
// apart, centred on the curve's middle.
void chordParameters(float chord, const BezierItem& curve, float& t1, float& t2);

}  // namespace engine
