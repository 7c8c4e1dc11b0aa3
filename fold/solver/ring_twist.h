#pragma once
// The extra twist that keeps a ring of four folds round a curved face in
// proportion while it is closed. The lever turns that close the ring keep
// every joint but can shear the ring like a four-bar linkage; the twist
// measures the shear by the two diagonals, from the first fold's start to
// the third fold's start and from the first fold's end to the third fold's
// end, against the same diagonals in the flat design, and turns it back.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct RingTwist {
  bool active = false;
  // (Ds de / (De ds) - 1) / 2: Ds and De the 3D diagonals between the starts
  // and between the ends, ds and de the flat ones.
  float shear = 0.0f;
  // The unit normal of the two 3D diagonals.
  engine::Point3D axis;
};

// The twist of a ring of four folds, ring[k] the index of the ring's fold
// k (in ring order from the opening fold) in the point arrays. Inactive
// when a diagonal is shorter than 1e-6 or the two are parallel.
RingTwist ringOfFourTwist(const engine::Point2D* start2D, const engine::Point2D* end2D,
                          const engine::Point3D* start3D, const engine::Point3D* end3D, const int32_t* ring);

// The turn that follows the lever turn at the ring's fold k (1 to 3), whose
// line now runs from start to end: about the twist's axis through the
// fold's start by minus the shear at fold 2 and by the shear at folds 1 and
// 3; then about the axis normal to that axis and the turned fold, by 0.6 of
// the sine of the fold's lean out of the plane of the diagonals, back
// towards that plane. False (out unchanged) for an inactive twist.
bool ringTwistTurn(const RingTwist& twist, int32_t k, const engine::Point3D& start,
                   const engine::Point3D& end, engine::Frame3D* out);

}  // namespace fold
