#pragma once
// Vertices where the slits of a display outline will be joined to its
// outer edge.
//
// splitAtSlitExtremes: slit pairs are an element of line type 99 and a
// later one of line type 99 ending where the first starts (the search for
// the next pair goes on after the second). Of the pairs, the one whose
// first element starts lowest (smallest y) and the one whose first starts
// highest are taken; without a pair nothing changes.
// - Lower pass: M is the element with the smallest start x from the lower
//   pair's first element up to (not including) its second. The elements
//   from the pair's first up to M fall into runs between elements of line
//   type 99; for each run, P is the lowest end point of its elements, and
//   of the outline's elements that start left of P and end right of it
//   with an end below P, the one the vertical line from P down to the
//   outline's box crosses lowest is split there when the crossing lies
//   more than 0.2 from both its ends.
// - Upper pass: the same between the upper pair's first element after the
//   one with the smallest start x and its second, with the highest end
//   point of each run, a line up to the box's top, elements that start
//   right of P and end left of it with an end above P, and the crossing
//   highest up.
#include "engine/base/item.h"

namespace fold {

void splitAtSlitExtremes(engine::Item* outline);

}  // namespace fold
