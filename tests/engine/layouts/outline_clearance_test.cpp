// Clearances between placed outlines, press sheet limits and arc chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/vertical_clearance.h"
#include "engine/layouts/outline_clearance.h"
#include "engine/layouts/press_limits.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace outline_clearance_test {

// A counter-clockwise rectangle from (x0, y0) to (x1, y1).
Item* rectangle(float x0, float y0, float x1, float y1) {
  Item* list = nullptr;
  appendLine(x0, y0, x1, y0, &list);
  appendLine(x1, y0, x1, y1, &list);
  appendLine(x1, y1, x0, y1, &list);
  appendLine(x0, y1, x0, y0, &list);
  return list;
}

Transform2D shift(float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

int count(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

TEST(OutlineClearance, CopiesOfARectangleAreMeasuredEdgeToEdge) {
  ItemListPtr box{rectangle(0, 0, 100, 60)};
  // 110 apart in x: 10 between the right edge of one and the left of the other.
  EXPECT_NEAR(placementClearance(box.get(), identityTransform(), shift(110, 0), true), 10.0f, 0.005f);
  // 75 apart in y: 15 between the top of one and the bottom of the other.
  EXPECT_NEAR(placementClearance(box.get(), identityTransform(), shift(0, 75), false), 15.0f, 0.005f);
  // Overlapping by 4 along x.
  EXPECT_NEAR(placementClearance(box.get(), identityTransform(), shift(96, 0), true), -4.0f, 0.005f);
}

TEST(OutlineClearance, TurnedOutlinesMeasureAlongTheTurnedAxis) {
  ItemListPtr a{rectangle(0, 0, 100, 60)};
  ItemListPtr b{rectangle(0, 80, 100, 140)};
  // Straight up: 20 between them.
  EXPECT_NEAR(outlineClearance(nullptr, a.get(), b.get(), 0), 20.0f, 0.005f);
  ItemListPtr c{rectangle(130, 0, 230, 60)};
  // c lies 30 right of a: a quarter turn makes "right" the up direction,
  // three make "left" it.
  EXPECT_NEAR(outlineClearance(nullptr, a.get(), c.get(), 1), 30.0f, 0.005f);
  EXPECT_NEAR(outlineClearance(nullptr, c.get(), a.get(), 3), 30.0f, 0.005f);
}

// A triangle's slanted top under a flat bottom: the gap is smallest at the
// apex (by hand: apex at y 50, the bottom at y 70).
TEST(OutlineClearance, SetsOfLinesGiveTheSmallestGapOverTheirSharedRange) {
  Item* lower = nullptr;
  appendLine(0, 0, 50, 50, &lower);
  appendLine(50, 50, 100, 0, &lower);
  Item* upper = nullptr;
  appendLine(-20, 70, 120, 70, &upper);
  ItemListPtr l{lower}, u{upper};
  EXPECT_NEAR(verticalClearance(l.get(), u.get()), 20.0f, 0.005f);
  // No shared x range: the smaller of the differences of tops and bottoms.
  Item* away = nullptr;
  appendLine(200, 90, 300, 130, &away);
  ItemListPtr w{away};
  EXPECT_NEAR(verticalClearance(l.get(), w.get()), 80.0f, 0.005f);
  EXPECT_GE(verticalClearance(nullptr, u.get()), 1e10f);
}

TEST(OutlineClearance, ABackwardRunOfAProfileBecomesVertical) {
  // Right, back left while rising, right again.
  Item* profile = nullptr;
  appendLine(0, 0, 50, 0, &profile);
  appendLine(50, 0, 40, 10, &profile);
  appendLine(40, 10, 100, 10, &profile);
  ItemListPtr p{profile};
  Item* head = p.release();
  EXPECT_TRUE(monotoneProfile(&head, true));
  p.reset(head);
  for (const Item* item = p.get(); item; item = item->next) {
    const SegmentGeom& s = static_cast<const LineItem*>(item)->geometry;
    EXPECT_LE(s.start.x - s.end.x, 0.01f);
  }
  Item* straight = rectangle(0, 0, 10, 10);
  ItemListPtr q{straight};
  Item* bottom = outlineProfile(q.get());
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(count(bottom), 1);
  EXPECT_FALSE(monotoneProfile(&bottom, false));
  freeItemList(&bottom);
}

TEST(PressLimits, BothPressesGiveTheSmallerSheetAndTheLargerMargins) {
  testing::LayoutFixture f;
  const float die[] = {1600, 1200, 10, 12, 14, 16};
  const float print[] = {1500, 1300, 11, 11, 15, 15};
  const char* members[] = {"MAXW", "MAXH", "TOP", "LEFT", "BOTTOM", "RIGHT"};
  for (int i = 0; i < 6; ++i) f.set(std::string("DPRS.") + members[i], die[i]);
  PressLimits limits;
  // No printing press maximum: no valid sheet.
  EXPECT_FALSE(readPressSheetLimits(&f.ws, &limits));
  for (int i = 0; i < 6; ++i) f.set(std::string("PPRS.") + members[i], print[i]);
  ASSERT_TRUE(readPressSheetLimits(&f.ws, &limits));
  EXPECT_FLOAT_EQ(limits.maxWidth, 1500.0f);
  EXPECT_FLOAT_EQ(limits.maxHeight, 1200.0f);
  EXPECT_FLOAT_EQ(limits.top, 11.0f);
  EXPECT_FLOAT_EQ(limits.left, 12.0f);
  EXPECT_FLOAT_EQ(limits.bottom, 15.0f);
  EXPECT_FLOAT_EQ(limits.right, 16.0f);
}

// Radius 10, a half turn, tolerance 0.5: trunc(pi / (2 acos(0.95)) + 0.95)
// = 5 chords, their ends on the arc.
TEST(PressLimits, ArcsBecomeChordsOnTheArc) {
  LineItem* arc = makeLine({10, 0}, {-10, 0});
  arc->geometry.radius = 10;
  arc->geometry.centre = {0, 0};
  arc->geometry.sweep = 3.14159265f;
  Item* list = arc;
  flattenArcs(0.5f, &list);
  ItemListPtr held{list};
  const int expected = static_cast<int>(std::trunc(3.14159265 / (2 * std::acos(0.95)) + 0.95));
  ASSERT_EQ(expected, 5);
  EXPECT_EQ(count(held.get()), expected);
  for (const Item* item = held.get(); item; item = item->next) {
    const SegmentGeom& s = static_cast<const LineItem*>(item)->geometry;
    EXPECT_LE(s.radius, 0.0f);
    EXPECT_NEAR(std::sqrt(s.end.x * s.end.x + s.end.y * s.end.y), 10.0f, 0.005f);
  }
  // A tolerance as large as the radius gives one straight line.
  LineItem* small = makeLine({1, 0}, {-1, 0});
  small->geometry.radius = 1;
  small->geometry.sweep = 3.14159265f;
  Item* one = small;
  flattenArcs(1.0f, &one);
  EXPECT_EQ(count(one), 1);
  freeItemList(&one);
}

}  // namespace outline_clearance_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace outline_clearance_test {

// Entries of a 100 x 60 design on ":L1", gutter 5 and margins 10: the first
// lies 0.04 from the left margin and is put onto it; the second keeps the
// gutter to it and follows; the third, 9 away (beyond the band of 8.05), is
// no neighbour and stays.
TEST(TightenLayout, EntriesFollowTheSeedOntoTheMarginAtTheGutter) {
  testing::LayoutFixture f;
  f.set("STDR.P1.MARL", 10);
  f.set("STDR.P1.MARB", 10);
  f.set("STDR.P1.GUTTER", 5);
  EngineContext* design = f.addDesign("D1.XRQ");
  Item* lines = rectangle(0, 0, 100, 60);
  int16_t number = 100;
  for (Item* item = lines; item;) {
    Item* next = item->next;
    item->next = nullptr;
    item->number = number;
    number = static_cast<int16_t>(number + 100);
    ItemTreeNode* node = nullptr;
    insertItemInSection(design, item, design->root, &node);
    item = next;
  }
  refreshNodePath(design->root);
  ItemTreeNode* a = f.place(design, 0, 10.04f);
  ItemTreeNode* b = f.place(design, 0, 115.04f);
  ItemTreeNode* c = f.place(design, 0, 224.04f);
  tightenLayout(&f.ws, 1, &f.ws, f.mainLayer);
  EXPECT_NEAR(a->box.xmin, 10.0f, 0.005f);
  EXPECT_NEAR(b->box.xmin, 115.0f, 0.005f);
  EXPECT_NEAR(c->box.xmin, 224.04f, 0.005f);
  EXPECT_NEAR(a->box.ymin, 0.0f, 0.005f);  // 10 below the bottom margin: not put onto it
}

}  // namespace outline_clearance_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace outline_clearance_test {

