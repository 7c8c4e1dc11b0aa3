// Moving end points and lasso selections in place through command text:
// MOVEPOINT, TRANSPT, MOVELASSO, and TRAnsform's in-place selection. The
// expected geometry is worked out by hand in each test.
#include <cmath>
#include <numbers>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/item_commands/item_fixture.h"

namespace engine {
namespace {

class PointMoves : public ItemCommandTest {
 protected:
  const LineItem* at(int number) { return lineAt(top(), number); }
};

// Two lines meeting at (10, 0), a line passing 0.003 beside that corner, an
// arc starting there (centre (10, 10), a quarter turn to (20, 10)).
testkit::DesignWriter corner() {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10);
  d.items().moveTo(10.003f, -5).lineTo(10.003f, 5);
  d.items().moveTo(10, 0).arc(10, 10, std::numbers::pi_v<float> / 2.0f);
  return d;
}

TEST_F(PointMoves, MovePointMovesEveryEndOnThePointAndRefitsArcs) {
  load(corner());
  ASSERT_EQ(run("MOVEPOINT FROM 10,0 POSITION 20,-10"), "");
  testkit::expectNear(at(100)->geometry.start, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(100)->geometry.end, {20, -10}, testkit::kComputedTolerance);
  testkit::expectNear(at(200)->geometry.start, {20, -10}, testkit::kComputedTolerance);
  testkit::expectNear(at(200)->geometry.end, {10, 10}, testkit::kComputedTolerance);
  // The line that only passes near the corner stays.
  testkit::expectNear(at(300)->geometry.start, {10.003f, -5}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.end, {10.003f, 5}, testkit::kComputedTolerance);
  // The arc turned by 45 degrees and scaled by sqrt 2 about its end (20, 10):
  // its centre (10, 10) goes to (10, 0), its sweep stays a quarter turn.
  const SegmentGeom& arc = at(400)->geometry;
  testkit::expectNear(arc.start, {20, -10}, testkit::kComputedTolerance);
  testkit::expectNear(arc.end, {20, 10}, testkit::kComputedTolerance);
  testkit::expectNear(arc.centre, {10, 0}, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.radius, 10.0f * std::numbers::sqrt2_v<float>, 1e-3f);
  EXPECT_NEAR(arc.sweep, std::numbers::pi_v<float> / 2.0f, 1e-5f);
  EXPECT_NEAR(arc.length, 10.0f * std::numbers::sqrt2_v<float> * std::numbers::pi_v<float> / 2.0f, 1e-3f);
}

TEST_F(PointMoves, MovePointByAndItsShortMoves) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0);
  d.items().moveTo(10.0035f, 0).lineTo(10.0035f, 5);
  load(d);
  // A move of 0.0005 puts every end within 0.005 exactly on the destination.
  ASSERT_EQ(run("MOVEPOINT FROM 10,0 BY 0.0005,0"), "");
  EXPECT_EQ(at(100)->geometry.end.x, 10.0005f);
  EXPECT_EQ(at(200)->geometry.start.x, 10.0005f);
  // A move of 0.004: the end at 10.0035 is already nearer 10.004 than half
  // its distance to 10, so it stays; the one on 10 moves.
  load(d);
  ASSERT_EQ(run("MOVEPOINT FROM 10,0 POSITION 10.004,0"), "");
  EXPECT_NEAR(at(100)->geometry.end.x, 10.004f, 1e-6f);
  EXPECT_EQ(at(200)->geometry.start.x, 10.0035f);
}

TEST_F(PointMoves, MovePointKeepsABridgeFlushWithTheMovedEnd) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0);
  d.items().moveTo(0, 5).lineTo(10, 5);
  load(d);
  // Each line gets one bridge of width 2 flush with its end (10, y).
  for (int n : {100, 200}) {
    Item* line = const_cast<LineItem*>(at(n));
    BridgeLayout layout;
    layout.mode = 3;
    layout.bridgeCount = 1;
    layout.bridgeWidth = 2;
    layout.bridgePositions[0] = 9;
    setLineBridges(&layout, line);
  }
  ASSERT_EQ(run("MOVEPOINT FROM 10,0 POSITION 14,0"), "");   // longer by 4
  ASSERT_EQ(run("MOVEPOINT FROM 10,5 POSITION 8.5,5"), "");  // shorter by 1.5
  BridgeLayout longer, shorter;
  lineBridgeLayout(at(100), longer);
  lineBridgeLayout(at(200), shorter);
  ASSERT_EQ(longer.bridgeCount, 1);
  EXPECT_NEAR(longer.bridgePositions[0], 13.0f, 1e-4f);  // still flush at the end 14
  ASSERT_EQ(shorter.bridgeCount, 1);
  EXPECT_GT(std::fabs(shorter.bridgePositions[0] - 7.5f),
            engine::kPointTolerance);  // not put back flush at 8.5
}

TEST_F(PointMoves, MovePointNeedsAPointAndADestination) {
  load(corner());
  EXPECT_EQ(run("MOVEPOINT POSITION 1,1"), "UIDMIS");
  EXPECT_EQ(run("MOVEPOINT FROM 10,0"), "UIDMIS");
  EXPECT_EQ(run("MOVEPOINT FROM 2000000,0 BY 1,1"), "UILSIZ");
  testkit::expectNear(at(100)->geometry.end, {10, 0}, testkit::kComputedTolerance);
}

