#pragma once
// The arc length and angle of one part of a bent face, as the bend-panel and
// fold-angle tools show and edit them. A bent face's curve runs over the
// length its curve axis spans (`CurveAxis::span`) and may be divided into
// three parts by its curve parameters: part 1 up to the first part end, part
// 2 up to the second, part 3 from there to the end of the curve. Reads only.
#include <cstdint>

namespace fold {

struct Face;

// The arc length of part 1, 2 or 3 of the face (any other number is part
// 3); angle (may be null) receives the part's angle in radians, pi for an
// unbent part. A flat face (no curve data) gives 0; a curve without parts
// its whole length for every part. A first part end below 0.005 makes the
// whole curve part 1. The curve's length counts without its sign.
[[nodiscard]] float getBendPartMeasure(const Face* face, int32_t part, float* angle);

}  // namespace fold
