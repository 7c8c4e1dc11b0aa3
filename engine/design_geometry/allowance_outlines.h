#pragma once
// The outlines of a design's parts as they are really cut from the board:
// cut lines as drawn, and bevel and groove lines (line types 267..270, and
// user types whose line type is a V-notch groove) moved sideways by the
// allowance the board's caliper or the groove gives. The strips between a
// bend line and its moved copy are closed into loops. The workspace keeps the
// result (EngineContext::loops and bendLoops) for the closing lines of a part
// outline and for typing offset lines.
//
// Engine thread only.
#include "engine/base/bounding_box.h"
#include "engine/base/item_filter.h"
#include "engine/kernel/loops.h"

namespace engine {

struct EngineContext;

// The angle beyond which bend chains are broken: 3 degrees.
inline constexpr float kBendChainCornerAngle = 0.05235987f;

// When the workspace's line-type table holds a groove or the workspace holds a
// line or Bezier of type 267..270 in classes "0..2,1000..": the workspace's
// loop lists are cleared and the outlines built with classes "0..2,1000.."
// and generic line types "1..2,8,267..270"; the allowance loops go to
// workspace->loops and the bend loops to workspace->bendLoops. The outline
// state becomes 1 after a build.
void cacheAllowanceOutlines(EngineContext* workspace);

// The walk filter of a build: a copy of the given filter (all lines when
// null) with the class range "0..2,100.." added when it has none.
void allowanceWalkFilter(const ItemFilter* filter, ItemFilter* out);

// Walks the workspace's lines, arcs and Beziers part by part (the active part
// only when the workspace has parts; within the window when given) and
// returns the allowance strip loops. bendLoops (optional) receives the loops
// of the outline pieces and of the dangling bend chains; anyAllowance is set
// when a folding bevel (267, 269) or a groove that is not a cutting type was
// met. The outline state becomes 1.
Loop* buildAllowanceOutlines(EngineContext* workspace, const ItemFilter* filter, const BoundingBox* window,
                             Loop** bendLoops, bool* anyAllowance);

// Joins bend chains of the cutting bend types (268, 270) onto a chain that
// continues them (an end within 0.01, the same direction within 3 degrees,
// more than twice as long); the chain joined onto is first copied once into
// *copies. A chain with nothing to join keeps its end-contact counts
// (userInts[0] start, userInts[1] end) and is marked loose (flag 1) when
// exactly one end touches another bend chain. Emptied chains are removed.
void joinBendChains(EngineContext* workspace, Chain* cuts, Chain** bends, Chain** copies);

// The outline loops of the cut chains, the usable bend chains and the extra
// chains: copies are cut where an end of one meets another (0.02), chains
// touching at one end only also go to the loose list, and near ends are
// joined in five rounds of growing tolerance (0.02 (i + 1) + 0.25 x largest
// allowance x i). Returns the loops found; with bendLoops the loops and the
// loose chains of a bend type go there too. The given chains are not changed.
Loop* chainsToOutlineLoops(EngineContext* workspace, float largestAllowance, const Chain* bends,
                           const Chain* extra, const Chain* cuts, Loop** bendLoops);

// Divides the overlap of two outline loops between them: where both have
// cut items, the overlap is cut along the line through the points where their
// cut items, moved into the loops, meet (the mitre of their corner); the part
// farther from a's inside is taken from a and the other from b. Each loop
// keeps its largest remaining piece. Nothing changes when the loops do not
// overlap, either has no cut items or no such line is found.
void separateOverlappingLoops(Loop* a, Loop* b);

// The width of a strip loop: the smallest distance between an end of the
// loop's cut items (line type 2 or less) and an end of its items of line type
// 19, leaving out the ends where the two meet (within 0.005). 0 when it has
// none of either. cutItems (optional) receives copies of the cut items.
float loopCutGap(const Loop& loop, Item** cutItems);

}  // namespace engine
