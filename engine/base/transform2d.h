#pragma once
// The engine's 2D affine transform: six 32-bit floats ox, oy, a, b, c, d.
// A point (x, y) maps to (a x + b y + ox, c x + d y + oy). A default record is
// all zeros, as engine records start; identityTransform() gives the identity.

namespace engine {

struct Transform2D {
  float ox = 0.0f;
  float oy = 0.0f;
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
};

constexpr Transform2D identityTransform() { return Transform2D{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}; }

}  // namespace engine
