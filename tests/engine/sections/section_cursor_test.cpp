/*
 * Checks cursors, which name a section by its workspace, its node and the stack of external
 * sections passed on the way to it. The tests point cursors into small trees, compare path texts,
 * containment and transforms, and then read, insert and replace items through them. A cursor with
 * a transform works in outer coordinates while the tree stores the section's own, so inserting and
 * reading convert in opposite directions. The workspace globals are shared, so a test that sets a
 * flag there puts it back to 0 right after the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/workspace_globals.h"
#include "engine/sections/boxes.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace section_cursor_test {

using testing::numberedLine;
using testing::TreeWorkspace;

// Root holding L1 (1.00) with SUB (1.00) inside, and L2 (2.00).
struct CursorTree : TreeWorkspace {
  // Members are initialised in the order of their declaration, and SUB needs L1 to exist, so l1
  // has to stand before sub.
  ItemTreeNode* l1 = addSection("L1", 100);
  ItemTreeNode* sub = addSection("SUB", 100, l1);
  ItemTreeNode* l2 = addSection("L2", 200);
  SectionCursor at(ItemTreeNode* section) {
    SectionCursor c;
    setSectionCursor(&workspace, section, &c);
    return c;
  }
};

TEST(SectionCursor, AbsoluteAndRelativePaths) {
  testing::StatusGuard guard;
  CursorTree t;
  std::string text;
  cursorPathText(t.at(t.root()), &text);
  EXPECT_EQ(text, ":");
  cursorPathText(t.at(t.sub), &text);
  EXPECT_EQ(text, ":L1:SUB");

  struct Case {
    ItemTreeNode* section;
    ItemTreeNode* base;
    const char* expected;
  };
  // The text is relative only if the section is the base or lies below it: SUB from L1 is "SUB",
  // and a section from itself is empty. Otherwise the absolute path is given, as for SUB from L2.
  // From the root, only the leading colon falls away.
  const Case cases[] = {
      {t.sub, t.l1, "SUB"},      {t.sub, t.sub, ""},    {t.sub, t.l2, ":L1:SUB"},
      {t.sub, t.root(), "L1:SUB"}, {t.root(), t.l1, ":"}, {t.root(), t.root(), ""},
  };
  for (const Case& c : cases) {
    relativeSectionPath(t.at(c.section), t.at(c.base), &text);
    EXPECT_EQ(text, c.expected) << testing::nameOf(c.section) << " from " << testing::nameOf(c.base);
  }
  // With this flag set, even SUB from L1, "SUB" in the table above, comes out as an absolute path.
  workspaceGlobals().fullSectionPaths = 1;
  relativeSectionPath(t.at(t.sub), t.at(t.l1), &text);
  workspaceGlobals().fullSectionPaths = 0;
  EXPECT_EQ(text, ":L1:SUB");
}

TEST(SectionCursor, PathsAndContainmentThroughExternalSections) {
  testing::StatusGuard guard;
  // Declared before the outer tree and so destroyed after it, since the outer tree refers to this
  // workspace through EXT.
  TreeWorkspace content;
  CursorTree outer;
  ItemTreeNode* inner = content.addSection("IN", 100);
  ItemTreeNode* ext = outer.addSection("EXT", 300, outer.l2);
  testing::makeExternal(ext, &content.workspace, testing::shift(10, 0));

  // at() fills in the outer workspace, but this node belongs to the content's tree. The workspace,
  // the stack and the depth are therefore set by hand, and before the transform is computed,
  // because the placement comes from the stacked section.
  SectionCursor c = outer.at(inner);
  c.workspace = &content.workspace;
  c.stack[0] = ext;
  c.depth = 1;
  updateCursorTransform(false, &c);
  ASSERT_TRUE(c.hasTransform);
  EXPECT_FLOAT_EQ(c.transform.ox, 10.0f);

  std::string text;
  cursorPathText(c, &text);
  // The path joins the way to EXT in the outer tree with the way inside the content, whose root
  // adds no name.
  EXPECT_EQ(text, ":L2:EXT:IN");
  // Containment follows the stack outwards: EXT lies in L2, so L2 contains the cursor and L1 does
  // not. It does not hold in reverse.
  EXPECT_TRUE(cursorContains(outer.at(outer.l2), c));
  EXPECT_FALSE(cursorContains(outer.at(outer.l1), c));
  EXPECT_FALSE(cursorContains(c, outer.at(outer.l2)));
  EXPECT_TRUE(cursorContains(outer.at(outer.l1), outer.at(outer.sub)));

  SectionCursor copy;
  copySectionCursor(c, &copy);
  EXPECT_TRUE(sameSectionCursor(c, copy));
  // Workspace and section are still equal here. The stack alone tells two placements of the same
  // external content apart.
  copy.stack[0] = outer.l1;
  EXPECT_FALSE(sameSectionCursor(c, copy));

  // The running command's placement applies after the external placement.
  workspaceGlobals().placementActive = 1;
  workspaceGlobals().placement = testing::shift(0, 5);
  // True includes the running placement: the shifts (10, 0) and (0, 5) together put the origin at
  // (10, 5).
  updateCursorTransform(true, &c);
  workspaceGlobals().placementActive = 0;
  EXPECT_FLOAT_EQ(c.transform.ox, 10.0f);
  EXPECT_FLOAT_EQ(c.transform.oy, 5.0f);

  // The root counts as level 1, so SUB, two sections below it, is level 3.
  EXPECT_EQ(sectionLevel(outer.at(outer.root())), 1);
  EXPECT_EQ(sectionLevel(outer.at(outer.sub)), 3);
  EXPECT_EQ(cursorWorkspace(c), &content.workspace);
}

TEST(SectionCursor, SubSectionReadBackAndInsertedElsewhereIsAnEmptySection) {
  testing::StatusGuard guard;
  CursorTree t;
  // This line gives SUB some content, so that the empty section inserted below is a real result.
  t.add(numberedLine(500), t.sub);
  Item* item = nullptr;
  EXPECT_TRUE(getItemByNumber(t.at(t.l1), 100, &item).isBlank());
  SectionItem* section = asSection(item);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(std::string(section->name.data(), 3), "SUB");
  EXPECT_EQ(section->number, 100);

  ItemTreeNode* node = nullptr;
  insertItemAtCursor(item, t.at(t.l2), &node);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(testing::nameOf(node).substr(0, 3), "SUB");
  EXPECT_EQ(node->record->parentSection, t.l2);
  EXPECT_FALSE(hasFirstChild(node));

  // A missing number also sets the item pointer to null, so the caller is not left with the
  // earlier item.
  EXPECT_EQ(getItemByNumber(t.at(t.l1), 700, &item), "UILNEX");
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(testing::statusText(), "UILNEX");
}

TEST(SectionCursor, QuarterTurnInsertReadsBackUnchanged) {
  testing::StatusGuard guard;
  CursorTree t;
  SectionCursor c = t.at(t.l1);
  // No external section supplies a transform here, so the matrix and its flag are set by hand. The
  // line runs from (4, 0) to (5, 1); turned back by a quarter it starts at (0, -4) in the section.
  rotationTransform(M_PI / 2, c.transform);
  c.hasTransform = 1;
  insertItemAtCursor(numberedLine(300, 4.0f), c);

  // Stored in the section's own coordinates...
  const LineItem* stored = asLine(findItem(t.l1, 300));
  ASSERT_NE(stored, nullptr);
  EXPECT_NEAR(stored->geometry.start.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(stored->geometry.start.y, -4.0f, testkit::kRoundingTolerance);
  // ...and read back in the outer ones.
  Item* item = nullptr;
  getItemByNumber(c, 300, &item);
  LineItem* line = asLine(item);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->geometry.start.x, 4.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.start.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.end.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(line->geometry.end.y, 1.0f, testkit::kRoundingTolerance);
  // The item read is a converted copy apart from the stored one, so the caller has to free it.
  freeItem(&item);
}

TEST(SectionCursor, ReplaceTakesTheItemsPlaceOrSwapsInASection) {
  testing::StatusGuard guard;
  CursorTree t;
  SectionCursor c = t.at(t.l2);
  t.add(numberedLine(100), t.l2);
  t.add(numberedLine(200), t.l2);

  // An item replaced by an item: the new one stands at the number, with its box.
  Item* replacement = numberedLine(100, 20.0f);
  EXPECT_TRUE(replaceItem(replacement, c));
  // The tree now holds this very item and not a copy, so the test must not free it after a
  // successful replace.
  EXPECT_EQ(findItem(t.l2, 100), replacement);
  EXPECT_FLOAT_EQ(entryBox(findEntry(t.l2, 100)).xmin, 20.0f);
  // The section's own box has to grow with the new line, which ends at 20 + 1.
  EXPECT_FLOAT_EQ(t.l2->box.xmax, 21.0f);

  // An item replaced by a section: the entry is swapped.
  EXPECT_TRUE(replaceItem(newNamedSectionItem("NEW", 200), c));
  ItemTreeNode* swapped = findSectionNode(t.l2, 200);
  ASSERT_NE(swapped, nullptr);
  EXPECT_EQ(testing::nameOf(swapped).substr(0, 3), "NEW");
  // The new node must be linked to its parent as the old one was, and it keeps the number 200.
  EXPECT_EQ(swapped->record->parentSection, t.l2);
  EXPECT_EQ(testing::directNumbers(t.l2), (std::vector<int>{100, 200}));

  // No such number, or a status already set: the item stays with the caller.
  Item* stray = numberedLine(900);
  EXPECT_FALSE(replaceItem(stray, c));
  engineGlobals().statusCode.set("UXXXXX");
  EXPECT_FALSE(replaceItem(stray, c));
  freeItem(&stray);
}

TEST(SectionCursor, ReplacingAnExternalSectionKeepsItsWorkspace) {
  testing::StatusGuard guard;
  TreeWorkspace content;
  CursorTree outer;
  content.add(numberedLine(100));
  ItemTreeNode* ext = outer.addSection("EXT", 300);
  testing::makeExternal(ext, &content.workspace, identityTransform());
  ASSERT_EQ(content.workspace.useCount, 1);
  EXPECT_TRUE(replaceItem(numberedLine(300), outer.at(outer.root())));
  // The section gives its one use back when it is replaced. The workspace itself belongs to the
  // content object of this test, which is still alive.
  EXPECT_EQ(content.workspace.useCount, 0);
  EXPECT_NE(findItem(outer.root(), 300), nullptr);
}

}  // namespace section_cursor_test
}  // namespace
}  // namespace engine
