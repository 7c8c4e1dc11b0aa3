// The slant, weight and fraction metrics a font derives from its glyphs.
#include "engine/kernel/font_derive.h"

#include <gtest/gtest.h>

#include "engine/plot/truetype_fonts.h"
#include "testkit/expect_geometry.h"

namespace {
namespace font_derive_test {

using namespace engine;

TEST(FontDerive, UprightAndItalicFacesGetTheirSlant) {
  bool ok = false;
  FontMetrics upright = makeTrueTypeMetrics("TTF R", "Liberation Sans", ok);
  ASSERT_TRUE(ok);
  FontMetrics italic = makeTrueTypeMetrics("TTF I", "Liberation Sans", ok);
  ASSERT_TRUE(ok);
  deriveFontSlant(upright);
  // The two faces are derived through the same call, so the different bounds below come from the
  // glyphs alone.
  deriveFontSlant(italic);
  EXPECT_NEAR(upright.slant, 0.0f, 0.01f);
  EXPECT_GT(italic.slant, 0.15f);  // the upright strokes of an italic lean right
  EXPECT_LT(italic.slant, 0.35f);
  EXPECT_GT(upright.scale, 0.0f);
  EXPECT_EQ(upright.flags[0], 1);
  // A second derivation would put back a slant near 0, so the planted 1 survives only if the call
  // leaves an already derived font alone.
  upright.slant = 1.0f;
  deriveFontSlant(upright);  // derived once
  EXPECT_EQ(upright.slant, 1.0f);
}

TEST(FontDerive, FractionMetricsComeFromTheSlashAndDigits) {
  bool ok = false;
  FontMetrics font = makeTrueTypeMetrics("TTF R", "Liberation Sans", ok);
  ASSERT_TRUE(ok);
  deriveFractionMetrics(font);
  // This is the mark that deriveFontSlant leaves in the test above, so deriving the fraction
  // metrics settles the slant as well, with no separate call before it.
  EXPECT_EQ(font.flags[0], 1);
  EXPECT_EQ(font.flags[1], 1);
  EXPECT_LT(font.fractionLow, font.fractionHigh);
  EXPECT_GE(font.fractionAngle, 0.0f);
  EXPECT_GT(font.digitSpacing, 0.0f);
  EXPECT_LT(font.digitSpacing, 0.5f);
}

TEST(FontDerive, AStrokeFontWithoutGlyphsKeepsItsDefaults) {
  FontMetrics font;  // a stroke font: no loader, no glyphs
  deriveFractionMetrics(font);
  // The comparisons are exact because the defaults must come through untouched, not be computed
  // again to nearly the same value.
  EXPECT_EQ(font.slant, 0.0f);
  EXPECT_EQ(font.fractionLow, 0.3f);
  EXPECT_EQ(font.fractionHigh, 0.35f);
  EXPECT_EQ(font.digitSpacing, 0.15f);
  FontMetrics loaded;
  // The reader answers for '[' and returns null for other codes, so the slant can come from this
  // one line.
  loaded.glyphReader = [](unsigned char code, const FontMetrics&) -> Item* {
    if (code != '[') return nullptr;
    auto* line = newItemOf<LineItem>();
    line->geometry.start = {0, 0};
    line->geometry.end = {3, 30};  // leaning right by atan(0.1)
    return line;
  };
  deriveFontSlant(loaded);
  EXPECT_NEAR(loaded.slant, 0.0996687f, testkit::kRoundingTolerance);
}

}  // namespace font_derive_test
}  // namespace
