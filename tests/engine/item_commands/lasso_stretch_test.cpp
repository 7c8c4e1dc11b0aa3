// One stretch record applied to its item by the lasso move.
#include "engine/item_commands/lasso_stretch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/line_items.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace lasso_stretch_test {

constexpr float kNear = engine::kPointTolerance;

struct OwnedLine {
  LineItem* line;
  explicit OwnedLine(LineItem* l) : line(l) {}
  ~OwnedLine() {
    Item* item = line;
    freeItem(&item);
  }
};

TEST(StretchItemToPoints, AWholeMoveTakesTheRecordsPointsAndADegenerateLineCollapses) {
  const Transform2D shift{10, 0, 1, 0, 0, 1};
  OwnedLine a(makeLine({0, 0}, {5, 0}));
  StretchRecord record{a.line, nullptr, {10, 0}, {15, 2}};
  stretchItemToPoints(nullptr, shift, kStretchWhole, 1, record, a.line);
  EXPECT_NEAR(a.line->geometry.start.x, 10, kNear);
  EXPECT_NEAR(a.line->geometry.end.x, 15, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 2, kNear);
  EXPECT_NEAR(a.line->geometry.length, std::hypot(5.0f, 2.0f), kNear);

  OwnedLine dot(makeLine({1, 1}, {1.001f, 1}));
  StretchRecord onto{dot.line, nullptr, {30, 30}, {40, 40}};
  stretchItemToPoints(nullptr, shift, kStretchWhole, 1, onto, dot.line);
  EXPECT_NEAR(dot.line->geometry.start.x, 30, kNear);
  EXPECT_NEAR(dot.line->geometry.end.x, 30, kNear);
  EXPECT_NEAR(dot.line->geometry.end.y, 30, kNear);
}

TEST(StretchItemToPoints, OneEndMovesAndTheOtherStays) {
  const Transform2D shift{0, 3, 1, 0, 0, 1};
  OwnedLine a(makeLine({0, 0}, {10, 0}));
  StretchRecord start{a.line, nullptr, {0, 3}, {10, 0}};
  stretchItemToPoints(nullptr, shift, kStretchStart, 1, start, a.line);
  EXPECT_NEAR(a.line->geometry.start.y, 3, kNear);
  EXPECT_NEAR(a.line->geometry.end.x, 10, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 0, kNear);
  StretchRecord end{a.line, nullptr, {0, 3}, {10, 3}};
  stretchItemToPoints(nullptr, shift, kStretchEnd, 1, end, a.line);
  EXPECT_NEAR(a.line->geometry.start.y, 3, kNear);
  EXPECT_NEAR(a.line->geometry.end.y, 3, kNear);
}

// A counterclockwise quarter arc round the origin, radius 10, from (10, 0)
// to (0, 10); its end is pulled out to (0, 12).
TEST(StretchItemToPoints, WithKeepTwoAnArcKeepsBulgingToTheSameSide) {
  auto* arc = newItemOf<LineItem>();
  OwnedLine owned(arc);
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.centre = {0, 0};
  arc->geometry.radius = 10;
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = 15.707964f;
  StretchRecord record{arc, nullptr, {10, 0}, {0, 12}};
  stretchItemToPoints(nullptr, Transform2D{0, 2, 1, 0, 0, 1}, kStretchEnd, 2, record, arc);
  const SegmentGeom& g = arc->geometry;
  EXPECT_NEAR(g.end.y, 12, kNear);
  EXPECT_NEAR(g.start.x, 10, kNear);
  // The centre is equidistant from both ends and the arc still turns
  // counterclockwise by less than half a turn.
  const float r1 = std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y);
  const float r2 = std::hypot(g.end.x - g.centre.x, g.end.y - g.centre.y);
  EXPECT_NEAR(r1, r2, kNear);
  EXPECT_NEAR(g.radius, r1, kNear);
  EXPECT_GT(g.sweep, 0.0f);
  EXPECT_LT(g.sweep, 3.1415927f);
  // The middle of the arc lies right of the chord from start to end, as the
  // counterclockwise arc's did before (its middle (7.07, 7.07)).
  const float mid = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x) + g.sweep / 2;
  const float mx = g.centre.x + g.radius * std::cos(mid), my = g.centre.y + g.radius * std::sin(mid);
  const float cross = (g.end.x - g.start.x) * (my - g.start.y) - (g.end.y - g.start.y) * (mx - g.start.x);
  EXPECT_LT(cross, 0.0f);
}

