#include <gtest/gtest.h>

#include <string>

#include "engine/drawing/font_table.h"
#include "engine/plot/text_measure.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace font_measure_test {

using testing_text::Workspace;

// A stroke font whose characters are all 18 units wide at a font size of 36
// (half the text size), with "AV" kerned by -20 units.
FontMetrics halfWidthFont(const std::string& source) {
  FontMetrics m;
  m.source = source;
  m.widths.fill(18.0f);
  m.kernPairs = {{'A', 'V'}};
  m.kernValues = {-20};
  return m;
}

TEST(FontTable, FontsAreFoundByNumberWithTheirCachedMetrics) {
  Workspace w;
  w.addFont(1, 41, "Body", "BODY.FT");
  w.addFont(2, 42, "Arial", "TTF B");
  w.addFont(4, 44, "Lost", "LOST.FT");  // after the gap at 3: never listed
  const FontMetrics* body = addFontMetrics(halfWidthFont("BODY.FT"));
  ASSERT_NE(body, nullptr);

  EXPECT_EQ(getFontTable(&w.ws, 41), body);
  EXPECT_EQ(body->number, 41);
  ASSERT_EQ(w.ws.fonts.entries.size(), 2u);
  EXPECT_EQ(w.ws.fonts.entries[0].metricsState, 2);
  EXPECT_EQ(w.ws.fonts.entries[1].name, "Arial");
  // A system face is filled from the installed face.
  const FontMetrics* arial = getFontTable(&w.ws, 42);
  ASSERT_NE(arial, nullptr);
  EXPECT_TRUE(arial->isTrueType);
  EXPECT_EQ(arial->trueTypeStyle, 3);
  EXPECT_EQ(w.ws.fonts.entries[1].metricsState, 2);
  EXPECT_EQ(getFontTable(&w.ws, 44), nullptr);
  EXPECT_EQ(getFontTable(nullptr, 41), nullptr);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
}

TEST(FontTable, SystemFacesMatchByNameAndStrokeFontsBySourceAlone) {
  FontMetrics face;
  face.source = "TTF I";
  face.name = "Serif Face";
  const FontMetrics* serif = addFontMetrics(face);
  ASSERT_NE(serif, nullptr);
  EXPECT_TRUE(serif->isTrueType);
  EXPECT_EQ(serif->trueTypeStyle, 2);
  EXPECT_EQ(loadFontMetrics("TTF I", "Serif Face"), serif);
  // Another face is a record of its own (from the default face when it is
  // not installed).
  const FontMetrics* other = loadFontMetrics("TTF I", "Other Face");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, serif);
  EXPECT_EQ(other->name, "Other Face");
  const FontMetrics* stroke = addFontMetrics(halfWidthFont("STROKE.FT"));
  EXPECT_EQ(loadFontMetrics("STROKE.FT", "any name"), stroke);

  FontMetrics flat = halfWidthFont("FLAT.FT");
  flat.em = 0.0f;
  EXPECT_EQ(addFontMetrics(flat), nullptr);
  EXPECT_EQ(trueTypeStyleOf("TTF BI"), 4);
  EXPECT_EQ(trueTypeStyleOf("TTF X"), 0);
}

TEST(TextMeasure, BlockHeightCountsLinesAndWidthTheLongest) {
  struct Case {
    const char* text;
    float width, height;  // in text sizes
  };
  const Case cases[] = {
      {"abc", 3.41f, 1.7f},
      {"abc{NL}de", 3.41f, 3.2f},
      {"ab{nl}", 2.41f, 3.2f},                 // an empty last line still counts
      {"a{R}b", 2.91f, 1.74666674f},           // a symbol, and the first line grows
      {"a{Z}b", 5.41f, 1.7f},                  // not a symbol: ordinary text
      {"1{1/2}", 2.59f, 1.74666674f},
      {"{12/5", 5.41f, 1.7f},                  // no closing brace
      {"x{D}y{NL}{O}", 3.91f, 3.24666674f},
  };
  for (const Case& c : cases) {
    float w = 0.0f;
    float h = 0.0f;
    measureText(nullptr, 0.0f, c.text, 2.0f, w, h);
    EXPECT_NEAR(w, c.width * 2.0f, testkit::kComputedTolerance) << c.text;
    EXPECT_NEAR(h, c.height * 2.0f, testkit::kComputedTolerance) << c.text;
  }
}

TEST(TextMeasure, FractionCodes) {
  struct Case {
    const char* code;
    bool valid;
    float width;
  };
  const Case cases[] = {
      {"1/2", true, 1.18f}, {"3+1/2", true, 2.18f}, {"-1/2", true, 2.18f},
      {"12/5", true, 1.82f}, {"1-2+3/4", false, 0}, {"a/2", false, 0}, {"1/", false, 0},
  };
  for (const Case& c : cases) {
    bool valid = false;
    EXPECT_NEAR(fractionCodeWidth(c.code, valid), c.width, testkit::kRoundingTolerance) << c.code;
    EXPECT_EQ(valid, c.valid) << c.code;
  }
}

TEST(TextMeasure, StrokeFontWidthsAdvancesAndKerning) {
  const FontMetrics font = halfWidthFont("MEASURE.FT");
  EXPECT_FLOAT_EQ(textWidthInFont(font, 0.0f, "A", 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(textWidthInFont(font, 0.0f, "AB", 2.0f), 2.0f);
  // The pair's kerning is scaled by em / 200 = 0.2: -4 units, of 36 at size 2.
  EXPECT_NEAR(textWidthInFont(font, 0.0f, "AV", 2.0f), 2.0f - 4.0f * 2.0f / 36.0f, 1e-6f);
  EXPECT_FLOAT_EQ(textWidthInFont(font, 0.5f, "AB", 2.0f), 3.0f);  // spacing between the two
  float w = 0.0f;
  float h = 0.0f;
  measureText(&font, 0.0f, "AB", 2.0f, w, h);
  EXPECT_NEAR(w, (1.0f + 0.53f) * 2.0f, testkit::kRoundingTolerance);
}

TEST(TextMeasure, ExpansionWidensAllButTheAllowance) {
  TextPlacement block;
  block.size = 2.0f;
  block.width = 10.0f;
  applyTextExpand(block, 1.0f);
  EXPECT_EQ(block.width, 10.0f);
  applyTextExpand(block, 2.0f);
  EXPECT_NEAR(block.width, (10.0f - 1.06f) * 2.0f + 1.06f, testkit::kRoundingTolerance);
}

}  // namespace font_measure_test
}  // namespace
}  // namespace engine
