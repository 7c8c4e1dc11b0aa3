// The drafting commands on a new workspace: the arcs and SC/CS pairs of the
// implied drawing command, the groups of ADDHOLE, ELLipse and RECTangle,
// the angle-offset end points, and bad input that changes nothing.
#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/item_filter.h"
#include "engine/base/vectors.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/geometry_commands/offset_commands.h"
#include "engine/geometry_commands/shape_commands.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/numbering.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace drafting_commands_test {

constexpr float kPi = 3.14159265f;
constexpr float kNear = 0.005f;

class DraftingTest : public DrawingFixture {
 protected:
  std::vector<int> numbersIn(ItemTreeNode* section) {
    std::vector<int> out;
    for (int n = itemNumberAtOrAfter(section, 1); n < 30001; n = itemNumberAtOrAfter(section, n + 1)) out.push_back(n);
    return out;
  }
};

TEST_F(DraftingTest, BadInputAnswersItsStatusAndStoresNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"FROM 0,0 TO 10,0 RADIUS 4", "UILCON"},      // farther apart than the diameter
      {"FROM 0,0 TO 20,0 THROUGH 30,0", "UILCON"},  // in line, not between
      {"CIRCLE CENTER 0,0", "UILUND"},
      {"FROM 0,0 TO 10,0 RADIUS 5 DIAMETER 3", "UILUND"},
      {"FROM 0,0 TO 10,0 RADIUS 5 AT 0", "UILDEF"},
      {"FROM 999999,0 TO 999999,10 RADIUS -6", "UILSIZ"},  // the centre lies past 1e6
      {"CENTER 2000000,0 RADIUS 5", "UILSIZ"},
      {"FROM 0,0 SC AT 0 FINISH 0 TO 10,10", "UILCON"},
      {"FROM 0,0 SC CS AT 0 FINISH 90 TO 15,10", "UIFDEF"},
      {"ADDHOLE DIAMETER 0.009 POSITION 0,0", "VSMALL"},
      {"ADDHOLE DIAMETER 10 POSITION 0,0 CSSUBTYPE 3", "UIKNAM"},
      {"ADDHOLE DIAMETER 10 POSITION 0,0 CSDIAM 12", "UIDMIS"},
      {"ELLIPSE FROM 0,0", "UIDMIS"},
      {"RECTANGLE FROM 0,0", "UIDMIS"},
  };
  for (const auto& [text, code] : cases) {
    EXPECT_EQ(run(text), code) << text;
    EXPECT_EQ(lastItemNumber(workspace.root), 0) << text;
  }
}

TEST_F(DraftingTest, ArcsFromTheirFacts) {
  struct Case {
    const char* text;
    Point2D start, end, centre;
    float radius, sweep;
  };
  const Case cases[] = {
      {"FROM 0,0 TO 10,0 RADIUS 5", {0, 0}, {10, 0}, {5, 0}, 5, kPi},
      {"FROM 0,0 TO 10,0 RADIUS -5", {0, 0}, {10, 0}, {5, 0}, 5, -kPi},
      // the shorter arc of radius 6 in the given sense: centre above the chord
      {"FROM 0,0 TO 10,0 RADIUS 6", {0, 0}, {10, 0}, {5, std::sqrt(11.0f)}, 6, 2 * std::asin(5.0f / 6.0f)},
      {"CENTER 0,0 RADIUS 5", {0, -5}, {0, -5}, {0, 0}, 5, 2 * kPi},
      {"ARC FROM 0,0 AT 0 TO 10,10", {0, 0}, {10, 10}, {0, 10}, 10, kPi / 2},
      {"ARC FROM 0,0 TO 10,10 FINISH 90", {0, 0}, {10, 10}, {0, 10}, 10, kPi / 2},
      {"ARC FROM 0,0 AT 0 FINISH 90 TOX 10", {0, 0}, {10, 10}, {0, 10}, 10, kPi / 2},
      // through (5,5): the circle about (5,0), clockwise over the top
      {"FROM 0,0 TO 10,0 THROUGH 5,5", {0, 0}, {10, 0}, {5, 0}, 5, -kPi},
  };
  for (const Case& c : cases) {
    const int before = lastItemNumber(workspace.root);
    ASSERT_EQ(run(c.text), "") << c.text;
    const LineItem* arc = lineAt(lastItemNumber(workspace.root));
    ASSERT_TRUE(arc && lastItemNumber(workspace.root) > before) << c.text;
    testkit::expectNear(arc->geometry.start, c.start, kNear, c.text);
    testkit::expectNear(arc->geometry.end, c.end, kNear, c.text);
    testkit::expectNear(arc->geometry.centre, c.centre, kNear, c.text);
    EXPECT_NEAR(arc->geometry.radius, c.radius, kNear) << c.text;
    EXPECT_NEAR(arc->geometry.sweep, c.sweep, 1e-4f) << c.text;
    EXPECT_NEAR(arc->geometry.length, std::fabs(c.sweep) * c.radius, kNear) << c.text;
  }
  // three points in line with the through point between: a straight line
  ASSERT_EQ(run("FROM 0,50 TO 10,50 THROUGH 5,50"), "");
  EXPECT_LT(lineAt(lastItemNumber(workspace.root))->geometry.radius, 0.0f);
}

