/*
 * Checks how flat item lists become numbered section trees, and how items join a section that
 * exists already. The builders take the items over and link them into the tree, so a test checks
 * the caller's list pointer as well as the numbers. Item numbers may not pass 30000, and the
 * counts are chosen just below and above the points where the step shrinks or the list is split
 * into sub-sections. The append tests check the same limit on an existing section, where a refusal
 * must leave both sides as they were.
 */
#include "engine/sections/tree_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/numbering.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace tree_build_test {

using testing::numberedLine;
using testing::TreeWorkspace;

// Makes n lines side by side, the i-th at x = i, all with number 0 until a builder numbers them.
// The tail pointer adds at the end without walking the list, which matters for the lists of almost
// 30,000 items.
Item* lines(int n) {
  Item* list = nullptr;
  Item** tail = &list;
  for (int i = 0; i < n; ++i) {
    *tail = numberedLine(0, static_cast<float>(i));
    tail = &(*tail)->next;
  }
  return list;
}

// Every item number below a tree, in order, sub-sections entered.
void leafNumbers(const ItemTreeNode* node, std::vector<int>* out) {
  forEachItemBelow(node, [&](const Item* item) { out->push_back(item->number); });
}

// The tree buildItemTreeIn makes of the list, owned.
ItemTreePtr builtIn(EngineContext* workspace, Item** list, int16_t step) {
  // The tree pointer starts as null and stays so for an empty list, which gives an empty owner.
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(workspace, list, step, &tree);
  return ItemTreePtr(tree);
}

TEST(TreeBuild, SizeStepNumbering) {
  testing::StatusGuard guard;
  TreeWorkspace w;
  // With step 0 the count decides the step, and numbering starts at 100: 299 items step by 100 up
  // to 29900, 300 items step by 10 up to 100 + 299 x 10 = 3090, and 2990 items step by 1 up to 100
  // + 2989 = 3089. For 301 items a step of 100 would reach 30100, so they are numbered 1 to 301.
  struct Case {
    int count;
    int16_t step;
    int first, last;
  };
  // The last two would pass 300.00 in one section and are built in chunks.
  for (Case c : {Case{299, 0, 100, 29900}, Case{300, 0, 100, 3090}, Case{2990, 0, 100, 3089},
                 Case{301, 100, 1, 301}}) {
    Item* list = lines(c.count);
    ItemTreePtr b = builtIn(&w.workspace, &list, c.step);
    EXPECT_EQ(list, nullptr);
    std::vector<int> numbers;
    leafNumbers(b.get(), &numbers);
    ASSERT_EQ(static_cast<int>(numbers.size()), c.count);
    EXPECT_EQ(numbers.front(), c.first) << c.count;
    EXPECT_EQ(numbers.back(), c.last) << c.count;
  }
  Item* empty = nullptr;
  ItemTreePtr none = builtIn(&w.workspace, &empty, 0);
  EXPECT_EQ(none.get(), nullptr);
}

