/*
 * Checks the choice between an angle and its half-turn opposite, and the running summary of a
 * paragraph's lines. Lines are fed one by one into the same summary, and the first is the
 * reference for those after it, so their order matters.
 */
#include "engine/geometry/annotation_geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
namespace annotation_geometry_test {

constexpr float kPi = 3.14159265f;

TEST(AnnotationGeometry, AnglesFlipOnlyTowardsTheReference) {
  // Half a turn more gives 2 pi + 0.1, which is the same direction as 0.1 and within 0.5 of the
  // reference.
  EXPECT_NEAR(flipAngleTowards(kPi + 0.1f, 0.0f, 0.5f), 0.1f, 1e-5f);  // x + pi lies near y
  EXPECT_NEAR(flipAngleTowards(0.1f, 0.0f, 0.5f), 0.1f, 1e-5f);        // already near
  EXPECT_NEAR(flipAngleTowards(kPi / 2, 0.0f, 0.5f), kPi / 2, 1e-5f);  // neither way near
}

TextItem textAt(float x, float y, float angle = 0.0f) {
  TextItem t;
  t.placement.position = Point2D{x, y};
  t.placement.size = 2.5f;
  t.placement.angle = angle;
  t.placement.width = 20.0f;
  t.placement.height = 2.5f;
  t.justification = 6;
  t.typeCode = 1;
  return t;
}

TEST(AnnotationGeometry, ParagraphLinesGiveTheirSpacingAndDifferences) {
  ParagraphSummary s;
  for (float y : {20.0f, 15.0f, 10.0f}) accumulateParagraphLine(textAt(0, y), &s);
  EXPECT_EQ(s.count, 3);
  // The lines run down the page at 20, 15 and 10, yet the spacing is a positive 5.
  EXPECT_NEAR(s.lineSpacing, 5.0f, 1e-5f);
  EXPECT_EQ(s.differs[1], 0);
  accumulateParagraphLine(textAt(0, 5, 2.0f * 0.01745329f), &s);  // 2 degrees off
  EXPECT_EQ(s.differs[1], 1);
  // a bottom-right line is brought to the first line's bottom left
  ParagraphSummary r;
  accumulateParagraphLine(textAt(0, 20), &r);
  TextItem right = textAt(20, 15);
  right.justification = 8;
  accumulateParagraphLine(right, &r);
  // The line ends at x = 20 and is 20 wide, so its left end is at x = 0. The offset is therefore
  // purely vertical, 15 - 20 = -5.
  EXPECT_NEAR(r.offset.x, 0.0f, 1e-4f);
  EXPECT_NEAR(r.offset.y, -5.0f, 1e-4f);
  EXPECT_EQ(r.differs[9], 1);
}

}  // namespace annotation_geometry_test
}  // namespace
}  // namespace engine
