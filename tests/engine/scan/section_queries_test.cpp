// Walking a section for its lines and curves and its rightmost point, and
// whether an item list selects an item where it lies.
#include "engine/scan/section_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "../sections/tree_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace section_queries_test {

using testing::TreeWorkspace;

struct QueryTree : TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  SectionCursor at(ItemTreeNode* section) {
    SectionCursor c;
    c.workspace = &workspace;
    c.section = section;
    return c;
  }
};

TEST(SectionQueries, LinesCurvesAndTheRightmostPoint) {
  QueryTree t;
  ItemTreeNode* sub = t.addSection("SUB", 500);
  t.add(testkit::line({0, 0}, {10, 0}, {.type = 0, .number = 100}));
  t.add(testkit::line({3, 3}, {10.015f, 3}, {.type = 0, .number = 100}), sub);  // farther right, long
  t.add(testkit::line({10.03f, 5}, {10.03f, 5.01f}, {.type = 0, .number = 200}), sub);  // short: not farther by 0.022
  auto* text = newItemOf<TextItem>();
  text->number = 300;
  t.add(text);
  Item* list = collectLinesAndBeziers(t.at(t.root()));
  EXPECT_EQ(countItems(list), 3);
  freeItemList(&list);
  Point2D p;
  SegmentGeom g;
  ASSERT_TRUE(rightmostPoint(t.at(t.root()), &p, &g));
  EXPECT_FLOAT_EQ(p.x, 10.015f);
  EXPECT_FLOAT_EQ(g.start.y, 3.0f);
  // A short segment more than 0.022 farther right wins.
  t.add(testkit::line({10.05f, 7}, {10.05f, 7.01f}, {.type = 0, .number = 300}), sub);
  ASSERT_TRUE(rightmostPoint(t.at(t.root()), &p, &g));
  EXPECT_FLOAT_EQ(p.x, 10.05f);
  QueryTree empty;
  EXPECT_FALSE(rightmostPoint(empty.at(empty.root()), &p, &g));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// The root holds a line (0,0)-(2,1), SUB a line (5,5)-(6,8), a class-99
// section a far line, and L1 a line (10,0)-(12,3) and a picture up to
// (51,51), which only a layout leaves out of L1's box.
TEST(SectionQueries, TheBoxOfASectionBySubSectionsAndTheMainLayer) {
  QueryTree t;
  t.add(testkit::line({0, 0}, {2, 1}, {.type = 0, .number = 100}));
  t.add(testkit::line({5, 5}, {6, 8}, {.type = 0, .number = 100}), t.addSection("SUB", 200));
  ItemTreeNode* skipped = t.addSection("NINETY9", 300);
  skipped->record->sectionClass = 99;
  t.add(testkit::line({100, 100}, {101, 101}, {.type = 0, .number = 100}), skipped);
  ItemTreeNode* layer = t.addSection("L1", 400);
  t.add(testkit::line({10, 0}, {12, 3}, {.type = 0, .number = 100}), layer);
  auto* picture = newItemOf<ImageItem>();
  picture->number = 200;
  picture->cornerSwitch = 1;
  picture->corners = {Point2D{50, 50}, Point2D{51, 50}, Point2D{50, 51}, Point2D{51, 51}};
  t.add(picture, layer);
  for (auto [mode, xmax, ymax] : {std::tuple{0, 51.0f, 51.0f}, {3, 12.0f, 8.0f}, {6, 12.0f, 8.0f}}) {
    t.workspace.mode = mode;
    BoundingBox box;
    ASSERT_TRUE(cursorSectionBox(t.at(t.root()), nullptr, false, &box)) << mode;
    EXPECT_FLOAT_EQ(box.xmin, 0.0f) << mode;
    EXPECT_FLOAT_EQ(box.ymin, 0.0f) << mode;
    EXPECT_FLOAT_EQ(box.xmax, xmax) << mode;
    EXPECT_FLOAT_EQ(box.ymax, ymax) << mode;
  }
  QueryTree empty;
  BoundingBox box;
  EXPECT_FALSE(cursorSectionBox(empty.at(empty.root()), nullptr, true, &box));
  EXPECT_EQ(box.xmin, -1.0f);
  EXPECT_EQ(box.xmax, 1.0f);
  EXPECT_EQ(box.ymin, -1.0f);
  EXPECT_EQ(box.ymax, 1.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(SectionQueries, ListEntriesSelectItemsAndTheSectionsHoldingThem) {
  QueryTree t;
  ItemTreeNode* l1 = t.addSection("L1", 500);
  ItemTreeNode* sub = t.addSection("SUB", 300, l1);
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 100}), sub);
  ItemListEntry* list = newItemListEntryFor(t.at(l1), 300);  // L1's sub-section 3.00
  EXPECT_TRUE(isItemInListEntries(list, t.at(sub), 100));    // inside it
  EXPECT_TRUE(isItemInListEntries(list, t.at(l1), 300));
  EXPECT_FALSE(isItemInListEntries(list, t.at(l1), 100));
  EXPECT_FALSE(isItemInListEntries(list, t.at(t.root()), 300));  // another section
  list->ranges->first = 100;
  list->ranges->last = 200;
  EXPECT_FALSE(isItemInListEntries(list, t.at(sub), 100));  // SUB is 3.00, outside 1..2
  releaseItemList(&list);
}

TEST(SectionQueries, SectionsOfAClass) {
  QueryTree t;
  for (auto [name, n, c] : {std::tuple{"A", 100, 5}, std::tuple{"B", 200, 7}, std::tuple{"C", 300, 5}}) {
    ItemTreeNode* s = t.addSection(name, int16_t(n));
    s->record->sectionClass = int16_t(c);
  }
  ItemTreeNode* inner = t.addSection("D", 100, findSectionNode(t.root(), 100));
  inner->record->sectionClass = 5;  // inside a section found: not entered
  t.add(testkit::line({0, 0}, {1, 0}, {.type = 0, .number = 400}));
  SectionClassSearch search;
  startClassSearch(t.at(t.root()), nullptr, nullptr, 5, &search);
  std::vector<int> found;
  SectionCursor at;
  while (findNextSectionOfClass(&search, &at)) found.push_back(at.section->firstNumber);
  EXPECT_EQ(found, (std::vector<int>{100, 300}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // A design without parts has every line in its active parts.
  EXPECT_TRUE(lineTypeInActiveParts(&t.workspace, 1));
}

}  // namespace section_queries_test
}  // namespace
}  // namespace engine
