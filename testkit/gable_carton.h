#pragma once
// The flat blank of a gable-top carton as crease lines between numbered
// regions, in millimetres: a 10 mm glue flap (x 0 to 10), a side panel
// (10 to 70), the front (70 to 150), a second side panel (150 to 210) and
// the back (210 to 290). The body runs from y = 0 to the top crease at
// y = 100; above it the gable to the fin crease at y = 150 and the fin to
// y = 160. Each side panel's gusset has its centre 30 mm above the top
// crease (at x = 40 and x = 180), diagonals from there to the panel's
// corners on both creases, and a crease straight up to the fin.
//
// Regions: 0-4 the body of the glue flap, first side, front, second side
// and back; 5 the glue flap's gable; 6-10 the first gusset's bottom, left,
// right, top-left and top-right triangles; 11 the front gable; 12-16 the
// second gusset's triangles in the same order; 17 the back gable; 18 the
// fin.
#include <vector>

namespace testkit {

struct GableCrease {
  float x1, y1, x2, y2;
  int region1, region2;
};

inline constexpr int kGableCartonRegions = 19;

// The 30 creases of the blank, each between its two regions.
std::vector<GableCrease> gableTopCartonCreases();

}  // namespace testkit
