// A filter written back as command options.
#include <gtest/gtest.h>

#include "engine/filters/filter_option_text.h"
#include "engine/filters/filter_ranges.h"

namespace engine {
namespace {
namespace filter_option_text_test {

// Goes along the slots and not the nodes, so an empty filter needs no special case. Adding at the
// end makes the text follow the order of the calls, and the returned node lets a test hang further
// ranges on it.
RangeNode* addCategory(const ItemFilterPtr& filter, RangeNode* node) {
  RangeNode** slot = &filter->categories;
  while (*slot) slot = &(*slot)->nextCategory;
  *slot = node;
  return node;
}

// For categories measured in real numbers; only the float bounds are filled.
RangeNode* realCategory(int32_t c, float low, float high) {
  RangeNode* node = newRangeNode();
  node->category = c;
  node->lowReal = low;
  node->highReal = high;
  return node;
}

ItemFilterPtr noKinds() {
  ItemFilterPtr filter = newItemFilter();
  clearFilterFlags(filter.get());
  // Mode 1 writes GRAPH and mode 2 writes NOGRAPH, so 0 keeps both words out of the expected
  // texts.
  filter->classMode = 0;
  return filter;
}

TEST(FilterOptionText, KindWords) {
  ItemFilterPtr all = newItemFilter();
  setAllFilterFlags(all.get());
  // With all flags set, neither FILL nor STROKE is written; each shows up when it is the only
  // kind.
  EXPECT_EQ(filterKindWords(*all), " STRAIGHT ARC BEZIER CON TEXT DIM ARR IMAGE MAS");
  ItemFilterPtr fill = noKinds();
  fill->fills = 1;
  EXPECT_EQ(filterKindWords(*fill), " FILL");
  fill->fills = 0;
  fill->strokes = 1;
  EXPECT_EQ(filterKindWords(*fill), " STROKE");
}

TEST(FilterOptionText, CategoriesWithTheirRanges) {
  ItemFilterPtr filter = noKinds();
  // Item numbers are written as hundredths, so 300 becomes 3.00. An upper bound of kOpenHigh or a
  // lower bound of -32767 is left blank.
  addCategory(filter, newCategoryRange(kCatItems, 300, kOpenHigh));
  RangeNode* classes = addCategory(filter, newCategoryRange(kCatClasses, 0, 2));
  classes->nextRange = newCategoryRange(kCatClasses, 100, kOpenHigh);
  addCategory(filter, newCategoryRange(kCatTypes, -32767, 40));
  EXPECT_EQ(filterOptionText(*filter, 1.0f), " ITE 3.00.. CLASS 0..2,100.. TYPE ..40");
  // Whole numbers only for the types, bridges, corners, classes, fonts, line
  // types and bridge counts; other stored numbers as decimals.
  ItemFilterPtr colours = noKinds();
  addCategory(colours, newCategoryRange(34, 3, 5));
  addCategory(colours, newCategoryRange(kCatBriNum, 2, 2));
  EXPECT_EQ(filterOptionText(*colours, 1.0f), " COLOR 3.000..5.000 BRINUM 2");

  // Lengths in the workspace's units, angles in degrees, open float bounds.
  ItemFilterPtr inch = noKinds();
  // With 25.4 to the unit, 6.35 becomes 0.250 and 12.7 becomes 0.500. The angle 1.5707963 is in
  // radians and becomes 90 degrees, and 9.9e9 counts as an open upper end.
  addCategory(inch, realCategory(kCatBriWidth, 6.35f, 12.7f));
  addCategory(inch, realCategory(kCatOrients, 0.0f, 1.5707963f));
  addCategory(inch, realCategory(kCatValues, 2.5f, 9.9e9f));
  EXPECT_EQ(filterOptionText(*inch, 25.4f), " BRIWIDTH 0.250..0.500 ORI 0.000..90.000 VAL 2.500..");
}

TEST(FilterOptionText, GraphicsWord) {
  ItemFilterPtr filter = noKinds();
  filter->classMode = 2;
  EXPECT_EQ(filterOptionText(*filter, 1.0f), " NOGRAPH");
  filter->classMode = 1;
  EXPECT_EQ(filterOptionText(*filter, 1.0f), " GRAPH");
}

}  // namespace filter_option_text_test
}  // namespace
}  // namespace engine
