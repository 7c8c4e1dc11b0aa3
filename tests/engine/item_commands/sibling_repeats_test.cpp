// Items drawn in one instruction panel repeated into its sibling panels,
// each numbering text taking its panel's number.
#include "engine/item_commands/sibling_repeats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "engine/item_commands/item_commands.h"
#include "engine/sections/numbering.h"
#include "frontend/command_runner.h"
#include "testkit/expect_geometry.h"
#include "window_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace sibling_repeats_test {

using testing::WindowWorkspace;

// An outer panel holding three panels numbered 1, 2 and 3 side by side.
struct Sheet : WindowWorkspace {
  // Inner panels start at x = 10, 130 and 250, a pitch of 120. The position check on the copies
  // relies on that pitch, so moving a panel here means changing the expected offset there.
  Sheet() {
    panel("ASM0", 1000, {0, 400, 0, 200}, {5, 395, 5, 195}, "WSIZE9");
    panel("ASM1", 1100, {10, 110, 10, 110}, {20, 100, 20, 100}, "WSIZE1");
    panel("ASM2", 1200, {130, 230, 10, 110}, {140, 220, 20, 100}, "WSIZE2");
    panel("ASM3", 1300, {250, 350, 10, 110}, {260, 340, 20, 100}, "WSIZE3");
    view->targetCursor = rootCursor();
  }
  void text(int16_t n, const char* shown, float x, float y) {
    auto* t = newItemOf<TextItem>();
    t->number = n;
    t->placement.size = 5.0f;
    t->placement.position = {x, y};
    packStdString(shown, &t->text);
    add(t);
  }
  // The list reaches the repeat through the command item list, not as an argument, and is reset to
  // null afterwards so that no later call picks it up. The tests take 0 as done and 1 as refused,
  // with the reason in the engine status.
  int run(ItemListEntry* list) {
    setCommandItemList(list);
    const int answer = repeatIntoSiblingWindows(&workspace, view.get());
    setCommandItemList(nullptr);
    return answer;
  }
  std::string status() const { return engineStatus().statusCode.str(); }
  // Works only while the group holds the highest number in the root section, as it does right
  // after a successful repeat.
  ItemTreeNode* lastSection() { return findSectionNode(root(), lastItemNumber(root())); }
};

// The collected items come back chained through their next pointers. Each link is read before it
// is set to null, so the walk can go on while the items are left unchained. The returned pointers
// are borrowed; nothing is freed here.
std::vector<const TextItem*> textsBelow(ItemTreeNode* node) {
  std::vector<const TextItem*> out;
  Item* items = nullptr;
  collectItemNodes(node, &items);
  for (Item* i = items; i;) {
    Item* next = i->next;
    if (i->kind == ItemKind::Text) out.push_back(static_cast<const TextItem*>(i));
    i->next = nullptr;
    i = next;
  }
  return out;
}

TEST(SiblingRepeats, EachPanelGetsACopyWithItsOwnNumber) {
  Sheet ws;
  ws.text(5000, "PANEL 1", 40, 50);
  ws.text(5100, "NO 1000", 40, 40);
  ws.add(WindowWorkspace::line(5200, 30, 30, 90, 80));
  ASSERT_EQ(ws.run(ws.select({5000, 5100, 5200})), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The sources are gone; the group is the last entry of the section.
  EXPECT_FALSE(hasEntry(ws.root(), 5000));
  EXPECT_FALSE(hasEntry(ws.root(), 5200));
  ItemTreeNode* group = ws.lastSection();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(testing::nameOf(group).substr(0, 3), "ASR");
  const char* names[3] = {"C1", "C2", "C3"};
  for (int i = 0; i < 3; ++i) {
    // Copies are numbered 10, 20 and 30 within the group, in panel order.
    ItemTreeNode* copy = findSectionNode(group, static_cast<int16_t>(10 * (i + 1)));
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_EQ(testing::nameOf(copy).substr(0, 2), names[i]);
    const auto texts = textsBelow(copy);
    ASSERT_EQ(texts.size(), 2u);
    // The order in which the texts are collected is not assumed; the one starting with PANEL is
    // picked out by its content.
    const TextItem* numbered = stringToStd(texts[0]->text).rfind("PANEL", 0) == 0 ? texts[0] : texts[1];
    const TextItem* other = numbered == texts[0] ? texts[1] : texts[0];
    EXPECT_EQ(stringToStd(numbered->text), "PANEL " + std::to_string(i + 1));
    // The digit gives way to a variable reference, placed between the quoted text before it and
    // the empty text after it.
    EXPECT_EQ(stringToStd(numbered->expression), "\"PANEL \",#IPANEL:0:0,\"\"");
    // The source stood at x = 40, so the copies are expected at 40, 160 and 280.
    EXPECT_NEAR(numbered->placement.position.x, 40.0f + 120.0f * i, testkit::kChainedTolerance);
    EXPECT_EQ(stringToStd(other->text), "NO 1000");  // four digits: no step number
  }
  // A fourth copy would be number 40; the outer panel around the three must not get one.
  EXPECT_EQ(findSectionNode(group, 40), nullptr);
}

TEST(SiblingRepeats, AnEarlierRepeatGroupNamedIsReplaced) {
  Sheet ws;
  ws.text(5000, "STEP 1", 40, 50);
  ws.add(WindowWorkspace::line(5200, 30, 30, 90, 80));
  ASSERT_EQ(ws.run(ws.select({5000, 5200})), 0);
  ItemTreeNode* first = ws.lastSection();
  // Kept by value because the next run removes this group, after which its node must not be read.
  const int16_t firstNumber = first->firstNumber;
  SectionCursor inGroup = ws.rootCursor();
  // Number 10 is then looked up inside the group, where it is the first copy, and not in the root
  // section.
  inGroup.section = first;
  ASSERT_EQ(ws.run(newItemListEntryFor(inGroup, 10)), 0);
  EXPECT_FALSE(hasEntry(ws.root(), firstNumber));
  ItemTreeNode* second = ws.lastSection();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->firstNumber, firstNumber);
  EXPECT_NE(findSectionNode(second, 30), nullptr);
}

