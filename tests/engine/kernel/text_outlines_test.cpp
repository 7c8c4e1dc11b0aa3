// Texts turned into character outlines: TrueType glyphs as fill areas with
// the face's contours, the built-in stroke font, expansion and slant, and
// arcs replaced by pieces under unequal scales.
#include "engine/kernel/text_outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/plot/truetype_fonts.h"
#include "engine/plot/truetype_glyphs.h"
#include "testkit/expect_geometry.h"

namespace {

using namespace engine;

// Each test builds a text or arc, has the engine turn it into a linked list of items, and reduces
// that list to a few numbers. Text goes through newText and outlinesOf, which draws it, counts the
// result and frees the list. countList tallies sections and curves and grows a box around curve
// ends. Comparisons between two such tallies stand in for exact coordinates, so the expectations
// do not depend on the shapes of the letters.
struct Counts {
  int sections = 0;
  int pieces = 0;  // sections of class 20
  int lines = 0;
  int arcs = 0;
  int beziers = 0;
  BoundingBox box;
};

// Follows only the next chain and takes no ownership. The box is built from curve ends alone, so
// an arc's bulge or a Bezier's control points can lie outside it. Items that are neither lines nor
// Beziers leave n at 0 and do not touch the box.
Counts countList(const Item* list) {
  Counts c;
  for (const Item* it = list; it; it = it->next) {
    if (it->kind == ItemKind::Section) {
      ++c.sections;
      if (it->typeCode == 20) ++c.pieces;
    }
    Point2D ends[2];
    int n = 0;
    if (const LineItem* line = asLine(it)) {
      (line->geometry.radius > 0.0f ? c.arcs : c.lines)++;
      ends[n++] = line->geometry.start;
      ends[n++] = line->geometry.end;
    }
    if (it->kind == ItemKind::Bezier) {
      ++c.beziers;
      ends[n++] = static_cast<const BezierItem*>(it)->start;
      ends[n++] = static_cast<const BezierItem*>(it)->end;
    }
    for (int i = 0; i < n; ++i) {
      c.box.xmin = std::min(c.box.xmin, ends[i].x);
      c.box.xmax = std::max(c.box.xmax, ends[i].x);
      c.box.ymin = std::min(c.box.ymin, ends[i].y);
      c.box.ymax = std::max(c.box.ymax, ends[i].y);
    }
  }
  return c;
}

// The line type travels in typeCode, which is how a test passes 99 to get a text that draws
// nothing.
TextItem* newText(const std::string& body, float size, float expansion = 1.0f, int16_t lineType = 1) {
  auto* t = newItemOf<TextItem>();
  t->typeCode = lineType;
  t->placement.size = size;
  t->widthScale = expansion;
  packStdString(body, &t->text);
  return t;
}

// A null font selects the built-in stroke font. The counts are plain values, so they outlive the
// list, which owned releases on return.
Counts outlinesOf(const FontMetrics* font, TextItem* text) {
  Item* out = nullptr;
  drawTextItem(font, false, text, &out);
  ItemListPtr owned(out);
  return countList(out);
}

TEST(TextOutlines, TrueTypeGlyphsAreFillAreasWithTheFacesContours) {
  bool ok = false;
  const FontMetrics font = makeTrueTypeMetrics("TTF R", "Liberation Sans", ok);
  ASSERT_TRUE(ok);
  struct Case {
    char16_t c;
    int contours;
  } cases[] = {{u'I', 1}, {u'O', 2}, {u'B', 3}};
  for (const Case& k : cases) {
    const pal::fonts::GlyphOutline* outline = trueTypeGlyphOutline(k.c, font);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(static_cast<int>(outline->contours.size()), k.contours);
    ItemListPtr glyph(trueTypeGlyph(k.c, font));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->kind, ItemKind::Section);
    EXPECT_EQ(glyph->typeCode, 10);
    EXPECT_EQ(static_cast<const SectionItem*>(glyph.get())->lineType, 1000);
    const Counts c = countList(glyph.get());
    EXPECT_EQ(c.pieces, k.contours >= 2 ? k.contours : 0) << static_cast<char>(k.c);
    EXPECT_GT(c.lines + c.beziers, 0);
  }
  // Made once per face, style and character, whatever the size.
  const int made = trueTypeOutlinesMade();
  // The loop above already fetched this face's O, so neither text may raise the counter, at size 5
  // or at size 50.
  outlinesOf(&font, newText("OO", 5.0f));
  outlinesOf(&font, newText("O", 50.0f));
  EXPECT_EQ(trueTypeOutlinesMade(), made);
}

