#pragma once
// The engine's 2D point or vector: two 32-bit floats in drawing units.

namespace engine {

struct Point2D {
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace engine
