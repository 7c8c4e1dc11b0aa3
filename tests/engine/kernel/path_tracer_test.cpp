// The steps of the path tracer: the start item, the junctions collected and
// the choice made there, the connectors tidied away, and whole traces.
#include "engine/kernel/path_tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/design_geometry/drawing_fixture.h"

namespace engine {
namespace {
namespace path_tracer_test {

using testing::Drawing;
using testing::Owned;

constexpr float kPi = 3.14159265f;

struct Tracer : ::testing::Test {
  Drawing d;
  SectionCursor cursor;
  void begin(int side, int mode, float gap = 0.127f) {
    setSectionCursor(&d.workspace, d.root(), &cursor);
    beginPathTrace(cursor, nullptr, side, mode, gap);
  }
  ~Tracer() override { endPathTrace(); }
  static std::string describe(const Item* item) {
    if (!item) return "none";
    const LineItem* line = asLine(item);
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f,%.3f)-(%.3f,%.3f)", line->geometry.start.x, line->geometry.start.y,
                  line->geometry.end.x, line->geometry.end.y);
    return text;
  }
  static std::string describeList(const Item* list) {
    std::string out;
    for (const Item* i = list; i; i = i->next) out += (out.empty() ? "" : " ") + describe(i);
    return out;
  }
};

// The start item: the one whose direction at the point's foot lies nearest
// the asked direction, forwards or (but in mode 3) backwards; the items
// within 0.005 of the point first, then 0.015 and 0.04.
TEST_F(Tracer, TheStartItemRunsNearestTheDirection) {
  d.line({0, 0}, {10, 0});
  d.line({5, -5}, {5, 5});
  struct Case {
    Point2D point;
    float direction;
    int mode;
    const char* item;
  } cases[] = {
      {{5, 0.003f}, kPi / 2, 0, "(5.000,0.003)-(5.000,5.000)"},
      {{5, 0.003f}, kPi, 0, "(5.000,0.000)-(0.000,0.000)"},  // backwards along the first line
      {{5, 0.003f}, kPi, 3, "(5.000,0.003)-(5.000,5.000)"},  // mode 3 never runs backwards
      {{5, 0.03f}, 0.0f, 0, "(5.000,0.030)-(5.000,5.000)"},  // the near line alone; a tie keeps forwards
      {{7, 0.03f}, 0.0f, 0, "(7.000,0.000)-(10.000,0.000)"},  // found at 0.04
      {{7, 1.0f}, 0.0f, 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y) + " mode " + std::to_string(c.mode));
    begin(0, c.mode);
    Point2D start = c.point, current = c.point;
    Owned first{startPathAtPoint(start, current, c.direction, 0.127f)};
    EXPECT_EQ(describe(first.items), c.item);
    if (first.items) {
      // The start and the current point moved onto the item.
      EXPECT_EQ(asLine(first.items)->geometry.start.x, start.x);
      EXPECT_EQ(asLine(first.items)->geometry.start.y, start.y);
      EXPECT_EQ(current.x, start.x);
      EXPECT_EQ(current.y, start.y);
    }
  }
}