TEST_F(DraftingTest, StraightAndCurvePairs) {
  ASSERT_EQ(run("FROM 0,0 SC AT 0 FINISH 90 TO 15,10"), "");
  const LineItem* line = lineAt(100);
  const LineItem* arc = lineAt(200);
  ASSERT_TRUE(line && arc);
  testkit::expectNear(line->geometry.end, {5, 0}, kNear, "SC line");
  EXPECT_NEAR(line->geometry.length, 5, kNear);
  testkit::expectNear(arc->geometry.centre, {5, 10}, kNear, "SC arc");
  EXPECT_NEAR(arc->geometry.radius, 10, kNear);
  EXPECT_NEAR(arc->geometry.sweep, kPi / 2, 1e-4f);
  testkit::expectNear(view->currentPoint, {15, 10}, kNear, "current point");
  EXPECT_NEAR(view->currentAngle, kPi / 2, 1e-4f);
  // CS: the arc first, then the line
  ASSERT_EQ(run("FROM 0,100 CS AT 0 FINISH 90 TO 15,130"), "");
  const LineItem* first = lineAt(300);
  const LineItem* second = lineAt(400);
  ASSERT_TRUE(first && second);
  EXPECT_GE(first->geometry.radius, 0.0f);
  testkit::expectNear(first->geometry.centre, {0, 115}, kNear, "CS arc");
  testkit::expectNear(second->geometry.start, {15, 115}, kNear, "CS line");
  testkit::expectNear(second->geometry.end, {15, 130}, kNear, "CS line");
  // a U-turn has no straight part
  ASSERT_EQ(run("FROM 0,200 SC AT 0 FINISH 180 TO 0,210"), "");
  EXPECT_EQ(lastItemNumber(workspace.root), 500);
  testkit::expectNear(lineAt(500)->geometry.centre, {0, 205}, kNear, "U-turn");
}

TEST_F(DraftingTest, RelaxedStraightAndCurveWithAnUnreachableRadius) {
  // No arc of radius 10 leaves the x axis at the start and reaches (1,25);
  // relaxed, the centre sits on the bisector of start and end 10 to the
  // left, (-9.492,12.900), and the straight part runs to the midpoint of the
  // start and that centre (numpy).
  EXPECT_EQ(run("FROM 0,0 SC AT 0 RADIUS 10 TO 1,25"), "UILCON");  // not relaxed: refused
  EXPECT_EQ(lastItemNumber(workspace.root), 0);
  ASSERT_EQ(run("FROM 0,0 SC AT 0 RADIUS 10 TO 1,25 RELAX"), "");
  const LineItem* line = lineAt(100);
  const LineItem* arc = lineAt(200);
  ASSERT_TRUE(line && arc);
  testkit::expectNear(line->geometry.start, {0, 0}, kNear, "relaxed line");
  testkit::expectNear(line->geometry.end, {-4.746, 6.450}, kNear, "relaxed line");
  testkit::expectNear(arc->geometry.start, {-4.746, 6.450}, kNear, "relaxed arc");
  testkit::expectNear(arc->geometry.end, {1, 25}, kNear, "relaxed arc");
}

TEST_F(DraftingTest, RectangleWithBlendsIsOneGroupNumberedBySide) {
  ASSERT_EQ(run("RECTANGLE FROM 0,0 TO 10,5 BLEND 1"), "");
  ItemTreeNode* group = findChildSectionByName(workspace.root, "R1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(numbersIn(group), (std::vector<int>{100, 101, 200, 201, 300, 301, 400, 401}));
  testkit::expectNear(lineAt(101, group)->geometry.centre, {9, 1}, kNear, "fillet 1.01");
  testkit::expectNear(lineAt(401, group)->geometry.centre, {1, 1}, kNear, "fillet 4.01");
  testkit::expectNear(view->currentPoint, {10, 5}, kNear, "current point");
}

TEST_F(DraftingTest, HolesAndEllipses) {
  ASSERT_EQ(run("ADDHOLE DIAMETER 4 DIAMETERY 10 POSITION 0,0"), "");
  ItemTreeNode* slot = findChildSectionByName(workspace.root, "RH1");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(numbersIn(slot), (std::vector<int>{100, 200, 300, 400}));
  testkit::expectNear(lineAt(100, slot)->geometry.centre, {0, 3}, kNear, "upper half circle");
  testkit::expectNear(lineAt(300, slot)->geometry.centre, {0, -3}, kNear, "lower half circle");
  EXPECT_NEAR(lineAt(200, slot)->geometry.start.x, 2, kNear);
  EXPECT_NEAR(lineAt(400, slot)->geometry.start.x, -2, kNear);
  // the arc counts of the ellipse
  EXPECT_EQ(ellipseArcCount(20, 10, 0.2f), 8);
  EXPECT_EQ(ellipseArcCount(5, 5, 0.2f), 1);
  EXPECT_EQ(ellipseArcCount(0.001f, 0.001f, 0.2f), 0);
  ASSERT_EQ(run("ELLIPSE FROM 0,0 TO 5,5 STEP 0"), "");  // nothing made, no status
  EXPECT_EQ(findChildSectionByName(workspace.root, "EL2"), nullptr);
}

TEST_F(DraftingTest, ExtendShowsAConstructionWithoutStoringIt) {
  ASSERT_EQ(run("FROM 0,0 TO 10,0"), "");
  ASSERT_EQ(run("EXTEND 1"), "");
  EXPECT_EQ(lastItemNumber(workspace.root), 100);
  ASSERT_EQ(view->extendedItems.size(), 1u);
  EXPECT_EQ(view->extendedItems[0].number, 100);  // made from item 1.00
  const ConItem* preview = asCon(view->extendedItems[0].item.get());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->form, 0);
  testkit::expectNear(preview->vector, {1, 0}, kNear, "direction");
  ASSERT_EQ(run("CONSTRUCT X 50"), "");
  const ConItem* stored = asCon(findItem(workspace.root, 200));
  ASSERT_NE(stored, nullptr);
  testkit::expectNear(stored->point, {50, 0}, kNear, "vertical line");
  testkit::expectNear(stored->vector, {0, 1}, kNear, "vertical line");
  EXPECT_EQ(stored->typeCode, 34);  // the construction default
}

