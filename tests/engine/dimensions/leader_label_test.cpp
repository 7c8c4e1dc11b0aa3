// Leader labels laid out into their sub-sections: order and numbers, the
// extension by anchor, the arrow's head from the size code, and the box.
#include "engine/dimensions/leader_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace leader_label_test {

// The direct children of a section in number order: sub-sections and items.
void children(ItemTreeNode* node, bool top, std::vector<ItemTreeNode*>& out) {
  // An empty branch ends the walk, so callers may pass a null label and get an empty list.
  if (!node) return;
  // A node with a record is a sub-section and is listed without being opened, so its own contents
  // never mix with its siblings. A node with neither a record nor the leaf kind is only a joint of
  // the tree and is walked through. With top set, the starting node is opened even though it has a
  // record itself.
  if (!top && (node->record || node->kind == kLeafNode)) {
    out.push_back(node);
    return;
  }
  // The first branch is walked before the second. This gives the left-to-right order on which
  // layout() relies when it compares the numbers as one string.
  children(node->first, false, out);
  children(node->second, false, out);
}

// The name is cut at its first blank, and a name without a blank is kept whole, because substr
// then runs to the end. The node must have a record, so callers test that before they ask for the
// name.
std::string nameOf(const ItemTreeNode* node) {
  std::string name(node->record->name.data(), node->record->name.size());
  return name.substr(0, name.find(' '));
}

// Each test lays out into the section in label. The tests that try several settings free that
// section and make a new one between builds, so that sub-sections of one build are not counted in
// the next.
class LeaderLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The status is reached through a global function and not through the fixture, so a code left
    // by an earlier test would otherwise still be set here.
    clearStatus(engineStatus());
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    label = newNamedSectionNode("LTL1");
  }
  void TearDown() override {
    // The label is freed while the workspace is still whole, and the workspace's members are
    // destructed last. Tests that replace the label leave only the newest one for this call.
    freeItemTree(&label);
    releaseWorkspace(&workspace);
    destructWorkspaceMembers(&workspace);
  }
  // Only size, width and height are set, so the text has no characters. The layout tests hand the
  // item to buildLeaderLabel and do not free it, while the preview test keeps it in an
  // ItemListPtr.
  static TextItem* text(float width, float height, float size) {
    auto* t = newItemOf<TextItem>();
    t->placement.size = size;
    t->placement.width = width;
    t->placement.height = height;
    return t;
  }
  // The sub-sections' names with their numbers, "FILL@100 A@200 ...".
  std::string layout() {
    std::vector<ItemTreeNode*> nodes;
    children(label, true, nodes);
    std::string out;
    for (ItemTreeNode* node : nodes) {
      // Leaves directly under the label have no record and so no name to print.
      if (!node->record) continue;
      if (!out.empty()) out += ' ';
      out += nameOf(node) + "@" + std::to_string(node->firstNumber);
    }
    return out;
  }
  // Gives the items of the first sub-section with this name, or an empty list if there is none.
  // The pointers still belong to the label's tree and end with it, so they must not be used after
  // the label is freed.
  std::vector<Item*> itemsIn(const char* name) {
    std::vector<ItemTreeNode*> nodes;
    children(label, true, nodes);
    for (ItemTreeNode* node : nodes) {
      if (!node->record || nameOf(node) != name) continue;
      std::vector<ItemTreeNode*> leaves;
      // The sub-section has a record, so it must be opened as the top node. Without that the walk
      // would return the sub-section itself in place of its leaves.
      children(node, true, leaves);
      std::vector<Item*> items;
      for (ItemTreeNode* leaf : leaves) forEachLeafItem(leaf, [&](Item* item) { items.push_back(item); });
      return items;
    }
    return {};
  }
  // A null result means that the label has no such sub-section, which is how the tests check that
  // a part was left out.
  ItemTreeNode* subsection(const char* name) {
    std::vector<ItemTreeNode*> nodes;
    children(label, true, nodes);
    for (ItemTreeNode* node : nodes)
      if (node->record && nameOf(node) == name) return node;
    return nullptr;
  }

  EngineContext workspace{engine::engineServices()};
  ItemTreeNode* label = nullptr;
};

