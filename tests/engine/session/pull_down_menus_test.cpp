// The pull-down registry: menus, their items and data entries, the cursor
// the statements and the front end share, and the limits of each.
#include "engine/session/pull_down_menus.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
namespace pull_down_menus_test {

// After the reset the registry already holds one menu, the menu bar in slot 0, and it is current.
// Tests can add items without beginning a menu.
struct PullDownRegistryTest : ::testing::Test {
  PullDownRegistryTest() { resetPullDownMenus(r); }
  // The item goes into whichever menu is current, so select the menu first.
  bool add(std::string_view text, int32_t kind = kPullDownButton, std::string_view sub = {}) {
    PullDownItemTexts t;
    t.text = text;
    t.kind = kind;
    t.commandText = "EXE X";
    t.subMenuName = sub;
    return addPullDownItem(r, t);
  }
  PullDownRegistry r;
};

TEST_F(PullDownRegistryTest, ACascadeIsLinkedOnlyToAMenuBegunBeforeIt) {
  ASSERT_TRUE(add("EARLY", kPullDownCascade, "SUB"));
  // No menu named SUB exists yet, so the cascade is still added, but without a link.
  EXPECT_EQ(r.currentItem->subMenu, nullptr);
  PullDownMenu* sub = beginPullDown(r, "SUB");
  // The blanks around the name are ignored in the search for the sub-menu.
  ASSERT_TRUE(add("LATE", kPullDownCascade, " SUB  "));
  EXPECT_EQ(r.currentItem->subMenu, sub);
  EXPECT_EQ(r.current, r.menus[0].get()) << "beginning a menu does not make it current";
  // This follows the current item's link, so the cascade just added must still be the current
  // item.
  enterSubMenu(r);
  EXPECT_EQ(r.current, sub);
}

TEST_F(PullDownRegistryTest, CompletingAnEmptyMenuFailsAndLeavesItBeingDefined) {
  PullDownMenu* menu = beginPullDown(r, "M");
  // Beginning a menu does not select it, and the mode calls below act on the current menu.
  ASSERT_TRUE(selectPullDown(r, "M"));
  EXPECT_FALSE(setPullDownMode(r, 1));
  EXPECT_EQ(menu->state, kPullDownDefining);
  ASSERT_TRUE(add("ONE"));
  EXPECT_TRUE(setPullDownMode(r, 1));
  EXPECT_EQ(menu->state, kPullDownComplete);
  EXPECT_TRUE(setPullDownMode(r, 2));  // rebuilt: empty and defined again
  EXPECT_EQ(menu->itemCount, 0);
  EXPECT_EQ(menu->state, kPullDownDefining);
}

TEST_F(PullDownRegistryTest, FinishingFollowsCascadesDown) {
  PullDownMenu* top = beginPullDown(r, "TOP");
  PullDownMenu* sub = beginPullDown(r, "SUB");
  PullDownMenu* entry = beginPullDown(r, "ENTRY");
  ASSERT_TRUE(selectPullDown(r, "TOP"));
  ASSERT_TRUE(add("SUB", kPullDownCascade, "SUB"));
  ASSERT_TRUE(add("ENTRY", kPullDownSubmenuEntry, "ENTRY"));
  // The states are set directly because SUB and ENTRY have no items, and completing an empty menu
  // is refused.
  top->state = sub->state = entry->state = kPullDownComplete;
  EXPECT_TRUE(setPullDownMode(r, 3));
  EXPECT_EQ(top->state, kPullDownFinished);
  EXPECT_EQ(sub->state, kPullDownFinished);
  EXPECT_EQ(entry->state, kPullDownComplete) << "a sub-menu entry is no cascade";
}

TEST_F(PullDownRegistryTest, TheOpenMenuSearchAnswersByTheSubMenusState) {
  PullDownMenu* file = beginPullDown(r, "FILE");
  ASSERT_TRUE(addMenuBarCascade(r, "FILE", 1, 2, "", "", 1));
  PullDownItem* cascade = r.currentItem;
  EXPECT_EQ(cascade->frontEndValues[1], 2);
  // Moving the cursor away first shows that the search begins at the menu bar and sets both the
  // current menu and the current item itself.
  r.current = file;
  // 1000 stands for a sub-menu still being defined, 1001 for a finished one, and 0 below means
  // that no cascade gave either answer.
  EXPECT_EQ(findOpenPullDown(r), 1000);
  EXPECT_EQ(r.current, r.menus[0].get());
  EXPECT_EQ(r.currentItem, cascade);
  file->state = kPullDownFinished;
  EXPECT_EQ(findOpenPullDown(r), 1001);
  // A complete menu is searched through: its own cascade decides.
  file->state = kPullDownComplete;
  PullDownMenu* deep = beginPullDown(r, "DEEP");
  r.current = file;
  ASSERT_TRUE(add("DEEP", kPullDownCascade, "DEEP"));
  PullDownItem* inner = r.currentItem;
  // FILE is complete, so the search goes on into it and stops at the cascade to DEEP, which is
  // still being defined. The cursor ends on that inner cascade.
  EXPECT_EQ(findOpenPullDown(r), 1000);
  EXPECT_EQ(r.current, file);
  EXPECT_EQ(r.currentItem, inner);
  deep->state = kPullDownComplete;
  EXPECT_EQ(findOpenPullDown(r), 0);
}

TEST_F(PullDownRegistryTest, TheItemWalkStopsAtTheLastAndReportsAForeignItem) {
  ASSERT_TRUE(add("A"));
  ASSERT_TRUE(add("B"));
  ASSERT_TRUE(firstPullDownItem(r));
  EXPECT_EQ(r.currentItem->text, "A");
  ASSERT_TRUE(nextPullDownItem(r));
  PullDownItem* last = r.currentItem;
  EXPECT_FALSE(nextPullDownItem(r));
  // At the end of the menu the cursor stays on the last item instead of becoming null.
  EXPECT_EQ(r.currentItem, last);
  PullDownItem stray;
  r.currentItem = &stray;
  ::testing::internal::CaptureStdout();
  // An item that does not belong to the current menu cannot be followed. The walk prints the
  // message and answers false, the same answer as at the end of the menu.
  EXPECT_FALSE(nextPullDownItem(r));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "*** Internal pulldown menu error (pdloopnext).\n");
}

