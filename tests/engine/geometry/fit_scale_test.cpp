#include "engine/geometry/fit_scale.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
namespace fit_scale_test {

TEST(FitScale, TheSmallerAxisScaleAndFlatAxesLeftOut) {
  struct Case {
    const char* name;
    float width, height;
    BoundingBox box;
    float margin, expected;
  };
  const Case cases[] = {
      {"square box into a wide area", 100, 50, {0, 10, 0, 10}, 0, 5},
      {"with a margin of 5", 100, 50, {0, 10, 0, 10}, 5, 4},
      {"flat in y: fitted by x", 100, 50, {0, 10, 3, 3}, 0, 10},
      {"0.005 high counts as flat", 100, 50, {0, 10, 3, 3.005f}, 0, 10},
      {"flat in both", 100, 50, {2, 2, 3, 3}, 0, 1e11f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(fitScale(c.width, c.height, c.box, c.margin), c.expected) << c.name;
}

TEST(FitScale, BoxTransformCentresTheBoxOnTheRectangle) {
  struct Case {
    const char* name;
    bool mirror, fit;
    float aspect;
    Transform2D expected;
  };
  const Case cases[] = {
      {"fitted", false, true, 1, {25, 0, 5, 0, 0, 5}},
      {"fitted and mirrored", true, true, 1, {75, 0, -5, 0, 0, 5}},
      {"not fitted: scale 1", false, false, 1, {45, 40, 1, 0, 0, 1}},
      // pixels twice as high as wide: the rectangle counts 50 high
      {"aspect 2", false, true, 2, {37.5f, 0, 2.5f, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    Transform2D t{9, 9, 9, 9, 9, 9};
    fitBoxTransform(BoundingBox{0, 10, 0, 20}, 0, 100, 0, 100, c.mirror, c.fit, c.aspect, 0, &t);
    EXPECT_FLOAT_EQ(t.ox, c.expected.ox) << c.name;
    EXPECT_FLOAT_EQ(t.oy, c.expected.oy) << c.name;
    EXPECT_FLOAT_EQ(t.a, c.expected.a) << c.name;
    EXPECT_FLOAT_EQ(t.b, 0) << c.name;
    EXPECT_FLOAT_EQ(t.c, 0) << c.name;
    EXPECT_FLOAT_EQ(t.d, c.expected.d) << c.name;
  }
}

}  // namespace fit_scale_test
}  // namespace
}  // namespace engine