// Numbers go up by 100 over the parts that are present, without gaps for those left out. A is
// therefore 200 after a fill, 100 when only the arrow and the text exist, and 300 after a frame
// and an extension.
TEST_F(LeaderLabel, SubsectionsAreNumberedInTheirOrder) {
  LeaderLabelSettings filled;
  filled.fill = true;
  filled.fillColour = 4;
  ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(10, 4, 3), {0, 0}, {-20, -20}, 3, filled));
  EXPECT_EQ(layout(), "FILL@100 A@200 T@300");
  // The section class is 1000 plus the colour: fill colour 4 gives 1004 here, and further down
  // colour 0 gives 1000 and colour 2 gives 1002.
  EXPECT_EQ(subsection("FILL")->record->sectionClass, 1004);
  EXPECT_EQ(subsection("FILL")->record->marginMode, 10);
  EXPECT_EQ(itemsIn("FILL").size(), 4u);
  EXPECT_EQ(itemsIn("FILL")[0]->typeCode, 14);

  freeItemTree(&label);
  label = newNamedSectionNode("LTL1");
  // Default settings ask for no fill, frame or extension, which leaves the arrow and the text.
  LeaderLabelSettings plain;
  ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(10, 4, 3), {0, 0}, {-20, -20}, 3, plain));
  EXPECT_EQ(layout(), "A@100 T@200");
  EXPECT_EQ(subsection("A")->record->sectionClass, 1000);  // colour 0

  // Frame and extension with a shaft width: their margins carry it.
  freeItemTree(&label);
  label = newNamedSectionNode("LTL1");
  LeaderLabelSettings all;
  all.border = 1;
  // The long flag and a length are both needed for the extension L. The last part of the next test
  // shows the flag alone giving none.
  all.longFlag = 1;
  all.extensionLength = 5;
  all.shaftWidth = 0.5f;
  all.colour = 2;
  ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(10, 4, 3), {0, 0}, {-20, -20}, 3, all));
  EXPECT_EQ(layout(), "R@100 L@200 A@300 T@400");
  EXPECT_EQ(subsection("R")->record->marginMode, 7);
  EXPECT_FLOAT_EQ(subsection("R")->record->margin, 0.5f);
  EXPECT_EQ(subsection("L")->record->marginMode, 4);
  EXPECT_EQ(subsection("T")->record->sectionClass, 1002);
  // From here on this list hides the fixture's text() helper, so a further label in this test
  // would have to be built before this line.
  const std::vector<Item*> text = itemsIn("T");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]->kind, ItemKind::Text);
  // The anchor 3 passed to the build comes back as the justification of the text.
  EXPECT_EQ(static_cast<TextItem*>(text[0])->justification, 3);
}

// Anchors 5 and 7 carry the extension to the right, 10 + 4 = 14, and anchors 1 and 3 to the left,
// 10 - 4 = 6. The text angle is 0, so y stays at 10. The arrow has to start where the extension
// ends, not at the text, and to end at the tip in the origin.
TEST_F(LeaderLabel, ExtensionByAnchorAndTheArrowFromItsEnd) {
  struct Case {
    int16_t anchor;
    Point2D end;
  };
  // Text angle 0, extension 4 from the text position (10, 10).
  const Case cases[] = {{5, {14, 10}}, {3, {6, 10}}, {1, {6, 10}}, {7, {14, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    freeItemTree(&label);
    label = newNamedSectionNode("LTL1");
    LeaderLabelSettings settings;
    settings.longFlag = 1;
    settings.extensionLength = 4;
    ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(8, 3, 3), {10, 10}, {0, 0}, c.anchor, settings));
    const std::vector<Item*> line = itemsIn("L");
    ASSERT_EQ(line.size(), 1u);
    // This refers into the label's tree and holds only until the next round frees that tree.
    const SegmentGeom& g = static_cast<LineItem*>(line[0])->geometry;
    EXPECT_FLOAT_EQ(g.end.x, c.end.x);
    EXPECT_FLOAT_EQ(g.end.y, c.end.y);
    const auto* arrow = static_cast<ArrowItem*>(itemsIn("A")[0]);
    EXPECT_FLOAT_EQ(arrow->start.x, c.end.x);
    EXPECT_FLOAT_EQ(arrow->end.x, 0.0f);
  }
  // The long flag with no length: no extension, the arrow from the text.
  freeItemTree(&label);
  label = newNamedSectionNode("LTL1");
  LeaderLabelSettings none;
  none.longFlag = 1;
  ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(8, 3, 3), {10, 10}, {0, 0}, 5, none));
  // The sub-section must be missing altogether, not present and empty.
  EXPECT_EQ(subsection("L"), nullptr);
  EXPECT_FLOAT_EQ(static_cast<ArrowItem*>(itemsIn("A")[0])->start.x, 10.0f);
}

// The text size is 2 in every row. Codes 0 and 5 give a head of 2 and code 1 gives 0.92. Negative
// settings fall back to zero: a shaft width of -1 becomes 0 and head type -1 becomes 0, while a
// width of 0.25 and type 3 are kept.
TEST_F(LeaderLabel, ArrowHeadSizeShaftAndType) {
  struct Case {
    int16_t code;
    float size;
    float shaft;
    int16_t headType;
    float width;
    int16_t head;
  };
  const Case cases[] = {{0, 2.0f, 0.0f, -1, 0.0f, 0}, {5, 2.0f, -1.0f, 3, 0.0f, 3}, {1, 0.92f, 0.25f, 0, 0.25f, 0}};
  for (const Case& c : cases) {
    freeItemTree(&label);
    label = newNamedSectionNode("LTL1");
    LeaderLabelSettings settings;
    settings.headSizeCode = c.code;
    settings.shaftWidth = c.shaft;
    settings.headType = c.headType;
    ASSERT_TRUE(buildLeaderLabel(&workspace, label, text(8, 3, 2), {10, 10}, {0, 0}, 3, settings));
    const auto* arrow = static_cast<ArrowItem*>(itemsIn("A")[0]);
    EXPECT_EQ(arrow->typeCode, 20);
    EXPECT_FLOAT_EQ(arrow->size, c.size);
    EXPECT_FLOAT_EQ(arrow->width, c.width);
    EXPECT_EQ(arrow->head, c.head);
  }
}

