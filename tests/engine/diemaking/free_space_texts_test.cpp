// Texts laid into the free space around them: the rays stopped by the
// lines nearby, the wrapping into the space found, and the move that brings
// the text inside it. Without a font a line of n characters measures
// (n + 0.41) x size wide and a block of k lines (1.5 k + 0.2) x size high;
// the expected values below are worked from those measures by hand.
#include "engine/diemaking/free_space_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace free_space_texts_test {

TextItem* makeText(const std::string& string, Point2D position, float size, float angle = 0.0f) {
  auto* text = newItemOf<TextItem>();
  text->justification = 6;  // bottom left
  text->placement.size = size;
  text->placement.angle = angle;
  text->placement.position = position;
  replaceStringStd(&text->text, string);
  return text;
}

struct FreeSpaceTexts : ::testing::Test {
  void SetUp() override {
    ws.root = newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    insertItemInSection(&ws, newNamedSectionItem("D1", 100), ws.root, &design);
  }
  void addLine(Point2D a, Point2D b, int16_t number) {
    auto* line = newItemOf<LineItem>();
    line->typeCode = 1;
    line->geometry = straightSegment(a, b);
    line->number = number;
    insertItemInSection(&ws, line, design, nullptr);
  }
  void addText(TextItem* text, int16_t number) {
    text->number = number;
    measureTextAttributes(&ws, *text);
    insertItemInSection(&ws, text, design, nullptr);
  }
  const TextItem* textAt(int16_t number) { return asText(findItem(design, number)); }

  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& ws = *owned;
  ItemTreeNode* design = nullptr;
};

