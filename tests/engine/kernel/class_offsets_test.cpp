// Outlines offset by edge class and the joins of their offset stretches, on
// rectangles and corners whose results are worked out by hand.
#include "engine/kernel/class_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace class_offsets_test {

constexpr float kTol = engine::kPointTolerance;
constexpr float kPi = 3.14159265f;

struct Edge {
  Point2D to;
  int16_t lineType = 14;
  int16_t layer = 0;
};

// A closed outline from a start point through the edges' end points.
Item* outline(Point2D start, const std::vector<Edge>& edges) {
  Item* list = nullptr;
  Point2D from = start;
  for (const Edge& e : edges) {
    appendItem(&list, testkit::line(from, e.to, {.type = e.lineType, .pointage = e.layer}));
    from = e.to;
  }
  return list;
}

bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

const SegmentGeom& geom(const Item* item) {
  return asLine(item)->geometry;
}

bool connectedAndClosed(const Item* list) {
  if (!list) return false;
  for (const Item* at = list; at->next; at = at->next) {
    if (!near(geom(at->next).start, geom(at).end.x, geom(at).end.y)) return false;
  }
  const Point2D first = itemListStart(list);
  const Point2D last = itemListEnd(list);
  return near(first, last.x, last.y);
}

// Every item lies on the boundary of the box and the loop runs all the way
// round it once, through each of its corners.
void expectRectangle(const Item* list, float x0, float y0, float x1, float y1) {
  ASSERT_TRUE(connectedAndClosed(list));
  auto onBoundary = [&](Point2D p) {
    const bool inside = p.x > x0 - kTol && p.x < x1 + kTol && p.y > y0 - kTol && p.y < y1 + kTol;
    const bool edge = std::fabs(p.x - x0) < kTol || std::fabs(p.x - x1) < kTol ||
                      std::fabs(p.y - y0) < kTol || std::fabs(p.y - y1) < kTol;
    return inside && edge;
  };
  for (const Item* at = list; at; at = at->next) {
    const SegmentGeom& g = geom(at);
    EXPECT_LT(g.radius, 0.0f);
    const Point2D mid{(g.start.x + g.end.x) / 2, (g.start.y + g.end.y) / 2};
    EXPECT_TRUE(onBoundary(g.start) && onBoundary(g.end) && onBoundary(mid))
        << g.start.x << "," << g.start.y << " -> " << g.end.x << "," << g.end.y;
  }
  EXPECT_NEAR(itemListLength(list), 2 * ((x1 - x0) + (y1 - y0)), 0.02f);
  for (Point2D corner : {Point2D{x0, y0}, Point2D{x1, y0}, Point2D{x1, y1}, Point2D{x0, y1}}) {
    bool found = false;
    for (const Item* at = list; at; at = at->next) found = found || near(geom(at).start, corner.x, corner.y);
    EXPECT_TRUE(found) << corner.x << "," << corner.y;
  }
}

std::vector<Point2D> startPoints(const Item* list) {
  std::vector<Point2D> out;
  for (; list; list = list->next) out.push_back(geom(list).start);
  return out;
}

// 100 x 40, counterclockwise from the origin; long sides of the first line
// type, short sides of the second, all marked with the layer value.
Item* box(int16_t longType, int16_t shortType, int16_t layer) {
  return outline({0, 0}, {{{100, 0}, longType, layer},
                          {{100, 40}, shortType, layer},
                          {{0, 40}, longType, layer},
                          {{0, 0}, shortType, layer}});
}

