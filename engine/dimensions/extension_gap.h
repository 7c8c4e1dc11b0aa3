#pragma once
// Fitting one extension line of a dimension to the design geometry around
// it. The line runs from its fixed end at the measured geometry (p) to its
// movable end at the dimension line (q); q is moved so that the line stops
// the dimension gap short of the first other geometry met along it, within
// the workspace's maximum extension length.
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemFilter;

// Gap modes: 1 the caller gave the gap; 2 no gap given, gap is the
// workspace's (or half the size); 3 as 2 for a negative gap request: q is
// never flipped nor moved to the gap and only one look is taken.
//
// Looks along the line from p to beyond q for line and arc items of the workspace's
// current section that pass the filter (null: all). Returns the room from the
// old q to the geometry plus the gap; 0 when p lies on a line running along
// the extension line; the gap when nothing was found (q pulled back by the
// gap); size / 2 when the geometry lies beyond the look-ahead (q stays).
// With flip 1 (modes 1 and 2) q first goes to the other side of p. The
// line grows no longer than maximumLength (the command's maximum extension
// length in the current unit; negative: the workspace's extension length).
float extensionLineGap(EngineContext* workspace, const ItemFilter* filter, int mode, float size,
                       float gap, int flip, Point2D p, Point2D& q, float maximumLength = -1.0f);

}  // namespace engine