TEST(SiblingRepeats, RefusesItemsOutsideOrAcrossWindows) {
  Sheet ws;
  ws.add(WindowWorkspace::line(5000, 500, 500, 520, 520));  // in no window
  ws.add(WindowWorkspace::line(5100, 60, 50, 180, 60));     // across panels 1 and 2
  EXPECT_EQ(ws.run(ws.select({5000})), 1);
  EXPECT_EQ(ws.status(), "UILNEX");
  // A refusal leaves its code in the shared status, so it is cleared before the next case is
  // checked.
  engineStatus().statusCode.clear();
  EXPECT_EQ(ws.run(ws.select({5100})), 1);
  EXPECT_EQ(ws.status(), "INCDUP");
  engineStatus().statusCode.clear();
  EXPECT_EQ(ws.run(ws.select({7000})), 1);  // nothing listed exists
  EXPECT_EQ(ws.status(), "WILNON");
  engineStatus().statusCode.clear();
  // Nothing changed.
  EXPECT_TRUE(hasEntry(ws.root(), 5000));
  EXPECT_TRUE(hasEntry(ws.root(), 5100));
  // 5100 is still the highest number, so no group was appended.
  EXPECT_EQ(lastItemNumber(ws.root()), 5100);
}

TEST(SiblingRepeats, ANestedPanelIsTakenOverTheOneAroundIt) {
  Sheet ws;
  ws.add(WindowWorkspace::line(5000, 30, 30, 90, 80));
  ItemListEntry* list = ws.select({5000});
  int count = 0;
  ItemTreePtr copy;
  // The line spans x 30 to 90 and y 30 to 80, which lies within both ASM0 and ASM1; the inner one
  // has to win.
  const SelectionWindow window = findEnclosingWindow(&ws.workspace, list, &count, &copy);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(window.section, ws.section("ASM1"));
  EXPECT_NE(copy, nullptr);
  releaseItemList(&list);
}

TEST(SiblingRepeats, FilewinRepeatsThroughCommandText) {
  resetReaderGlobals();
  testkit::clearCommandHandlers();
  testkit::startStatementServices();
  testkit::addCommandHandlers(engine::addItemCommandHandlers);
  {
    // The inner scope destroys the sheet before the handlers and reader globals are reset below.
    Sheet ws;
    ws.text(5000, "PANEL 1", 40, 50);
    ws.add(WindowWorkspace::line(5200, 30, 30, 90, 80));
    auto run = [&](std::string_view text) {
      StatusBuffer status;
      runEngineCommand(&ws.workspace, ws.view.get(), nullptr, text, status);
      const std::string code(status.data(), status.size());
      // A status starting with a blank means success and is turned into an empty string for easy
      // comparison.
      return code[0] == ' ' ? std::string() : code;
    };
    // Command text counts in whole numbers and the tree in hundredths, so 50,52 names items 5000
    // and 5200.
    EXPECT_EQ(run("FILEWIN 50,52 REP"), "");
    EXPECT_FALSE(hasEntry(ws.root(), 5000));
    ItemTreeNode* group = ws.lastSection();
    ASSERT_NE(group, nullptr);
    EXPECT_NE(findSectionNode(group, 30), nullptr);
    // Without REPrint, UPDate, SELection or WINdow there is nothing to do.
    EXPECT_EQ(run("FILEWIN 11"), "UIDMIS");
  }
  testkit::clearCommandHandlers();
  resetReaderGlobals();
  engineStatus().statusCode.clear();
}

}  // namespace sibling_repeats_test
}  // namespace
}  // namespace engine
