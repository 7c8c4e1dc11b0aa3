#pragma once
// The band outline of a centre line: a closed outline at a half-width on
// either side of the line, its ends closed by half circles. Plotting draws a
// very thin slot (a narrow outline with two tiny end arcs, reduced to its
// centre line) this way, at a fixed width.
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;

// Line type of the band's items.
inline constexpr int16_t kBandLineType = 101;

// The band around the held list, which is consumed: the +x side, the half
// circle at its end, the -x side backwards and the half circle back to the
// start, every item of line type 101, pointage 0 and subtype 0. Empty when
// either side's offset is empty.
ItemListPtr bandOutline(float halfWidth, ItemListPtr centre);
// Prepares the held centre line and bands it: Beziers become arcs; the
// half-width grows by h = max(5e-7 x the larger absolute coordinate of the
// start, 0.005) when it is below h; an almost closed line longer than 8
// half-widths (ends closer than 0.05 of its length) becomes two bands, of
// the pieces from 1.5 x to L/2 - 1.5 x and from L/2 + 1.5 x to L - 1.5 x; a
// line shorter than 0.006 is first lengthened by 0.005 at both ends (and so
// runs the other way), one of length 0 is widened by h in x.
ItemListPtr slotOutline(EngineContext* workspace, float halfWidth, ItemListPtr centre);

}  // namespace engine
