// The GROUP split of a section into chained groups, and room in the root.
#include "engine/layouts/section_grouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace section_grouping_test {

using testing::directNumbers;

// A workspace with one section "A" to be grouped. The base is built before the members, so the
// workspace exists when scope takes its address, and scope is destroyed before it. Lines and texts
// draw their numbers from the same counter, in steps of 100.
struct Section : testing::TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  ItemTreeNode* target = nullptr;
  int16_t next = 100;
  Section() { target = addSection("A", 100); }
  // Looks the section up by name on each call, so a test reads the node that stands under "A"
  // after the grouping.
  ItemTreeNode* a() { return lookupSection(&workspace, workspace.root, "A"); }
  void line(Point2D p, Point2D q) {
    LineItem* l = makeLine(p, q);
    l->typeCode = 1;
    l->number = next;
    next = static_cast<int16_t>(next + 100);
    add(l, a());
  }
  // Each line starts where the one before ends and the last returns to the first corner, so the
  // four form one closed chain.
  void square(float x) {
    line({x, 0}, {x + 10, 0});
    line({x + 10, 0}, {x + 10, 10});
    line({x + 10, 10}, {x, 10});
    line({x, 10}, {x, 0});
  }
  void text() {
    Item* t = newItemOf<TextItem>(ItemKind::Text);
    t->number = next;
    next = static_cast<int16_t>(next + 100);
    add(t, a());
  }
  // Gives an empty string when no section has the number, so a missing group fails the comparison
  // instead of dereferencing null.
  std::string nameAt(int16_t n) {
    ItemTreeNode* s = findSectionNode(a(), n);
    return s ? testing::nameOf(s) : std::string();
  }
};

// Of the six items, the four lines go to the first group and both texts together to the second.
// Only the first two characters of the group names are checked.
TEST(SectionGrouping, AnOutlineAndTwoTextsMakeTwoGroups) {
  Section s;
  s.square(0);
  s.text();
  s.text();
  EXPECT_EQ(groupSectionItems(&s.workspace, s.a(), false, false), 2);
  const std::vector<int> numbers = directNumbers(s.a());
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0], 100);
  EXPECT_EQ(s.nameAt(100).substr(0, 2), "G1");
  EXPECT_EQ(s.nameAt(int16_t(numbers[1])).substr(0, 2), "G2");
  ItemTreeNode* g1 = findSectionNode(s.a(), 100);
  EXPECT_EQ(g1->record->sectionClass, 1000);
  EXPECT_EQ(directNumbers(g1).size(), 4u);
  EXPECT_EQ(directNumbers(findSectionNode(s.a(), int16_t(numbers[1]))).size(), 2u);
}

// A single chain makes no group section: the lines numbered 700 to 1000 stay directly in "A" and
// restart at 100. An empty section returns 0.
TEST(SectionGrouping, OneChainGoesBackNumberedAfresh) {
  Section s;
  s.next = 700;
  s.square(0);
  EXPECT_EQ(groupSectionItems(&s.workspace, s.a(), false, false), 1);
  EXPECT_EQ(directNumbers(s.a()), (std::vector<int>{100, 200, 300, 400}));
  Section empty;
  EXPECT_EQ(groupSectionItems(&empty.workspace, empty.a(), false, false), 0);
}

TEST(SectionGrouping, TwoSquaresApartAreTwoGroups) {
  Section s;
  s.square(0);
  // The first square ends at x = 10, so 90 units separate the two and no end points meet.
  s.square(100);
  EXPECT_EQ(groupSectionItems(&s.workspace, s.a(), true, true), 2);
  EXPECT_EQ(directNumbers(s.a()).size(), 2u);
}

TEST(SectionGrouping, RoomInTheRootMovesTheEntriesFromTheNumberUp) {
  testing::TreeWorkspace w;
  w.addSection("A", 200);
  w.addSection("B", 300);
  w.addSection("C", 500);
  w.addSection("Z", 29100);  // above 290.00: stays
  // Moves 300 to 400 and 500 to 600, which frees 300; 200 lies below the number and keeps its
  // place.
  makeRootRoom(&w.workspace, 300);
  EXPECT_EQ(directNumbers(w.root()), (std::vector<int>{200, 400, 600, 29100}));
  EXPECT_NE(lookupSection(&w.workspace, w.root(), "B"), nullptr);
  EXPECT_EQ(lookupSection(&w.workspace, w.root(), "B")->firstNumber, 400);
}

}  // namespace section_grouping_test
}  // namespace
}  // namespace engine