// Before the turn the 4 by 2 box has its first corner at (-2, -1) and its second at (2, -1). A
// quarter turn takes (x, y) to (-y, x), which gives (1, -2) and (1, 2). Positions are compared
// with a tolerance because the angle is a rounded float.
TEST(LeaderLabelBox, FourLinesAroundTheTurnedBox) {
  Item* box = makeBoxItems({0, 0}, 4, 2, 1.5707963f, 20);
  std::vector<const LineItem*> lines;
  for (Item* item = box; item; item = item->next) lines.push_back(static_cast<const LineItem*>(item));
  ASSERT_EQ(lines.size(), 4u);
  // The lines are numbered in hundreds, so the fourth carries 400. The preview test finds the last
  // side of the frame by the same number.
  EXPECT_EQ(lines[3]->number, 400);
  // Turned a quarter: the first corner at (1, -2), the width along y.
  EXPECT_NEAR(lines[0]->geometry.start.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lines[0]->geometry.start.y, -2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(lines[0]->geometry.end.y, 2.0f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(lines[0]->geometry.length, 4.0f);
  // A straight side is marked by the radius -1, since a real arc has a positive one.
  EXPECT_FLOAT_EQ(lines[0]->geometry.radius, -1.0f);
  // The vector only borrowed the lines, so the list is freed once, from its head, after the last
  // check.
  freeItemList(&box);
}

// The preview of a label of a text 8 by 3 at (10, 10), tip at the origin,
// extension 4: a moving text alone is its geometry; the full preview adds
// the extension (2.00), the leader (3.00) and the frame in line type 1. A
// negative code is chosen for the tip: with the long flag and the text
// ahead of the tip, 3 (the extension ends at (6, 10)).
TEST_F(LeaderLabel, PreviewTextAloneOrWithExtensionLeaderAndFrame) {
  LeaderLabelSettings settings;
  settings.longFlag = 1;
  settings.extensionLength = 4;
  settings.border = 1;
  // This text has a size but no characters, and the preview then returns null, not an empty frame.
  ItemListPtr blank(text(8, 3, 3));
  EXPECT_EQ(previewLeaderLabel(&workspace, {0, 0}, {10, 10}, settings, *static_cast<TextItem*>(blank.get()), false, 5),
            nullptr);
  ItemListPtr words(text(8, 3, 3));
  packStdString("AB", &static_cast<TextItem*>(words.get())->text);
  const TextItem& shown = *static_cast<TextItem*>(words.get());
  // Picks the lines that could be the extension, the leader or the frame. Strokes of the letters
  // may carry the same numbers, so they can pass this filter too.
  const auto lines = [](const ItemListPtr& list) {
    std::vector<const LineItem*> out;
    for (const Item* item = list.get(); item; item = item->next)
      if (item->kind == ItemKind::Line && (item->number == 200 || item->number == 300 || item->typeCode == 1))
        out.push_back(static_cast<const LineItem*>(item));
    return out;
  };
  ItemListPtr moving(previewLeaderLabel(&workspace, {0, 0}, {10, 10}, settings, shown, false, 5));
  // The moving preview holds the text alone. Its count of matching lines is the base that the full
  // preview is measured against.
  const size_t textPieces = lines(moving).size();
  struct Case {
    int16_t code;
    Point2D end;
  };
  for (const Case& c : {Case{5, {14, 10}}, Case{-1, {6, 10}}}) {
    SCOPED_TRACE(c.code);
    ItemListPtr full(previewLeaderLabel(&workspace, {0, 0}, {10, 10}, settings, shown, true, c.code));
    const std::vector<const LineItem*> all = lines(full);
    // One extension, one leader and the four sides of the frame make six more lines. They come
    // after the text, so the extension is sixth from the end and the leader fifth.
    ASSERT_EQ(all.size(), textPieces + 6);
    const LineItem* extension = all[all.size() - 6];
    const LineItem* leader = all[all.size() - 5];
    EXPECT_EQ(extension->number, 200);
    EXPECT_NEAR(extension->geometry.start.x, 10.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(extension->geometry.end.x, c.end.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(extension->geometry.end.y, c.end.y, testkit::kRoundingTolerance);
    EXPECT_EQ(leader->number, 300);
    EXPECT_NEAR(leader->geometry.start.x, c.end.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(leader->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(leader->geometry.end.y, 0.0f, testkit::kRoundingTolerance);
    // The last line is the fourth side of the frame, and its length is the text height of 3.
    EXPECT_EQ(all.back()->number, 400);
    EXPECT_FLOAT_EQ(all.back()->geometry.length, 3.0f);
  }
}

}  // namespace leader_label_test
}  // namespace
}  // namespace engine