// Lines in one section, handed to the lasso move by number.
struct Lasso : ::testing::Test {
  void SetUp() override { section = t.addSection("A", 100); }
  void TearDown() override {
    for (ItemListEntry** list : {&inside, &starts, &ends}) releaseItemList(list);
  }
  void line(int16_t n, Point2D a, Point2D b, ItemListEntry** list) {
    LineItem* item = makeLine(a, b);
    item->number = n;
    t.add(item, section);
    SectionCursor cursor;
    setSectionCursor(&t.workspace, section, &cursor);
    appendItemListEntry(newItemListEntryFor(cursor, n), list);
  }
  const SegmentGeom& at(int16_t n) { return asLine(findItem(section, n))->geometry; }
  testing::TreeWorkspace t;
  ItemTreeNode* section = nullptr;
  ItemListEntry* inside = nullptr;
  ItemListEntry* starts = nullptr;
  ItemListEntry* ends = nullptr;
};

TEST_F(Lasso, AStartSlidesAlongItsLineOrTurnsWhenItStandsSquare) {
  line(100, {0, 0}, {-10, -10}, &starts);  // 45 degrees to the move
  line(200, {50, 0}, {50, -10}, &starts);  // at right angles
  line(300, {70, 0}, {60, 0}, &ends);      // its end inside, along the move
  EXPECT_EQ(lassoMoveWithStretch(&t.workspace, 1, inside, starts, ends, Transform2D{10, 0, 1, 0, 0, 1}), nullptr);
  // 10 across, so 14.14 along the line: to (10, 10).
  EXPECT_NEAR(at(100).start.x, 10, kNear);
  EXPECT_NEAR(at(100).start.y, 10, kNear);
  EXPECT_NEAR(at(100).end.x, -10, kNear);
  EXPECT_NEAR(at(200).start.x, 60, kNear);
  EXPECT_NEAR(at(200).start.y, 0, kNear);
  EXPECT_NEAR(at(200).end.x, 50, kNear);
  EXPECT_NEAR(at(300).start.x, 70, kNear);
  EXPECT_NEAR(at(300).end.x, 70, kNear);
}

// The slid end of line 1.00 reaches (10, 10). Inside: 2.00 stands square to
// the move, 3.00 runs along it, and 4.00 hangs on 3.00.
TEST_F(Lasso, InsideLinesFollowASlidEndLinkByLink) {
  line(100, {0, 0}, {-10, -10}, &starts);
  line(200, {0, 0}, {0, 5}, &inside);
  line(300, {0, 0}, {5, 0}, &inside);
  line(400, {5, 0}, {8, 0}, &inside);
  line(500, {30, 30}, {31, 30}, &inside);  // touches nothing: moves with the transform
  lassoMoveWithStretch(&t.workspace, 1, inside, starts, ends, Transform2D{10, 0, 1, 0, 0, 1});
  EXPECT_NEAR(at(200).start.x, 10, kNear);
  EXPECT_NEAR(at(200).start.y, 10, kNear);
  EXPECT_NEAR(at(200).end.x, 10, kNear);  // where the transform put it
  EXPECT_NEAR(at(200).end.y, 5, kNear);
  EXPECT_NEAR(at(300).start.y, 10, kNear);
  EXPECT_NEAR(at(300).end.x, 15, kNear);
  EXPECT_NEAR(at(300).end.y, 10, kNear);
  EXPECT_NEAR(at(400).start.x, 15, kNear);
  EXPECT_NEAR(at(400).start.y, 10, kNear);
  EXPECT_NEAR(at(400).end.x, 18, kNear);
  EXPECT_NEAR(at(400).end.y, 10, kNear);
  EXPECT_NEAR(at(500).start.x, 40, kNear);
  EXPECT_NEAR(at(500).start.y, 30, kNear);
}

