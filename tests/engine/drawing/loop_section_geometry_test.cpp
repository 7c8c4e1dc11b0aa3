// Strip outlines of loop sections whose loop code has a units digit.
#include "engine/drawing/loop_section_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace loop_section_geometry_test {

Item* end() { return newItemOf<Item>(ItemKind::End); }

// The section is F1, number 500, class 1003; the loop code travels in marginMode and the strip
// width in margin.
SectionItem* stripSection(int16_t code, float width) {
  SectionItem* section = newNamedSectionItem("F1", 500);
  section->typeCode = 1003;
  section->marginMode = code;
  section->margin = width;
  return section;
}

// "S<name>/<class>/<code>" for sections, "E" for ends, "L" for lines, "A"
// for arcs.
std::string describe(const Item* chain) {
  std::string text;
  for (const Item* item = chain; item; item = item->next) {
    // Separates a run of line letters from the next section or END. Those two tokens end with
    // their own space, so the test on the last character avoids a double one.
    if (!text.empty() && text.back() != ' ' && (item->kind == ItemKind::Section || item->kind == ItemKind::End)) {
      text += ' ';
    }
    if (const SectionItem* s = asSection(const_cast<Item*>(item))) {
      // The name is a fixed-size array padded with blanks, so the text is cut at the first blank;
      // without one, find gives npos and the whole name is kept.
      std::string name(s->name.data(), s->name.size());
      text += "S" + name.substr(0, name.find(' ')) + "/" + std::to_string(s->typeCode) + "/" +
              std::to_string(s->marginMode) + " ";
    } else if (item->kind == ItemKind::End) {
      text += "E ";
    } else if (const LineItem* line = asLine(const_cast<Item*>(item))) {
      text += isStraight(line->geometry) ? "L" : "A";
    }
  }
  return text;
}

// The items between the first "P" section and its END.
Item* firstOutline(Item* chain) {
  for (Item* item = chain; item; item = item->next) {
    const SectionItem* s = asSection(item);
    // Generated outlines have names starting with P while the source section is F1, so the first
    // letter tells them apart. The result points into the chain and is not a copy.
    if (s && s->name[0] == 'P') return item->next;
  }
  return nullptr;
}

double outlineArea(Item* chain) {
  Item* outline = firstOutline(chain);
  Item* copy = nullptr;
  // Measures a copy that stops before END, which leaves the chain linked as it was. appendItem
  // starts the list when `copy` is null.
  for (Item* item = outline; item && item->kind != ItemKind::End; item = item->next) appendItem(&copy, copyItem(item));
  const double area = itemListSignedArea(copy);
  freeItemList(&copy);
  return area;
}

// The strip is 10 long and 0.5 wide, so its body has area 5. The straight caps of code 1 add
// nothing; the round caps of code 4 are two half circles of radius 0.25, together pi * 0.0625; the
// caps of code 7 add 0.125 each and take three lines per end, giving 2 + 6 = 8 lines.
TEST(LoopSectionGeometryTest, OneLineBecomesAStripOutlineByItsCaps) {
  struct Case {
    int16_t code;
    const char* shape;
    double area;
  } cases[] = {
      {1, "SF1/1003/10 SP1/1003/20 LLLL E E ", 10.0 * 0.5},
      {4, "SF1/1003/10 SP1/1003/20 LALA E E ", 10.0 * 0.5 + M_PI * 0.0625},
      {7, "SF1/1003/10 SP1/1003/20 LLLLLLLL E E ", 10.0 * 0.5 + 2 * 0.125},
  };
  for (const Case& c : cases) {
    Item* chain = stripSection(c.code, 0.5f);
    appendItem(&chain, makeLine({0, 0}, {10, 0}));
    appendItem(&chain, end());
    ASSERT_TRUE(generateLoopSectionGeometry(&chain));
    EXPECT_EQ(describe(chain), c.shape) << c.code;
    EXPECT_NEAR(std::fabs(outlineArea(chain)), c.area, testkit::kChainedTolerance) << c.code;
    // The width is used up: the margin drops to 0, and the code becomes 10, without a units digit.
    EXPECT_FLOAT_EQ(static_cast<SectionItem*>(chain)->margin, 0.0f);
    freeItemList(&chain);
  }
}

TEST(LoopSectionGeometryTest, CodeOf10OrMoreOutlinesACopyNamedWithS) {
  Item* chain = stripSection(11, 0.5f);
  appendItem(&chain, makeLine({0, 0}, {10, 0}));
  appendItem(&chain, end());
  ASSERT_TRUE(generateLoopSectionGeometry(&chain));
  EXPECT_EQ(describe(chain), "SF1/1003/10 L E SF1S/1003/10 SP1/1003/20 LLLL E E ");
  // Steps over the line and the END of F1 to the section F1S, which takes the next number, 500 +
  // 1.
  const Item* copy = chain->next->next->next;
  EXPECT_EQ(copy->number, 501);
  freeItemList(&chain);
}

TEST(LoopSectionGeometryTest, ClosedRunIsOutlinedInTwoHalvesAndOtherItemsGo) {
  Item* chain = stripSection(1, 0.5f);
  const Point2D corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The modulo joins the fourth corner back to the first, which closes the run.
  for (int k = 0; k < 4; ++k) appendItem(&chain, makeLine(corners[k], corners[(k + 1) % 4]));
  appendItem(&chain, newItemOf<TextItem>());
  appendItem(&chain, end());
  ASSERT_TRUE(generateLoopSectionGeometry(&chain));
  const std::string text = describe(chain);
  EXPECT_NE(text.find("SP1/1003/20"), std::string::npos);
  EXPECT_NE(text.find("SP2/1003/20"), std::string::npos);
  // Finding no SP3 fixes the number of outlines at two.
  EXPECT_EQ(text.find("SP3"), std::string::npos);
  freeItemList(&chain);
}

TEST(LoopSectionGeometryTest, OtherChainsAreLeftAlone) {
  Item* chain = stripSection(10, 0.5f);
  appendItem(&chain, makeLine({0, 0}, {10, 0}));
  appendItem(&chain, end());
  // Code 10 has a units digit of 0, so there is nothing to outline: the call returns false and the
  // chain stays as it was. The empty chain below gives false as well.
  EXPECT_FALSE(generateLoopSectionGeometry(&chain));
  EXPECT_EQ(describe(chain), "SF1/1003/10 L E ");
  freeItemList(&chain);
  Item* none = nullptr;
  EXPECT_FALSE(generateLoopSectionGeometry(&none));
}

}  // namespace loop_section_geometry_test
}  // namespace
}  // namespace engine
