// Four-fold vertices: sector tables, and the angles solved from one fold,
// checked by closing the chain of fold rotations again in double precision.
#include "fold/solver/vertex_solvers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/solver/five_fold_solvers.h"
#include "fold/solver/fold_solve_work.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace vertex_solvers_test {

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

// How far the product of the n fold rotations (pi minus each fold's angle,
// about its line in the flat design) is from the identity.
template <size_t N>
double closureError(const std::array<double, N>& sectors, const std::array<float, N>& angles) {
  Matrix m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  double t = 0;
  for (size_t k = 0; k < N; ++k) {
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
  EXPECT_NEAR(square[1], 3.1415927f, testkit::kComputedTolerance);
  EXPECT_NEAR(square[2], 1.5707964f, testkit::kComputedTolerance);
  EXPECT_NEAR(square[3], 3.1415927f, testkit::kComputedTolerance);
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

// A vertex group of n folds leaving the origin at the given directions
// (degrees), with one target per slot.
template <size_t N>
struct VertexFixture {
  explicit VertexFixture(const std::array<double, N>& directions, int kind) {
    group.kind = kind;
    group.foldCount = static_cast<int32_t>(N);
    for (size_t k = 0; k < N; ++k) {
      const double a = directions[k] * M_PI / 180.0;
      folds[k].start = {0, 0};
      folds[k].end = {float(50 * std::cos(a)), float(50 * std::sin(a))};
      folds[k].angle = 3.1415927f;
      group.folds[k] = &folds[k];
      targets[k] = FoldTarget{&folds[k], nullptr, nullptr, kTargetFree, 3.1415927f};
      entry.slots[k] = &targets[k];
    }
    entry.group = &group;
  }
  void known(size_t slot, float angle) { targets[slot].state = kTargetRequested, targets[slot].angle = angle; }
  std::array<double, N> sectors(const std::array<double, N>& directions) const {
    std::array<double, N> out{};
    for (size_t k = 0; k < N; ++k) {
      double d = directions[(k + 1) % N] - directions[k];
      while (d <= 0) d += 360;
      out[k] = d * M_PI / 180.0;
    }
    return out;
  }
  std::array<Fold, N> folds;
  FoldGroup group;
  std::array<FoldTarget, N> targets{};
  GroupEntry entry{};
};

TEST(VertexSolvers, FourFoldVertexClosesFromOneOrTwoDrivers) {
  const struct {
    std::array<double, 4> directions;  // degrees, counter-clockwise
    std::array<int, 4> knownSlots;     // -1 unused
    std::array<float, 4> knownAngles;
  } cases[] = {
      {{0, 90, 180, 270}, {1, -1}, {1.5707964f}},
      {{0, 60, 160, 270}, {0, -1}, {2.0f}},
      {{0, 60, 160, 270}, {2, -1}, {0.9f}},
      {{10, 55, 100, 220}, {3, -1}, {2.4f}},
      {{0, 60, 160, 270}, {0, 2}, {2.0f, 2.2f}},  // opposite knowns: one driver
      // Two neighbouring drivers taken from a closed solution.
      {{0, 70, 180, 250}, {0, 1, -1}, {2.6f, -1.0f}},
  };
  for (const auto& c : cases) {
    VertexFixture<4> v(c.directions, 6);
    std::array<float, 4> expected{};
    bool twoDrivers = c.knownSlots[1] == 1;
    if (twoDrivers) {
      // The second driver's angle comes from a one-driver solve.
      VertexFixture<4> first(c.directions, 6);
      first.known(0, c.knownAngles[0]);
      SolveOutput out{};
      ASSERT_EQ(solveFourFoldVertex(nullptr, &first.entry, &out), 1);
      for (size_t k = 0; k < 4; ++k) expected[k] = out[k];
      v.known(0, expected[0]);
      v.known(1, expected[1]);
    } else {
      for (size_t i = 0; i < 2 && c.knownSlots[i] >= 0; ++i) v.known(size_t(c.knownSlots[i]), c.knownAngles[i]);
    }
    SolveOutput out{};
    ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &out), 1) << c.directions[1];
    std::array<float, 4> angles{out[0], out[1], out[2], out[3]};
    EXPECT_LT(closureError(v.sectors(c.directions), angles), 1e-4) << c.directions[1] << " " << c.directions[2];
    for (size_t i = 0; i < 2 && c.knownSlots[i] >= 0; ++i)
      if (c.knownSlots[i] != 2 || c.knownSlots[0] != 0) {
        EXPECT_FLOAT_EQ(out[size_t(c.knownSlots[i])], c.knownAngles[i]);
        break;
      }
    if (twoDrivers)
      for (size_t k = 2; k < 4; ++k) EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
    // The solver's own closure test agrees.
    EXPECT_LT(vertexClosureError(v.group, std::array<Fold*, 4>{&v.folds[0], &v.folds[1], &v.folds[2], &v.folds[3]},
                                 0, angles),
              1e-3);
  }
}