TEST_F(PullDownRegistryTest, TheLimitsAnswerFalseAndChangeNothing) {
  // The count starts at 1 because the menu bar already takes one of the slots.
  for (int i = 1; i < kMaxPullDownMenus; ++i) ASSERT_NE(beginPullDown(r, "M" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(beginPullDown(r, "ONE TOO MANY"), nullptr);
  EXPECT_EQ(r.count, kMaxPullDownMenus);
  // The current menu is still the bar, as beginning the others did not select them, so these items
  // fill it up.
  for (int i = 0; i < kMaxPullDownItems; ++i) ASSERT_TRUE(add("I" + std::to_string(i))) << i;
  EXPECT_FALSE(add("ONE TOO MANY"));
  EXPECT_EQ(r.current->itemCount, kMaxPullDownItems);
  // Data entries and fast keys go to a menu found by name, whichever menu is current.
  for (int i = 0; i < kMaxPullDownData; ++i) ASSERT_TRUE(addPullDownData(r, "M1", 'A', "X", "Y", "HINT", 4)) << i;
  EXPECT_FALSE(addPullDownData(r, "M1", 'A', "X", "Y", "HINT", 4));
  EXPECT_FALSE(addPullDownData(r, "NO SUCH MENU", 'A', "X", "Y", "HINT", 4));
  EXPECT_EQ(findPullDown(r, "M1")->dataCount, kMaxPullDownData);
  PullDownFastKey key;
  key.key = 'K';
  for (int i = 0; i < kMaxFastKeys; ++i) ASSERT_TRUE(addFastKey(r, "M2", key)) << i;
  EXPECT_FALSE(addFastKey(r, "M2", key));
}

TEST_F(PullDownRegistryTest, TextsAreCutToTheirFieldsAndPaddedWhenRead) {
  const std::string longText(300, 'C');
  const std::string name = "  " + std::string(60, 'N');
  const std::string selection(100, 'S');
  PullDownItemTexts t;
  t.text = name;
  t.commandText = longText;
  t.subroutineText = "SUB";
  t.selectionText = selection;
  t.selectionLength = 3;
  ASSERT_TRUE(addPullDownItem(r, t));
  // The leading blanks go before the cut: 62 characters become 60, then 50. Cutting first would
  // leave only 48 letters.
  EXPECT_EQ(r.currentItem->text, std::string(50, 'N'));
  EXPECT_EQ(r.currentItem->commandText.size(), 259u);
  std::string command;
  std::string subroutine;
  getPullDownItemTexts(r, command, subroutine);
  // At most 259 characters are stored, and reading pads to 260, so one blank follows even the
  // longest text.
  EXPECT_EQ(command, std::string(259, 'C') + " ");
  EXPECT_EQ(subroutine, "SUB" + std::string(257, ' '));
  std::string selectionRead;
  int32_t length = 0;
  getPullDownSelection(r, selectionRead, length);
  // The selection is read back at its given length of 3, not at the length of the text passed in.
  EXPECT_EQ(selectionRead, "SSS");
  ASSERT_NE(beginPullDown(r, "D"), nullptr);
  ASSERT_TRUE(addPullDownData(r, "D", 'Q', "FIRST", "SECOND", "HI", 5));
  char code = 'x';
  std::string blanks;
  std::string hint;
  getPullDownData(r, code, blanks, hint, length);
  EXPECT_EQ(code, ' ');
  EXPECT_EQ(blanks, std::string(261, ' '));
  // The hint is padded to its given length, 5, while the code and the text come back blank.
  EXPECT_EQ(hint, "HI   ");
}

TEST_F(PullDownRegistryTest, TheChosenItemsTextsAndTheMenuBar) {
  ASSERT_TRUE(addMenuBarButton(r, "QUIT", "BYE", 1));
  // The chosen item is kept apart from the current one and has to be set before its texts are
  // read.
  r.chosenItem = r.currentItem;
  std::string command;
  std::string subroutine;
  int32_t flag = 9;
  getChosenItemTexts(r, command, subroutine, flag);
  EXPECT_EQ(command, "BYE");
  // An empty text comes back as a single blank here, not padded to a full field.
  EXPECT_EQ(subroutine, " ");
  EXPECT_EQ(flag, 0) << "a button of the menu bar";
  resetMenuBar(r, "TITLE");
  // The bar's old items are replaced, so the chosen item must not go on pointing to one of them.
  EXPECT_EQ(r.chosenItem, nullptr);
  ASSERT_EQ(r.menus[0]->itemCount, 1);
  EXPECT_EQ(r.menus[0]->items[0]->kind, kPullDownBarTitle);
  EXPECT_EQ(r.menus[0]->items[0]->text, "TITLE");
}

TEST_F(PullDownRegistryTest, ClearingAMenuUnregistersItsCascadesSubMenus) {
  beginPullDown(r, "TOP");
  beginPullDown(r, "SUB");
  beginPullDown(r, "SUBSUB");
  beginPullDown(r, "OTHER");
  // The links are built from the bottom up, since a cascade finds its sub-menu only if that menu
  // is already registered.
  ASSERT_TRUE(selectPullDown(r, "SUB"));
  ASSERT_TRUE(add("SUBSUB", kPullDownCascade, "SUBSUB"));
  ASSERT_TRUE(selectPullDown(r, "TOP"));
  ASSERT_TRUE(add("SUB", kPullDownCascade, "SUB"));
  PullDownMenu* top = findPullDown(r, "TOP");
  clearPullDownItems(r, *top);
  EXPECT_EQ(top->itemCount, 0);
  // Five menus were registered, counting the bar. SUB goes with TOP's cascade and SUBSUB with
  // SUB's own, which leaves the bar, TOP and OTHER.
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(findPullDown(r, "SUB"), nullptr);
  EXPECT_EQ(findPullDown(r, "SUBSUB"), nullptr);
  EXPECT_NE(findPullDown(r, "OTHER"), nullptr);
  // The menus behind a removed one move up, so OTHER goes from index 4 to 2. An index kept from
  // before the clearing is no longer valid.
  EXPECT_EQ(pullDownIndex(r, findPullDown(r, "OTHER")), 2);
}

}  // namespace pull_down_menus_test
}  // namespace
}  // namespace engine
