// Sector tables and the four-fold vertex solved from one angle.
#include "fold/solver/vertex_solvers.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/model/fold.h"

namespace fold {
namespace {

using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kNoSine = 1e-5f;
constexpr float kCosineTolerance = 1.00005f;

float clampedAcos(float x) {
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f) return kPi;
  return std::acos(x);
}

float wrapPositive(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

// The unit direction of the fold line pointing away from the vertex.
engine::Point2D awayFrom(const Fold* fold, engine::Point2D vertex) {
  engine::Point2D from = fold->start, to = fold->end;
  const float ds = std::hypot(vertex.x - from.x, vertex.y - from.y);
  const float de = std::hypot(vertex.x - to.x, vertex.y - to.y);
  if (ds > de) std::swap(from, to);
  const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  return len > 1e-7f ? engine::Point2D{dx / len, dy / len} : engine::Point2D{dx, dy};
}

// The angle at `at` between the great arcs towards a and towards b.
float arcAngle(const Point3D& at, const Point3D& a, const Point3D& b, float* crossLength) {
  Point3D na, nb;
  engine::crossProduct3D(at, a, &na);
  engine::crossProduct3D(at, b, &nb);
  const float la = std::sqrt(engine::dotProduct3D(na, na)), lb = std::sqrt(engine::dotProduct3D(nb, nb));
  if (crossLength) *crossLength = std::min(la, lb);
  if (la < 1e-7f || lb < 1e-7f) return 0.0f;
  return clampedAcos(engine::dotProduct3D(na, nb) / (la * lb));
}

}  // namespace

bool vertexSectorAngles(int32_t kind, std::span<Fold* const> folds, engine::Point2D vertex, int32_t start,
                        std::span<float> sines, std::span<float> cosines) {
  const int32_t n = static_cast<int32_t>(folds.size());
  if (kind == kSyntheticVertexKind) {
    const float fixed[4] = {0.785398f, 0.785398f, 1.5707964f, 1.5707964f};
    for (int32_t k = 0; k < 4 && k < n; ++k) {
      sines[k] = std::sin(fixed[k]);
      cosines[k] = std::cos(fixed[k]);
    }
    return false;
  }
  float sum = 0.0f;
  engine::Point2D previous = awayFrom(folds[start % n], vertex);
  for (int32_t k = 1; k <= n; ++k) {
    const engine::Point2D d = awayFrom(folds[(start + k) % n], vertex);
    float c = previous.x * d.x + previous.y * d.y;
    float s = previous.x * d.y - previous.y * d.x;
    if (kind == 9 && std::fabs(c) < 0.009f) {
      c = 0.0f;
      s = s < 0.0f ? -1.0f : 1.0f;
    }
    cosines[k - 1] = c;
    sines[k - 1] = s;
    sum += std::atan2(s, c);
    previous = d;
  }
  if (sum >= 0.0f) return false;
  for (int32_t k = 0; k < n; ++k) sines[k] = -sines[k];
  return true;
}

int32_t solveFourFoldFromOne(std::span<const float, 4> sines, std::span<const float, 4> cosines,
                             std::span<float, 4> angles) {
  const float r = angles[0];
  angles[1] = angles[3] = kPi;
  angles[2] = r;
  const float cosD = cosines[0] * cosines[3] + sines[0] * sines[3] * std::cos(r);
  if (std::fabs(sines[1] * sines[2]) < kNoSine) return 0;
  const float c2 = (cosD - cosines[1] * cosines[2]) / (sines[1] * sines[2]);
  if (std::fabs(c2) > kCosineTolerance) return 0;
  const float sinD = std::sqrt(std::max(0.0f, 1.0f - cosD * cosD));
  float b1 = 0.0f, b3 = 0.0f;
  const bool degenerate = sinD < kNoSine;
  if (degenerate) {
    if (!(std::fabs(cosines[1] - cosines[2]) < kNoSine || std::fabs(cosines[1] + cosines[2]) < kNoSine)) return 0;
  } else {
    b1 = (cosines[2] - cosines[1] * cosD) / (sines[1] * sinD);
    b3 = (cosines[1] - cosines[2] * cosD) / (sines[2] * sinD);
    if (std::fabs(b1) > kCosineTolerance || std::fabs(b3) > kCosineTolerance) return 0;
  }
  const float m1 = clampedAcos(b1), m3 = clampedAcos(b3);
  // Fold 0 on x, fold 1 in the xy plane at sector 0, fold 3 at sector 3 turned
  // out of the plane by r.
  const Point3D f0{1.0f, 0.0f, 0.0f};
  const Point3D f1{cosines[0], sines[0], 0.0f};
  const Point3D f3{cosines[3], sines[3] * std::cos(r), sines[3] * std::sin(r)};
  float cross1 = 0.0f, cross3 = 0.0f;
  const float e1 = arcAngle(f1, f0, f3, &cross1);
  const float e3 = arcAngle(f3, f1, f0, &cross3);
  if (cross3 < 0.001f || std::fabs(std::sin(r)) < 0.001f) return 0;
  const float nAngle = std::max(clampedAcos(c2), 1e-5f);
  const float candidates[4][3] = {{e1 + m1, nAngle, e3 + m3},
                                  {e1 - m1, -nAngle, e3 - m3},
                                  {-e1 + m1, nAngle, -e3 + m3},
                                  {-e1 - m1, -nAngle, -e3 - m3}};
  float best = 2000.0f;
  int32_t chosen = -1;
  for (int32_t i = 0; i < 4; ++i) {
    const float* c = candidates[i];
    const float cost = std::fabs(wrapPositive(c[0]) - kPi) + std::fabs(wrapPositive(c[1]) - wrapPositive(r)) +
                       std::fabs(wrapPositive(c[2]) - kPi);
    if (cost < best) {
      best = cost;
      chosen = i;
    }
  }
  if (chosen < 0) return 0;
  angles[1] = degenerate ? kPi : candidates[chosen][0];
  angles[2] = candidates[chosen][1];
  angles[3] = degenerate ? kPi : candidates[chosen][2];
  return 1;
}

}  // namespace fold