TEST(VertexSolvers, FourFoldBranchChoiceAndFailures) {
  // Starting from a mountain solution the vertex stays on that side: the
  // nearest closing branch to the last solution wins.
  VertexFixture<4> v({0, 90, 180, 270}, 6);
  v.known(0, 1.5707964f);
  SolveOutput out{};
  ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &out), 1);
  EXPECT_NEAR(std::fabs(out[2]), 1.5707964f, testkit::kComputedTolerance);
  EXPECT_NEAR(std::fabs(out[1]), 3.1415927f, testkit::kComputedTolerance);
  v.group.angles = {};
  v.group.angles[2] = -1.5707964f;
  ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &out), 1);
  EXPECT_NEAR(out[2], -1.5707964f, testkit::kComputedTolerance);

  // A flat vertex closes; no unknown slot, or all four unknown, fails.
  const std::array<float, 4> flat{3.1415927f, 3.1415927f, 3.1415927f, 3.1415927f};
  std::array<Fold*, 4> folds{&v.folds[0], &v.folds[1], &v.folds[2], &v.folds[3]};
  EXPECT_LT(vertexClosureError(v.group, folds, 2, flat), 1e-6);
  VertexFixture<4> none({0, 90, 180, 270}, 6);
  EXPECT_EQ(solveFourFoldVertex(nullptr, &none.entry, &out), 0);
  for (size_t k = 0; k < 4; ++k) none.known(k, 1.0f);
  EXPECT_EQ(solveFourFoldVertex(nullptr, &none.entry, &out), 0);

  // Sectors 90, 150, 30, 90: no solution folds fold 0 to 1 radian.
  VertexFixture<4> impossible({0, 90, 240, 270}, 6);
  impossible.known(0, 1.0f);
  EXPECT_EQ(solveFourFoldVertex(nullptr, &impossible.entry, &out), 0);
}