TEST(TreeBuild, LargeListsSplitIntoChunks) {
  testing::StatusGuard guard;
  TreeWorkspace w;
  // This is the longest list that stays in one section here, numbered from 1 to 29900.
  Item* list = lines(29900);
  ItemTreePtr one{buildLargeItemTree(&w.workspace, &list)};
  EXPECT_EQ(lastItemNumber(one.get()), 29900);
  EXPECT_EQ(itemNumberAtOrAfter(one.get(), 1), 1);

  list = lines(29901);
  // The builder takes the list pointer, so the head is remembered to walk the links afterwards.
  Item* firstItem = list;
  ItemTreePtr split{buildLargeItemTree(&w.workspace, &list)};
  // One item more splits the list into sub-sections of 2990: ten full ones hold 29900 items and
  // the eleventh holds the last one. Numbering starts at 100 again in each of the two checked, so
  // the full one ends at 3089.
  EXPECT_EQ(testing::directNumbers(split.get()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  ItemTreeNode* s1 = findSectionNode(split.get(), 1);
  ItemTreeNode* s11 = findSectionNode(split.get(), 11);
  ASSERT_TRUE(s1 && s11);
  EXPECT_EQ(testing::nameOf(s1).substr(0, 3), "S1 ");
  EXPECT_EQ(testing::nameOf(s11).substr(0, 3), "S11");
  std::vector<int> numbers;
  leafNumbers(s1, &numbers);
  EXPECT_EQ(numbers.size(), 2990u);
  EXPECT_EQ(numbers.back(), 3089);
  numbers.clear();
  leafNumbers(s11, &numbers);
  EXPECT_EQ(numbers, (std::vector<int>{100}));
  // The items are still linked in list order.
  int linked = 0;
  for (Item* i = firstItem; i; i = i->next) ++linked;
  EXPECT_EQ(linked, 29901);

  // The plain builder numbers 29,901 items up to 300.00; one more would pass
  // the item numbers, so such a list is chunked instead.
  list = lines(29901);
  // Numbered by 1 from 100, the last item gets 100 + 29900 = 30000, exactly the limit.
  ItemTreePtr exact = builtIn(&w.workspace, &list, 0);
  EXPECT_EQ(lastItemNumber(exact.get()), 30000);
  list = lines(29902);
  ItemTreePtr over = builtIn(&w.workspace, &list, 0);
  EXPECT_EQ(testing::directNumbers(over.get()).size(), 11u);
  numbers.clear();
  leafNumbers(over.get(), &numbers);
  EXPECT_EQ(numbers.size(), 29902u);
  EXPECT_LE(*std::max_element(numbers.begin(), numbers.end()), 30000);
}

TEST(TreeBuild, RunsOfAClosedPathSplitBySquareRoot) {
  testing::StatusGuard guard;
  TreeWorkspace w;
  // 1,500 lines around a circle, each starting where the last ended.
  std::vector<Point2D> around;
  for (int i = 0; i < 1500; ++i) {
    const double a = 2 * M_PI * i / 1500;
    around.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
  }
  Item* list = testkit::polygon(around, 0);
  ItemTreePtr b{buildItemTreeByRuns(&w.workspace, &list)};
  std::vector<int> sections = testing::directNumbers(b.get());
  // The path has no break to split at, so its length decides: the square root of 1500 is about
  // 38.7, and 38 sub-sections come out.
  ASSERT_EQ(sections.size(), 38u);
  EXPECT_EQ(testing::nameOf(findSectionNode(b.get(), static_cast<int16_t>(sections.back()))).substr(0, 3), "S38");
  std::vector<int> numbers;
  leafNumbers(b.get(), &numbers);
  EXPECT_EQ(numbers.size(), 1500u);

  // Two paths with a break: two runs, each its own sub-section.
  Item* two = lines(1200);  // disjoint lines: breaks everywhere, runs of 100
  ItemTreePtr r{buildItemTreeByRuns(&w.workspace, &two)};
  EXPECT_EQ(testing::directNumbers(r.get()).size(), 12u);
}

TEST(TreeBuild, GridPassWithoutPlacedItemsReturnsTheWholeList) {
  TreeWorkspace w;
  Item* list = nullptr;
  for (int i = 0; i < 10; ++i)
    appendItem(&list, testkit::line({0.0f, static_cast<float>(i)}, {100.0f, static_cast<float>(i)}, 0));
  Item* first = list;
  BoundingBox box{0.0f, 100.0f, 0.0f, 10.0f};
  ItemTreeNode* grid = nullptr;
  // Each line crosses all ten columns of the box, so none fits in a single cell. The pass then
  // makes no tree and hands back the same list, head and all.
  Item* left = gridSplitItems(&w.workspace, &list, box, 10, 1, &grid);
  EXPECT_EQ(grid, nullptr);
  EXPECT_EQ(left, first);
  EXPECT_EQ(countItems(left), 10);
  // The items belong to left by now. The next part appends to list again, so it relies on the pass
  // having emptied that pointer.
  freeItemList(&left);

  // Items in their cells: rows and cells become sub-sections.
  for (int i = 0; i < 4; ++i) appendItem(&list, numberedLine(0, static_cast<float>(i * 10)));
  BoundingBox row{0.0f, 40.0f, 0.0f, 1.0f};
  // Four columns of width 10 hold the lines at x = 0, 10, 20 and 30, one in each.
  left = gridSplitItems(&w.workspace, &list, row, 4, 1, &grid);
  ItemTreePtr b{grid};
  EXPECT_EQ(left, nullptr);
  ASSERT_NE(b.get(), nullptr);
  ItemTreeNode* row0 = findSectionNode(b.get(), 100);
  ASSERT_NE(row0, nullptr);
  EXPECT_EQ(testing::directNumbers(row0), (std::vector<int>{100, 200, 300, 400}));
  // Cell names count from 0 while section numbers start at 100, so the fourth cell is number 400
  // but is named S3.
  EXPECT_EQ(testing::nameOf(findSectionNode(row0, 400)).substr(0, 3), "S3 ");
}

TEST(TreeBuild, SpatialTreeKeepsEveryItem) {
  testing::StatusGuard guard;
  TreeWorkspace w;
  Item* list = nullptr;
  for (int i = 0; i < 2000; ++i) appendItem(&list, numberedLine(0, static_cast<float>((i % 50) * 3)));
  for (Item* i = list; i; i = i->next) asLine(i)->geometry.start.y = asLine(i)->geometry.end.y = 0.0f;
  int n = 0;
  for (Item* i = list; i; i = i->next) {
    // Every 50 items start a new row, which lays the 2000 lines out as 50 columns by 40 rows, 3
    // apart.
    float y = static_cast<float>((n++ / 50) * 3);
    asLine(i)->geometry.start.y = y;
    asLine(i)->geometry.end.y = y + 1.0f;
  }
  ItemTreePtr b{buildSpatialItemTree(&w.workspace, &list, nullptr)};
  std::vector<int> numbers;
  leafNumbers(b.get(), &numbers);
  EXPECT_EQ(numbers.size(), 2000u);
  EXPECT_EQ(list, nullptr);
}

// The order of the members matters: the scope needs the workspace and the view, so it is declared
// last, and it is also destroyed first, before either of them goes.
struct AppendTest : ::testing::Test {
  testing::StatusGuard guard;
  TreeWorkspace t;
  EngineViewPtr ownedView{newEngineView()};
  EngineView* view = ownedView.get();
  CurrentContextScope scope{&t.workspace, view};
};

TEST_F(AppendTest, AppendsAfterTheLastNumber) {
  t.add(numberedLine(1200));
  view->viewNumberStep = 100;
  ItemListPtr list{lines(2)};
  // The new items go on from the last number by the view's step: 1200 + 100 = 1300, then 1400.
  EXPECT_TRUE(insertNumberedItems(&t.workspace, std::move(list), t.root(), 30000));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{1200, 1300, 1400}));
}

