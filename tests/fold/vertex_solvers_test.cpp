// Four-fold vertices: sector tables, and the angles solved from one fold,
// checked by closing the chain of fold rotations again in double precision.
#include "fold/solver/vertex_solvers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fold/model/fold.h"

namespace fold {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The rotation by angle about the unit axis (cos t, sin t, 0) (Rodrigues).
Matrix rotationAboutFlatAxis(double t, double angle) {
  const double x = std::cos(t), y = std::sin(t), c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  return {{{c + x * x * k, x * y * k, y * s}, {x * y * k, c + y * y * k, -x * s}, {-y * s, x * s, c}}};
}

Matrix times(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

// How far the product of the four fold rotations (pi minus each fold's
// angle, about its line in the flat design) is from the identity.
double closureError(const std::array<double, 4>& sectors, const std::array<float, 4>& angles) {
  Matrix m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  double t = 0;
  for (int k = 0; k < 4; ++k) {
    m = times(m, rotationAboutFlatAxis(t, M_PI - double(angles[k])));
    t += sectors[k];
  }
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) worst = std::max(worst, std::fabs(m[i][j] - (i == j ? 1.0 : 0.0)));
  return worst;
}

TEST(VertexSolvers, SolvedVerticesCloseAndStayNearestFlat) {
  const double deg = M_PI / 180.0;
  const struct {
    std::array<double, 4> sectors;  // degrees
    float known;
  } cases[] = {
      {{90, 90, 90, 90}, 1.5707964f}, {{60, 100, 110, 90}, 2.0f},  {{60, 100, 110, 90}, 0.7f},
      {{45, 45, 120, 150}, 2.5f},      {{30, 150, 80, 100}, 1.2f},  {{90, 90, 90, 90}, -1.0f},
      {{70, 110, 70, 110}, 2.8f},
  };
  for (const auto& c : cases) {
    std::array<double, 4> rad{};
    std::array<float, 4> sines{}, cosines{};
    for (int k = 0; k < 4; ++k) {
      rad[k] = c.sectors[k] * deg;
      sines[k] = float(std::sin(rad[k]));
      cosines[k] = float(std::cos(rad[k]));
    }
    std::array<float, 4> angles{c.known, 0, 0, 0};
    ASSERT_EQ(solveFourFoldFromOne(sines, cosines, angles), 1) << c.sectors[1] << " " << c.known;
    EXPECT_LT(closureError(rad, angles), 1e-4) << c.sectors[0] << "," << c.sectors[1] << " r=" << c.known;
    EXPECT_FLOAT_EQ(angles[0], c.known);
  }
  // A square vertex folds its opposite fold alike and leaves the others flat.
  const std::array<float, 4> ones{1, 1, 1, 1}, zeros{0, 0, 0, 0};
  std::array<float, 4> square{1.5707964f, 0, 0, 0};
  ASSERT_EQ(solveFourFoldFromOne(ones, zeros, square), 1);
  EXPECT_NEAR(square[1], 3.1415927f, 1e-4);
  EXPECT_NEAR(square[2], 1.5707964f, 1e-4);
  EXPECT_NEAR(square[3], 3.1415927f, 1e-4);
}

TEST(VertexSolvers, FlatOrFoldedOverKnownAngleAndImpossibleSectorsFail) {
  const std::array<float, 4> ones{1, 1, 1, 1}, zeros{0, 0, 0, 0};
  for (float r : {3.1415927f, 0.0f}) {
    std::array<float, 4> angles{r, 0, 0, 0};
    EXPECT_EQ(solveFourFoldFromOne(ones, zeros, angles), 0) << r;
    EXPECT_EQ(angles[1], 3.1415927f);
    EXPECT_EQ(angles[2], r);
  }
  // Sectors 90, 150, 30, 90 degrees: the diagonal equals fold 0's angle and
  // cannot be shorter than 150 - 30 degrees.
  const double deg = M_PI / 180.0;
  std::array<float, 4> s{}, c{};
  const double sectors[4] = {90, 150, 30, 90};
  for (int k = 0; k < 4; ++k) s[k] = float(std::sin(sectors[k] * deg)), c[k] = float(std::cos(sectors[k] * deg));
  std::array<float, 4> angles{1.0f, 0, 0, 0};
  EXPECT_EQ(solveFourFoldFromOne(s, c, angles), 0);
}

TEST(VertexSolvers, SectorTableRunsCounterClockwiseFromTheStart) {
  // Four folds leaving the origin at 0, 90, 180 and 270 degrees; two of them
  // have the vertex at their end.
  std::array<Fold, 4> folds;
  const engine::Point2D ends[4] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
  for (int k = 0; k < 4; ++k) {
    const bool reversed = k % 2 == 1;
    folds[k].start = reversed ? ends[k] : engine::Point2D{0, 0};
    folds[k].end = reversed ? engine::Point2D{0, 0} : ends[k];
  }
  std::array<Fold*, 4> ccw{&folds[0], &folds[1], &folds[2], &folds[3]};
  std::array<Fold*, 4> cw{&folds[3], &folds[2], &folds[1], &folds[0]};
  std::array<float, 4> s{}, c{};
  EXPECT_FALSE(vertexSectorAngles(6, ccw, {0, 0}, 1, s, c));
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(s[k], 1.0f, 1e-6);
    EXPECT_NEAR(c[k], 0.0f, 1e-6);
  }
  EXPECT_TRUE(vertexSectorAngles(6, cw, {0, 0}, 0, s, c));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(s[k], 1.0f, 1e-6);

  EXPECT_FALSE(vertexSectorAngles(kSyntheticVertexKind, ccw, {0, 0}, 0, s, c));
  EXPECT_NEAR(std::atan2(s[0], c[0]), 0.785398, 1e-6);
  EXPECT_NEAR(std::atan2(s[3], c[3]), 1.5707964, 1e-6);
}

}  // namespace
}  // namespace fold
