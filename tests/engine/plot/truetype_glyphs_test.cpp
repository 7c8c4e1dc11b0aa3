// TrueType glyph outlines of font records: the font's own contours, made
// once per face, style and character.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/plot/font_metrics.h"
#include "engine/plot/truetype_glyphs.h"

namespace engine {
namespace {
namespace truetype_glyphs_test {

int freeTypeContours(const pal::fonts::FaceFile& file, char32_t c) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&lib);
  FT_New_Face(lib, file.path.c_str(), file.index, &face);
  FT_Load_Char(face, c, FT_LOAD_NO_SCALE);
  const int n = face->glyph->outline.n_contours;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return n;
}

TEST(TrueTypeGlyphs, OutlinesHoldTheFontsContoursAndAreMadeOnce) {
  const FontMetrics* regular = loadFontMetrics("TTF R", "Arial");
  const FontMetrics* bold = loadFontMetrics("TTF B", "Arial");
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(trueTypeFontKey(*bold), "Arial - 3");
  const auto file = pal::fonts::faceFor("Arial", 1)->file();
  for (char16_t c : {u'A', u'B', u'g', u'8', u'%', u'\u00C5', u'\u20AC'}) {
    const pal::fonts::GlyphOutline* o = trueTypeGlyphOutline(c, *regular);
    ASSERT_NE(o, nullptr) << int(c);
    EXPECT_EQ(static_cast<int>(o->contours.size()), freeTypeContours(file, c)) << int(c);
    EXPECT_GT(o->advance, 0.0);
  }
  const int made = trueTypeOutlinesMade();
  EXPECT_EQ(trueTypeGlyphOutline(u'B', *regular), trueTypeGlyphOutline(u'B', *regular));
  EXPECT_EQ(trueTypeOutlinesMade(), made);
  // Another style is another glyph.
  EXPECT_NE(trueTypeGlyphOutline(u'B', *bold), trueTypeGlyphOutline(u'B', *regular));
  EXPECT_EQ(trueTypeOutlinesMade(), made + 1);
  // A blank has no contours; a character no face has gives none, once.
  ASSERT_NE(trueTypeGlyphOutline(u' ', *regular), nullptr);
  EXPECT_TRUE(trueTypeGlyphOutline(u' ', *regular)->contours.empty());
  EXPECT_EQ(trueTypeGlyphOutline(u'\uE7FF', *regular), nullptr);
  FontMetrics stroke;
  EXPECT_EQ(trueTypeGlyphOutline(u'A', stroke), nullptr);
}

}  // namespace truetype_glyphs_test
}  // namespace
}  // namespace engine