TEST(VertexSolvers, TwoDriverRefinementMovesEachAngleAtMostItsSteps) {
  // Drivers at slots 2 and 3 that leave the vertex open: slots 0 and 1 start
  // from the angles between the sector planes meeting there and the twelve
  // refinement steps move each by at most 0.331968.
  const std::array<double, 4> directions{0, 70, 180, 250};
  VertexFixture<4> v(directions, 6);
  v.known(2, 2.0f);
  v.known(3, 2.5f);
  SolveOutput out{};
  ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &out), 1);
  EXPECT_FLOAT_EQ(out[2], 2.0f);
  EXPECT_FLOAT_EQ(out[3], 2.5f);
  // The plane angles, in double: fold 2 on x, fold 3 in the plane, fold 0
  // turned about fold 3 by its angle, fold 1 turned about fold 2.
  const auto sec = v.sectors(directions);
  const double a0 = sec[2], a1 = sec[3], a3 = sec[1], r0 = 2.0, r1 = 2.5;
  using V = std::array<double, 3>;
  const V f0{1, 0, 0}, f1{std::cos(a0), std::sin(a0), 0};
  const V f2{std::sin(a1) * std::sin(a0) * std::cos(r1) + std::cos(a1) * std::cos(a0),
             std::cos(a1) * std::sin(a0) - std::sin(a1) * std::cos(a0) * std::cos(r1), std::sin(r1) * std::sin(a1)};
  const V f3{std::cos(a3), std::sin(a3) * std::cos(r0), std::sin(a3) * std::sin(r0)};
  auto cross = [](const V& a, const V& b) {
    return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto planeAngle = [&](const V& at, const V& a, const V& b) {
    const V n = cross(at, a), m = cross(at, b);
    const double dot = n[0] * m[0] + n[1] * m[1] + n[2] * m[2];
    return std::acos(std::clamp(dot / std::sqrt((n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) *
                                                (m[0] * m[0] + m[1] * m[1] + m[2] * m[2])),
                                -1.0, 1.0));
  };
  EXPECT_LE(std::fabs(std::fabs(out[0]) - planeAngle(f2, f1, f3)), 0.331968 + 1e-4);
  EXPECT_LE(std::fabs(std::fabs(out[1]) - planeAngle(f3, f2, f0)), 0.331968 + 1e-4);
}

TEST(VertexSolvers, SyntheticVertexKeepsItsFirstBranch) {
  // The fixed sectors whatever the fold lines, and the (+, +) branch even
  // when the last solution lies on another one.
  VertexFixture<4> v({0, 30, 170, 200}, kSyntheticVertexKind);
  v.known(0, 2.0f);
  SolveOutput first{}, again{};
  ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &first), 1);
  EXPECT_GT(first[2], 0.0f);
  v.group.angles = {2.0f, -1.0f, -2.0f, -1.0f};
  ASSERT_EQ(solveFourFoldVertex(nullptr, &v.entry, &again), 1);
  for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(again[k], first[k]);
}

