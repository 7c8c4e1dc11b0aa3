#include "engine/kernel/list_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_building_test {

const SegmentGeom& geom(const Item* item) {
  return static_cast<const LineItem*>(item)->geometry;
}

TEST(ListBuilding, BoxListRunsCounterclockwiseFromTheLowerLeft) {
  Item* list = boxToItemList(BoundingBox{0, 10, 0, 5}, 7).release();
  const float expected[4][5] = {{0, 0, 10, 0, 10}, {10, 0, 10, 5, 5}, {10, 5, 0, 5, 10}, {0, 5, 0, 0, 5}};
  const Item* item = list;
  for (const auto& e : expected) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->typeCode, 7);
    EXPECT_EQ(geom(item).start.x, e[0]);
    EXPECT_EQ(geom(item).start.y, e[1]);
    EXPECT_EQ(geom(item).end.x, e[2]);
    EXPECT_EQ(geom(item).end.y, e[3]);
    EXPECT_FLOAT_EQ(geom(item).length, e[4]);
    item = item->next;
  }
  EXPECT_EQ(item, nullptr);
  EXPECT_NEAR(itemListSignedArea(list), 50.0, testkit::kComputedTolerance);
  freeItemList(&list);

  // Corners given the other way round still give positive lengths.
  list = makeRectangleTyped({10, 5}, {0, 0}, 2).release();
  for (const Item* i = list; i; i = i->next) EXPECT_GT(geom(i).length, 0.0f);
  freeItemList(&list);
}

Item* chain(std::initializer_list<Point2D> points) {
  return testkit::path(points, testkit::kMadeLineType);
}

TEST(ListBuilding, RetracingPairsUnwindCompletely) {
  // A, B, C, C back, B back, D: the four middle items go.
  Item* list = chain({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 0}, {1, 0}, {1, 5}});
  removeRetracingPairs(list);
  ASSERT_EQ(countItems(list), 2);
  EXPECT_EQ(geom(list->next).end.y, 5);
  freeItemList(&list);

  // A closed list whose last item retraces its first loses both.
  list = chain({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}});
  appendItem(&list, makeLine({0, 0}, {-1, 0}));
  prependItem(&list, makeLine({-1, 0}, {0, 0}));
  removeBacktracks(&list);
  EXPECT_EQ(countItems(list), 4);
  freeItemList(&list);
}

TEST(ListBuilding, RotationsFindTheCornerAndTheLineType) {
  // A square started in the middle of its bottom side.
  Item* list = chain({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}});
  rotateListToCorner(&list);
  EXPECT_EQ(geom(list).start.x, 0);
  EXPECT_EQ(geom(list).start.y, 0);
  freeItemList(&list);

  // Types 3, 2, 2, 3: the run of 3 wraps round the end.
  list = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const int16_t types[] = {3, 2, 2, 3};
  int k = 0;
  for (Item* i = list; i; i = i->next) i->typeCode = types[k++];
  bool found = false;
  rotateListToLineType(3, &list, 2, &found);  // mode 2 leaves it
  EXPECT_TRUE(found);
  EXPECT_EQ(geom(list).start.x, 0);
  rotateListToLineType(3, &list, 0, &found);  // the wrapped run begins the list
  EXPECT_EQ(geom(list).start.y, 10);
  EXPECT_EQ(list->typeCode, 3);
  rotateListToLineType(9, &list, 0, &found);
  EXPECT_FALSE(found);
  freeItemList(&list);
}

TEST(ListBuilding, RibbonsCloseAroundTheirItem) {
  LineItem* line = makeLine({0, 0}, {10, 0});
  const ItemListPtr ribbon = itemRibbonRound(*line, 1);
  ASSERT_EQ(countItems(ribbon.get()), 4);
  int straight = 0;
  int caps = 0;
  for (const Item* i = ribbon.get(); i; i = i->next) {
    if (geom(i).radius < 0) {
      ++straight;
      EXPECT_NEAR(geom(i).length, 10, testkit::kComputedTolerance);
    } else {
      ++caps;
      EXPECT_NEAR(geom(i).radius, 1, testkit::kComputedTolerance);
    }
  }
  EXPECT_EQ(straight, 2);
  EXPECT_EQ(caps, 2);
  // Area by hand: a 10 x 2 band and a unit circle.
  EXPECT_NEAR(std::fabs(itemListSignedArea(ribbon.get())), 20 + M_PI, 1e-2);
  Item* l = line;
  freeItem(&l);
}

TEST(ListBuilding, BandOutlineOfAnLShape) {
  // A band 2 wide round an L of two lines 10 long, by hand: two 10 x 2
  // strips sharing a 1 x 1 square (the first strip ends flat at the corner),
  // half circles at the two free ends and the quarter circle of the second
  // line's round start outside the first strip: 39 + pi + pi / 4.
  Item* list = makeLine({0, 0}, {10, 0});
  appendItem(&list, makeLine({10, 0}, {10, 10}));
  listBandOutline(nullptr, 2, &list);
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(std::fabs(itemListSignedArea(list)), 39 + 1.25 * M_PI, 0.05);
  freeItemList(&list);
}

TEST(ListBuilding, CheckedBacktracksMarkLongEnoughRuns) {
  // Two runs of removed pairs: one of two pairs 2 long, one of one pair 1
  // long; only the first reaches two pairs and length 1.5.
  Item* list = chain({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}});
  appendItem(&list, makeLine({0, 0}, {0, 5}));
  appendItem(&list, makeLine({0, 5}, {0, 6}));
  appendItem(&list, makeLine({0, 6}, {0, 5}));
  appendItem(&list, makeLine({0, 5}, {3, 5}));
  Item* head = makeLine({-1, 0}, {0, 0});
  head->next = list;
  std::vector<Point2D> marks;
  BacktrackCheck check;
  check.given = true;
  check.minimumPairs = 2;
  check.minimumLength = 1.5f;
  check.context = &marks;
  check.mark = [](Point2D p, void* context) { static_cast<std::vector<Point2D>*>(context)->push_back(p); };
  removeBacktracksChecked(head, check);
  EXPECT_EQ(countItems(head), 3);  // the lead-in, up to (0,5) and across
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].x, 2);  // where the first run turned back
  EXPECT_EQ(marks[0].y, 0);
  freeItemList(&head);
}

TEST(ListBuilding, TreeBoxUnderATransformSkipsConstructionItems) {
  Item* list = makeRectangle(0, 0, 4, 2).release();
  ConItem* con = newItemOf<ConItem>();
  con->point = {100, 100};
  con->vector = {1, 0};
  appendItem(&list, con);
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  Transform2D t = identityTransform();
  t.ox = 10;
  BoundingBox box;
  itemTreeBox(tree, t, &box);
  EXPECT_FLOAT_EQ(box.xmin, 10);
  EXPECT_FLOAT_EQ(box.xmax, 14);
  EXPECT_FLOAT_EQ(box.ymax, 2);
  freeItemTree(&tree);
}

}  // namespace list_building_test
}  // namespace
}  // namespace engine