TEST_F(AppendTest, NoRoomLeavesTheItemsWithTheCaller) {
  t.add(numberedLine(29999));
  ItemListPtr list{lines(3)};
  Item* first = list.get();
  // Only 30000 is free after 29999, too little for three items. The move by itself gives nothing
  // away: the call takes the list only on success, so here the caller still owns all three.
  EXPECT_FALSE(insertNumberedItems(&t.workspace, std::move(list), t.root(), 30000));
  EXPECT_EQ(testing::statusText(), "UILSPA");
  EXPECT_EQ(list.get(), first);
  EXPECT_EQ(countItems(list.get()), 3);
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{29999}));
}

TEST_F(AppendTest, RenumberSectionItems) {
  for (int16_t n : {5, 700, 29000}) t.add(numberedLine(n));
  Item* list = lines(2);
  // The three old items are renumbered along with the two new ones, so the uneven 5, 700 and 29000
  // turn into an even run by 100.
  EXPECT_TRUE(renumberSectionItems(&t.workspace, &list, t.root()));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{100, 200, 300, 400, 500}));

  // More than the section can number: refused, nothing changed.
  Item* many = lines(29850);
  EXPECT_FALSE(renumberSectionItems(&t.workspace, &many, t.root()));
  EXPECT_EQ(testing::statusText(), "UILSPA");
  EXPECT_EQ(countItems(many), 29850);
  EXPECT_EQ(testing::directNumbers(t.root()).size(), 5u);
  // After the refusal the items still belong to the caller, who has to free them.
  freeItemList(&many);
}

}  // namespace tree_build_test
}  // namespace
}  // namespace engine