TEST(VertexSolvers, LockTabRule) {
  const double halfPi = M_PI / 2;
  struct Case {
    int k;
    std::array<float, 4> r;
    float a, b;
    std::array<double, 4> expected;
  };
  auto tiltOf = [](double t) { return std::asin(std::sin(t) / (std::cos(t) + 1)); };
  auto thirdOf = [](double t) { return -2 * std::asin(std::min(1.0, std::sqrt(2.0) * std::sin(t / 2))); };
  const double d0 = 0.5, t0 = std::asin(2 * std::sin(d0) / (std::sin(d0) * std::sin(d0) + 1));
  const double t1 = 1.2;
  const double t3 = 2 * std::asin(std::sin(1.0) / std::sqrt(2.0));
  const Case cases[] = {
      {0, {0.7f, 0, 0, 0}, 0.2f, 0.1f, {d0 + 0.2, t0, d0 + 0.1, thirdOf(t0)}},
      {1, {0, 1.2f, 0, 0}, 0.2f, 0.1f, {tiltOf(t1) + 0.2, t1, tiltOf(t1) + 0.1, thirdOf(t1)}},
      // A driver past a right angle is held at it; the third fold from the
      // angle before the limit.
      {1, {0, 2.0f, 0, 0}, 0, 0, {tiltOf(halfPi), halfPi, tiltOf(halfPi), -M_PI}},
      {3, {0, 0, 0, -2.0f}, 0, 0, {tiltOf(t3), t3, tiltOf(t3), -2.0}},
      // Case 0 below the sector: the tilt starts at half a degree.
      {0, {0.1f, 0, 0, 0}, 0.2f, 0, {0.008726645 + 0.2, std::asin(2 * std::sin(0.008726645) /
                                                                  (std::pow(std::sin(0.008726645), 2) + 1)),
                                     0.008726645, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 4> r = c.r, result{};
    lockTabAngles(LockTabParameters{c.a, c.b, 0, 0, false}, c.k, &r, &result);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(result[i], c.expected[i], testkit::kRoundingTolerance) << "case " << c.k << " " << i;
    if (c.k != 0 || c.r[0] > 0.5f)
      EXPECT_NEAR(result[3], c.expected[3], testkit::kRoundingTolerance) << "case " << c.k;
  }
  // A positive case-3 driver is taken as folded right over.
  std::array<float, 4> r{0, 0, 0, 0.5f}, result{};
  lockTabAnglesStep(0, 0, 3, &r, &result);
  EXPECT_FLOAT_EQ(r[3], -3.1415927f);
  EXPECT_NEAR(result[1], halfPi, 1e-6);
}

TEST(VertexSolvers, FiveFoldVertexClosesFromTwoKnownFolds) {
  const std::array<double, 5> directions{0, 60, 140, 220, 290};
  const struct {
    int start;
    float first, second;
    bool split;
  } cases[] = {{0, 2.5f, 2.6f, false}, {2, 2.2f, 2.9f, false}, {0, 2.5f, 2.4f, true}, {3, 2.0f, 2.7f, true}};
  for (const auto& c : cases) {
    VertexFixture<5> v(directions, 10);
    const size_t a = size_t(c.start), b = size_t((c.start + (c.split ? 2 : 1)) % 5);
    v.known(a, c.first);
    v.known(b, c.second);
    SolveOutput out{};
    ASSERT_EQ(c.split ? solveFiveFoldVertexSplit(&v.entry, c.start, &out) : solveFiveFoldVertex(&v.entry, c.start, &out),
              1)
        << c.start;
    std::array<float, 5> angles{};
    for (size_t k = 0; k < 5; ++k) angles[(size_t(c.start) + k) % 5] = out[k];  // positions to slots
    EXPECT_LT(closureError(v.sectors(directions), angles), 1e-4) << c.start << (c.split ? " split" : "");
    EXPECT_FLOAT_EQ(angles[a], c.first);
    EXPECT_FLOAT_EQ(angles[b], c.second);
  }
}

TEST(VertexSolvers, FiveFoldClosureRules) {
  const std::array<double, 5> directions{0, 60, 140, 220, 290};
  // Kind 13 without the tuck-in flag leaves positions 2 to 4 flat; kind 14
  // alike.
  for (int kind : {13, 14}) {
    VertexFixture<5> v(directions, kind);
    v.known(0, 2.0f);
    v.known(1, 2.5f);
    SolveOutput out{};
    ASSERT_EQ(solveFiveFoldVertex(&v.entry, 0, &out), 1);
    for (size_t k = 2; k < 5; ++k) EXPECT_FLOAT_EQ(out[k], 3.1415927f) << kind;
  }
  // Kind 12: the solved targets are marked solved and the fold at
  // position 2 is not crossed by face placement.
  VertexFixture<5> v(directions, 12);
  v.group.slotA = 2;
  v.group.slotD = 3;
  v.group.stage = 3;
  v.known(0, 2.5f);
  v.known(1, 2.6f);
  SolveOutput out{};
  ASSERT_EQ(solveFiveFoldVertex(&v.entry, 0, &out), 1);
  EXPECT_EQ(v.targets[3].state, kTargetSolvedUnchanged);
  EXPECT_EQ(v.folds[2].broken, 1);
  // Known folds that cannot close fail.
  VertexFixture<5> bad({0, 100, 200, 210, 220}, 10);
  bad.known(0, 1.0f);
  bad.known(1, 1.0f);
  EXPECT_EQ(solveFiveFoldVertex(&bad.entry, 0, &out), 0);
}

TEST(VertexSolvers, Kind9Correction) {
  const struct {
    float degrees, correction;
  } cases[] = {{-5, 0}, {0, 0}, {0.5f, 0.25f}, {1, 0.5f}, {10, 2.5f}, {25, 3}, {40, 3.5f}, {60, 4}, {75, 2.5f}, {90, 1}, {120, 1}};
  for (const auto& c : cases)
    EXPECT_NEAR(kind9Correction(c.degrees), c.correction, testkit::kRoundingTolerance) << c.degrees;
}

}  // namespace vertex_solvers_test
}  // namespace
}  // namespace fold
