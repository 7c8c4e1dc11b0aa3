/*
 * Splits marked-up text into separate text items and checks the string, position and size of each.
 * The tests build a style with bottomLeft(), let the exploding functions fill a list held by
 * Exploded, and read it back through pieces(). Apart from the last test they pass no workspace, so
 * widths come from the measure used without font metrics. The test of an overlong text reads the
 * shared engine status and has to clear it again.
 */
#include "engine/dimensions/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "text_fixtures.h"

namespace engine {
namespace {
namespace text_lines_test {

struct Piece {
  std::string text;
  float x, y, size;
};

// Copies the items into plain values, so the result stays valid after the list is freed. An item
// that is not a text fails the test but is skipped, so the remaining pieces can still be compared.
std::vector<Piece> pieces(Item* list) {
  std::vector<Piece> out;
  for (Item* i = list; i; i = i->next) {
    const TextItem* t = asText(i);
    EXPECT_NE(t, nullptr);
    if (!t) continue;
    out.push_back({stringToStd(t->text), t->placement.position.x, t->placement.position.y, t->placement.size});
  }
  return out;
}

// Frees the list on leaving the scope, also when a failed ASSERT returns early. The list may still
// be null then, as it is when nothing was made.
struct Exploded {
  Item* list = nullptr;
  ~Exploded() { freeItemList(&list); }
};

// A bottom-left text; the height of one measured line unless given.
TextLineStyle bottomLeft(float size, float height = -1.0f) {
  TextLineStyle style;
  style.block.size = size;
  // A negative height asks for one line, 1.7 sizes: 4.25 for size 2.5. A height of 0 is kept as
  // given.
  style.block.height = height < 0.0f ? 1.7f * size : height;
  style.justification = 6;
  return style;
}

TEST(TextLines, TwoLinesStackUpwardsFromTheAnchor) {
  Exploded e;
  explodeTextLines(nullptr, "AB{NL}CD", bottomLeft(2.5f, 7.8f), &e.list);
  const auto p = pieces(e.list);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].text, "AB");
  // Lines stand 1.5 sizes apart, 1.5 × 2.5 = 3.75. The last line sits on the anchor and the
  // earlier ones are pushed up.
  EXPECT_NEAR(p[0].y, 3.75f, testkit::kComputedTolerance);
  EXPECT_EQ(p[1].text, "CD");
  EXPECT_NEAR(p[1].y, 0.0f, testkit::kComputedTolerance);
}

TEST(TextLines, LineBreaksAndUnknownGroups) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"A{nl}B", {"A", "B"}},        // lower case breaks too
      {"A{N}B", {"A{N}B"}},          // not a break, not a group: drawn plainly
      {"AB{NL}", {"AB"}},            // no empty last line
      {"plain text", {"plain text"}},
      {"x{X}rest{R}", {"x{X}rest{R}"}},  // unknown group: the rest of the line is plain
      {"", {}},
  };
  for (const Case& c : cases) {
    Exploded e;
    explodeTextLines(nullptr, c.text, bottomLeft(1.0f, 3.0f), &e.list);
    std::vector<std::string> got;
    for (const Piece& p : pieces(e.list)) got.push_back(p.text);
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(TextLines, FractionPiecesWithoutFontMetrics) {
  Exploded e;
  const Point2D start{0.0f, 0.0f};
  const TextLineStyle style = bottomLeft(2.0f);
  const std::string text = "R{1+3/4}";
  // Calls the step for a single line directly, with a character range and a start point, so no
  // line breaking is involved.
  explodeTextLineMarkup(nullptr, text, 0, text.size(), start, style, &e.list);
  const auto p = pieces(e.list);
  // The loop below indexes five pieces, so any other count has to end the test here.
  ASSERT_EQ(p.size(), 5u);
  // x along the baseline and the raise, both in text sizes (size 2 here).
  const struct {
    const char* text;
    float x, raise, scale;
  } expected[] = {{"R", 0.0f, 0.0f, 1.0f},
                  {"1", 1.0f, 0.0f, 1.0f},
                  {"3", 1.91f, 0.66f, 0.64f},
                  {"/", 2.18f, 0.32f, 0.64f},
                  {"4", 2.498f, 0.06f, 0.64f}};
  // The table is in text sizes and is doubled for size 2: the "3" is expected at x = 3.82, raised
  // by 1.32 and 1.28 in size.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(p[i].text, expected[i].text);
    EXPECT_NEAR(p[i].x, 2.0f * expected[i].x, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(p[i].y, 2.0f * expected[i].raise, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(p[i].size, 2.0f * expected[i].scale, testkit::kRoundingTolerance) << i;
  }
}

TEST(TextLines, DiameterSignIsFullSizeOnTheBaseline) {
  Exploded e;
  explodeTextLines(nullptr, "{D}", bottomLeft(3.0f), &e.list);
  const auto p = pieces(e.list);
  ASSERT_EQ(p.size(), 1u);
  // The sign is two bytes long but comes out as one piece.
  EXPECT_EQ(p[0].text, "\xC3\x98");
  EXPECT_FLOAT_EQ(p[0].size, 3.0f);
  EXPECT_NEAR(p[0].y, 0.0f, testkit::kRoundingTolerance);
}

TEST(TextLines, RaisedSymbolsAreSmall) {
  Exploded e;
  explodeTextLines(nullptr, "90{O}", bottomLeft(1.0f), &e.list);
  const auto p = pieces(e.list);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].text, "O");
  // Unlike {D}, this group is drawn at half size and lifted 0.92 sizes above the baseline.
  EXPECT_NEAR(p[1].size, 0.5f, 1e-6);
  EXPECT_NEAR(p[1].y, 0.92f, testkit::kRoundingTolerance);
}