// A quarter arc round the origin, radius 10, from (10, 0) to (0, 10) with
// its end in the lasso; a move of 2 to the left takes the end along the
// circle to x = -2. The radius dimension's arrow stood at half the arc.
TEST_F(Lasso, ARadiusDimensionKeepsItsArrowAtTheSameFractionOfTheArc) {
  auto* arc = newItemOf<LineItem>();
  arc->number = 100;
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.radius = 10;
  arc->geometry.sweep = 1.5707964f;
  arc->geometry.length = 15.707964f;
  t.add(arc, section);
  auto* dim = newDimensionItem(ItemKind::Radius);
  dim->number = 200;
  dim->dimensionKind = 7;
  dim->value = 10;
  dim->placement.size = 2;
  const float h = 7.0710678f;
  dim->points = {Point2D{12, 12}, Point2D{h, h}, Point2D{1, 1}, Point2D{0, 0}};
  t.add(dim, section);
  SectionCursor cursor;
  setSectionCursor(&t.workspace, section, &cursor);
  appendItemListEntry(newItemListEntryFor(cursor, 100), &ends);
  appendItemListEntry(newItemListEntryFor(cursor, 200), &inside);
  lassoMoveWithStretch(&t.workspace, 2, inside, starts, ends, Transform2D{-2, 0, 1, 0, 0, 1});
  const SegmentGeom& g = at(100);
  EXPECT_NEAR(g.end.x, -2, kNear);
  EXPECT_NEAR(g.end.y, std::sqrt(96.0f), kNear);
  EXPECT_NEAR(g.radius, 10, kNear);
  // Half of the sweep pi/2 + asin(0.2).
  const double half = (1.5707963 + std::asin(0.2)) / 2;
  const auto* moved = asDimension(findItem(section, 200));
  ASSERT_NE(moved, nullptr);
  EXPECT_NEAR(moved->points[1].x, 10 * std::cos(half), 0.01);
  EXPECT_NEAR(moved->points[1].y, 10 * std::sin(half), 0.01);
  EXPECT_NEAR(moved->points[3].x, 0, kNear);
  EXPECT_NEAR(moved->value, 10, 0.01);
}

TEST_F(Lasso, ADistanceDimensionInsideMovesWithTheLasso) {
  auto* dim = newDimensionItem(ItemKind::Distance);
  dim->number = 300;
  dim->dimensionKind = 5;
  dim->value = 10;
  dim->placement.size = 2;
  dim->points = {Point2D{0, 5}, Point2D{10, 5}, Point2D{0, 1}, Point2D{10, 1}};
  t.add(dim, section);
  SectionCursor cursor;
  setSectionCursor(&t.workspace, section, &cursor);
  appendItemListEntry(newItemListEntryFor(cursor, 300), &inside);
  lassoMoveWithStretch(&t.workspace, 1, inside, starts, ends, Transform2D{3, 4, 1, 0, 0, 1});
  const auto* moved = asDimension(findItem(section, 300));
  ASSERT_NE(moved, nullptr);
  EXPECT_NEAR(moved->points[0].x, 3, kNear);
  EXPECT_NEAR(moved->points[0].y, 9, kNear);
  EXPECT_NEAR(moved->points[1].x, 13, kNear);
  EXPECT_NEAR(moved->value, 10, 0.01);
}

TEST_F(Lasso, EndsThatMetBeforeShareOnePairOfTheMap) {
  line(100, {0, 0}, {-10, 0}, &starts);
  line(200, {0, 0}, {0, -10}, &starts);
  StretchPointMap points;
  std::vector<StretchRecord> records =
      collectStretchRecords(&t.workspace, starts, 1, kStretchStart, Transform2D{10, 0, 1, 0, 0, 1}, &points);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].to.x, 10, kNear);
  for (StretchRecord& r : records) freeItem(&r.item);
}

}  // namespace lasso_stretch_test
}  // namespace
}  // namespace engine
