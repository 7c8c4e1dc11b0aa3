#pragma once
// Two small edits of element lists against an outline or a reference line.
//
// splitAtOutline moves the vertices of a list (a fold's elements) onto
// the start points of a face outline. The reach is f = 0.01 + 5e-6 times
// the largest magnitude of the list's box values. Each of the list's n + 1
// vertices (the first element's start, then every element's end) looks for
// the nearest outline start among those strictly within f of it in x and in
// y (the first of equal distances); at a distance d with 0.004 < d < f the
// element ending at the vertex moves its end there and the element starting
// there its start. After any move, lines shorter than 0.005 are dropped;
// then a first or last element shorter than 0.025 is merged into its
// neighbour.
//
// notchLineAtItems cuts a thin slit into a reference line at the point
// nearest to the start of each element of a list: the element of the line
// there is split at that point, and two joining lines (line type 14, layer
// 0) run from the point 0.01 into the reference line's left-hand side and
// back between the two parts. The side is that of the line's first element
// as it was before any slit. A reference line whose first element is
// shorter than 0.005 is left alone.
#include "engine/base/item.h"

namespace fold {

inline constexpr float kOutlineSnapLeast = 0.004f;
inline constexpr float kNotchDepth = 0.01f;

void splitAtOutline(engine::Item** list, const engine::Item* outline);

void notchLineAtItems(const engine::Item* list, engine::Item* reference);

}  // namespace fold
