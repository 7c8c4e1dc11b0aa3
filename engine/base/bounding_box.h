#pragma once
// An axis-aligned box: four 32-bit floats xmin, xmax, ymin, ymax. The empty
// box is xmin = ymin = 1e11, xmax = ymax = -1e11; a box whose xmin is at least
// 1e10 counts as empty where boxes are combined or transformed.

namespace engine {

constexpr float kEmptyBoxMin = 1e11f;
constexpr float kEmptyBoxMax = -1e11f;
constexpr float kEmptyBoxLimit = 1e10f;

struct BoundingBox {
  float xmin = kEmptyBoxMin;
  float xmax = kEmptyBoxMax;
  float ymin = kEmptyBoxMin;
  float ymax = kEmptyBoxMax;
};

constexpr BoundingBox emptyBox() { return BoundingBox{}; }
// The section tree's emptiness rule: xmin at or above 1e10.
constexpr bool boxIsVoid(const BoundingBox& box) { return box.xmin >= kEmptyBoxLimit; }

}  // namespace engine