// Lines 1.00..3.00 along y = 0, 1, 2 from x = 0 to 10, a text, and section
// A at 10.00 holding one line.
testkit::DesignWriter endPoints() {
  testkit::DesignWriter d("TOP");
  d.number(100);
  for (int i = 0; i < 3; ++i) d.items().moveTo(0, float(i)).lineTo(10, float(i));
  d.items().text(0, 20, 6, "NOTE");
  d.open("A", 1000);
  d.number(100);
  d.items().moveTo(0, 30).lineTo(10, 30);
  d.close();
  return d;
}

TEST_F(PointMoves, TransptMovesTheNamedStartsAndEnds) {
  load(endPoints());
  ASSERT_EQ(run("TRANSPT 'END(,1) START(,3.00) END(A,1)' BY 0,5"), "");
  testkit::expectNear(at(100)->geometry.start, {0, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(100)->geometry.end, {10, 5}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.start, {0, 7}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.end, {10, 2}, testkit::kComputedTolerance);
  testkit::expectNear(lineAt(child("A"), 100)->geometry.end, {10, 35}, testkit::kComputedTolerance);
  EXPECT_NEAR(at(100)->geometry.length, std::hypot(10.0f, 5.0f), 1e-4f);
}

TEST_F(PointMoves, TransptStopsAtTheFirstBadReference) {
  load(endPoints());
  const struct {
    const char* text;
    const char* status;
  } cases[] = {
      {"TRANSPT 'END(,2) MID(,1)' BY 0,5", "UIDINV"},
      {"TRANSPT 'END(,2) END,1' BY 0,5", "UIDINV"},
      {"TRANSPT 'END(,2) END(,x)' BY 0,5", "UIDINV"},
      {"TRANSPT 'END(,2) START(,4)' BY 0,5", "UILDAT"},  // the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    load(endPoints());
    EXPECT_EQ(run(c.text), c.status);
    testkit::expectNear(at(200)->geometry.end, {10, 6}, testkit::kComputedTolerance);  // the reference before it was done
    testkit::expectNear(at(100)->geometry.end, {10, 0}, testkit::kComputedTolerance);
  }
}

TEST_F(PointMoves, MoveLassoMovesWholeItemsAndStretchesEnds) {
  load(endPoints());
  ASSERT_EQ(run("MOVELASSO 1 4 STARTPT 2 ENDPT 3 BY 1,2"), "");
  testkit::expectNear(at(100)->geometry.start, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(100)->geometry.end, {11, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(200)->geometry.start, {1, 3}, testkit::kComputedTolerance);
  testkit::expectNear(at(200)->geometry.end, {10, 1}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.start, {0, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.end, {11, 4}, testkit::kComputedTolerance);
  // The text moves only when KEEp is given.
  const auto* note = static_cast<const TextItem*>(findItem(top(), 400));
  ASSERT_NE(note, nullptr);
  EXPECT_NEAR(note->placement.position.x, 0.0f, 1e-4f);
  ASSERT_EQ(run("MOVELASSO 4 KEEP 0 BY 1,2"), "");
  EXPECT_NEAR(static_cast<const TextItem*>(findItem(top(), 400))->placement.position.x, 1.0f, 1e-4f);
}

TEST_F(PointMoves, MoveLassoWithoutListsChangesNothing) {
  load(endPoints());
  EXPECT_EQ(run("MOVELASSO BY 1,2"), "");
  testkit::expectNear(at(100)->geometry.start, {0, 0}, testkit::kComputedTolerance);
}

TEST_F(PointMoves, TransformInPlaceByReferencesWindowAndPoint) {
  load(endPoints());
  // Two references of one section move in place and keep their numbers.
  ASSERT_EQ(run("TRANSFORM 1,3 BY 0,5"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 1000}));
  testkit::expectNear(at(100)->geometry.start, {0, 5}, testkit::kComputedTolerance);
  testkit::expectNear(at(200)->geometry.start, {0, 1}, testkit::kComputedTolerance);
  testkit::expectNear(at(300)->geometry.start, {0, 7}, testkit::kComputedTolerance);
  // Own numbers ending in 1 are a point: the items there move so that it
  // lands on the position.
  ASSERT_EQ(run("TRANSFORM END((A,1)) POSITION 20,30"), "");
  testkit::expectNear(lineAt(child("A"), 100)->geometry.start, {10, 30}, testkit::kComputedTolerance);
  testkit::expectNear(lineAt(child("A"), 100)->geometry.end, {20, 30}, testkit::kComputedTolerance);
  testkit::expectNear(at(100)->geometry.start, {0, 5}, testkit::kComputedTolerance);
  // A window with COOrd takes what lies in it, section A whole.
  ASSERT_EQ(run("TRANSFORM WINDOW 9,29,21,31 COORD BY 0,-30"), "");
  testkit::expectNear(lineAt(child("A"), 100)->geometry.start, {10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(100)->geometry.start, {0, 5}, testkit::kComputedTolerance);
}

TEST_F(PointMoves, TransformRefusals) {
  const struct {
    const char* text;
    const char* status;
  } cases[] = {
      {"TRANSFORM COORD BY 1,1", "UIKCON"},
      {"TRANSFORM END((A,1)) ROTATE 90", "UIKCON"},
      {"TRANSFORM 1 FILE 'x.xrq' BY 1,1", "UIKCON"},
      {"TRANSFORM 1 (A,1) BY 1,1", "UISWRT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    load(endPoints());
    EXPECT_EQ(run(c.text), c.status);
    testkit::expectNear(at(100)->geometry.start, {0, 0}, testkit::kComputedTolerance);
  }
}

}  // namespace
}  // namespace engine
