// Tool-4 bridges between crease-end runs: each is one connected tool path
// from the from-run's end to the to-run's start, shaped by its end angles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/score_end_runs.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "testkit/expect_geometry.h"
#include "testkit/text_window_lines.h"

namespace engine {
namespace {
namespace score_end_bridges_test {

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.gap = 3.0f;
    s.tw4 = 2.0f;
    s.channelWidth = 2.0f;
  }
  void TearDown() override {
    freeItemList(&s.tool4);
    for (LineItem* c : owned) {
      Item* item = c;
      freeItem(&item);
    }
  }
  // A run with one piece from first to last and a crease ending at touch,
  // running off towards other.
  ScoreEndRun run(Point2D first, Point2D last, Point2D touch, Point2D other) {
    ScoreEndRun r;
    r.first = first;
    r.last = last;
    auto* crease = newItemOf<LineItem>();
    crease->geometry = straightSegment(touch, other);
    crease->typeCode = 2;
    owned.push_back(crease);
    r.a = r.b = CreaseEnd{crease, true, touch, other};
    auto* piece = newItemOf<LineItem>();
    piece->geometry = straightSegment(first, last);
    r.pieces.reset(piece);
    return r;
  }
  // The bridge's items (up to the count given) form one path from a to b
  // on layer 4 with line type 40.
  void expectPath(const Item* from, int count, Point2D a, Point2D b) {
    ASSERT_NE(from, nullptr);
    Point2D at = a;
    const Item* i = from;
    for (int k = 0; k < count; ++k, i = i->next) {
      ASSERT_NE(i, nullptr);
      const LineItem* line = asLine(i);
      EXPECT_EQ(line->pointage, 4);
      EXPECT_EQ(line->typeCode, kToolPathLineType);
      EXPECT_TRUE(pointsWithin(line->geometry.start, at, 0.01f))
          << k << ": " << line->geometry.start.x << "," << line->geometry.start.y;
      at = line->geometry.end;
    }
    EXPECT_TRUE(pointsWithin(at, b, 0.01f)) << at.x << "," << at.y;
  }
  int bridgeItems(const Item* list) const {
    int n = 0;
    for (; list; list = list->next) ++n;
    return n;
  }