// A label between two vertical lines (x = 0 and 30) and two horizontal ones
// (y = -7 and 7): the rays start at (7, 0.975), the text is broken after its
// third word and moved left until its end, less the spare 0.59, meets the
// right-hand ray's end.
TEST_F(FreeSpaceTexts, ALabelBetweenLinesIsWrappedAndMovedInside) {
  addLine({0, -50}, {0, 50}, 100);
  addLine({30, -50}, {30, 50}, 200);
  addLine({-50, 7}, {80, 7}, 300);
  addLine({-50, -7}, {80, -7}, 400);
  addText(makeText("AAAA BBBB CCCC DDDD", {5, 0}, 2.0f), 500);

  SectionCursor cursor;
  cursor.workspace = &ws;
  cursor.section = ws.root;
  FreeSpaceText entry{static_cast<TextItem*>(copyItem(textAt(500))), "(D1,5)"};
  FreeSpaceRays rays;
  ASSERT_TRUE(fitTextIntoSpace(&ws, cursor, entry, 100.0f, false, &rays));
  EXPECT_EQ(entry.text, nullptr);  // taken over by the section
  EXPECT_NEAR(rays.lengths[0], 6.025f, testkit::kChainedTolerance);
  EXPECT_NEAR(rays.lengths[1], 7.975f, testkit::kChainedTolerance);
  EXPECT_NEAR(rays.lengths[2], 7.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(rays.lengths[3], 23.0f, testkit::kChainedTolerance);
  const TextItem* fitted = textAt(500);
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(stringToStd(fitted->text), "AAAA BBBB CCCC{nl}DDDD");
  EXPECT_NEAR(fitted->placement.position.x, 0.59f, testkit::kChainedTolerance);
  EXPECT_NEAR(fitted->placement.position.y, 0.0f, testkit::kComputedTolerance);
}

TEST_F(FreeSpaceTexts, ATextWithNothingAroundKeepsItsPlaceAndItsFullRays) {
  addText(makeText("FREE", {5, 0}, 2.0f), 500);
  SectionCursor cursor;
  cursor.workspace = &ws;
  cursor.section = ws.root;
  FreeSpaceText entry{static_cast<TextItem*>(copyItem(textAt(500))), "(D1,5)"};
  FreeSpaceRays rays;
  ASSERT_TRUE(fitTextIntoSpace(&ws, cursor, entry, 40.0f, false, &rays));
  for (float length : rays.lengths) EXPECT_FLOAT_EQ(length, 40.0f);
  EXPECT_EQ(stringToStd(textAt(500)->text), "FREE");
  EXPECT_NEAR(textAt(500)->placement.position.x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(textAt(500)->placement.position.y, 0.0f, testkit::kComputedTolerance);
}

// A horizontal text is stopped by another text above it; a turned text only
// by lines.
TEST_F(FreeSpaceTexts, HorizontalTextsKeepClearOfOtherTextsTurnedOnesOnlyOfLines) {
  addText(makeText("AB", {5, 0}, 2.0f), 500);
  // The text above: its box from y = 6 to 9.4 (shrunk by 0.8: 6.8 to 8.6).
  addText(makeText("ABCDEFGH", {0, 6}, 2.0f), 600);
  SectionCursor cursor;
  cursor.workspace = &ws;
  cursor.section = ws.root;
  FreeSpaceText entry{static_cast<TextItem*>(copyItem(textAt(500))), "(D1,5)"};
  FreeSpaceRays rays;
  ASSERT_TRUE(fitTextIntoSpace(&ws, cursor, entry, 40.0f, false, &rays));
  // Origin: u = 0.3 (the text is short), so (5 + 0.3 x 2.41, 0.3 x 1.7 + 0.8).
  EXPECT_NEAR(rays.lengths[0], 6.8f - (0.3f * 1.7f + 0.8f), testkit::kChainedTolerance);

  TextItem* turned = makeText("AB", {5, 0}, 2.0f, 1.5707964f);
  turned->number = 500;
  measureTextAttributes(&ws, *turned);
  ASSERT_TRUE(replaceItemEntry(&ws, design, turned));
  FreeSpaceText again{static_cast<TextItem*>(copyItem(textAt(500))), "(D1,5)"};
  ASSERT_TRUE(fitTextIntoSpace(&ws, cursor, again, 40.0f, false, &rays));
  for (float length : rays.lengths) EXPECT_FLOAT_EQ(length, 40.0f);
}

TEST_F(FreeSpaceTexts, AReferenceThatNoLongerResolvesFitsNothing) {
  SectionCursor cursor;
  cursor.workspace = &ws;
  cursor.section = ws.root;
  TextItem* text = makeText("AB", {0, 0}, 2.0f);
  FreeSpaceText entry{text, "(D1,9)"};
  EXPECT_FALSE(fitTextIntoSpace(&ws, cursor, entry, 40.0f, false));
  ASSERT_EQ(entry.text, text);  // still the caller's
  Item* item = text;
  freeItem(&item);
}

// Size 2 throughout: a box 12 wide leaves 0.997 x 12 - 0.4 = 11.564 for a
// line (five characters); the height allows height + 1.32.
TEST(WrapTextToBox, LinesBreaksAndShortening) {
  struct Case {
    const char* text;
    float width, height;
    int result;
    const char* expected;
  } cases[] = {
      {"AAAA BBBB", 12, 10, 1, "AAAA{nl}BBBB"},
      {"ABCDEFGHIJ", 12, 10, 1, "ABCDE{nl}FGHIJ"},   // a word broken where it stops fitting
      {"AAAA BBBB CCCC", 12, 4, 1, "AAAA*"},        // a second line (6.4 high) is too tall
      {"AAAA BBBB", 12, 1, 0, "AAAA BBBB"},         // not even one line (3.4 high) fits
      {"AB CD", 40, 10, 1, "AB CD"},
  };
  auto owned = makeWorkspace(engine::engineServices());
  for (const Case& c : cases) {
    TextItem* text = makeText(c.text, {0, 0}, 2.0f);
    EXPECT_EQ(wrapTextToBox(owned.get(), c.width, c.height, *text), c.result) << c.text;
    EXPECT_EQ(stringToStd(text->text), c.expected) << c.text;
    Item* item = text;
    freeItem(&item);
  }
}

// Every referenced text of the workspace is fitted in its own section; a
// reference to nothing is passed over.
TEST_F(FreeSpaceTexts, LabelsAreFittedByPositionAndReplacedInTheirSection) {
  addLine({0, -50}, {0, 50}, 100);
  addLine({30, -50}, {30, 50}, 200);
  addText(makeText("AAAA BBBB CCCC DDDD", {5, 0}, 2.0f), 500);
  addText(makeText("EEEE", {5, 20}, 2.0f), 600);
  fitReferencedTexts(&ws, nullptr, {"(D1,5)", "(D1,6)", "(D1,77)"});
  EXPECT_EQ(stringToStd(textAt(500)->text), "AAAA BBBB CCCC{nl}DDDD");
  EXPECT_EQ(stringToStd(textAt(600)->text), "EEEE");
}

}  // namespace free_space_texts_test
}  // namespace
}  // namespace engine
