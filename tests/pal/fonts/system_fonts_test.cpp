/*
 * Checks font lookup and measuring against the fonts installed on the machine. A family name and a
 * style number resolve to a font file, the face made from that file answers advances, kerning and
 * outlines in font units, and the width functions scale those to a height. Advances and contour
 * counts are compared with the same file opened a second time through FreeType, so most expected
 * numbers come from the font itself. The cases need the Liberation families and Nimbus Sans to be
 * installed.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "pal/fonts/system_fonts.h"

namespace pal::fonts {
namespace {
namespace system_fonts_test {

// FreeType read directly, as the reference the face's answers are held to.
struct Reference {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // Both FreeType results are dropped, so a failed open shows only as a null face. The two readers
  // below dereference the face and need it to be non-null.
  explicit Reference(const FaceFile& file) {
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, file.path.c_str(), file.index, &face);
  }
  ~Reference() {
    // The face belongs to the library, so it is released while the library still exists.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  double advance(char32_t c) const {
    // FT_LOAD_NO_SCALE gives the advance in font units, with no size set and no hinting. The glyph
    // slot is overwritten by the next load, so the value is read at once.
    FT_Load_Char(face, c, FT_LOAD_NO_SCALE);
    return static_cast<double>(face->glyph->advance.x);
  }
  int contours(char32_t c) const {
    FT_Load_Char(face, c, FT_LOAD_NO_SCALE);
    return face->glyph->outline.n_contours;
  }
};

TEST(SystemFonts, CommonFacesResolveToMetricCompatibleFaces) {
  struct Case {
    const char* family;
    int style;
    const char* expected;
  } cases[] = {
      {"Arial", 1, "Liberation Sans"},      {"Helvetica", 3, "Liberation Sans"},
      {"Times New Roman", 2, "Liberation Serif"}, {"Courier New", 4, "Liberation Mono"},
      {"Liberation Sans", 1, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    FaceFile file;
    ASSERT_TRUE(findFace(c.family, c.style, file)) << c.family;
    EXPECT_EQ(file.family, c.expected) << c.family;
    const std::string path = file.path;
    // Styles 3 and 4 are bold, 2 and 4 are italic, and 1 is neither. Courier New with style 4 must
    // therefore resolve to a path holding both words.
    const bool bold = c.style == 3 || c.style == 4;
    const bool italic = c.style == 2 || c.style == 4;
    EXPECT_EQ(path.find("Bold") != std::string::npos, bold) << path;
    EXPECT_EQ(path.find("Italic") != std::string::npos, italic) << path;
  }
}

TEST(SystemFonts, FamiliesAreListedOncePerCharacterSetTheyCover) {
  // The default character set acts as a wildcard here: the list starts with the ANSI entry of
  // style 1, ends with style 4, and holds Hebrew entries too.
  const std::vector<ListedFont> all = listFamilyFonts("Liberation Sans", kDefaultCharSet);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().family, "Liberation Sans");
  EXPECT_EQ(all.front().charSet, kAnsiCharSet);
  EXPECT_EQ(all.front().style, 1);
  EXPECT_EQ(all.back().style, 4);
  bool hebrew = false;
  for (const ListedFont& f : all) {
    hebrew = hebrew || f.charSet == kHebrewCharSet;
    EXPECT_GT(f.height, 0);
    EXPECT_GT(f.averageWidth, 0);
    EXPECT_LT(f.averageWidth, f.height);
  }
  EXPECT_TRUE(hebrew);
  for (const ListedFont& f : listFamilyFonts("LIBERATION SANS", kHebrewCharSet)) EXPECT_EQ(f.charSet, kHebrewCharSet);
  // The family name is matched without regard to case, and one character set leaves one entry for
  // each of the four styles.
  EXPECT_EQ(listFamilyFonts("liberation sans", kHebrewCharSet).size(), 4u);
  EXPECT_TRUE(listFamilyFonts("Nimbus Sans", kHebrewCharSet).empty());
  EXPECT_FALSE(listFamilyFonts("Nimbus Sans", kAnsiCharSet).empty());
  // A common face stands as the face installed in its place; others do not.
  const std::vector<ListedFont> arial = listFamilyFonts("Arial", kAnsiCharSet);
  ASSERT_FALSE(arial.empty());
  EXPECT_EQ(arial.front().family, "Liberation Sans");
  EXPECT_TRUE(listFamilyFonts("No Such Face Zq", kDefaultCharSet).empty());
}

TEST(SystemFonts, UnknownFaceFallsBackToTheDefaultFace) {
  FaceFile file;
  ASSERT_TRUE(findFace("No Such Face Zq", 1, file));
  EXPECT_TRUE(file.substituted);
  EXPECT_EQ(file.family, kDefaultFace);
  const FaceRef face = faceFor("No Such Face Zq", 1);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->file().family, kDefaultFace);
  EXPECT_GT(face->advance(U'A'), 0.0);
  ASSERT_NE(faceFor("", 7), nullptr);  // no family and an unknown style: still a face
}

TEST(SystemFonts, WidthsAreFreeTypeAdvancesScaledToTheHeight) {
  for (int style : {1, 2, 3, 4}) {
    const FaceRef face = faceFor("Arial", style);
    ASSERT_NE(face, nullptr);
    Reference ref(face->file());
    ASSERT_NE(ref.face, nullptr);
    const std::u16string text = u"Packaging Die 42";
    double units = 0.0;
    // The pair (c, 0) is added for each character on top of the neighbour pairs below, so the
    // expected width includes whatever the face answers for a zero follower.
    for (char16_t c : text) units += ref.advance(c) + face->kerning(c, 0);
    double kern = 0.0;
    for (size_t i = 0; i + 1 < text.size(); ++i) kern += face->kerning(text[i], text[i + 1]);
    for (double height : {1.0, 9.144, 250.0}) {
      const double measured = textWidth(face, style, text, height, 0.0);
      const double expected = (units + kern) * height / ref.face->units_per_EM;
      // The ratio is compared instead of the difference, so one tolerance serves heights from 1 to
      // 250.
      EXPECT_NEAR(measured / expected, 1.0, 1e-12) << style << " " << height;
    }
    // Spacing adds spacing × height between characters.
    const double plain = textWidth(face, style, text, 10.0, 0.0);
    // The text has 16 characters and so 15 gaps: 15 × 0.25 × 10 = 37.5. No spacing follows the
    // last character.
    EXPECT_NEAR(textWidth(face, style, text, 10.0, 0.25) - plain, 15 * 0.25 * 10.0, 1e-9);
  }
  // Bold is wider than regular; the metric-compatible face keeps the
  // well-known proportion of "W" to "i" in the sans-serif face.
  const FaceRef regular = faceFor("Arial", 1);
  EXPECT_GT(textWidth(faceFor("Arial", 3), 3, u"Corrugated", 12, 0), textWidth(regular, 1, u"Corrugated", 12, 0));
  // Both advances are in the same font units, so the em size cancels and the ratio, about 4.248,
  // holds at any height.
  EXPECT_NEAR(regular->advance(U'W') / regular->advance(U'i'), 1933.0 / 455.0, 1e-9);
  EXPECT_EQ(textWidth(regular, 1, u"", 12, 0.5), 0.0);
}

TEST(SystemFonts, PairAdvanceIsOneStepOfTheWidth) {
  const FaceRef face = faceFor("Times New Roman", 1);
  ASSERT_NE(face, nullptr);
  const double both = textWidth(face, 1, u"AV", 20.0, 0.0);
  // The step from A to V includes their kerning, and the step from V to 0 closes the text, so the
  // two add up to the full width with nothing counted twice.
  EXPECT_NEAR(pairAdvance(face, 1, U'A', U'V', 20.0) + pairAdvance(face, 1, U'V', 0, 20.0), both, 1e-9);
}

TEST(SystemFonts, OutlinesHoldTheFontsContours) {
  const FaceRef face = faceFor("Arial", 1);
  ASSERT_NE(face, nullptr);
  Reference ref(face->file());
  struct Case {
    char32_t c;
    int contours;
  } cases[] = {{U'O', 2}, {U'B', 3}, {U'8', 3}, {U'l', 1}, {U'i', 2}, {U'%', 5}, {U' ', 0}, {U'\u00D8', 0}};
  for (const Case& c : cases) {
    GlyphOutline outline;
    ASSERT_TRUE(face->outline(c.c, outline)) << uint32_t(c.c);
    EXPECT_EQ(static_cast<int>(outline.contours.size()), ref.contours(c.c)) << uint32_t(c.c);
    // A count of 0 in the table means that no fixed number is expected: the space and U+00D8 are
    // compared with FreeType alone.
    if (c.contours > 0) {
      EXPECT_EQ(static_cast<int>(outline.contours.size()), c.contours) << uint32_t(c.c);
    }
    EXPECT_DOUBLE_EQ(outline.advance, ref.advance(c.c));
    for (const auto& contour : outline.contours) EXPECT_GE(contour.size(), 3u);
  }
  GlyphOutline none;
  // A character the face lacks is reported by a false return, with no contours and an advance of
  // 0, so no placeholder glyph gets drawn or measured.
  EXPECT_FALSE(face->outline(U'\U0010FFFD', none));
  EXPECT_TRUE(none.contours.empty());
  EXPECT_EQ(face->advance(U'\U0010FFFD'), 0.0);
}

TEST(SystemFonts, MissingCharactersAreMeasuredInACoveringFaceOrNotAtAll) {
  const FaceRef face = faceFor("Arial", 1);
  ASSERT_NE(face, nullptr);
  // Greek is in the face itself.
  EXPECT_EQ(faceForCharacter(face, 1, U'\u03A9'), face);
  // A private-use character no installed face covers keeps the face and
  // measures nothing, whatever the height.
  const FaceRef none = faceForCharacter(face, 1, U'\U0010FFFD');
  ASSERT_NE(none, nullptr);
  // Both sides must use the same fallback face: its own em size scales its own advance, not the em
  // size of the face that was asked for.
  EXPECT_EQ(pairAdvance(face, 1, U'\U0010FFFD', 0, 100.0), none->advance(U'\U0010FFFD') * 100.0 / none->unitsPerEm());
}

}  // namespace system_fonts_test
}  // namespace
}  // namespace pal::fonts