TEST(TextLines, CentredAndRightJustifiedLinesShiftByTheirWidth) {
  // Without metrics "ABCD" measures 4 + 0.41 text sizes; width factor 1.
  for (int column : {1, 2}) {
    Exploded e;
    TextLineStyle style = bottomLeft(1.0f);
    // Justification 6 is bottom left; adding 1 centres the line and adding 2 sets it right. The
    // shift is half the width per step: -2.205, then -4.41.
    style.justification = int16_t(6 + column);
    explodeTextLines(nullptr, "ABCD", style, &e.list);
    const auto p = pieces(e.list);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, -0.5f * float(column) * 4.41f, testkit::kComputedTolerance);
  }
}

TEST(TextLines, TextTooLongToUnpackStopsWithAStatus) {
  Exploded e;
  // A text of exactly the limit is already too long. It is refused whole, so the list stays null.
  const std::string text(size_t(kUnpackedTextLimit), 'A');
  explodeTextLines(nullptr, text, bottomLeft(1.0f), &e.list);
  EXPECT_EQ(e.list, nullptr);
  EXPECT_EQ(engineStatus().statusCode.str(), "UITBUF");
  // The status is shared by the whole engine, so it is cleared to keep this expected failure out
  // of later tests.
  engineStatus().statusCode.clear();
}

TEST(TextLines, StandardFontWithoutAFontOnlySetsFontZero) {
  testing_text::Workspace w;
  TextItem item;
  item.typeCode = 45;
  item.placement.size = 2.5f;
  item.placement.position = {3.0f, 4.0f};
  // Measured without a font, "label" would be 5.41 × 2.5 = 13.525 wide, so a width still at 7
  // shows that the item was not measured again.
  item.placement.width = 7.0f;
  packStdString("label", &item.text);
  substituteStandardFont(&w.ws, item);
  EXPECT_EQ(item.typeCode, 0);
  EXPECT_FLOAT_EQ(item.placement.size, 2.5f);
  EXPECT_FLOAT_EQ(item.placement.position.x, 3.0f);
  EXPECT_FLOAT_EQ(item.placement.width, 7.0f);
  // The item is a local in no list, so its packed string has to be freed by hand.
  freeString(&item.text);
}

}  // namespace text_lines_test
}  // namespace
}  // namespace engine
