// TrueType font records: filled from the installed faces, measured with the
// faces' own advances, and never left unset when a face is missing.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "engine/base/engine_status.h"
#include "engine/plot/font_metrics.h"
#include "engine/plot/text_measure.h"
#include "engine/plot/truetype_fonts.h"
#include "pal/fonts/system_fonts.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace truetype_measure_test {

// FreeType's own advance of a character in the face, in font units.
double freeTypeAdvance(const pal::fonts::FaceFile& file, char32_t c, int& unitsPerEm) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&lib);
  FT_New_Face(lib, file.path.c_str(), file.index, &face);
  FT_Load_Char(face, c, FT_LOAD_NO_SCALE);
  const double advance = static_cast<double>(face->glyph->advance.x);
  unitsPerEm = face->units_per_EM;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return advance;
}

TEST(TrueTypeMetrics, RecordsHoldTheFacesAdvances) {
  const FontMetrics* arial = loadFontMetrics("TTF R", "Arial");
  ASSERT_NE(arial, nullptr);
  EXPECT_TRUE(arial->isTrueType);
  EXPECT_EQ(arial->trueTypeStyle, 1);
  const auto face = pal::fonts::faceFor("Arial", 1);
  ASSERT_NE(face, nullptr);
  int upem = 0;
  for (unsigned char c : {'0', 'W', 'i', ' '}) {
    EXPECT_DOUBLE_EQ(arial->widths[c - 32], freeTypeAdvance(face->file(), c, upem)) << c;
  }
  EXPECT_EQ(arial->fontSize, static_cast<float>(upem));
  // Code page 1252 byte 0x80 is the euro sign.
  EXPECT_DOUBLE_EQ(arial->widths[0x80 - 32], freeTypeAdvance(face->file(), U'\u20AC', upem));
  EXPECT_EQ(loadFontMetrics("TTF R", "Arial"), arial);
  EXPECT_NE(loadFontMetrics("TTF B", "Arial"), arial);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(TrueTypeMetrics, WidthsAreRatiosOfFreeTypeAdvances) {
  const FontMetrics* font = loadFontMetrics("TTF B", "Times New Roman");
  ASSERT_NE(font, nullptr);
  const auto face = pal::fonts::faceFor("Times New Roman", 3);
  int upem = 0;
  const double w = freeTypeAdvance(face->file(), U'W', upem);
  const double i = freeTypeAdvance(face->file(), U'i', upem);
  // One character at size s is advance × s / em.
  EXPECT_NEAR(textWidthInFont(*font, 0.0f, "W", 7.0f), w * 7.0 / upem, testkit::kComputedTolerance);
  EXPECT_NEAR(textWidthInFont(*font, 0.0f, "W", 1.0f) / textWidthInFont(*font, 0.0f, "i", 1.0f), w / i,
              testkit::kRoundingTolerance);
  // Spacing adds (n - 1) × spacing × size.
  const float plain = textWidthInFont(*font, 0.0f, "Wii", 5.0f);
  EXPECT_NEAR(textWidthInFont(*font, 0.5f, "Wii", 5.0f) - plain, 2 * 0.5f * 5.0f,
              testkit::kComputedTolerance);
  // The width of "Wi" is the pair advance of W then i's own advance.
  EXPECT_NEAR(charAdvance(*font, 'W', 'i', 5.0f) + charAdvance(*font, 'i', 0, 5.0f),
              textWidthInFont(*font, 0.0f, "Wi", 5.0f), testkit::kComputedTolerance);
  // Measuring a block uses the face: a line of text is its width plus the allowance.
  float width = 0.0f;
  float height = 0.0f;
  measureText(font, 0.0f, "Wii", 5.0f, width, height);
  EXPECT_NEAR(width, textWidthInFont(*font, 0.0f, "Wii", 1.0f) * 5.0f + 0.53f * 5.0f,
              testkit::kComputedTolerance);
  EXPECT_NEAR(height, 1.7f * 5.0f, testkit::kRoundingTolerance);
}

TEST(TrueTypeMetrics, AMissingFaceFallsBackToTheDefaultFace) {
  const FontMetrics* font = loadFontMetrics("TTF I", "No Such Face Zq");
  ASSERT_NE(font, nullptr);
  const FontMetrics* fallback = loadFontMetrics("TTF I", pal::fonts::kDefaultFace);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(font->widths, fallback->widths);
  EXPECT_GT(textWidthInFont(*font, 0.0f, "Carton", 3.0f), 0.0f);
  // A source that is no TrueType style is not a system face.
  EXPECT_EQ(loadFontMetrics("TTF X", "Arial"), nullptr);
}

TEST(TrueTypeMetrics, StyleCodeAndFaceOfARecord) {
  std::string face;
  std::string code;
  fontStyleAndFace(nullptr, face, code);
  EXPECT_EQ(face, "Corvanta");
  EXPECT_EQ(code, "");
  struct Case {
    const char* source;
    const char* code;
  } cases[] = {{"TTF R", "TTF R"}, {"TTF BI", "TTF BI"}, {"TTF B", "TTF B"}, {"TTF I", "TTF I"}};
  for (const Case& c : cases) {
    const FontMetrics* m = loadFontMetrics(c.source, "Arial");
    ASSERT_NE(m, nullptr);
    fontStyleAndFace(m, face, code);
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(code, c.code) << c.source;
  }
  FontMetrics stroke;
  stroke.source = "HELVET.FT";
  stroke.name = "Helvetica";
  fontStyleAndFace(&stroke, face, code);
  EXPECT_EQ(face, "Helvetica");
  EXPECT_EQ(code, "");
}

TEST(TrueTypeMetrics, StrokeFontAdvanceAddsScaledKerning) {
  FontMetrics m;
  m.fontSize = 36.0f;
  m.em = 40.0f;
  m.widths.fill(18.0f);
  m.widths[0] = 10.0f;     // blank
  m.widths['B' - 32] = 0;  // not positive: the blank's width
  m.kernPairs = {{'A', 'V'}};
  m.kernValues = {-20};
  EXPECT_FLOAT_EQ(charAdvance(m, 'A', 'V', 36.0f), 18.0f - 20.0f * 40.0f / 200.0f);
  EXPECT_FLOAT_EQ(charAdvance(m, 'A', 'W', 72.0f), 36.0f);
  EXPECT_FLOAT_EQ(charAdvance(m, 'B', 0, 36.0f), 10.0f);
  EXPECT_FLOAT_EQ(charAdvance(m, 7, 0, 36.0f), 10.0f);
}

TEST(TrueTypeMetrics, Cp1252BytesBecomeTheirUnicodeCharacters) {
  EXPECT_EQ(cp1252ToWide(0x80), u'\u20AC');
  EXPECT_EQ(cp1252ToWide(0x9F), u'\u0178');
  EXPECT_EQ(cp1252ToWide(0x81), u'\u0081');
  EXPECT_EQ(cp1252ToWide(0xE9), u'\u00E9');
  EXPECT_EQ(cp1252ToWide(std::string_view("A\xD8")), u"A\u00D8");
}

}  // namespace truetype_measure_test
}  // namespace
}  // namespace engine