// At a crossing of four arms, arriving from the south: side 0 takes the
// sharpest turn to the left, side 1 to the right, side 2 the arm nearest
// the direction to the target.
TEST_F(Tracer, AJunctionTakesTheTurnOfTheSide) {
  d.line({0, -10}, {0, 0});
  d.line({0, 0}, {0, 10});
  d.line({0, 0}, {10, 0});
  d.line({0, 0}, {-10, 0});
  struct Case {
    int side;
    Point2D target;
    const char* next;
  } cases[] = {
      {0, {}, "(0.000,0.000)-(-10.000,0.000)"},
      {1, {}, "(0.000,0.000)-(10.000,0.000)"},
      {2, {3, 10}, "(0.000,0.000)-(0.000,10.000)"},
      {2, {9, 1}, "(0.000,0.000)-(10.000,0.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    begin(c.side, 0);
    Point2D start{0, -5}, current = start;
    Item* item = startPathAtPoint(start, current, kPi / 2, 0.127f);
    ASSERT_NE(item, nullptr);
    Item* next = nullptr;
    bool continued = true;
    ASSERT_TRUE(advancePath(0.127f, item, next, c.target, continued));
    Owned owned{next};
    EXPECT_EQ(describe(next), c.next);
    EXPECT_FALSE(continued);
    EXPECT_EQ(describeList(pathTracerState().traced), "(0.000,-5.000)-(0.000,0.000)");
  }
}

// Where every candidate turns to the other side the path goes on along the
// current item; where the current item ends there, it turns after all.
TEST_F(Tracer, StraightOnWhenEveryTurnIsToTheOtherSide) {
  d.line({0, -10}, {0, 10});
  d.line({0, 0}, {10, 0});
  d.line({-20, 20}, {-20, 30});  // far away
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    begin(side, 0);
    Point2D start{0, -5}, current = start;
    Item* item = startPathAtPoint(start, current, kPi / 2, 0.127f);
    Item* next = nullptr;
    bool continued = false;
    ASSERT_TRUE(advancePath(0.127f, item, next, {}, continued));
    Owned owned{next};
    EXPECT_EQ(describe(next), side == 0 ? "(0.000,0.000)-(0.000,10.000)" : "(0.000,0.000)-(10.000,0.000)");
    EXPECT_EQ(continued, side == 0);
  }
  // At a dead end straight back is the last resort.
  begin(0, 0);
  Point2D start{-20, 25}, current = start;
  Item* item = startPathAtPoint(start, current, kPi / 2, 0.127f);
  Item* next = nullptr;
  bool continued = false;
  ASSERT_TRUE(advancePath(0.127f, item, next, {}, continued));
  Owned owned{next};
  EXPECT_EQ(describe(next), "(-20.000,30.000)-(-20.000,20.000)");
}

// The nearest crossings are kept (those within 0.005 of it beside it);
// crossings at 0.005 or less are passed over except on a full circle, where
// they count one turn on.
TEST_F(Tracer, CollectKeepsTheNearestCrossings) {
  begin(0, 0);
  Owned item{makeLine({0, 0}, {1, 0})};
  CandidateCollector collector;
  collector.currentLength = 20.0f;
  auto collect = [&](float along) {
    PathCrossing crossing;
    crossing.item = item.items;
    crossing.along = along;
    collectCandidate(crossing, collector);
  };
  auto kept = [&] {
    std::string out;
    for (const PathCandidate* c = pathTracerState().candidates; c; c = c->link)
      out += (out.empty() ? "" : " ") + std::to_string(c->along).substr(0, 5);
    return out;
  };
  collect(0.003f);
  EXPECT_EQ(kept(), "");
  collect(5.0f);
  collect(5.004f);
  collect(7.0f);
  EXPECT_EQ(kept(), "5.000 5.004");
  collect(2.0f);
  EXPECT_EQ(kept(), "2.000");
  EXPECT_FLOAT_EQ(pathTracerState().bestDistance, 2.0f);
  collector.closesOnItself = true;
  begin(0, 0);
  collect(0.001f);
  EXPECT_EQ(kept(), "20.00");
}

