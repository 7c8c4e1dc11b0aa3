#pragma once
// Solid product designs drawn straight into a workspace's section tree for
// the tests of the solid road: a side profile symmetric about x = 0 with
// one cross section in a class-19 section, and a rectangular label of 10 x 8
// (plain lines, class 1002 with a margin mode) drawn beside the profile at
// heights 16 to 24. SIDE is 1.
#include "engine/context/workspace.h"

namespace testkit {

enum class SolidBody {
  // A diamond profile from (0, 0) over (+-20, 20) to (0, 40) with a square
  // cross section as wide as the body at half height: two pyramids.
  kSquare,
  // The same profile with a circle of that width: two cones.
  kCone,
  // A profile 40 wide and 40 high with that circle: a cylinder.
  kCylinder,
};

// Replaces the workspace's section tree by the design; the current section
// is the root.
void drawSolidDesign(engine::EngineContext* design, SolidBody body);

}  // namespace testkit
