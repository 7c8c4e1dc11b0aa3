/*
 * Checks how item numbers are found, spaced and given out. Searches, step choice and renumbering
 * are tested directly on trees and lists, while the tests with a view run through a current
 * context whose target cursor stands at the tree's root. There the next number, the step and
 * flags[1] of the view change together: a step that would run into a used number is narrowed, and
 * numbering stops when no step fits. Failures show as a returned status, as the global status
 * code, or as both.
 */
#include <gtest/gtest.h>

#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/numbering.h"
#include "engine/session/engine_globals.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace numbering_test {

using testing::numberedLine;
using testing::TreeWorkspace;

// The "at or" searches count the start number itself, next and previous do not. Finding nothing
// has two different results: kNoItemNumber when searching upwards, 0 when searching downwards.
TEST(ItemNumbering, SearchesOverUsedNumbers) {
  TreeWorkspace t;
  EXPECT_EQ(itemNumberAtOrAfter(t.root(), 1), kNoItemNumber);
  EXPECT_EQ(lastItemNumber(t.root()), 0);
  t.add(numberedLine(100));
  t.add(numberedLine(200));
  ItemTreeNode* r = t.root();
  EXPECT_EQ(itemNumberAtOrAfter(r, 150), 200);
  EXPECT_EQ(itemNumberAtOrAfter(r, 201), kNoItemNumber);
  EXPECT_EQ(itemNumberAtOrAfter(r, 50), 100);
  EXPECT_EQ(itemNumberAtOrBefore(r, 150), 100);
  EXPECT_EQ(itemNumberAtOrBefore(r, 99), 0);
  EXPECT_EQ(itemNumberAtOrBefore(r, 500), 200);
  EXPECT_EQ(nextItemNumber(r, 100), 200);
  EXPECT_EQ(previousItemNumber(r, 200), 100);
  EXPECT_EQ(previousItemNumber(r, 0), 0);
  EXPECT_EQ(lastItemNumber(r), 200);

  // Many entries, searched across the gaps of a deeper tree; a sub-section
  // counts as one entry whatever it holds.
  for (int n = 300; n <= 3000; n += 100) t.add(numberedLine(static_cast<int16_t>(n)));
  ItemTreeNode* sub = t.addSection("S", 3050);
  t.add(numberedLine(100), sub);
  for (int n = 101; n <= 3000; n += 37) {
    // Every hundred from 100 to 3000 is in use, so rounding up or down to a hundred gives the
    // neighbours: 138 has 200 above it and 100 below.
    int expected = (n + 99) / 100 * 100;
    EXPECT_EQ(itemNumberAtOrAfter(r, n), expected) << n;
    EXPECT_EQ(itemNumberAtOrBefore(r, n), n / 100 * 100) << n;
  }
  EXPECT_EQ(itemNumberAtOrAfter(r, 3001), 3050);
  EXPECT_EQ(countNumbersInRange(r, 250, 1000), 8);
  // The 30 lines and the section at 3050 make 31; the line inside the section is not counted.
  EXPECT_EQ(countNumbersInRange(r, 1, 30000), 31);
}

// The room between the two numbers is shared by the count and then brought down to a rounder step:
// 100 for two leaves 50 and gives 10, 8 for two leaves 4 and gives 2, 3 for two gives 1. A wanted
// step that fits is taken as it is.
TEST(ItemNumbering, StepChoice) {
  testing::StatusGuard guard;
  EXPECT_EQ(chooseItemNumberStep(100, 200, 2, 0), 10);
  EXPECT_EQ(chooseItemNumberStep(0, 30000, 0, 25), 25);
  EXPECT_EQ(chooseItemNumberStep(100, 130, 2, 10), 10);  // wanted step below the room
  EXPECT_EQ(chooseStepForRoom(0, 30000, 0), 100);
  EXPECT_EQ(chooseStepForRoom(100, 108, 2), 2);
  EXPECT_EQ(chooseStepForRoom(100, 103, 2), 1);
  EXPECT_EQ(chooseStepForRoom(100, 101, 2), 0);
  EXPECT_EQ(testing::statusText(), "");
  // The same gap gave 0 above without a status; only chooseItemNumberStep also reports the lack of
  // room.
  EXPECT_EQ(chooseItemNumberStep(100, 101, 2, 0), 0);
  EXPECT_EQ(testing::statusText(), "UILSPA");
}

