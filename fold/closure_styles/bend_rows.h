#pragma once
// Bend rows of closure folds placed in 3D: a fold's bend points laid along a
// 3D segment, and the two rows of bend points on a face between two bends
// given their directions across the face.
#include "engine/base/frame3d.h"

namespace fold {

struct Fold;

// Marks the fold's bend for a rebuild and places its bend points (the rows
// of all its bend ends, in order) on the segment from start to end: a point
// at flat distance c from the first bend point goes to t start + (1 - t) end
// with t = 1 - c / L (L the flat distance from the first bend point to the
// last), or t = c / L when the row runs against the turn direction (cos
// turn, sin turn). The fold's axis frame takes the frame and both its faces
// are marked to be placed again. Nothing without bend data.
void setBendPoints(Fold* fold, float turn, const engine::Point3D& start, const engine::Point3D& end,
                   const engine::Frame3D& frame);

// For the face the two folds share (the first fold's near face when it is a
// face of the second, else its far face) with curve data: the curve entry
// whose rows belong to the two folds gives each point of one row the unit
// direction towards the matching point of the other in 3D (both rows from a
// pair of their end points: ends that meet, else their first points). Each
// row writes into the direction slot of the side the face is on for its
// fold. The face's frame becomes the identity. Nothing when either fold is
// missing or no entry holds both rows.
void alignBendRowDirections(Fold* first, Fold* second);

}  // namespace fold