// On a connector circle an item met inside the circle is kept beside the
// nearest crossings, however far along, and stays when a nearer one comes;
// in mode 3 an item met at its very end is passed over; a construction item
// is recorded with flag 0 and, while the workspace's current section is
// placed through a transform, 32767 as second flag.
TEST_F(Tracer, CollectRulesOfConnectorsModeThreeAndConstructionItems) {
  auto kept = [] {
    std::string out;
    for (const PathCandidate* c = pathTracerState().candidates; c; c = c->link)
      out += (out.empty() ? "" : " ") + std::to_string(c->along).substr(0, 5);
    return out;
  };
  Owned item{makeLine({0, 0}, {1, 0})};
  const float r = 1.4f * 0.127f;
  begin(0, 0);
  CandidateCollector connector;
  connector.connector = true;
  circleSegment(&connector.current, {0, 0}, r);
  connector.currentLength = connector.current.length;
  auto meet = [&](float along, Point2D itemPoint) {
    PathCrossing crossing;
    crossing.item = item.items;
    crossing.along = along;
    crossing.point = {r, 0};
    crossing.itemPoint = itemPoint;
    collectCandidate(crossing, connector);
  };
  meet(0.05f, {r, 0});
  meet(0.3f, {r - 0.05f, 0});   // inside the circle
  meet(0.4f, {r - 0.004f, 0});  // on it, within 0.005: an ordinary crossing
  EXPECT_EQ(kept(), "0.050 0.300");
  meet(0.02f, {r, 0});
  EXPECT_EQ(kept(), "0.300 0.020");
  EXPECT_FLOAT_EQ(junctionCandidate()->along, 0.02f);

  // Mode 3: the line (0,0)-(1,0) met at its end is passed over, at its
  // start kept.
  CandidateCollector plain;
  plain.currentLength = 20.0f;
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    begin(0, mode);
    PathCrossing crossing;
    crossing.item = item.items;
    crossing.along = 5.0f;
    crossing.parameter = 0.998f;
    collectCandidate(crossing, plain);
    EXPECT_EQ(kept(), mode == 3 ? "" : "5.000");
    crossing.parameter = 0.0f;
    crossing.along = 6.0f;
    collectCandidate(crossing, plain);
    EXPECT_EQ(kept(), mode == 3 ? "6.000" : "5.000");
  }

  ConItem* con = newItemOf<ConItem>();
  con->point = {0, 0};
  con->vector = {1, 0};
  Owned construction{con};
  for (const uint8_t placed : {0, 1}) {
    SCOPED_TRACE(placed);
    d.workspace.currentSection.hasTransform = placed;
    begin(0, 0);
    PathCrossing crossing;
    crossing.item = con;
    crossing.along = 5.0f;
    collectCandidate(crossing, plain);
    ASSERT_NE(pathTracerState().candidates, nullptr);
    EXPECT_EQ(pathTracerState().candidates->construction, 1);
    EXPECT_EQ(pathTracerState().candidates->flag, 0);
    EXPECT_EQ(pathTracerState().candidates->secondFlag, placed ? 32767 : 0);
  }
  d.workspace.currentSection.hasTransform = 0;
}