  ScoreEndState s;
  std::vector<LineItem*> owned;  // creases
};

TEST_F(BridgeTest, GapBridgesLeaveAndReachTheirRunsAtTheirEndAngle) {
  // Two facing runs 20 apart across a cut; their creases run away from it.
  const ScoreEndRun from = run({0, 2}, {0, 0}, {0, 1}, {-10, 1});
  const ScoreEndRun to = run({20, 0}, {20, 2}, {20, 1}, {30, 1});
  for (float x : {2.0f, -2.0f, 1.0f}) {
    freeItemList(&s.tool4);
    bridgeAtGap(s, from, to, x);
    // The bridge, then the link across the to-run.
    const int n = bridgeItems(s.tool4) - 1;
    ASSERT_GE(n, 2) << x;
    expectPath(s.tool4, n, from.last, to.first);
    // Both ends are cut at x * 1.7 / D off the line between the runs.
    const float angle = std::fabs(x) * 1.7f / 20.0f;
    const LineItem* first = asLine(s.tool4);
    Item* tail = s.tool4;
    for (int k = 1; k < n; ++k) tail = tail->next;
    const LineItem* last = asLine(tail);
    const auto slope = [](const SegmentGeom& g) { return std::fabs(std::atan2(g.end.y - g.start.y, g.end.x - g.start.x)); };
    EXPECT_NEAR(slope(first->geometry), angle, testkit::kComputedTolerance) << x;
    EXPECT_NEAR(slope(last->geometry), angle, testkit::kComputedTolerance) << x;
    // The bulge lies to the left of the way across for a positive x.
    Point2D middle = first->geometry.end;
    EXPECT_GT(x > 0 ? middle.y : -middle.y, 0.0f) << x;
  }
}

TEST_F(BridgeTest, CloseJoinedRunsAreCrossedByOneArc) {
  // D = 6 below 3.5 TW4, end angles summing below 165 degrees: one arc from
  // P1 to P2 of radius (w^2 + b^2) / 2w with w = 1 and b = 3.
  const ScoreEndRun from = run({0, 2}, {0, 0}, {0, 1}, {-10, 1});
  const ScoreEndRun to = run({6, 0}, {6, 2}, {6, 1}, {16, 1});
  buildBridgePath(s, from, to, 0.5f, 0.5f, 1.0f, true);
  ASSERT_EQ(bridgeItems(s.tool4), 1);
  expectPath(s.tool4, 1, from.last, to.first);
  EXPECT_NEAR(asLine(s.tool4)->geometry.radius, 5.0f, testkit::kChainedTolerance);
  // Unjoined, the same runs get corners instead.
  freeItemList(&s.tool4);
  buildBridgePath(s, from, to, 0.5f, 0.5f, 1.0f, false);
  EXPECT_GT(bridgeItems(s.tool4), 1);
  expectPath(s.tool4, bridgeItems(s.tool4), from.last, to.first);
}

TEST_F(BridgeTest, AJoinedBridgeOverALongStretchOfPerimeterFollowsItOutside) {
  // A blank with a notch in its top edge between two crease ends: the way
  // straight across meets 80 of perimeter, so the bridge is cut back 3.175
  // outside the perimeter and runs round the notch.
  const Point2D corners[] = {{0, 0}, {100, 0}, {100, 60}, {60, 60}, {60, 30}, {40, 30}, {40, 60}, {0, 60}};
  int16_t counter = 0;
  for (int k = 0; k < 8; ++k) {
    auto* side = newItemOf<LineItem>();
    side->geometry = straightSegment(corners[k], corners[(k + 1) % 8]);
    side->typeCode = 1;
    appendItem(&s.perimeter, side);
    auto* cut = newItemOf<LineItem>();
    cut->geometry = side->geometry;
    cut->typeCode = 1;
    appendNumberedItem(cut, &s.cutTree, &counter);
  }
  const ScoreEndRun from = run({71, 60}, {69, 60}, {70, 60}, {70, 40});
  const ScoreEndRun to = run({31, 60}, {29, 60}, {30, 60}, {30, 40});
  buildBridgePath(s, from, to, 0.5f, 0.5f, s.gap - s.tw4, true);
  const int n = bridgeItems(s.tool4);
  expectPath(s.tool4, n, from.last, to.first);
  float lowest = 1e9f, leftOfNotch = 1e9f;
  for (const Item* i = s.tool4; i; i = i->next) {
    const SegmentGeom& g = asLine(i)->geometry;
    for (Point2D p : {g.start, g.end}) {
      lowest = std::min(lowest, p.y);
      if (p.y < 45) leftOfNotch = std::min(leftOfNotch, p.x);
    }
  }
  EXPECT_NEAR(lowest, 30 + 3.175f, testkit::kChainedTolerance);       // along the notch's bottom
  EXPECT_NEAR(leftOfNotch, 40 + 3.175f, testkit::kChainedTolerance);  // inside its left side
  freeItemList(&s.perimeter);
  freeItemTree(&s.cutTree);
}

TEST_F(BridgeTest, TheRunGapLinkIsAHalfTurnOfTheToolWidthOrAStraightLine) {
  ScoreEndRun r = run({0, -2}, {0, 2}, {0, 0}, {10, 0});
  closeRunGap(s, r);
  ASSERT_EQ(bridgeItems(s.tool4), 1);
  const SegmentGeom& arc = asLine(s.tool4)->geometry;
  EXPECT_NEAR(arc.radius, 2.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(arc.sweep), 3.1415927f, testkit::kChainedTolerance);
  expectPath(s.tool4, 1, r.first, r.last);
  // Away from the crease, which runs to +x.
  Point2D middle;
  pointAtDistanceOnSegment(arc, arc.length / 2.0f, middle);
  EXPECT_LT(middle.x, 0.0f);
  // Ends 1 apart (below 0.6 TW4) are linked straight.
  freeItemList(&s.tool4);
  r.first = {0, -0.5f};
  r.last = {0, 0.5f};
  closeRunGap(s, r);
  EXPECT_LT(asLine(s.tool4)->geometry.radius, 0.0f);
}

TEST_F(BridgeTest, PerimeterRunsMeetingEndToEndWarnAndShowWhere) {
  testkit::TextWindowLines window;
  TextWindow* saved = engineGlobals().output.window;
  engineGlobals().output.window = &window;
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  std::unique_ptr<EngineView> view(newEngineView());
  {
    CurrentContextScope scope(&workspace, view.get());
    std::vector<ScoreEndRun> runs;
    runs.push_back(run({0, 0}, {5, 0}, {0, 0}, {0, 10}));
    runs.push_back(run({5, 0}, {10, 0}, {5, 0}, {5, 10}));
    runs[0].b = CreaseEnd{runs[1].a.crease, true, {5, 0}, {5, 10}};
    runs[1].b = runs[0].a;
    runs[1].b.touch = {0.002f, 0};
    bridgePerimeterRuns(s, runs);
  }
  flushTextOutput(engineGlobals().output);
  engineGlobals().output.window = saved;
  // Both meetings warn and make no bridge.
  EXPECT_EQ(window.text, "Warning: tool 4 not end to end.\nWarning: tool 4 not end to end.\n");
  EXPECT_EQ(s.tool4, nullptr);
  // The origin mark went to the last place.
  EXPECT_NEAR(view->plotState.position.x, 0.002f, 1e-6);
  view.reset();
  releaseWorkspace(&workspace);
}

}  // namespace score_end_bridges_test
}  // namespace
}  // namespace engine