TEST(ItemNumbering, ListStepBoundaries) {
  struct Case {
    int length;
    int step;
  };
  // Up to 299 items take step 100, so the last would get 29900. From 300 the step is 10 and from
  // 2991 it is 1. An empty list also gets 100.
  for (Case c : {Case{0, 100}, Case{299, 100}, Case{300, 10}, Case{2990, 10}, Case{2991, 1}}) {
    Item* list = nullptr;
    for (int i = 0; i < c.length; ++i) appendItem(&list, numberedLine(0));
    int count = -1;
    EXPECT_EQ(listNumberStep(list, &count), c.step) << c.length;
    EXPECT_EQ(count, c.length);
    freeItemList(&list);
  }
}

// The order of the members matters: the scope uses the workspace and the view, so it comes after
// both and is destroyed before them.
struct ViewNumberingTest : ::testing::Test {
  testing::StatusGuard guard;
  TreeWorkspace t;
  EngineViewPtr ownedView{newEngineView()};
  EngineView* view = ownedView.get();
  CurrentContextScope scope{&t.workspace, view};
  ViewNumberingTest() {
    view->targetCursor.workspace = &t.workspace;
    view->targetCursor.section = t.root();
  }
};

// From 150 a step of 100 would pass the used 200. The room of 50 narrows it to 10, and the number
// moves on to 160.
TEST_F(ViewNumberingTest, ReserveNarrowsTheStepBeforeAUsedNumber) {
  t.add(numberedLine(200));
  view->viewItemNumber = 150;
  view->viewNumberStep = 100;
  reserveViewItemNumber();
  EXPECT_EQ(view->viewNumberStep, 10);
  EXPECT_EQ(view->viewItemNumber, 160);
  EXPECT_EQ(testing::statusText(), "");

  // No room at all: numbering is switched off with a warning.
  view->flags[1] = 1;
  // 199 + 1 is already the used 200, and there is no step smaller than 1.
  view->viewItemNumber = 199;
  view->viewNumberStep = 1;
  reserveViewItemNumber();
  EXPECT_EQ(testing::statusText(), "WILNUM");
  EXPECT_EQ(view->flags[1], 0);
  EXPECT_EQ(view->viewItemNumber, 0);
  EXPECT_EQ(view->viewNumberStep, kDefaultItemNumberStep);
}

// Step and number are passed by address and hold the values for the next item. After the first
// insert at 100 the number 200 is still free, so the step stays 100; after the second the next
// would be 300, which is taken.
TEST_F(ViewNumberingTest, NumberedInsertionMovesOnAndRestartsWithoutRoom) {
  t.add(numberedLine(300));
  int16_t step = 100, number = 100;
  insertItemAtCursorNumbered(numberedLine(0), view->targetCursor, &step, &number);
  EXPECT_EQ(number, 200);
  insertItemAtCursorNumbered(numberedLine(0), view->targetCursor, &step, &number);
  EXPECT_EQ(step, 10);  // room 50 for two, rounded down
  EXPECT_EQ(number, 210);
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{100, 200, 300}));

  // The line before 300 leaves nothing to move on to: the number becomes 0, while the step keeps
  // its value.
  step = 1;
  number = 299;
  insertItemAtCursorNumbered(numberedLine(0), view->targetCursor, &step, &number);
  EXPECT_EQ(testing::statusText(), "WILNUM");
  EXPECT_EQ(step, 1);
  EXPECT_EQ(number, 0);
}

