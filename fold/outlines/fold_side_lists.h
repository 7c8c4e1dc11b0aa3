#pragma once
// Operations on the element lists along which two faces meet at a fold:
// how far a list turns away from its chord, detours after sharp turns
// taken out, one side's list cut down to the stretch the other covers, and
// the fold's elements between two points.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace fold {

struct Fold;

// The angle between the list's chord (its start to its end) and its first
// element's start tangent plus the angle between the chord and its last
// element's end tangent (radians; each 0 where the cosine reaches 1). 0 for
// an empty list or one whose ends coincide.
float chordTurnAngle(const engine::Item* list);

// For successive elements a, b, neither a cut (line type 1), turning by
// more than the cosine 0.6: the first later element c that runs on in a's
// direction (cosine above 0.8) and starts within 0.2 (cross over dot) of the
// line through a's end in that direction ends the detour; the elements
// between b and c are freed and b becomes the straight element from a's
// end to c's start. The walk goes on from b.
void mergeShallowBends(engine::Item* list);

// When exactly one of the two lists runs from the fold's start to its end
// (its ends within 0.005 of them), that list is cut down to the stretch the
// other covers: from the start of the other's first element lying on it to
// the end of the other's last element lying on it (within 0.005).
void alignFoldSideLists(const Fold* fold, engine::Item** first, engine::Item** second);

// A copy of the elements cut at their points nearest to a and b, from the
// one nearer the list's start to the other; a cut closer than 0.005 to an
// end of the list is not made.
engine::ItemListPtr foldElementsBetween(const engine::Item* elements, engine::Point2D a, engine::Point2D b);

}  // namespace fold
