// The snap: distances to items, the candidates near a point, the item the
// snap is on, the point searches and the choice between their answers.
#include "engine/snap/snap_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/context/view.h"
#include "engine/sections/section_cursor.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/engine/snap/snap_items.h"

namespace engine {
namespace {
namespace snap_points_test {

constexpr float kPi = std::numbers::pi_v<float>;

using snap_testing::arc;
using snap_testing::straight;

SnapCandidate candidateOf(Item* item) {
  SnapCandidate c;
  c.item.reset(item);
  return c;
}

struct Design : testing::TreeWorkspace {
  EngineView view;
  SectionCursor cursor;
  Design() { setSectionCursor(&workspace, workspace.root, &cursor); }
  SnapResult snap(Point2D p, int S, int K, float e = 0.5f) { return snapPoint(&view, cursor, p, e, S, K); }
};

constexpr int kLinesAndPoints = 0xC600;  // lines, arcs, ends and point snaps

TEST(SnapDistance, ByKindAndAxis) {
  ItemPtr line(straight(100, {0, 0}, {10, 0}));
  ItemPtr quarter(arc(200, {0, 0}, 5, 0, kPi / 2));
  auto* con = newItemOf<ConItem>();
  con->point = {0, 3};
  con->vector = {1, 0};
  ItemPtr conLine(con);
  struct Case {
    const char* what;
    const Item* item;
    Point2D at;
    int axis;
    float distance;
  };
  const Case cases[] = {
      {"beside a line", line.get(), {4, 2}, kSnapAxisFull, 2.0f},
      {"beyond a line's end", line.get(), {13, 4}, kSnapAxisFull, 5.0f},
      {"inside an arc's range", quarter.get(), {3, 3}, kSnapAxisFull, 5.0f - std::sqrt(18.0f)},
      {"outside an arc's range: the nearer end", quarter.get(), {6, -1}, kSnapAxisFull, std::sqrt(2.0f)},
      {"a construction line is infinite", conLine.get(), {-500, 1}, kSnapAxisFull, 2.0f},
      {"x inside the extent", line.get(), {5, 40}, kSnapAxisX, 0.0f},
      {"x 0.003 left of it", line.get(), {-0.003f, 40}, kSnapAxisX, 0.003f},
      {"y beyond it", line.get(), {5, 2}, kSnapAxisY, 2.0f},
      {"no axis distance to a construction item", conLine.get(), {5, 2}, kSnapAxisY, kSnapFar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(snapDistanceToItem(c.item, c.at, c.axis), c.distance, 1e-4f);
  }
}

TEST(SnapCandidates, SortedByDistanceInOrderMetAndLineType99Skipped) {
  Design d;
  d.add(straight(100, {0, 0.2f}, {10, 0.2f}));
  d.add(straight(200, {0, -0.1f}, {10, -0.1f}));
  d.add(straight(300, {0, 0.1f}, {10, 0.1f}));  // as near as 200
  LineItem* hidden = straight(400, {0, 0}, {10, 0});
  hidden->typeCode = 99;
  d.add(hidden);
  d.add(straight(500, {0, 30}, {10, 30}));  // far
  SnapCandidateList list = collectSnapCandidates(&d.view, {5, 0}, 0.5f, d.cursor, nullptr, 0, false, 0);
  std::vector<int> numbers;
  for (const SnapCandidate& c : list) numbers.push_back(c.item->number);
  EXPECT_EQ(numbers, (std::vector<int>{200, 300, 100}));

  // An arc's centre near the point brings the arc in with the centre flag.
  Design far;
  far.add(arc(100, {0, 0}, 20, 0, kPi / 2));
  EXPECT_TRUE(collectSnapCandidates(&far.view, {0.1f, 0}, 0.5f, far.cursor, nullptr, 0, false, 0).empty());
  EXPECT_EQ(collectSnapCandidates(&far.view, {0.1f, 0}, 0.5f, far.cursor, nullptr, 0, true, 0).size(), 1u);
}

TEST(SnapItemChoice, ShorterOfEquallyNearLinesAndPlainOverConstruction) {
  SnapCandidateList lines;
  lines.push_back(candidateOf(straight(100, {-10, 0.2f}, {10, 0.2f})));
  lines.push_back(candidateOf(straight(200, {-1, 0.203f}, {1, 0.203f})));
  bool found = false;
  EXPECT_EQ(chooseSnapItem(lines, {0, 0}, 0.5f, 0x8000, &found), 1);
  EXPECT_TRUE(found);

  SnapCandidateList mixed;
  auto* con = newItemOf<ConItem>();
  con->point = {0, 0.1f};
  con->vector = {1, 0};
  mixed.push_back(candidateOf(con));
  mixed.push_back(candidateOf(straight(300, {-10, 0.14f}, {10, 0.14f})));  // 0.04 farther, under 0.05
  EXPECT_EQ(chooseSnapItem(mixed, {0, 0}, 0.5f, 0xA000, &found), 1);

  // Nothing switched on: the fallback, not found.
  EXPECT_EQ(chooseSnapItem(lines, {0, 0}, 0.5f, 0x800, &found), 0);
  EXPECT_FALSE(found);
}

TEST(SnapFeaturePoint, CentreAndCornerOfArcs) {
  int kind = 0;
  const SnapCandidate big = candidateOf(arc(100, {0, 0}, 10, 0, 1.5f * kPi));
  Point2D p = nearestFeaturePoint(big, {0.3f, 0.2f}, &kind);
  EXPECT_EQ(kind, kSnapCentre);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  // A quarter fillet of radius 2 about (0,0) from (2,0) to (0,2): its end
  // tangents meet at (2,2).
  const SnapCandidate fillet = candidateOf(arc(200, {0, 0}, 2, 0, kPi / 2));
  p = nearestFeaturePoint(fillet, {2.1f, 1.9f}, &kind);
  EXPECT_EQ(kind, kSnapCorner);
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
}

TEST(SnapIntersections, KindsBySidesOfTheHits) {
  Design d;
  d.add(straight(100, {-5, 0}, {5, 0}));
  d.add(straight(200, {0, -5}, {0, 5}));
  SnapResult r = d.snap({0.1f, 0.1f}, 0x8600, 0x6);
  EXPECT_EQ(r.expression, "INTER((:,1),(:,2))");
  EXPECT_NEAR(r.x, 0.0f, 1e-5f);

  // A line through a circle of radius 3: LEFT at one hit, RIGHT at the other.
  Design c;
  c.add(straight(100, {-5, 0}, {5, 0}));
  c.add(arc(200, {0, 0}, 3, 0, 2 * kPi));
  const SnapResult left = c.snap({-2.9f, 0.1f}, kLinesAndPoints, 0x2);
  const SnapResult right = c.snap({2.9f, 0.1f}, kLinesAndPoints, 0x2);
  EXPECT_NEAR(std::fabs(left.x), 3.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(right.x), 3.0f, 1e-4f);
  const bool sides = (left.expression.find(",LEFT)") != std::string::npos &&
                      right.expression.find(",RIGHT)") != std::string::npos) ||
                     (left.expression.find(",RIGHT)") != std::string::npos &&
                      right.expression.find(",LEFT)") != std::string::npos);
  EXPECT_TRUE(sides) << left.expression << " " << right.expression;

  // A construction line crossing a line has a side even with one hit.
  Design k;
  k.add(straight(100, {-5, 0}, {5, 0}));
  auto* con = newItemOf<ConItem>();
  con->number = 200;
  con->point = {0, 0};
  con->vector = {0, 1};
  k.add(con);
  const SnapResult withCon = k.snap({0.1f, 0.1f}, 0xA600, 0x2);
  EXPECT_NE(withCon.expression.find("INTER("), std::string::npos);
  EXPECT_NE(withCon.expression.find("LEFT)"), withCon.expression.find("RIGHT)")) << withCon.expression;
}

TEST(SnapChoice, EndsWinNearTiesAndCoordinatesFallBack) {
  Design d;
  // Line 1 ends at (1,0); lines 2 and 3 cross at (1.103,0.003).
  d.add(straight(100, {0, 0}, {1, 0}));
  d.add(straight(200, {1.103f, -0.5f}, {1.103f, 0.5f}));
  d.add(straight(300, {0.5f, 0.003f}, {1.5f, 0.003f}));
  // From (1.05,0.003): the end (1,0) at 0.0501, the crossing (1.103,0.003) at 0.053.
  SnapResult r = d.snap({1.05f, 0.0f}, 0xC600, 0x6);
  EXPECT_EQ(r.expression, "END(:,1)");

  // Search flag 0x400 clear: no end point, the crossing.
  r = d.snap({1.05f, 0.0f}, 0xC200, 0x6);
  EXPECT_EQ(r.expression.rfind("INTER(", 0), 0u) << r.expression;

  // Nothing near.
  r = d.snap({40, 40}, 0xC700, 0x7);
  EXPECT_EQ(r.hasExpression, 1);
  EXPECT_EQ(r.expression, "COORD(40.0000*#M,40.0000*#M)");
  r = d.snap({40, 40}, 0xC600, 0x7);
  EXPECT_EQ(r.hasExpression, 0);
  EXPECT_EQ(r.expression, "COORD(40.0000*#M,40.0000*#M)");
}

TEST(SnapChoice, EndNearlyTiedWithANearerCrossingWins) {
  // The pointer 0.003 nearer a crossing than an end: the end still wins.
  SnapCandidateList list;
  list.push_back(candidateOf(straight(100, {0, 0}, {1, 0})));
  list.push_back(candidateOf(straight(200, {0.8f, 0.35f}, {1.2f, -0.05f})));
  list.push_back(candidateOf(straight(300, {0.5f, 0.15f}, {1.5f, 0.15f})));
  // End (1,0), crossing (1,0.15).
  SnapResult r;
  chooseSnapPoint(nullptr, list, {1.0f, 0.0765f}, 0xC600, 0x6, 0.5f, &r, 0);
  // 0.0765 from the end, 0.0735 from the crossing.
  EXPECT_EQ(r.expression.rfind("END(", 0), 0u) << r.expression;
  EXPECT_FLOAT_EQ(r.y, 0.0f);
}

}  // namespace snap_points_test
}  // namespace
}  // namespace engine