TEST(ClassOffsets, LoopsOwingNoOffsetStayAsTheyAre) {
  struct Case {
    const char* what;
    int16_t layer;
    ClassDistances distances;
  };
  const Case cases[] = {
      {"all unmarked", 0, {0, 3, 1, 2}},
      {"every class at the applied distance", 1, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    Item* loop = box(1, 2, c.layer);
    const std::vector<Point2D> before = startPoints(loop);
    offsetByLineClass(c.distances, &loop);
    const std::vector<Point2D> after = startPoints(loop);
    ASSERT_EQ(after.size(), before.size()) << c.what;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE(near(after[i], before[i].x, before[i].y)) << c.what;
    freeItemList(&loop);
  }
}

TEST(ClassOffsets, CutAndCreaseSidesMoveToTheirOwnDistances) {
  // Long sides cut, short sides creases: the cut sides go out by 3, the
  // creases by 1, and the corners meet again.
  Item* loop = box(1, 2, 1);
  offsetByLineClass({0, 3, 1, 0}, &loop);
  expectRectangle(loop, -1, -3, 101, 43);
  freeItemList(&loop);

  // The same outline already offset by the common distance 1: only the
  // difference is owed, the creases stay where they are.
  loop = outline({-1, -1}, {{{101, -1}, 1, 1}, {{101, 41}, 2, 1}, {{-1, 41}, 1, 1}, {{-1, -1}, 2, 1}});
  offsetByLineClass({1, 3, 1, 0}, &loop);
  expectRectangle(loop, -1, -3, 101, 43);
  freeItemList(&loop);

  // Outside coating edges take the coating distance, inward here.
  loop = box(85, 2, 1);
  offsetByLineClass({0, 5, 0, -2}, &loop);
  expectRectangle(loop, 0, 2, 100, 38);
  freeItemList(&loop);
}

TEST(ClassOffsets, OnlyMarkedItemsTakeTheirClassDistance) {
  // Bottom and top cut but unmarked, sides cut and marked: only the sides
  // move out.
  Item* loop = outline({0, 0}, {{{100, 0}, 1, 0}, {{100, 40}, 1, 1}, {{0, 40}, 1, 0}, {{0, 0}, 1, 1}});
  offsetByLineClass({0, 4, 1, 0}, &loop);
  expectRectangle(loop, -4, 0, 104, 40);
  freeItemList(&loop);
}

TEST(ClassOffsets, SingleClassLoopIsOffsetWhole) {
  Item* loop = box(1, 1, 1);
  offsetByLineClass({0, 2, 0, 0}, &loop);
  expectRectangle(loop, -2, -2, 102, 42);
  freeItemList(&loop);
}

// Irregular loops with random classes and distances: every result is either
// a connected closed loop or empty, never a loop with gaps.
TEST(ClassOffsets, ResultsAreClosedOrEmpty) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  int closed = 0;
  for (int round = 0; round < 400; ++round) {
    const int n = 4 + static_cast<int>(rng() % 9);
    std::vector<Edge> edges;
    Point2D first{};
    for (int i = 0; i <= n; ++i) {
      const float angle = 2 * kPi * (i % n + 0.8f * u(rng)) / n;
      const float r = 20 + 60 * u(rng);
      const Point2D p{r * std::cos(angle), r * std::sin(angle)};
      if (i == 0) {
        first = p;
        continue;
      }
      const int kind = static_cast<int>(rng() % 4);
      edges.push_back({i == n ? first : p,
                       static_cast<int16_t>(kind == 0   ? 1
                                            : kind == 1 ? 85
                                                        : 2),
                       static_cast<int16_t>(rng() % 3 ? 1 : 0)});
    }
    Item* loop = outline(first, edges);
    offsetByLineClass({u(rng) * 2 - 1, u(rng) * 8 - 4, u(rng) * 8 - 4, u(rng) * 8 - 4}, &loop);
    if (loop) {
      EXPECT_TRUE(connectedAndClosed(loop)) << round;
      ++closed;
    }
    freeItemList(&loop);
  }
  EXPECT_GT(closed, 390);
}

Chain* chainOf(const std::vector<Point2D>& points) {
  Chain* chain = newChain();
  for (size_t i = 1; i < points.size(); ++i) appendItem(&chain->items, makeLine(points[i - 1], points[i]));
  refreshChainBox(chain);
  return chain;
}

void freeChains(Chain* a, Chain* b) {
  freeItemList(&a->items);
  freeItemList(&b->items);
  freeChain(&a);
  freeChain(&b);
}

TEST(ClassOffsets, JoinsCutCrossingChainsAtTheirCrossing) {
  Chain* a = chainOf({{-10, 0}, {0, 0}, {10, 0}});
  Chain* b = chainOf({{8, -2}, {8, 10}, {20, 10}});
  ASSERT_TRUE(joinOffsetChains(a, b));
  EXPECT_TRUE(near(itemListEnd(a->items), 8, 0));
  EXPECT_EQ(countItems(a->items), 2);
  EXPECT_TRUE(near(itemListStart(b->items), 8, 0));
  EXPECT_NEAR(itemListLength(a->items), 18, kTol);
  EXPECT_NEAR(itemListLength(b->items), 22, kTol);
  freeChains(a, b);
}

