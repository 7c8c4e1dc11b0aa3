#pragma once
// The placed designs of a die layout as strip pieces: the outer outline of
// each design placed in the layout's main layer, and the holes inside it,
// found as the closed loops of the design's cut lines in layout
// coordinates. Also the widest cross extent of the special knife patterns
// the placed designs use, which sets how far a connector run may jump.
//
// This builder keeps to what the strip-piece computation needs: part lines
// are not kept, no overlap pieces are made, partial cuts are not yet taken
// into the part outlines, and the wide-knife flag stays 0.
//
// Engine thread only, under the engine lock.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct SectionCursor;
struct StripPiece;

// The outer outlines of the designs placed in the main layer's section (in
// item-number order) as numbered pieces (counterclockwise, with their box);
// their holes come back through holes as pieces of kind 2, counterclockwise
// too. wideKnife is set to 0.
StripPiece* buildPartPieces(const SectionCursor& mainLayer, StripPiece** holes, int* wideKnife);

// The largest extent across the line of the wave and zigzag knife patterns
// of the line types that the lines placed in ":L1" use, each pattern drawn
// along a straight line 40 long; 0 when there are none.
float maxKnifePatternWidth(EngineContext* workspace);

}  // namespace engine
