// TrueType lookup, measures and outlines, checked against the font file
// itself: a small reader in Python takes each glyph's contour count (the
// "glyf" table) and advance (the "hmtx" table) straight from the file that
// fontconfig gives for the family.
#include "frontend/truetype_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "pal/fonts/system_fonts.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace truetype_entries_test {

namespace fs = std::filesystem;

// The file lookup and the functions under test both take this one name, so the facts and the
// measured outlines describe the same font.
constexpr const char* kFamily = "Liberation Sans";

// Both values stay as the file stores them: the advance is in font design units, so tests compare
// ratios of advances and not lengths.
struct GlyphFacts {
  int contours = 0;
  int advance = 0;
};

// Contour counts and advances of the characters, read from the font file.
std::map<char, GlyphFacts> factsFromFile(const std::string& fontFile, const std::string& chars) {
  const fs::path dir = testkit::testScratchFolder("ttfacts");
  const fs::path script = dir / "facts.py";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before python3 starts. It reads only a format 4 character map for platform 3, encoding 1;
  // without one each character falls to glyph 0. A segment with range offset 0 adds its delta
  // modulo 65536: with a delta of -29, 'B' (66) gives glyph 37. Glyphs past the last metric share
  // its advance, hence the min. A composite glyph stores a negative contour count, so pass
  // characters with simple glyphs.
  std::ofstream(script) << R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
numTables = struct.unpack('>H', data[4:6])[0]
tables = {}
for i in range(numTables):
    tag, _, offset, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    tables[tag.decode()] = (offset, length)
def table(tag):
    offset, length = tables[tag]
    return data[offset:offset + length]
head, hhea, maxp = table('head'), table('hhea'), table('maxp')
indexToLocFormat = struct.unpack('>h', head[50:52])[0]
numGlyphs = struct.unpack('>H', maxp[4:6])[0]
numberOfHMetrics = struct.unpack('>H', hhea[34:36])[0]
loca, glyf, hmtx, cmap = table('loca'), table('glyf'), table('hmtx'), table('cmap')
def glyphOffset(g):
    if indexToLocFormat == 0:
        return struct.unpack('>H', loca[2 * g:2 * g + 2])[0] * 2, struct.unpack('>H', loca[2 * g + 2:2 * g + 4])[0] * 2
    return struct.unpack('>I', loca[4 * g:4 * g + 4])[0], struct.unpack('>I', loca[4 * g + 4:4 * g + 8])[0]
def glyphOf(c):
    count = struct.unpack('>H', cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack('>HHI', cmap[4 + 8 * i:12 + 8 * i])
        sub = cmap[offset:]
        if platform == 3 and encoding == 1 and struct.unpack('>H', sub[0:2])[0] == 4:
            segX2 = struct.unpack('>H', sub[6:8])[0]
            ends = struct.unpack('>%dH' % (segX2 // 2), sub[14:14 + segX2])
            starts = struct.unpack('>%dH' % (segX2 // 2), sub[16 + segX2:16 + 2 * segX2])
            deltas = struct.unpack('>%dh' % (segX2 // 2), sub[16 + 2 * segX2:16 + 3 * segX2])
            rangeAt = 16 + 3 * segX2
            for s in range(segX2 // 2):
                if starts[s] <= c <= ends[s]:
                    ro = struct.unpack('>H', sub[rangeAt + 2 * s:rangeAt + 2 * s + 2])[0]
                    if ro == 0:
                        return (c + deltas[s]) & 0xFFFF
                    at = rangeAt + 2 * s + ro + 2 * (c - starts[s])
                    g = struct.unpack('>H', sub[at:at + 2])[0]
                    return (g + deltas[s]) & 0xFFFF if g else 0
    return 0
for ch in sys.argv[2]:
    g = glyphOf(ord(ch))
    start, end = glyphOffset(g)
    contours = struct.unpack('>h', glyf[start:start + 2])[0] if end > start else 0
    m = min(g, numberOfHMetrics - 1)
    advance = struct.unpack('>H', hmtx[4 * m:4 * m + 2])[0]
    print(ch, contours, advance)
)";
  const fs::path out = dir / "facts.txt";
  // The single quotes keep paths with spaces whole for the shell; the characters must therefore
  // contain no single quote themselves.
  const std::string command =
      "python3 '" + script.string() + "' '" + fontFile + "' '" + chars + "' > '" + out.string() + "'";
  // An ASSERT cannot be used in a function that returns a value, so a failed run continues and
  // typically yields too few facts, which the caller's size check catches.
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::map<char, GlyphFacts> facts;
  std::ifstream in(out);
  // Extraction with >> skips whitespace, so a blank among the requested characters could not be
  // read back.
  char c = 0;
  GlyphFacts f;
  while (in >> c >> f.contours >> f.advance) facts[c] = f;
  return facts;
}

std::string fontFileOf(const char* family) {
  pal::fonts::FaceFile file;
  // A substituted face counts as missing: its contours and advances would belong to another font.
  // The empty path makes the caller skip.
  if (!pal::fonts::findFace(family, 1, file) || file.substituted) return {};
  return file.path;
}

// The closed polygons of an outline: a polygon runs while each item starts
// where the one before it ends; false when one does not end at its start.
int closedPolygons(const Item* list, bool& allClosed) {
  int polygons = 0;
  allClosed = true;
  Point2D start, previousEnd;
  for (const Item* item = list; item != nullptr; item = item->next) {
    const Point2D p = itemStartPointValue(item);
    // The count is tested first because previousEnd has no meaning before the first item. Four
    // lines round a square give 1; the jump from the outer to the inner loop of an "O" makes it 2.
    if (polygons == 0 || !pointsCoincide(p, previousEnd)) {
      // A jump ends the running polygon, so its closure is checked here, before start is
      // overwritten.
      if (polygons > 0 && !pointsCoincide(previousEnd, start)) allClosed = false;
      start = p;
      ++polygons;
    }
    previousEnd = lineEndPointValue(item);
  }
  // No jump follows the last polygon, so it is checked after the loop. An empty list returns 0
  // with allClosed true, so callers need to check the count as well.
  if (polygons > 0 && !pointsCoincide(previousEnd, start)) allClosed = false;
  return polygons;
}

TEST(TrueTypeEntries, StyleCodesAndStyles) {
  struct Case {
    const char* code;
    const char* font;
    int style;
  };
  // Zero means no style: an unknown suffix, another prefix, no suffix at all, or a valid code
  // whose family cannot be found.
  const Case cases[] = {
      {"TTF1BI", kFamily, 4}, {"TTF1B", kFamily, 3}, {"TTF1R", kFamily, 1}, {"TTF1I", kFamily, 2},
      {"TTF1X", kFamily, 0},  {"TTA1B", kFamily, 0}, {"TTF1", kFamily, 0},  {"TTF1B", "No Such Family Here", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fontStyleOfCode(c.code, c.font), c.style) << c.code << " " << c.font;

  TrueTypeFontDescription font;
  // There is no skip in this test, so the family has to be found for it to pass.
  ASSERT_TRUE(findTrueTypeFont(kFamily, font));
  EXPECT_EQ(font.faceName, kFamily);
  EXPECT_FALSE(findTrueTypeFont("No Such Family Here", font));
  // Style 9 lies outside 1 to 4 and is expected to give the same weight and slant as style 1.
  const struct {
    int style, weight;
    bool italic;
  } styles[] = {{1, 400, false}, {2, 400, true}, {3, 700, false}, {4, 700, true}, {9, 400, false}};
  // One description is reused throughout, so each call must set both fields: style 3 has to clear
  // the italic left by style 2, and style 9 has to undo both settings of style 4.
  for (const auto& s : styles) {
    setFontStyle(font, s.style);
    EXPECT_EQ(font.weight, s.weight) << s.style;
    EXPECT_EQ(font.italic, s.italic) << s.style;
  }
}

TEST(TrueTypeEntries, OutlinesAndWidthsAgreeWithTheFontFile) {
  const std::string file = fontFileOf(kFamily);
  if (file.empty()) GTEST_SKIP() << kFamily << " is not installed";
  const std::string chars = "OBil8W";
  const std::map<char, GlyphFacts> facts = factsFromFile(file, chars);
  // This must stop the test, since facts.at() throws for a character that is absent.
  ASSERT_EQ(facts.size(), chars.size());
  EXPECT_EQ(facts.at('O').contours, 2);  // the file says what the eye sees
  for (char c : chars) {
    ItemListPtr outline;
    trueTypeGlyphOutline(kFamily, 1, std::u16string(1, char16_t(c)), outline.head());
    bool closed = false;
    // This call also sets closed, so it has to come before the check of that flag.
    EXPECT_EQ(closedPolygons(outline.get(), closed), facts.at(c).contours) << c;
    EXPECT_TRUE(closed) << c;
    // Numbers run 100, 200, 300 through the whole outline and do not restart at the next contour.
    int expected = 100;
    for (const Item* item = outline.get(); item != nullptr; item = item->next, expected += 100) {
      EXPECT_EQ(item->number, expected) << c;
      EXPECT_EQ(item->typeCode, 14) << c;
      ASSERT_TRUE(item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) << c;
    }
  }
  // Widths as ratios of the file's advances (no kerning inside one glyph).
  const float w = trueTypeTextWidth(kFamily, 1, 0.0f, 10.0f, u"W");
  // The width is a divisor below, and 0 is also what a missing family returns.
  ASSERT_GT(w, 0.0f);
  for (char c : std::string("OBil8")) {
    const float width = trueTypeTextWidth(kFamily, 1, 0.0f, 10.0f, std::u16string(1, char16_t(c)));
    // Dividing by the width of "W" cancels the text size and the font's units per em, so neither
    // has to be known. The cast avoids integer division.
    EXPECT_NEAR(width / w, double(facts.at(c).advance) / facts.at('W').advance, 1e-4) << c;
  }
  // Width is proportional to size: going from 10 to 20 doubles it.
  EXPECT_NEAR(trueTypeTextWidth(kFamily, 1, 0.0f, 20.0f, u"W"), 2.0f * w, 1e-4f);
  // The pair advance of "i" before "l" is the advance of "i" (no kerning pair).
  EXPECT_NEAR(trueTypePairAdvance(kFamily, 1, 10.0f, u'i', u'l') / w,
              double(facts.at('i').advance) / facts.at('W').advance, 1e-4);
}

TEST(TrueTypeEntries, MissingFontsAndCharacters) {
  EXPECT_EQ(trueTypeTextWidth("No Such Family Here", 1, 0.0f, 10.0f, u"W"), 0.0f);
  // When no pair can be measured, for want of the family or of either character, the third
  // argument comes back unchanged.
  EXPECT_EQ(trueTypePairAdvance("No Such Family Here", 1, 7.5f, u'A', u'V'), 7.5f);
  EXPECT_EQ(trueTypePairAdvance(kFamily, 1, 7.5f, u'A', 0), 7.5f);
  EXPECT_EQ(trueTypePairAdvance(kFamily, 1, 7.5f, 0, u'V'), 7.5f);
  // The same list serves both failing calls, and each must leave it empty.
  ItemListPtr none;
  trueTypeGlyphOutline("No Such Family Here", 1, u"O", none.head());
  EXPECT_EQ(none.get(), nullptr);
  trueTypeGlyphOutline(kFamily, 1, u"", none.head());
  EXPECT_EQ(none.get(), nullptr);

  // A character the family lacks is outlined in the face that covers it.
  const pal::fonts::FaceRef face = pal::fonts::faceFor(kFamily, 1);
  ASSERT_TRUE(face);
  const char32_t missing = U'\u4E2D';
  pal::fonts::FaceFile cover;
  // The fallback is exercised only if the family lacks the character and another face has it;
  // otherwise the outline would prove nothing about it. Only the result of the search matters, not
  // the file it fills in.
  if (face->hasGlyph(missing) || !pal::fonts::findFaceCovering(kFamily, 1, missing, cover))
    GTEST_SKIP() << "no face covers the character";
  ItemListPtr outline;
  trueTypeGlyphOutline(kFamily, 1, u"\u4E2D", outline.head());
  bool closed = false;
  // The covering face depends on the machine, so no exact count is expected. Requiring more than 0
  // matters because an empty outline would also report itself closed.
  EXPECT_GT(closedPolygons(outline.get(), closed), 0);
  EXPECT_TRUE(closed);
}

}  // namespace truetype_entries_test
}  // namespace
}  // namespace engine
