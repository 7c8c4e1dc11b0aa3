#include "engine/geometry/pixel_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
namespace pixel_fit_test {

struct FitCase {
  const char* name;
  int32_t sw, sh, tw, th;
  bool flip;
  Transform2D expected;
};

TEST(PixelFit, ScalesAndCentresTheDrawingInTheTarget) {
  const FitCase cases[] = {
      {"no source width: identity", 0, 10, 100, 100, false, {0, 0, 1, 0, 0, 1}},
      {"same shape, twice the size", 100, 50, 200, 100, false, {0, 0, 2, 0, 0, 2}},
      {"square into wide: centred across", 50, 50, 200, 100, false, {50, 0, 2, 0, 0, 2}},
      {"wide into square: centred upright", 100, 50, 100, 100, false, {0, 25, 1, 0, 0, 1}},
      {"flipped: y from the top", 100, 50, 200, 100, true, {0, 100, 2, 0, 0, -2}},
      {"flipped square into wide", 50, 50, 200, 100, true, {50, 100, 2, 0, 0, -2}},
      {"flipped wide into square: no centring upright", 100, 50, 100, 100, true, {0, 100, 1, 0, 0, -1}},
  };
  for (const FitCase& c : cases) {
    Transform2D t{9, 9, 9, 9, 9, 9};
    BoundingBox box;
    fitPixelTransform(c.sw, c.sh, c.tw, c.th, c.flip, &t, &box);
    EXPECT_FLOAT_EQ(t.ox, c.expected.ox) << c.name;
    EXPECT_FLOAT_EQ(t.oy, c.expected.oy) << c.name;
    EXPECT_FLOAT_EQ(t.a, c.expected.a) << c.name;
    EXPECT_FLOAT_EQ(t.b, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(t.c, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(t.d, c.expected.d) << c.name;
    EXPECT_FLOAT_EQ(box.xmin, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(box.xmax, static_cast<float>(c.tw)) << c.name;
    EXPECT_FLOAT_EQ(box.ymin, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(box.ymax, static_cast<float>(c.th)) << c.name;
  }
}

}  // namespace pixel_fit_test
}  // namespace
}  // namespace engine
