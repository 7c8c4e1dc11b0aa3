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

}  // namespace bend_sections_test
}  // namespace
}  // namespace fold