// The connectors a trace put in go where the items on either side meet
// near their ends, or where the item after lies along the connector;
// otherwise they stay as straight lines typed like the item before. A last
// piece that joins nothing and is no longer than the gap goes.
TEST_F(Tracer, FinishingResolvesTheConnectors) {
  struct Case {
    Point2D before[2];
    Point2D after[2];
    const char* result;
  } cases[] = {
      {{{0, 0}, {9.98f, 0}}, {{10, 0.02f}, {10, 10}}, "(0.000,0.000)-(10.000,0.000) (10.000,0.000)-(10.000,10.000)"},
      {{{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}, "(0.000,0.000)-(10.000,0.000) (10.000,0.000)-(20.000,0.000)"},
      {{{0, 0}, {10, 0}},
       {{10.5f, 3}, {20, 3}},
       "(0.000,0.000)-(10.000,0.000) (10.000,0.000)-(10.500,3.000) (10.500,3.000)-(20.000,3.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    begin(0, 0);
    PathTracerState& s = pathTracerState();
    LineItem* before = makeLine(c.before[0], c.before[1]);
    before->typeCode = 5;
    before->pointage = 3;
    LineItem* connector = makeLine(c.before[1], c.after[0]);
    connector->typeCode = kGapBridgeType;
    LineItem* after = makeLine(c.after[0], c.after[1]);
    after->typeCode = 6;
    for (Item* i : {static_cast<Item*>(before), static_cast<Item*>(connector), static_cast<Item*>(after)})
      appendWithTail(i, &s.traced, &s.tail);
    finishPath(0.127f);
    EXPECT_EQ(describeList(s.traced), c.result);
    for (const Item* i = s.traced; i; i = i->next) {
      EXPECT_LT(i->typeCode, kGapBridgeType);
      if (i != s.traced && i->next) EXPECT_EQ(asLine(i)->pointage, 3);  // the connector left, like the item before
    }
  }
  begin(0, 0);
  PathTracerState& s = pathTracerState();
  appendWithTail(makeLine({0, 0}, {10, 0}), &s.traced, &s.tail);
  appendWithTail(makeLine({10.05f, 0.05f}, {10.1f, 0.1f}), &s.traced, &s.tail);
  finishPath(0.127f);
  EXPECT_EQ(describeList(s.traced), "(0.000,0.000)-(10.000,0.000)");
}

// Whole traces: the outline round a point (mode 1), the closed path from a
// point on an item back to it (mode 4) and the path from a corner until it
// is back on its first item (mode 2: its last side, which ends where the
// first began, is part of it), each counterclockwise round the 20 x 10
// rectangle (area 200); a path of mode 0 from one corner to another.
TEST_F(Tracer, WholeTracesOfEachMode) {
  d.square(0, 0, 20, 10);
  d.line({10, 10}, {10, 15});  // a spur off the top
  setSectionCursor(&d.workspace, d.root(), &cursor);
  struct Case {
    int mode;
    Point2D start, end;
    double area;
    Point2D ended;
  } cases[] = {
      {1, {5, 5}, {}, 200.0, {20, 5}},
      {4, {20, 2}, {}, 200.0, {20, 2}},
      {2, {20, 0}, {}, 200.0, {20, 0}},
      {0, {20, 2}, {0, 10}, 0.0, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Point2D start = c.start, end = c.end;
    Owned path{followPath(cursor, nullptr, start, kPi / 2, end, 0, c.mode, 0.127f)};
    ASSERT_NE(path.items, nullptr);
    if (c.area > 0.0) EXPECT_NEAR(itemListSignedArea(path.items), c.area, testkit::kChainedTolerance);
    EXPECT_NEAR(end.x, c.ended.x, engine::kPointToleranceD);
    EXPECT_NEAR(end.y, c.ended.y, engine::kPointToleranceD);
  }
  // Along the top to the right, the rightmost turn runs up the spur: in
  // mode 3, which never turns back, the path ends at its dead end.
  Point2D start{20, 10}, end{0, 0};
  Owned spur{followPath(cursor, nullptr, start, kPi, end, 1, 3, 0.127f)};
  EXPECT_EQ(describeList(spur.items), "(20.000,10.000)-(10.000,10.000) (10.000,10.000)-(10.000,15.000)");
  EXPECT_NEAR(end.y, 15.0, engine::kPointToleranceD);
  // The direction of the last piece, up the spur, is left in the globals.
  EXPECT_NEAR(engineGlobals().followAngle, kPi / 2, testkit::kRoundingTolerance);
}

// In mode 3 a line that ends on the path, which could only be taken
// backwards, does not stop it: the path runs on round the corner to its end
// point.
TEST_F(Tracer, ModeThreeRunsPastALineEndingOnThePath) {
  d.line({0, 0}, {20, 0});
  d.line({20, 0}, {20, 10});
  d.line({5, 5}, {5, 0});
  setSectionCursor(&d.workspace, d.root(), &cursor);
  Point2D start{0, 0}, end{20, 10};
  Owned path{followPath(cursor, nullptr, start, 0.0f, end, 0, 3, 0.127f)};
  EXPECT_EQ(describeList(path.items), "(0.000,0.000)-(20.000,0.000) (20.000,0.000)-(20.000,10.000)");
}

// Under a placement the trace runs in the cursor's outer coordinates.
TEST_F(Tracer, AnOutlineUnderTheCursorsPlacement) {
  d.square(0, 0, 10, 10);
  setSectionCursor(&d.workspace, d.root(), &cursor);
  cursor.hasTransform = 1;
  cursor.transform = testing::shift(100, 0);
  Point2D from{105, 5}, to{0, 0};
  Owned path{followPath(cursor, nullptr, from, 0.0f, to, 0, 1, engine::kPointTolerance)};
  ASSERT_NE(path.items, nullptr);
  EXPECT_FLOAT_EQ(from.x, 110.0f);
  EXPECT_NEAR(itemListSignedArea(path.items), 100.0, testkit::kChainedTolerance);
}

// Round a 40 square whose sides stop 0.02 short of the corner at the
// origin: a gap of 0.05 keeps the bridge (0.028 long; the corner lies 0.02
// from both ends, beyond 0.2 x 0.05 + 0.005), a gap of 0.1 meets the sides at
// the corner. The side reached through the bridge is traced once.
TEST_F(Tracer, AGapIsBridgedOrClosedAtTheCornerAndNothingIsTracedTwice) {
  d.line({0.02f, 0}, {40, 0});
  d.line({40, 0}, {40, 40});
  d.line({40, 40}, {0, 40});
  d.line({0, 40}, {0, 0.02f});
  setSectionCursor(&d.workspace, d.root(), &cursor);
  struct Case {
    float gap;
    const char* path;
  } cases[] = {
      {0.05f,
       "(40.000,20.000)-(40.000,40.000) (40.000,40.000)-(0.000,40.000) (0.000,40.000)-(0.000,0.020) "
       "(0.000,0.020)-(0.020,0.000) (0.020,0.000)-(40.000,0.000) (40.000,0.000)-(40.000,20.000)"},
      {0.1f,
       "(40.000,20.000)-(40.000,40.000) (40.000,40.000)-(0.000,40.000) (0.000,40.000)-(0.000,0.000) "
       "(0.000,0.000)-(40.000,0.000) (40.000,0.000)-(40.000,20.000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    Point2D start{40, 20}, end{};
    Owned path{followPath(cursor, nullptr, start, kPi / 2, end, 0, 4, c.gap)};
    EXPECT_EQ(describeList(path.items), c.path);
    for (const Item* i = path.items; i; i = i->next) EXPECT_LT(i->typeCode, kGapBridgeType);
  }
}

// A construction line anchored far off closes three sides of a square: it
// counts wherever it passes, not only near its anchor.
TEST_F(Tracer, AConstructionLineAnchoredFarOffClosesTheSquare) {
  d.line({40, 0}, {40, 40});
  d.line({40, 40}, {0, 40});
  d.line({0, 40}, {0, 0});
  ConItem* con = newItemOf<ConItem>();
  con->point = {-30, 0};
  con->vector = {1, 0};
  (void)d.TreeWorkspace::add(con);
  setSectionCursor(&d.workspace, d.root(), &cursor);
  Point2D start{40, 20}, end{};
  Owned path{followPath(cursor, nullptr, start, kPi / 2, end, 0, 4, engine::kPointTolerance)};
  ASSERT_NE(path.items, nullptr);
  EXPECT_NEAR(itemListSignedArea(path.items), 1600.0, 1e-2);
}

// Modes 2 and 3 round a square from the middle of a side end where they
// come back to that point on the first side, not a side further on.
TEST_F(Tracer, ModesTwoAndThreeEndWhereTheyStarted) {
  d.square(0, 0, 40, 40);
  setSectionCursor(&d.workspace, d.root(), &cursor);
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Point2D start{40, 20}, end{100, 100};
    Owned path{followPath(cursor, nullptr, start, kPi / 2, end, 0, mode, engine::kPointTolerance)};
    EXPECT_EQ(describeList(path.items),
              "(40.000,20.000)-(40.000,40.000) (40.000,40.000)-(0.000,40.000) (0.000,40.000)-(0.000,0.000) "
              "(0.000,0.000)-(40.000,0.000) (40.000,0.000)-(40.000,20.000)");
  }
}

}  // namespace path_tracer_test
}  // namespace
}  // namespace engine
