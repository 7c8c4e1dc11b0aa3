// SMOOTH with FROm on the fixture's root section: a closed chain with one
// break point becomes one full circle, break points given against the
// chain's direction turn it round first, and the listed items go into the
// "SM" section at the first one's number. Worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_fixture.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace smooth_command_test {

constexpr float kPi = 3.14159265f;

class SmoothCommandTest : public DrawingFixture {
 protected:
  // n lines on the circle of radius r about c, counterclockwise from angle 0
  // (closed when the sweep is a full turn), numbered from first.
  void polygonOnCircle(int first, Point2D c, float r, int n, float sweep) {
    for (int k = 0; k < n; ++k) {
      const float a0 = sweep * k / n, a1 = sweep * (k + 1) / n;
      LineItem* item = testkit::line({c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                                     {c.x + r * std::cos(a1), c.y + r * std::sin(a1)});
      item->number = static_cast<int16_t>(first + 100 * k);
      insertItemInSection(&workspace, item, workspace.root, nullptr);
    }
  }
  const LineItem* smoothed(int number, int index) {
    ItemTreeNode* section = findSectionNode(workspace.root, static_cast<int16_t>(number));
    return section ? lineAt(100 * index, section) : nullptr;
  }
};

TEST_F(SmoothCommandTest, AClosedChainWithOneBreakBecomesAFullCircle) {
  polygonOnCircle(100, {50, 50}, 10, 36, 2 * kPi);
  EXPECT_EQ(run("SMOOTH 1..36 FROm 60,50 TO 60,50"), "");
  ASSERT_NE(findSectionNode(workspace.root, 100), nullptr);
  const LineItem* circle = smoothed(100, 1);
  ASSERT_NE(circle, nullptr);
  EXPECT_NEAR(circle->geometry.centre.x, 50.0f, 0.01f);
  EXPECT_NEAR(circle->geometry.centre.y, 50.0f, 0.01f);
  EXPECT_NEAR(std::fabs(circle->geometry.sweep), 2 * kPi, 1e-4f);
  EXPECT_EQ(lineAt(200), nullptr);  // the lines are gone
}

TEST_F(SmoothCommandTest, BreaksAgainstTheChainTurnItRound) {
  // A half circle from (10, 0) over (0, 10) to (-10, 0), smoothed from its
  // end: the arc runs from (-10, 0) back to (10, 0), clockwise.
  polygonOnCircle(500, {0, 0}, 10, 12, kPi);
  EXPECT_EQ(run("SMOOTH 5..16 FROm -10,0 TO 10,0"), "");
  const LineItem* arc = smoothed(500, 1);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->geometry.start.x, -10.0f, 0.01f);
  EXPECT_NEAR(arc->geometry.end.x, 10.0f, 0.01f);
  EXPECT_NEAR(arc->geometry.radius, 10.0f, 0.01f);
  EXPECT_LT(arc->geometry.sweep, 0.0f);
  EXPECT_EQ(run("SMOOTH 1..3 FROm 0,0"), "UIDMIS");
}

}  // namespace smooth_command_test
}  // namespace
}  // namespace engine
