// Finding the dimensions whose shown values are rounded.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/document_open_entries.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace rounded_dimensions_test {

// Checks which dimensions are reported as rounded, meaning that a number in their text differs
// from the measured value by more than a tolerance. The helper builds a dimension with a chosen
// measure, text and unit code; the tests put such items on layers and compare the returned count
// with the collected pointers.
DimensionItem* shown(ItemKind kind, float value, const char* text, int16_t unit = 0) {
  DimensionItem* dim = newDimensionItem(kind);
  dim->dimensionKind = static_cast<int32_t>(kind);
  dim->value = value;
  dim->settings[1] = unit;
  // The text must be shorter than the buffer: the copy stops at size - 1, while textLength takes
  // the full length.
  std::strncpy(dim->text.data(), text, dim->text.size() - 1);
  dim->textLength = static_cast<int16_t>(std::strlen(text));
  return dim;
}

TEST(RoundedDimensions, NumbersApartFromLettersCount) {
  EXPECT_EQ(numbersApartFromLetters("12.5 x -3"), (std::vector<double>{12.5, -3}));
  // A letter touching either end disqualifies a number, and the minus in A-4 does not separate
  // them.
  EXPECT_TRUE(numbersApartFromLetters("R12 12mm A-4").empty());
  EXPECT_EQ(numbersApartFromLetters("(.75)"), (std::vector<double>{0.75}));
}

TEST(RoundedDimensions, ShownValuesFarFromTheMeasureAreRounded) {
  testing::LayerWorkspace ws;
  ItemTreeNode* layer = ws.addLayer("O1", 100);
  DimensionItem* exact = shown(ItemKind::Distance, 12.5f, "12.5");
  DimensionItem* rounded = shown(ItemKind::Distance, 12.46f, "12");
  // Off by 0.005, which passes with unit 0; the same measure and text with unit 1 are reported.
  DimensionItem* withinMetric = shown(ItemKind::Radius, 3.005f, "3.00");
  DimensionItem* inchTight = shown(ItemKind::Diameter, 3.005f, "3.00", 1);  // the dimension's own inch unit
  // R7 holds no number apart from letters, so 7.3 has nothing to be compared with.
  DimensionItem* lettersOnly = shown(ItemKind::Radius, 7.3f, "R7");
  // Off by 0.4, yet angles are not reported.
  DimensionItem* angle = shown(ItemKind::Angle, 44.6f, "45");
  for (DimensionItem* dim : {exact, rounded, withinMetric, inchTight, lettersOnly, angle}) ws.add(dim, layer);

  std::vector<const DimensionItem*> found;
  EXPECT_EQ(engineFindRoundedDimensions(&ws.workspace, nullptr, &found), 2);
  EXPECT_THAT(found, ::testing::UnorderedElementsAre(rounded, inchTight));  // in the walk's order
  EXPECT_EQ(engineFindRoundedDimensions(nullptr, nullptr, &found), 0);
}

// One tree's rounded dimensions: the other layer's are left out.
TEST(RoundedDimensions, OneTreeGivesOnlyItsOwnRoundedDimensions) {
  testing::LayerWorkspace ws;
  ws.addLayer("O1", 100);
  ws.add(shown(ItemKind::Radius, 8.4f, "8"), ws.addLayer("O2", 200));
  ItemTreeNode* first = ws.section("O1");
  DimensionItem* mine = shown(ItemKind::Distance, 12.46f, "12");
  ws.add(shown(ItemKind::Distance, 12.5f, "12.5"), first);
  ws.add(mine, ws.section("O1"));
  first = ws.section("O1");

  std::vector<const DimensionItem*> found;
  EXPECT_EQ(engineRoundDimItems(&ws.workspace, first, &found), 1);
  EXPECT_THAT(found, ::testing::ElementsAre(mine));
  // The output list may be null; the count still covers both layers, 12.46 shown as 12 and 8.4 as
  // 8.
  EXPECT_EQ(engineFindRoundedDimensions(&ws.workspace, nullptr, nullptr), 2);
  EXPECT_EQ(engineRoundDimItems(&ws.workspace, nullptr, &found), 0);
}

}  // namespace rounded_dimensions_test
}  // namespace
}  // namespace engine