// Without a request, and with numbering off, there is no current number to give. A requested
// number must not be in use, and a requested step of 0 lets the step be chosen from the room up to
// the next used number, here 500.
TEST_F(ViewNumberingTest, CommandNumberOption) {
  t.add(numberedLine(500));
  ViewNumbering out;
  view->flags[1] = 0;
  EXPECT_EQ(getViewNumbering(nullptr, &out), "UILCUR");
  NumberRequest used{500, 0};
  EXPECT_EQ(getViewNumbering(&used, &out), "UILEXT");
  NumberRequest free{400, 0};
  EXPECT_TRUE(getViewNumbering(&free, &out).isBlank());
  EXPECT_EQ(out.next, 400);
  EXPECT_EQ(out.step, 10);  // room 50 for two
  NumberRequest stepped{400, 5};
  getViewNumbering(&stepped, &out);
  EXPECT_EQ(out.step, 5);
  // An earlier status survives the call.
  engineGlobals().statusCode.set("UEARLY");
  // This request gave UILEXT above, but a status set earlier must not be overwritten.
  getViewNumbering(&used, &out);
  EXPECT_EQ(testing::statusText(), "UEARLY");

  setViewNumbering(0, 10, nullptr, 0.0f);
  EXPECT_EQ(view->flags[1], 0);
}

// With -1 the step follows from the number of entries, and the result is the number after the last
// one given. Three entries get step 100 and return 400.
TEST(ItemNumbering, RenumberTreeSpreadsNumbers) {
  TreeWorkspace t;
  for (int16_t n : {7, 8, 9}) t.add(numberedLine(n));
  EXPECT_EQ(renumberTree(t.root(), -1), 400);
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{100, 200, 300}));
  ASSERT_TRUE(hasEntry(t.root(), 300));
  // The number is held by the tree entry and by the item itself, and renumbering has to change
  // both.
  EXPECT_EQ(findItem(t.root(), 300)->number, 300);

  TreeWorkspace big;
  for (int n = 1; n <= 4000; ++n) big.add(numberedLine(static_cast<int16_t>(n)));
  // Step 10 would need numbers up to 40000, more than an int16_t holds. Step 5 ends at 20000, and
  // the third entry stands at 15.
  EXPECT_EQ(renumberTree(big.root(), -1), 4001 * 5);
  EXPECT_EQ(lastItemNumber(big.root()), 20000);
  EXPECT_EQ(itemNumberAtOrAfter(big.root(), 12), 15);
}

// Only the outer level is numbered: A gets 110, the line inside it and the item that closes it
// keep 0, and counting goes on with 120. The result is the number of sections left open, here 1
// for B.
TEST(ItemNumbering, ListNumberingSkipsNestedEntries) {
  Item* list = nullptr;
  appendItem(&list, numberedLine(0));
  appendItem(&list, newNamedSectionItem("A", 0));
  appendItem(&list, numberedLine(0));
  Item* end = nullptr;
  newItem(&end, 0);
  appendItem(&list, end);
  appendItem(&list, numberedLine(0));
  appendItem(&list, newNamedSectionItem("B", 0));  // left open
  int16_t number = 100;
  EXPECT_EQ(numberListItems(list, 10, &number), 1);
  EXPECT_EQ(number, 140);
  std::vector<int> numbers;
  for (Item* i = list; i; i = i->next) numbers.push_back(i->number);
  EXPECT_EQ(numbers, (std::vector<int>{100, 110, 0, 0, 120, 130}));
  freeItemList(&list);
}

TEST(ItemNumbering, AppendNumberedItemsBuildATree) {
  TreeWorkspace t;
  ItemTreeNode* tree = nullptr;
  int16_t counter = 0;
  // The first call finds a null tree and has to create it. The counter goes up before each item
  // takes it, so the numbers start at 1.
  for (int i = 0; i < 3; ++i) appendNumberedItemIn(&t.workspace, numberedLine(0), &tree, &counter);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(testing::directNumbers(tree), (std::vector<int>{1, 2, 3}));
  // This tree is separate from the root of t, so the test frees it.
  freeItemTree(&tree);
}

}  // namespace numbering_test
}  // namespace
}  // namespace engine
