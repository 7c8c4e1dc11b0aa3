// The tests' geometry kit: its builders make the outlines they name and its
// outline check names the first fault of a list.
#include "testkit/geometry_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"

namespace {
namespace geometry_kit_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

void release(Item* list) {
  engine::freeItemList(&list);
}

std::vector<Point2D> startsOf(const Item* list) {
  std::vector<Point2D> out;
  for (const Item* i = list; i != nullptr; i = i->next)
    out.push_back(static_cast<const LineItem*>(i)->geometry.start);
  return out;
}

TEST(GeometryKit, BuildersMakeTheOutlinesTheyName) {
  Item* ccw = testkit::square(1, 2, 3);
  Item* cw = testkit::square(1, 2, 3, true);
  const std::vector<Point2D> ccwWant = {{1, 2}, {4, 2}, {4, 5}, {1, 5}};
  const std::vector<Point2D> cwWant = {{1, 2}, {1, 5}, {4, 5}, {4, 2}};
  const std::vector<Point2D> ccwGot = startsOf(ccw), cwGot = startsOf(cw);
  ASSERT_EQ(ccwGot.size(), 4u);
  ASSERT_EQ(cwGot.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    testkit::expectNear(ccwGot[i], ccwWant[i], 0.0f);
    testkit::expectNear(cwGot[i], cwWant[i], 0.0f);
  }
  EXPECT_EQ(testkit::outlineProblem(ccw), "");
  EXPECT_EQ(testkit::outlineProblem(cw), "");
  EXPECT_EQ(ccw->typeCode, 1);

  // A quarter arc of radius 2 about (1, 1) from angle 0: ends (3, 1) and (1, 3), length pi.
  LineItem* a = testkit::arc({1, 1}, 2, 0, 1.5707964f, 5);
  testkit::expectNear(a->geometry.start, {3, 1}, testkit::kRoundingTolerance);
  testkit::expectNear(a->geometry.end, {1, 3}, testkit::kRoundingTolerance);
  EXPECT_NEAR(a->geometry.length, 3.14159265, testkit::kRoundingTolerance);
  EXPECT_EQ(a->typeCode, 5);
  LineItem* l = testkit::line({0, 0}, {3, 4}, 2);
  EXPECT_EQ(l->geometry.radius, -1.0f);
  EXPECT_EQ(l->geometry.length, 5.0f);
  release(ccw);
  release(cw);
  release(a);
  release(l);
}

TEST(GeometryKit, SegmentTablesKeepTheirEndsAndFields) {
  Item* list = testkit::lines({{{0, 0}, {3, 4}}, {{5, 5}, {5, 7}}, {{1, 1}, {2, 1}}},
                              {.type = testkit::kMadeLineType, .number = 100, .pointage = 2});
  const std::vector<Point2D> starts = startsOf(list);
  const std::vector<Point2D> want = {{0, 0}, {5, 5}, {1, 1}};
  ASSERT_EQ(starts.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) testkit::expectNear(starts[i], want[i], 0.0f);
  for (const Item* i = list; i != nullptr; i = i->next) {
    const auto* l = static_cast<const LineItem*>(i);
    EXPECT_EQ(l->number, 100);
    EXPECT_EQ(l->typeCode, 14);
    EXPECT_EQ(l->pointage, 2);
  }
  testkit::expectNear(static_cast<const LineItem*>(list->next)->geometry.end, {5, 7}, 0.0f);
  EXPECT_EQ(static_cast<const LineItem*>(list)->geometry.length, 5.0f);
  // The kit's engine type is the one the engine gives a line it makes.
  Item* made = engine::makeLine({0, 0}, {1, 0});
  EXPECT_EQ(made->typeCode, testkit::kMadeLineType);
  release(made);
  release(list);
}

TEST(GeometryKit, RectanglesTypeTablesCurvesAndFields) {
  // A rectangle goes from its first corner along that corner's y.
  Item* box = testkit::rectangle(5, 1, 2, 4, {.type = 2, .pen = 3});
  const std::vector<Point2D> boxWant = {{5, 1}, {2, 1}, {2, 4}, {5, 4}};
  const std::vector<Point2D> boxGot = startsOf(box);
  ASSERT_EQ(boxGot.size(), 4u);
  for (size_t i = 0; i < 4; ++i) testkit::expectNear(boxGot[i], boxWant[i], 0.0f);
  EXPECT_EQ(testkit::outlineProblem(box), "");
  for (const Item* i = box; i != nullptr; i = i->next) {
    EXPECT_EQ(i->typeCode, 2);
    EXPECT_EQ(i->pen, 3);
  }
  // Pieces past the type table are type 1; the polygon's last piece closes it.
  Item* open = testkit::pathOfTypes({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {7, 8});
  Item* closed = testkit::polygonOfTypes({{0, 0}, {1, 0}, {1, 1}}, {4, 5, 6});
  std::vector<int16_t> openTypes, closedTypes;
  for (const Item* i = open; i != nullptr; i = i->next) openTypes.push_back(i->typeCode);
  for (const Item* i = closed; i != nullptr; i = i->next) closedTypes.push_back(i->typeCode);
  EXPECT_EQ(openTypes, (std::vector<int16_t>{7, 8, 1}));
  EXPECT_EQ(closedTypes, (std::vector<int16_t>{4, 5, 6}));
  EXPECT_EQ(testkit::outlineProblem(closed), "");

  engine::BezierItem* curve = testkit::bezier({0, 0}, {1, 2}, {3, 2}, {4, 0}, {.type = 3, .number = 200});
  EXPECT_EQ(curve->kind, engine::ItemKind::Bezier);
  testkit::expectNear(curve->control1, {1, 2}, 0.0f);
  testkit::expectNear(curve->control2, {3, 2}, 0.0f);
  testkit::expectNear(curve->end, {4, 0}, 0.0f);
  EXPECT_EQ(curve->typeCode, 3);
  EXPECT_EQ(curve->number, 200);

  // A half circle of radius 3 about (1, 1) from angle pi/2 in double
  // precision: its end rounds once from (1, -2).
  LineItem* half = testkit::preciseArc({1, 1}, 3, 1.5707963267948966, 3.141592653589793);
  testkit::expectNear(half->geometry.start, {1, 4}, 1e-6f);
  testkit::expectNear(half->geometry.end, {1, -2}, 1e-6f);
  EXPECT_FLOAT_EQ(half->geometry.length, 9.424778f);
  EXPECT_EQ(half->typeCode, 1);
  // A list keeps its chain when joined; fields reach arcs as they reach
  // lines, and a line with no fields given is numbered as makeLine numbers it.
  Item* joined = testkit::listOf(
      {testkit::path({{0, 0}, {1, 0}, {2, 0}}), nullptr, testkit::line({2, 0}, {3, 0}, testkit::LineFields{})});
  EXPECT_EQ(startsOf(joined).size(), 3u);
  EXPECT_EQ(joined->next->next->number, 1);
  LineItem* marked = testkit::arc({0, 0}, 1, 0, 1, {.type = 2, .number = 700, .marker = 9});
  EXPECT_EQ(marked->typeCode, 2);
  EXPECT_EQ(marked->number, 700);
  EXPECT_EQ(marked->marker, 9);
  // Ends kept as given, length from the sweep: (3, 0) and (0, 3) exactly.
  LineItem* exact = testkit::arcWithEnds({0, 0}, 3, {3, 0}, {0, 3}, 1.5707964f, 0);
  EXPECT_EQ(exact->geometry.end.x, 0.0f);
  EXPECT_EQ(exact->geometry.start.x, 3.0f);
  EXPECT_FLOAT_EQ(exact->geometry.length, 4.712389f);
  EXPECT_EQ(exact->typeCode, 0);
  release(exact);
  release(joined);
  release(marked);
  release(box);
  release(open);
  release(closed);
  release(curve);
  release(half);
}

TEST(GeometryKit, OutlineCheckNamesTheFirstFault) {
  struct Case {
    const char* what;
    Item* list;
    std::string problem;
  };
  Item* gap = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  static_cast<LineItem*>(gap->next->next)->geometry.start = {10, 10.01f};
  Item* nearlyMet = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  static_cast<LineItem*>(nearlyMet->next->next)->geometry.start = {10, 10.004f};
  Item* shortPiece = testkit::polygon({{0, 0}, {10, 0}, {10, 0.001f}, {10, 10}});
  Item* offRadius = testkit::path({{3, 1}, {0, 0}});
  engine::appendItem(&offRadius, testkit::arc({1, 1}, 2, 0, 1.5707964f));
  static_cast<LineItem*>(offRadius->next)->geometry.end = {1, 3.1f};
  const Case cases[] = {
      {"ends met within the tolerance", nearlyMet, ""},
      {"empty", nullptr, "the outline is empty"},
      {"open", testkit::path({{0, 0}, {10, 0}, {10, 10}}), "the outline is not closed"},
      {"a gap", gap, "item 2 starts at (10, 10.01) but item 1 ends at (10, 10)"},
      {"a piece shorter than the tolerance", shortPiece, "item 1 is shorter than the tolerance"},
      {"an arc off its radius", offRadius, "item 1 is an arc whose ends are off its radius"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testkit::outlineProblem(c.list), c.problem) << c.what;
    release(c.list);
  }
}

}  // namespace geometry_kit_test
}  // namespace