// Two small bleed loops well inside a 200 x 100 outline: they are joined
// with the outline inset by 12.5, which holds both (by hand: 12.5..187.5 x
// 12.5..87.5); a single closed loop is only turned counter-clockwise.
TEST(PressLimits, BleedLoopsJoinTheLargestInsetThatHoldsThem) {
  ItemListPtr outline{rectangle(0, 0, 200, 100)};
  Item* loops = rectangle(20, 20, 40, 40);
  appendItemChain(rectangle(150, 60, 170, 80), &loops);
  for (Item* item = loops; item; item = item->next) item->typeCode = 7;
  makeBleedRegion(nullptr, outline.get(), &loops);
  ItemListPtr region{loops};
  ASSERT_NE(region.get(), nullptr);
  BoundingBox box = emptyBox();
  for (const Item* item = region.get(); item; item = item->next) {
    const SegmentGeom& s = static_cast<const LineItem*>(item)->geometry;
    for (const Point2D& p : {s.start, s.end}) {
      box.xmin = std::min(box.xmin, p.x);
      box.xmax = std::max(box.xmax, p.x);
      box.ymin = std::min(box.ymin, p.y);
      box.ymax = std::max(box.ymax, p.y);
    }
    EXPECT_EQ(item->typeCode, 7);
  }
  EXPECT_NEAR(box.xmin, 12.5f, 0.005f);
  EXPECT_NEAR(box.xmax, 187.5f, 0.005f);
  EXPECT_NEAR(box.ymin, 12.5f, 0.005f);
  EXPECT_NEAR(box.ymax, 87.5f, 0.005f);

  // Clockwise, one closed loop: reversed, nothing else.
  Item* single = nullptr;
  appendLine(0, 0, 0, 10, &single);
  appendLine(0, 10, 10, 10, &single);
  appendLine(10, 10, 10, 0, &single);
  appendLine(10, 0, 0, 0, &single);
  makeBleedRegion(nullptr, outline.get(), &single);
  ItemListPtr one{single};
  EXPECT_EQ(count(one.get()), 4);
  EXPECT_NEAR(static_cast<const LineItem*>(one.get())->geometry.end.x, 10.0f, 0.005f);
}

}  // namespace outline_clearance_test
}  // namespace
}  // namespace engine
