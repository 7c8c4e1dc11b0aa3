#include "engine/walks/section_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace section_lines_test {

using testing::TreeWorkspace;

Item* typedLine(int16_t number, int16_t lineType, float x) {
  Item* line = testing::numberedLine(number, x);
  line->typeCode = lineType;
  return line;
}

// Root: a type-5 line; section A: type-5 and type-1 lines, a text and
// section B holding a type-5 quarter-circle Bezier; external section X (in A)
// shows a workspace with a type-5 line, shifted by 100.
// The shown workspace outlives the design's tree that refers to it.
struct ExternalContent {
  TreeWorkspace content;
};
struct Design : ExternalContent, TreeWorkspace {
  Design() {
    add(typedLine(100, 5, 0));
    ItemTreeNode* a = addSection("A", 200);
    add(typedLine(201, 5, 10), a);
    add(typedLine(202, 1, 20), a);
    auto* text = newItemOf<TextItem>();
    text->number = 203;
    text->typeCode = 5;
    add(text, a);
    ItemTreeNode* b = addSection("B", 300, a);
    auto* curve = newItemOf<BezierItem>();
    curve->number = 301;
    curve->typeCode = 5;
    curve->pointage = 2;
    curve->start = {10, 0};
    curve->control1 = {10, 5.523f};
    curve->control2 = {5.523f, 10};
    curve->end = {0, 10};
    add(curve, b);
    content.add(typedLine(100, 5, 0));
    testing::makeExternal(addSection("X", 400, a), &content.workspace, testing::shift(100, 0));
  }
};

TEST(SectionLines, CollectsTheTypeFromTheSectionAndItsSubSections) {
  testing::StatusGuard guard;
  Design d;
  Item* lines = collectSectionLinesOfType(&d.workspace, "A", 5);
  ASSERT_NE(lines, nullptr);
  std::vector<Item*> items;
  for (Item* item = lines; item; item = item->next) items.push_back(item);
  ASSERT_GE(items.size(), 3u);
  for (Item* item : items) {
    ASSERT_NE(asLine(item), nullptr);  // the Bezier came back as arcs
    EXPECT_EQ(item->typeCode, 5);
  }
  // Walk order: 2.01, then the arcs of 3.01, then the external line moved.
  EXPECT_EQ(asLine(items.front())->geometry.start.x, 10.0f);
  EXPECT_EQ(asLine(items.back())->geometry.start.x, 100.0f);
  for (size_t i = 1; i + 1 < items.size(); ++i) {
    EXPECT_NEAR(asLine(items[i])->geometry.radius, 10.0f, 0.02f) << i;
    EXPECT_EQ(asLine(items[i])->pointage, 2);
  }
  freeItemList(&lines);

  // The stored items are untouched: still one Bezier in B.
  Item* again = collectSectionLinesOfType(&d.workspace, "A:B", 5);
  EXPECT_GE(countItems(again), 1);
  freeItemList(&again);
}

TEST(SectionLines, NothingForAMissingSectionOrType) {
  testing::StatusGuard guard;
  Design d;
  EXPECT_EQ(collectSectionLinesOfType(&d.workspace, "Z", 5), nullptr);
  EXPECT_EQ(collectSectionLinesOfType(&d.workspace, "A", 9), nullptr);
  EXPECT_EQ(collectSectionLinesOfType(nullptr, "A", 5), nullptr);
  Item* one = collectSectionLinesOfType(&d.workspace, "A", 1);
  EXPECT_EQ(countItems(one), 1);
  freeItemList(&one);
}

}  // namespace section_lines_test
}  // namespace
}  // namespace engine
