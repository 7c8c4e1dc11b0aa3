#pragma once
// GoogleTest checks of points: each coordinate within a tolerance (compared
// in double precision, as EXPECT_NEAR compares), a failure naming both
// points. The tolerances tests compare with are named here beside the
// engine's point tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"

namespace testkit {

// Single-precision rounding of a handful of operations.
inline constexpr float kRoundingTolerance = 1e-5f;
// A computed result: a square root, a turn, a solved crossing.
inline constexpr float kComputedTolerance = 1e-4f;
// A result through a chain of computations (fits, offsets, arcs from
// angles).
inline constexpr float kChainedTolerance = 1e-3f;

inline ::testing::AssertionResult pointsNear(engine::Point2D got, engine::Point2D want, float tolerance) {
  if (std::fabs(double(got.x) - double(want.x)) <= tolerance &&
      std::fabs(double(got.y) - double(want.y)) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not within " << tolerance
                                       << " of (" << want.x << ", " << want.y << ")";
}

inline ::testing::AssertionResult pointsNear(const engine::Point3D& got, const engine::Point3D& want,
                                             float tolerance) {
  if (std::fabs(double(got.x) - double(want.x)) <= tolerance &&
      std::fabs(double(got.y) - double(want.y)) <= tolerance &&
      std::fabs(double(got.z) - double(want.z)) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.x << ", " << got.y << ", " << got.z << ") is not within " << tolerance << " of ("
         << want.x << ", " << want.y << ", " << want.z << ")";
}

inline void expectNear(engine::Point2D got, engine::Point2D want, float tolerance = engine::kPointTolerance,
                       const std::string& what = "") {
  EXPECT_TRUE(pointsNear(got, want, tolerance)) << what;
}

inline void expectNear(const engine::Point3D& got, const engine::Point3D& want,
                       float tolerance = engine::kPointTolerance, const std::string& what = "") {
  EXPECT_TRUE(pointsNear(got, want, tolerance)) << what;
}

}  // namespace testkit
