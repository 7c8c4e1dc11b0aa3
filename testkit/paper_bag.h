#pragma once
// The flat blank of a gusseted paper bag as regions (closed polygons) and
// crease lines between them, in millimetres. Panels from the left: the two
// halves of the first gusset (x 0 to 40 and 40 to 80, its middle crease at
// x = 40), the front (80 to 280), the two halves of the second gusset (280
// to 320 and 320 to 360), the back (360 to 560) and the glue flap (560 to
// 580). The body runs from the bottom line at y = 0 up to y = 300, with a
// crease across every panel at y = 40 (the top of the gusset triangles); the
// bottom hangs from y = 0 down to y = -40. Each gusset half has a 45-degree
// diagonal from its outer bottom corner up to the gusset's middle crease at
// y = 40; each end of the front and back bottoms a 45-degree diagonal from
// the bottom line's corner down to y = -40. Optionally a top flap of one
// region per panel from y = 300 to y = 330, split by the panel creases.
//
// Options change one measure: the back's width (the width of the front
// stays 200), and whether one gusset half loses its diagonal (the two
// triangles of that half become one region).
#include <string>
#include <vector>

namespace testkit {

struct BagPoint {
  float x, y;
};

struct BagRegion {
  std::string name;  // "panel2", "strip0", "tri3", "bottom5", "top6", ...
  std::vector<BagPoint> outline;
};

struct BagCrease {
  float x1, y1, x2, y2;
  int region1, region2;
};

struct PaperBagOptions {
  float backWidth = 200.0f;
  bool topFlap = false;
  bool dropFirstDiagonal = false;  // the first gusset half keeps no diagonal
  // With the top flap: a 45-degree crease rising from (80, 300) to (110,
  // 330) cuts a triangle off the front's flap.
  bool topFlapDiagonal = false;
  // The glue flap at the left end instead: glue flap (x 0 to 20), front,
  // the first gusset, back, the second gusset.
  bool glueFirst = false;
};

struct PaperBagBlank {
  std::vector<BagRegion> regions;
  std::vector<BagCrease> creases;
  // The region index by name; -1 when none.
  [[nodiscard]] int region(const std::string& name) const;
};

PaperBagBlank paperBagBlank(const PaperBagOptions& options = {});

}  // namespace testkit
