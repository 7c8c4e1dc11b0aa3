// Fitting texts into widths and areas, and the fraction allowance of block
// heights.
#include "engine/dimensions/text_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/workspace_reading.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/plot/text_measure.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace text_fit_test {

using namespace engine;

TEST(TextFit, TextIsSizedToNinetyThreeHundredthsOfTheWidth) {
  std::string text = "AB";
  int length = 2;
  float size = 0.0f;
  fitTextToWidth(nullptr, text, length, 10.0f, 100.0f, false, size);
  // Without a font a line of n characters is (n + 0.41) × size wide.
  EXPECT_NEAR(2.41f * size, 9.3f, testkit::kComputedTolerance);
  EXPECT_EQ(length, 2);
  fitTextToWidth(nullptr, text, length, 10.0f, 1.5f, false, size);
  EXPECT_FLOAT_EQ(size, 1.5f);  // the largest size given
}

TEST(TextFit, TooWideAtTheSmallestSizeIsCutOrDropped) {
  struct Case {
    const char* text;
    float width;
    const char* expected;  // empty: nothing is drawn
  } cases[] = {
      {"ABCDEFGHIJKL", 20.0f, "ABCDEFG..."},  // n = 6: seven characters fit within 1.5 × 20
      {"ABCDEFGHIJKL", 10.0f, ""},            // n + 1 = 4: too few to keep
      {"ABCDEFGH", 8.0f, ""},                 // eight characters are never cut
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    int length = static_cast<int>(text.size());
    float size = 0.0f;
    fitTextToWidth(nullptr, text, length, c.width, 100.0f, true, size);
    EXPECT_FLOAT_EQ(size, 2.8999999f) << c.text;
    EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), c.expected) << c.text << " in " << c.width;
  }
}

// A closed rectangle of four lines.
ItemListPtr rectangle(float w, float h) {
  return ItemListPtr(testkit::rectangle(0, 0, w, h, {.type = 0}));
}

TextItem textBox(float width, float height, Point2D centre, float angle) {
  TextItem t;
  t.placement.size = 2.0f;
  t.placement.width = width;
  t.placement.height = height;
  t.placement.angle = angle;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  t.placement.position = Point2D{centre.x - 0.5f * (width * c - height * s), centre.y - 0.5f * (width * s + height * c)};
  return t;
}

TEST(TextFit, AreaShrinksTheTextByTheInsidePiece) {
  ItemListPtr square = rectangle(10.0f, 10.0f);
  TextItem t = textBox(20.0f, 2.0f, Point2D{5.0f, 5.0f}, 0.0f);
  fitTextInArea(false, false, square.get(), t);
  EXPECT_NEAR(t.placement.size, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.placement.width, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(t.placement.position.x, 0.0f, testkit::kComputedTolerance);  // centred on the inside piece
  EXPECT_NEAR(t.placement.position.y, 4.5f, testkit::kComputedTolerance);

  TextItem tiny = textBox(100.0f, 2.0f, Point2D{5.0f, 5.0f}, 0.0f);
  fitTextInArea(false, false, square.get(), tiny);
  EXPECT_NEAR(tiny.placement.size, 0.8f, testkit::kRoundingTolerance);  // never below 0.4 of it
  TextItem kept = textBox(100.0f, 2.0f, Point2D{5.0f, 5.0f}, 0.0f);
  fitTextInArea(false, true, square.get(), kept);
  EXPECT_NEAR(kept.placement.size, 0.2f, testkit::kRoundingTolerance);

  TextItem fits = textBox(8.0f, 2.0f, Point2D{5.0f, 5.0f}, 0.0f);
  fitTextInArea(false, false, square.get(), fits);
  EXPECT_FLOAT_EQ(fits.placement.size, 2.0f);
}

TEST(TextFit, TurningTakesTheAngleWithTheLongerPiece) {
  ItemListPtr strip = rectangle(20.0f, 4.0f);
  TextItem upright = textBox(10.0f, 1.0f, Point2D{10.0f, 2.0f}, 1.5707964f);
  fitTextInArea(true, false, strip.get(), upright);
  EXPECT_FLOAT_EQ(upright.placement.angle, 0.0f);
  EXPECT_NEAR(upright.placement.size, 2.0f, testkit::kRoundingTolerance);  // it fits along the strip
  TextItem unturned = textBox(10.0f, 1.0f, Point2D{10.0f, 2.0f}, 1.5707964f);
  fitTextInArea(false, false, strip.get(), unturned);
  EXPECT_NEAR(unturned.placement.size, 0.8f, testkit::kComputedTolerance);  // 4 of 10 inside
}

TEST(TextFit, FractionFirstLinesGrowTheBlockWithTheSwitch) {
  float width = 0.0f;
  float plain = 0.0f;
  float grown = 0.0f;
  measureTextLines(nullptr, 0.0f, "{1/2}", 10.0f, false, width, plain);
  measureTextLines(nullptr, 0.0f, "{1/2}", 10.0f, true, width, grown);
  EXPECT_NEAR(plain, 17.0f + 0.466667f, testkit::kComputedTolerance);
  EXPECT_NEAR(grown, 17.0f + 2.04f, testkit::kComputedTolerance);
  measureTextLines(nullptr, 0.0f, "{R}", 10.0f, true, width, grown);
  EXPECT_NEAR(grown, 17.0f + 0.466667f, testkit::kComputedTolerance);  // a symbol keeps the small allowance
}

TEST(TextFit, DimensionValuesOfOtherKindsAreLeftAlone) {
  DimensionItem angle;
  angle.dimensionKind = 6;
  angle.value = 45.0f;
  angle.points[1] = Point2D{3.0f, 4.0f};
  updateDimensionText(nullptr, angle);
  EXPECT_FLOAT_EQ(angle.value, 45.0f);
}

// Without a font a line of n characters measures (n + 0.41) x size; while a
// workspace file is being read the box is left as it is.
TEST(TextFit, TextAttributesAreNotMeasuredWhileAFileIsRead) {
  TextItem text;
  packStdString("ABCD", &text.text);
  text.placement.size = 2.0f;
  text.placement.width = -1.0f;
  {
    WorkspaceReadingScope reading;
    measureTextAttributes(nullptr, text);
    EXPECT_FLOAT_EQ(text.placement.width, -1.0f);
  }
  measureTextAttributes(nullptr, text);
  EXPECT_NEAR(text.placement.width, (4 + 0.41f) * 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(text.placement.height, 1.7f * 2.0f, testkit::kComputedTolerance);
  text.placement.width = 0.0f;
  measureTextBoxInFont(nullptr, text);
  EXPECT_NEAR(text.placement.width, (4 + 0.41f) * 2.0f, testkit::kComputedTolerance);
  freeString(&text.text);
}

}  // namespace text_fit_test
}  // namespace
