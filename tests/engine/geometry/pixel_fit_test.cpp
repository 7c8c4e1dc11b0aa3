/*
 * Checks how a drawing's pixel size or bounding box becomes a scale and an offset in a target
 * rectangle. One table feeds fitPixelTransform and compares the transform and the box it writes.
 * The box tests go from the bare scale of fitScale to the full placement by fitBoxTransform,
 * reached through a helper that fixes the target at 0 to 100 on both axes.
 */
#include "engine/geometry/pixel_fit.h"

#include "engine/geometry/fit_scale.h"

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
  // The expected fields run ox, oy, a, b, c, d. For 50 by 50 into 200 by 100 the scale is min(200
  // / 50, 100 / 50) = 2; the drawing becomes 100 wide, and half of the 100 left over gives ox =
  // 50.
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
    // Nine differs from every expected value, so a field the call leaves unwritten fails the
    // comparison, even in the identity case.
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


// Hand values: the axis scales are room / extent, the smaller one wins; an
// axis no wider than the point tolerance does not limit the fit.
TEST(BoxFit, ScalesTheBoxByItsTighterAxis) {
  EXPECT_FLOAT_EQ(fitScale(100, 50, BoundingBox{0, 10, 0, 10}, 0), 5.0f);
  // The margin of 5 comes off both sides: (50 - 10) / 10 = 4 is tighter than (100 - 10) / 10 = 9.
  EXPECT_FLOAT_EQ(fitScale(100, 50, BoundingBox{0, 10, 0, 10}, 5), 4.0f);
  EXPECT_FLOAT_EQ(fitScale(100, 50, BoundingBox{0, 10, 3, 3}, 0), 10.0f);
  EXPECT_FLOAT_EQ(fitScale(100, 50, BoundingBox{0, 10, 3, 3.004f}, 0), 10.0f);
  EXPECT_FLOAT_EQ(fitScale(100, 50, BoundingBox{2, 2, 3, 3}, 0), 1e11f);
}

Transform2D boxFit(const BoundingBox& box, bool mirror, bool fit, float aspect) {
  Transform2D t{};
  fitBoxTransform(box, 0, 100, 0, 100, mirror, fit, aspect, 0, &t);
  return t;
}

TEST(BoxFit, CentresTheBoxInTheRectangle) {
  const BoundingBox box{0, 10, 0, 20};
  const Transform2D fit = boxFit(box, false, true, 1);
  EXPECT_FLOAT_EQ(fit.a, 5.0f);
  EXPECT_FLOAT_EQ(fit.d, 5.0f);
  EXPECT_FLOAT_EQ(fit.ox, 25.0f);
  EXPECT_FLOAT_EQ(fit.oy, 0.0f);
  EXPECT_FLOAT_EQ(fit.b, 0.0f);
  EXPECT_FLOAT_EQ(fit.c, 0.0f);
  // Mirroring negates a, so the offset has to bring the box's centre x = 5 back to 50: 50 + 5 * 5
  // = 75.
  const Transform2D mirrored = boxFit(box, true, true, 1);
  EXPECT_FLOAT_EQ(mirrored.a, -5.0f);
  EXPECT_FLOAT_EQ(mirrored.ox, 75.0f);
  // Without fit only the centres meet: (5, 10) goes to (50, 50).
  const Transform2D moved = boxFit(box, false, false, 1);
  EXPECT_FLOAT_EQ(moved.a, 1.0f);
  EXPECT_FLOAT_EQ(moved.ox, 45.0f);
  EXPECT_FLOAT_EQ(moved.oy, 40.0f);
  // Aspect 2: the height counts half, y is stretched twice: s = min(100/10, 50/20).
  const Transform2D tall = boxFit(box, false, true, 2);
  EXPECT_FLOAT_EQ(tall.a, 2.5f);
  EXPECT_FLOAT_EQ(tall.d, 5.0f);
  EXPECT_FLOAT_EQ(tall.oy, 0.0f);
}

}  // namespace pixel_fit_test
}  // namespace
}  // namespace engine
