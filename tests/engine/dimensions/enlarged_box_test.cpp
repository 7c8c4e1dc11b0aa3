// The box of a dimension with room for a text 2.5 times as large.
#include "engine/dimensions/enlarged_box.h"

#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {
namespace enlarged_box_test {

DimensionItem* distance(float textHeight, float textWidth) {
  DimensionItem* d = newDimensionItem(ItemKind::Distance);
  d->points = {Point2D{0, 0}, {100, 0}, {0, -5}, {100, -5}};
  d->placement.size = 5.0f;
  d->placement.position = {50, 2};
  d->placement.height = textHeight;
  d->placement.width = textWidth;
  return d;
}

// A dimension whose text is 5 high and 20 wide gets the box of the same
// dimension with a text 12.5 high and 50 wide, and is left as it was.
TEST(EnlargedDimensionBox, IsTheBoxWithTheTextTwoAndAHalfTimesAsLarge) {
  Item* small = distance(5.0f, 20.0f);
  Item* large = distance(12.5f, 50.0f);
  BoundingBox enlarged, expected, own;
  enlargedDimensionBox(small, &enlarged);
  itemBox(large, &expected);
  itemBox(small, &own);
  EXPECT_FLOAT_EQ(enlarged.xmin, expected.xmin);
  EXPECT_FLOAT_EQ(enlarged.xmax, expected.xmax);
  EXPECT_FLOAT_EQ(enlarged.ymin, expected.ymin);
  EXPECT_FLOAT_EQ(enlarged.ymax, expected.ymax);
  EXPECT_GT(enlarged.ymax - enlarged.ymin, own.ymax - own.ymin);
  EXPECT_EQ(static_cast<DimensionItem*>(small)->placement.height, 5.0f);
  EXPECT_EQ(static_cast<DimensionItem*>(small)->placement.width, 20.0f);
  // Other items keep their own box.
  Item* text = newItemOf<TextItem>();
  static_cast<TextItem*>(text)->placement = static_cast<DimensionItem*>(small)->placement;
  BoundingBox textBox, textOwn;
  enlargedDimensionBox(text, &textBox);
  itemBox(text, &textOwn);
  EXPECT_FLOAT_EQ(textBox.ymax, textOwn.ymax);
  freeItem(&small);
  freeItem(&large);
  freeItem(&text);
}

}  // namespace enlarged_box_test
}  // namespace
}  // namespace engine
