// Item references of the built-ins: a section path text and an item number
// popped off the stacks, resolved into a private copy of the item.
#include <gtest/gtest.h>

#include <string>

#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace item_reference_test {

using testing::numberedLine;

// Root holding line 1.00 and section PANEL (2.00) with lines 1.05 and 3.00.
struct ItemReferenceTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  // The section is itself an entry of the root, at 2.00, so the root line at 1.00 and the lines
  // inside PANEL are numbered independently.
  ItemTreeNode* panel = tree.addSection("PANEL", 200);
  CurrentContextScope scope{&tree.workspace, nullptr};

  ItemReferenceTest() {
    // The second argument is the start x of the line, different for each one, so a test can tell
    // which line was found.
    tree.add(numberedLine(100, 0.0f));
    tree.add(numberedLine(105, 5.0f), panel);
    tree.add(numberedLine(300, 7.0f), panel);
    reset();
  }
  ~ItemReferenceTest() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Pushes a reference as the built-ins expect it, the number and the path each on its own stack.
  // A failed assertion here leaves only this helper, not the test that called it.
  void reference(float number, std::string_view path) {
    ASSERT_TRUE(pushNumber(g, number));
    ASSERT_TRUE(pushText(g, path));
  }
  std::string status() const { return g.statusCode.isBlank() ? "" : g.statusCode.trimmed(); }
};

TEST_F(ItemReferenceTest, PopItemRefGivesACopyOfTheItemOrAStatus) {
  struct Case {
    const char* path;
    float number;
    float startX;         // of the line found
    const char* status;   // when nothing is found
  };
  // The number is checked before the item is looked up: 1.053 is 105.3 hundredths, and 0 and
  // 300.01 lie outside the range, so all three give UILINV. 2.00 is a valid number that PANEL does
  // not hold, hence UILNEX, and an unknown path gives USNNOT.
  const Case cases[] = {
      {"", 1.0f, 0.0f, ""},
      {"PANEL", 1.05f, 5.0f, ""},
      {":PANEL", 3.0f, 7.0f, ""},
      {"PANEL", 1.053f, 0.0f, "UILINV"},  // 0.3 hundredths off
      {"PANEL", 0.0f, 0.0f, "UILINV"},
      {"PANEL", 300.01f, 0.0f, "UILINV"},
      {"PANEL", 2.0f, 0.0f, "UILNEX"},
      {"NOSUCH", 1.0f, 0.0f, "USNNOT"},
  };
  for (const Case& c : cases) {
    reset();
    // This number lies below the reference and must still be there afterwards, so a pop of one too
    // many would show in the count.
    ASSERT_TRUE(pushNumber(g, 42.0f));
    reference(c.number, c.path);
    ItemPtr item = popItemRef(g);
    EXPECT_EQ(status(), c.status) << c.path << " " << c.number;
    // The arguments are popped on every path.
    EXPECT_EQ(g.parsed.textCount, 0) << c.path;
    EXPECT_EQ(g.parsed.numberCount, 1) << c.path;
    // There is no item to read in these cases, so the loop goes on before the pointer is used.
    if (*c.status != '\0') {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    ASSERT_NE(item, nullptr) << c.path << " " << c.number;
    EXPECT_FLOAT_EQ(static_cast<LineItem*>(item.get())->geometry.start.x, c.startX);
  }
}

TEST_F(ItemReferenceTest, ARelativePathNotFoundIsTriedFromTheParentAsCommandsDo) {
  // The search starts in PANEL, finds no PANEL there and goes on from the parent, the root, where
  // it succeeds.
  tree.workspace.currentSection.section = panel;  // PANEL holds no section PANEL
  reference(3.0f, "PANEL");
  ItemPtr item = popItemRef(g);
  EXPECT_EQ(status(), "");
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(static_cast<LineItem*>(item.get())->geometry.start.x, 7.0f);
  tree.workspace.currentSection.section = tree.workspace.root;
}

TEST_F(ItemReferenceTest, TheCopyIsPrivateAndAWorkspaceIsNeeded) {
  reference(1.0f, "");
  ItemPtr item = popItemRef(g);
  ASSERT_NE(item, nullptr);
  // The change is made to the popped copy; the second reference must still read the 0 stored in
  // the tree.
  static_cast<LineItem*>(item.get())->geometry.start.x = 99.0f;
  reference(1.0f, "");
  ItemPtr again = popItemRef(g);
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(static_cast<LineItem*>(again.get())->geometry.start.x, 0.0f);

  // Hides the fixture's workspace until the end of the test, so the same reference now gives null
  // and the status UWSCUR.
  CurrentContextScope none{nullptr, nullptr};
  reference(1.0f, "");
  EXPECT_EQ(popItemRef(g), nullptr);
  EXPECT_EQ(status(), "UWSCUR");
}

TEST_F(ItemReferenceTest, TheNextReferenceOpensItsTextAndAllowsZero) {
  reference(0.0f, "PANEL");
  std::string path;
  // Starts at -1 so that the expected 0 can only come from the call. The zero that popItemRef
  // refuses is allowed here, meaning the place before the first item.
  int16_t number = -1;
  SectionCursor section;
  ASSERT_TRUE(takeItemReferenceText(g, path, number, section));
  EXPECT_EQ(path, "PANEL");
  EXPECT_EQ(number, 0);
  EXPECT_EQ(section.section, panel);
  EXPECT_EQ(g.parsed.numberCount, 0);
  ASSERT_EQ(g.parsed.textCount, 1);  // the text stays, behind "("
  const int start = g.parsed.textBounds[1];
  // Six characters are taken from the start of the first text, since the texts share one character
  // buffer.
  EXPECT_EQ(std::string(&g.parsed.chars[static_cast<size_t>(start)], 6), "(PANEL");

  reset();
  reference(1.053f, "PANEL");
  // Zero is allowed, but a number that is not a whole count of hundredths is still refused.
  EXPECT_FALSE(takeItemReferenceText(g, path, number, section));
  EXPECT_EQ(status(), "UILINV");
  reset();
  CurrentContextScope none{nullptr, nullptr};
  reference(1.0f, "PANEL");
  EXPECT_FALSE(takeItemReferenceText(g, path, number, section));
  EXPECT_EQ(status(), "UWSCUR");
}

}  // namespace item_reference_test
}  // namespace
}  // namespace engine
