// The directions of a bend section's pieces and the side directions of its
// points: the hinge bend's common pair, a missing second side, coincident
// points and the limit on pieces.
#include "fold/solver/bend_sections.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/model/bend_data.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"

namespace fold {
namespace {
namespace bend_sections_test {

using engine::Point2D;

struct Section {
  explicit Section(int n) : points(n), directions(n), first(n), second(n) {
    for (int i = 0; i < n; ++i) {
      points[i].position = {0, float(i)};
      points[i].ribFirst = {-0.8f, 0.6f};
      points[i].ribSecond = {0.8f, -0.6f};
    }
    fold.start = {0, 0};
    fold.end = {0, 10};
  }
  bool run(int32_t index) {
    return bendSectionDirections(fold, points.data(), int32_t(points.size()), index, directions.data(),
                                 first.data(), second.data());
  }
  Fold fold;
  std::vector<BendPoint> points;
  std::vector<Point2D> directions, first, second;
};

TEST(BendSections, PiecesAndSidesComeFromTheSectionUnlessItIsAHinge) {
  Section s(4);
  s.points[2].position = {0, 1.002f};  // within 0.005 of point 1
  EXPECT_FALSE(s.run(0));
  EXPECT_FLOAT_EQ(s.directions[0].y, 1.0f);
  EXPECT_EQ(s.directions[1].x, 0.0f);
  EXPECT_EQ(s.directions[1].y, 0.0f);
  EXPECT_FLOAT_EQ(s.first[3].x, -0.8f);
  EXPECT_FLOAT_EQ(s.second[3].y, -0.6f);

  // A hinge: the line's perpendicular on the first side's side (-x here).
  s.fold.kind = kSquareHingeKind;
  EXPECT_TRUE(s.run(1));
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(s.first[i].x, -1.0f);
    EXPECT_FLOAT_EQ(s.first[i].y, 0.0f);
    EXPECT_FLOAT_EQ(s.second[i].x, 1.0f);
  }
}

TEST(BendSections, AShortSecondSideAtTheIndexTurnsEverySecondSideRound) {
  Section s(3);
  s.points[1].ribSecond = {0.3f, 0.0f};  // length^2 0.09
  s.points[2].ribSecond = {0.0f, 1.0f};
  EXPECT_FALSE(s.run(1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(s.second[i].x, 0.8f);
    EXPECT_FLOAT_EQ(s.second[i].y, -0.6f);
  }
  // Measured at a point whose second side is long enough, the sides stay.
  EXPECT_FALSE(s.run(2));
  EXPECT_FLOAT_EQ(s.second[1].x, 0.3f);
}

TEST(BendSections, MoreThan139PiecesAreAFoldFault) {
  Section fits(140);
  EXPECT_NO_THROW(fits.run(0));
  Section over(141);
  try {
    over.run(0);
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_EQ(fault.code(), kFoldFaultCode);
  }
}

// The 2D target in the basis (first, second) carried to (u, v): hand
// solutions of the 2x2 systems; a flat basis answers u.
TEST(BendSections, CombiningByCoefficientsSolvesTheBasis) {
  const struct {
    Point2D first, second, target;
    engine::Point3D u, v, want;
    float length;
  } cases[] = {
      {{1, 0}, {0, 1}, {0.6f, 0.8f}, {1, 0, 0}, {0, 0, 1}, {0.6f, 0, 0.8f}, 1.0f},
      // -1 x (1, 0) + 1 x (1, 1) = (0, 1): -1 x u + 1 x v = (2, 0, -2).
      {{1, 0}, {1, 1}, {0, 1}, {0, 0, 2}, {2, 0, 0}, {0.70710678f, 0, -0.70710678f}, 2.8284271f},
      {{1, 0}, {2, 0}, {0, 1}, {0, 3, 0}, {1, 0, 0}, {0, 1, 0}, 3.0f},
  };
  for (const auto& c : cases) {
    engine::Point3D out;
    EXPECT_NEAR(combineByCoefficients(c.first, c.second, c.target, c.u, c.v, &out), c.length, 1e-5f);
    EXPECT_NEAR(out.x, c.want.x, 1e-6f);
    EXPECT_NEAR(out.y, c.want.y, 1e-6f);
    EXPECT_NEAR(out.z, c.want.z, 1e-6f);
  }
}

// Three points up the y axis, bent up after the second (3D pieces (0, 1, 0)
// then (0, 0, 1)); first bases (-1, 0) -> (-1, 0, 0), second (1, 0) ->
// (1, 0, 0). A side (-0.6, 0.8) is 0.6 base + 0.8 piece; pointing back
// against piece 1 the point measures against piece 0. By hand.
TEST(BendSections, SideNormalsAreTheSidesInTheBasisOfBaseAndPiece) {
  BendEnd end;
  std::vector<BendPoint> points(3);
  end.points = points.data();
  end.pointCount = 3;
  const engine::Point3D at[3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    points[i].position = {0, float(i)};
    points[i].position3D = at[i];
    points[i].ribFirst = {-0.6f, 0.8f};
    points[i].ribSecond = {0.6f, 0.8f};
  }
  points[1].ribFirst = {-0.6f, -0.8f};
  const Point2D pieces[3] = {{0, 1}, {0, 1}, {0, 1}};
  const Point2D firstBases[3] = {{-1, 0}, {-1, 0}, {-1, 0}};
  const Point2D secondBases[3] = {{1, 0}, {1, 0}, {1, 0}};
  const engine::Point3D first3D[3] = {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};
  const engine::Point3D second3D[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  Fold fold;
  bendSectionNormals(nullptr, fold, &end, true, pieces, firstBases, secondBases, first3D, second3D);
  const engine::Point3D wantFirst[3] = {{-0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}, {-0.6f, 0, 0.8f}};
  const engine::Point3D wantSecond[3] = {{0.6f, 0.8f, 0}, {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(points[i].normalFirst.x, wantFirst[i].x, 1e-6f) << i;
    EXPECT_NEAR(points[i].normalFirst.y, wantFirst[i].y, 1e-6f) << i;
    EXPECT_NEAR(points[i].normalFirst.z, wantFirst[i].z, 1e-6f) << i;
    EXPECT_NEAR(points[i].normalSecond.x, wantSecond[i].x, 1e-6f) << i;
    EXPECT_NEAR(points[i].normalSecond.y, wantSecond[i].y, 1e-6f) << i;
    EXPECT_NEAR(points[i].normalSecond.z, wantSecond[i].z, 1e-6f) << i;
  }
  // Without update the caller's 3D bases are the normals.
  bendSectionNormals(nullptr, fold, &end, false, pieces, firstBases, secondBases, first3D, second3D);
  EXPECT_FLOAT_EQ(points[2].normalFirst.x, -1.0f);
  EXPECT_FLOAT_EQ(points[2].normalSecond.x, 1.0f);
  end.points = nullptr;  // the vector owns them
}

}  // namespace bend_sections_test
}  // namespace
}  // namespace fold