TEST(ClassOffsets, JoinsExtendAcrossAGapToTheMeetingPoint) {
  // A runs along y = 0 and stops short; B starts above and runs up: both
  // extended meet at (12, 0).
  Chain* a = chainOf({{0, 0}, {10, 0}});
  Chain* b = chainOf({{12, 1}, {12, 10}});
  ASSERT_TRUE(joinOffsetChains(a, b));
  EXPECT_TRUE(near(itemListEnd(a->items), 12, 0));
  EXPECT_TRUE(near(itemListStart(b->items), 12, 0));
  EXPECT_NEAR(itemListLength(a->items) + itemListLength(b->items), 12 + 10, kTol);
  freeChains(a, b);

  // An arc extended along its circle: a quarter circle of radius 10 about
  // the origin from (10, 0) to (0, 10), counterclockwise; B runs down the
  // line x = -6 from (-6, 9), which the circle meets at (-6, 8).
  a = newChain();
  LineItem* arc = makeLine({10, 0}, {0, 10});
  segmentFromSweep({10, 0}, {0, 10}, kPi / 2, &arc->geometry);
  appendItem(&a->items, arc);
  b = chainOf({{-6, 9}, {-6, -20}});
  ASSERT_TRUE(joinOffsetChains(a, b));
  EXPECT_TRUE(near(itemListEnd(a->items), -6, 8));
  EXPECT_TRUE(near(itemListStart(b->items), -6, 8));
  EXPECT_NEAR(itemListLength(b->items), 28, kTol);
  freeChains(a, b);
}

TEST(ClassOffsets, JoinsBridgeParallelEndsAndFailBehindTheStart) {
  Chain* a = chainOf({{0, 0}, {10, 0}});
  Chain* b = chainOf({{10, 2}, {20, 2}});
  ASSERT_TRUE(joinOffsetChains(a, b));
  ASSERT_EQ(countItems(a->items), 2);
  EXPECT_TRUE(near(itemListEnd(a->items), 10, 2));
  EXPECT_TRUE(near(itemListStart(b->items), 10, 2));
  freeChains(a, b);

  // B's first item extended backwards meets A only before A's start: the
  // join fails and both chains are emptied.
  a = chainOf({{0, 0}, {10, 0}});
  b = chainOf({{-5, 1}, {-5, 10}});
  EXPECT_FALSE(joinOffsetChains(a, b));
  EXPECT_EQ(a->items, nullptr);
  EXPECT_EQ(b->items, nullptr);
  freeChains(a, b);
}

TEST(ClassOffsets, SquaresSmallCounterclockwiseCorners) {
  // 100 x 40 with rounded corners of radius 2 and the bottom side in two
  // collinear pieces; one clockwise notch arc of radius 2 on the top.
  auto arcItem = [](Point2D p, Point2D q, float sweep) {
    LineItem* line = makeLine(p, q);
    segmentFromSweep(p, q, sweep, &line->geometry);
    return static_cast<Item*>(line);
  };
  Item* loop = nullptr;
  appendItem(&loop, makeLine({2, 0}, {50, 0}));
  appendItem(&loop, makeLine({50, 0}, {98, 0}));
  appendItem(&loop, arcItem({98, 0}, {100, 2}, kPi / 2));
  appendItem(&loop, makeLine({100, 2}, {100, 38}));
  appendItem(&loop, arcItem({100, 38}, {98, 40}, kPi / 2));
  appendItem(&loop, makeLine({98, 40}, {52, 40}));
  appendItem(&loop, arcItem({52, 40}, {48, 40}, -kPi));
  appendItem(&loop, makeLine({48, 40}, {2, 40}));
  appendItem(&loop, arcItem({2, 40}, {0, 38}, kPi / 2));
  appendItem(&loop, makeLine({0, 38}, {0, 2}));
  appendItem(&loop, arcItem({0, 2}, {2, 0}, kPi / 2));

  squareSmallCorners(2, &loop);
  int arcs = 0, chords = 0;
  for (const Item* at = loop; at; at = at->next) {
    const SegmentGeom& g = geom(at);
    if (g.radius > 0) {
      ++arcs;
      EXPECT_LT(g.sweep, 0.0f);
    } else if (std::fabs(g.length - 2 * std::sqrt(2.0f)) < kTol) {
      ++chords;
    }
  }
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(chords, 4);
  EXPECT_EQ(countItems(loop), 10);  // the two bottom pieces merged
  EXPECT_TRUE(connectedAndClosed(loop));
  freeItemList(&loop);

  // A radius above the limit keeps its arc.
  loop = nullptr;
  appendItem(&loop, makeLine({0, 0}, {100, 0}));
  appendItem(&loop, arcItem({100, 0}, {105, 5}, kPi / 2));
  appendItem(&loop, makeLine({105, 5}, {0, 0}));
  squareSmallCorners(2, &loop);
  EXPECT_GT(geom(loop->next).radius, 0.0f);
  freeItemList(&loop);
}

}  // namespace class_offsets_test
}  // namespace
}  // namespace engine