TEST_F(DraftingTest, ConstructionTangentToPickedElements) {
  // two circles of radius 2 about (0,0) and (10,0), a line along the x axis
  // and one along the y axis
  ASSERT_EQ(run("CENTER 0,0 RADIUS 2"), "");
  ASSERT_EQ(run("CENTER 10,0 RADIUS 2"), "");
  ASSERT_EQ(run("FROM 20,0 TO 40,0"), "");
  ASSERT_EQ(run("FROM 20,0 TO 20,20"), "");
  EXPECT_EQ(run("CONSTRUCT NEAR 0,2.01 10,2.01"), "UIPNOC");  // no plot to pick in
  view->plot = newPlotContext();
  setSectionCursor(&workspace, workspace.root, &view->sectionCursor);
  resetItemFilter(&view->filter);
  EXPECT_EQ(run("CONSTRUCT NEAR 0,2.01 10,2.01 5,5"), "UICCOD");
  EXPECT_EQ(run("CONSTRUCT NEAR 0,50 10,50"), "");  // nothing there: a warning, nothing stored
  EXPECT_EQ(lastItemNumber(workspace.root), 400);
  // a common outer tangent of the two circles: a horizontal line 2 from
  // both centres
  ASSERT_EQ(run("CONSTRUCT NEAR 0,-2.01 10,-2.01"), "");
  const ConItem* line = asCon(findItem(workspace.root, 500));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->form, 0);
  EXPECT_NEAR(std::fabs(line->point.y), 2, kNear);
  EXPECT_NEAR(std::fabs(line->vector.x), 1, kNear);
  // the circle of radius 3 in the corner of the two lines the points lie by
  ASSERT_EQ(run("CONSTRUCT NEAR 30,0.01 20.01,10 RADIUS 3"), "");
  const ConItem* circle = asCon(findItem(workspace.root, 600));
  ASSERT_NE(circle, nullptr);
  EXPECT_NE(circle->form, 0);
  testkit::expectNear(circle->point, {23, 3}, kNear, "centre");
  EXPECT_NEAR(length(circle->vector), 3, kNear);
  // With one variable the same construction as THRough text goes into it.
  ASSERT_EQ(run("CONSTRUCT NEAR 30,0.01 20.01,10 RADIUS 3 VARIABLE T$"), "");
  std::string through;
  platform::StatusWord status;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, status, "T$", through), 1);
  EXPECT_EQ(through, "2 (3.00) (4.00)");  // the code, then the two lines picked
}

TEST(AngleOffset, EndPointsOfTheDirectionTypes) {
  struct Case {
    int type;
    float value;
    bool isAngle;
    Point2D expected;
  };
  const Case cases[] = {
      {1, kPi / 4, true, {10, 10}},   // right, then up at 45 degrees
      {1, 2, false, {10, 2}},         // right, then up by the offset 2
      {5, kPi / 4, true, {-10, -10}},  // left, then down
      {2, kPi / 4, true, {10, 10}},   // up, then right
      {6, 2, false, {-2, -10}},       // down, then left by 2
      {1, kPi / 2, true, {10, 10000}},  // a right angle: tan taken as 1000
  };
  for (const Case& c : cases) {
    const Point2D end = angleOffsetEnd(c.type, c.value, c.isAngle, 10, Point2D{0, 0}, Point2D{0, 0});
    EXPECT_NEAR(end.x, c.expected.x, kNear) << c.type;
    EXPECT_NEAR(end.y, c.expected.y, kNear) << c.type;
  }
}

}  // namespace drafting_commands_test
}  // namespace
}  // namespace engine