TEST(TextOutlines, LineTypeNinetyNineAndControlCharactersDrawNothing) {
  EXPECT_EQ(outlinesOf(nullptr, newText("ABC", 5.0f, 1.0f, 99)).lines, 0);
  const Counts one = outlinesOf(nullptr, newText("I", 9.144f));
  const Counts after = outlinesOf(nullptr, newText("\x01I", 9.144f));
  // Keeps the next comparison from passing as 0 equals 0.
  ASSERT_GT(one.lines + one.arcs, 0);
  EXPECT_EQ(after.lines + after.arcs, one.lines + one.arcs);
  // Without a font record the pen moves on by the size.
  EXPECT_NEAR(after.box.xmin - one.box.xmin, 9.144f, testkit::kChainedTolerance);
}

TEST(TextOutlines, ExpansionStretchesAndTurnsArcsIntoPieces) {
  const Counts plain = outlinesOf(nullptr, newText("O", 10.0f));
  const Counts wide = outlinesOf(nullptr, newText("O", 10.0f, 2.0f));
  ASSERT_GT(plain.arcs, 0);  // the built-in O keeps its arcs at expansion 1
  const float plainWidth = plain.box.xmax - plain.box.xmin;
  // The margin is 5% of the plain width because the box sees only curve ends, and the pieces of a
  // stretched arc end at other places than the original arcs.
  EXPECT_NEAR(wide.box.xmax - wide.box.xmin, 2.0f * plainWidth, 0.05f * plainWidth);
  EXPECT_NEAR(wide.box.ymax - wide.box.ymin, plain.box.ymax - plain.box.ymin, testkit::kChainedTolerance);
}

TEST(TextOutlines, ArcPiecesLieOnTheEllipse) {
  auto* arc = newItemOf<LineItem>();
  arc->geometry.radius = 10.0f;
  arc->geometry.centre = {0, 0};
  arc->geometry.start = {10, 0};
  arc->geometry.end = {-10, 0};
  arc->geometry.sweep = static_cast<float>(M_PI);
  arc->geometry.length = static_cast<float>(10 * M_PI);
  // Doubles x and keeps y, so (10, 0) goes to (20, 0) and the circle becomes an ellipse with half
  // axes 20 and 10. The factors 2 and 1 passed to arcPieces must agree with this transform.
  Transform2D stretch{0, 0, 2, 0, 0, 1};
  ItemListPtr pieces(arcPieces(stretch, 2.0f, 1.0f, 0.05f, arc));
  ASSERT_NE(pieces, nullptr);
  int n = 0;
  for (const Item* it = pieces.get(); it; it = it->next, ++n) {
    const SegmentGeom& g = asLine(it)->geometry;
    Point2D mid;
    // The ends alone would not show how well a piece follows the ellipse between them, so the
    // point halfway along is tested too.
    pointAtDistanceOnSegment(g, g.length / 2, mid);
    for (Point2D p : {g.start, g.end, mid})
      EXPECT_NEAR(p.x * p.x / 400 + p.y * p.y / 100, 1.0f, testkit::kChainedTolerance);
  }
  EXPECT_GT(n, 2);
}

}  // namespace

TEST(TextOutlines, AccentedLettersReduceToTheirBaseLetters) {
  // Omega has no base letter here and comes out as an asterisk, while the plain A passes through
  // unchanged.
  EXPECT_EQ(plainTextOf(u"\u00e9\u00fc\u00c0A\u03c9"), "euAA*");
  // The built-in font draws the base letter's glyph for an accented one.
  const Counts accented = outlinesOf(nullptr, newText("\xe9", 9.144f));
  const Counts plain = outlinesOf(nullptr, newText("e", 9.144f));
  // The three equalities below would also hold for two empty drawings, so the plain letter must
  // draw something first.
  EXPECT_GT(plain.lines + plain.arcs + plain.beziers, 0);
  EXPECT_EQ(accented.lines, plain.lines);
  EXPECT_EQ(accented.arcs, plain.arcs);
  EXPECT_EQ(accented.beziers, plain.beziers);
}
