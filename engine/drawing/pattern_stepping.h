#pragma once
// Laying the prototype of a patterned line type along one line or arc item
// of a pattern chain: period by period, clipped at the item's ends, with the
// phase carried to the next item, lands at the chain's start and end,
// negative lands that make the first and last cut run through the ends, and
// the item's bridges moved onto the pieces.
//
// The item handed in is freed; its pieces, new items with its number,
// pointage and marker, take its place in the slot.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/plot/line_type_entry.h"

namespace engine {

// The lands of one chain, all lengths already scaled.
struct PatternLands {
  int landEnd = -1;      // LANEND; -1: the kind has no lands
  float land = 0.0f;     // may be negative
  float startLand = 0.0f;  // consumed by the first item that reaches it
  float endLand = 0.0f;    // for the last item only
  int16_t gapType = 0;     // type of land pieces; 0 leaves them empty
};

// Replaces the line or arc item in the slot by its pattern pieces and stores
// the phase for the next item in the chain. In burn mode for an entry of burn
// type 0 or 1 the item is not patterned: it becomes a cut (type 1), moved
// sideways for scallops. next: the following item of the chain or null.
void expandPatternOnItem(EngineContext* workspace, PatternChain& chain, const LineTypeEntry& entry, int mode,
                         bool first, bool last, PatternLands& lands, Item** slot, const Item* next);

// Steps the prototype along the item's geometry into out (see above); phase
// is read and updated. With a reach box on the chain only the periods that
// can reach it are laid (the others are counted over, the phase kept), and
// the negative-land trimming applies at the ends in reach. An item with more
// than a million periods to lay is not patterned: it is put out whole in the
// entry's base type.
void stepPatternAlongItem(const PatternChain& chain, const LineTypeEntry& entry, const LineItem& item, bool first,
                          bool last, PatternLands& lands, float& phase, Item** out, const Item* next);

// Moves the bridges of the source layout (on the item's geometry) onto the
// pieces in out.
void placeBridgesOnPieces(EngineContext* workspace, const PatternChain& chain, const LineTypeEntry& entry,
                          const LineItem& source, Item** out);

}  // namespace engine
