// Piece face outlines against the design lines they came from: bridges
// over short cut stretches along tear lines, outlines following fold
// lines, and new folds named after the line under a point.
#include "fold/strips/torn_outlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace torn_outlines_test {

using engine::Item;
using engine::Point2D;
using Segment = std::array<float, 4>;
using Edge = std::array<float, 3>;  // x0, x1, line type

Item* lines(std::initializer_list<Segment> segments, int16_t type, uint8_t layer = 0) {
  std::vector<testkit::Segment> pieces;
  for (const Segment& s : segments) pieces.push_back({{s[0], s[1]}, {s[2], s[3]}});
  return testkit::lines(pieces, {.type = type, .subtype = layer});
}

// A closed outline through the points, each edge of its own type.
Item* ring(const std::vector<Point2D>& points, const std::vector<int16_t>& types, uint8_t layer = 0) {
  Item* list = nullptr;
  for (size_t k = 0; k < points.size(); ++k) {
    engine::appendItem(&list, testkit::line(points[k], points[(k + 1) % points.size()],
                                            {.type = types[k], .subtype = layer}));
  }
  return list;
}

bool closedRing(const Item* list) {
  for (const Item* i = list; i; i = i->next) {
    const Point2D e = engine::pathEnd(*i);
    const Point2D s = engine::pathStart(*(i->next ? i->next : list));
    if (std::hypot(e.x - s.x, e.y - s.y) > engine::kPointTolerance) return false;
  }
  return list != nullptr;
}

// The outline's items on y = 0 as (x0, x1, type), ordered by x0.
std::vector<Edge> bottomEdge(const Item* list) {
  std::vector<Edge> out;
  for (const Item* i = list; i; i = i->next) {
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    if (std::fabs(a.y) < engine::kPointTolerance && std::fabs(b.y) < engine::kPointTolerance)
      out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), static_cast<float>(i->typeCode)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

void expectEdges(const std::vector<Edge>& got, const std::vector<Edge>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[k][c], expected[k][c], engine::kPointTolerance) << "edge " << k << ", value " << c;
}

engine::Chain* chainOf(Item* items) {
  engine::Chain* chain = engine::newChain();
  chain->items = items;
  engine::refreshChainBox(chain);
  return chain;
}

TEST(MarkShortCutStretches, BridgesOnlyShortCutGapsAlongATearLine) {
  // A 100 x 50 outline, creased along the top; two perforation pieces lie
  // on the bottom cut edge (the second against it) with a 2-long gap at
  // x = 40..42. The gap becomes a bridge only where a tear line runs
  // through both its ends, no loop line crosses its middle, the stretch
  // is a cut and it is shorter than a tenth of the outline (30).
  const std::vector<Edge> untouched = {{0, 40, 1}, {40, 42, 1}, {42, 100, 1}};
  struct Case {
    const char* what;
    Segment second;    // the second piece on the edge
    int16_t tearType;  // first item of the design's tear chain
    bool loopAcross;   // a hole line through the gap's middle
    int16_t edgeType;  // the bottom edge's line type
    std::vector<Edge> expected;
  } cases[] = {
      {"bridged", {80, 0, 42, 0}, 205, false, 1, {{0, 40, 1}, {40, 42, 105}, {42, 100, 1}}},
      {"no tear line", {80, 0, 42, 0}, 3, false, 1, untouched},
      {"a loop line crosses it", {80, 0, 42, 0}, 205, true, 1, untouched},
      {"not a cut", {80, 0, 42, 0}, 205, false, 99, {{0, 40, 99}, {40, 42, 99}, {42, 100, 99}}},
      {"too long", {80, 0, 72, 0}, 205, false, 1, {{0, 40, 1}, {40, 72, 1}, {72, 100, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneDesign design;
    design.tearChains = chainOf(lines({{0, 0, 100, 0}}, c.tearType, 5));
    Item* outline = ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {c.edgeType, 1, 2, 1});
    Item* items = lines({{10, 0, 40, 0}}, 3);
    engine::appendItemChain(lines({c.second}, 3), &items);
    engine::Loop* loop = engine::newLoop();
    if (c.loopAcross) loop->items = lines({{41, -5, 41, 5}}, 1);
    markShortCutStretches(&design, items, loop, &outline);
    EXPECT_TRUE(closedRing(outline));
    // Turned to start at its crease.
    EXPECT_EQ(outline->typeCode, 2);
    expectEdges(bottomEdge(outline), c.expected);
    engine::freeItemList(&outline);
    engine::freeItemList(&items);
    engine::freeLoopList(&loop);
    engine::freeChainList(design.tearChains);
  }
}

TEST(MarkShortCutStretches, NeedsTwoItems) {
  SceneDesign design;
  design.tearChains = chainOf(lines({{0, 0, 100, 0}}, 205, 5));
  Item* outline = ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {1, 1, 2, 1});
  Item* items = lines({{10, 0, 40, 0}}, 3);
  markShortCutStretches(&design, items, nullptr, &outline);
  EXPECT_EQ(outline->typeCode, 1);  // not even turned
  EXPECT_EQ(engine::countItems(outline), 4);
  engine::freeItemList(&outline);
  engine::freeItemList(&items);
  engine::freeChainList(design.tearChains);
}

struct FoldedDesign {
  SceneDesign design;
  FoldedDesign(std::initializer_list<Segment> foldLines) {
    Fold** slot = &design.folds;
    for (const Segment& s : foldLines) {
      Fold* f = newFold();
      f->start = {s[0], s[1]};
      f->end = {s[2], s[3]};
      f->lineItems = lines({s}, 2);
      *slot = f;
      slot = &f->nextFold;
    }
  }
  ~FoldedDesign() {
    freeFoldList(&design.folds);
    engine::freeChainList(design.tearChains);
  }
};

TEST(FollowFoldLines, TheOutlineRunsAlongFoldLinesOnIt) {
  // A 100 x 50 outline whose bottom edge is three pieces on layer 5; fold
  // lines along it (either way round) replace the stretch they cover. A
  // fold line off the outline, or running past it without the crossing
  // flag, changes nothing; with the flag it is cut back where it leaves.
  // After a fold line met on the outline, the outline runs its way.
  const std::vector<Edge> replaced = {{0, 20, 1}, {20, 80, 2}, {80, 100, 1}};
  const std::vector<Edge> untouched = {{0, 30, 1}, {30, 70, 1}, {70, 100, 1}};
  struct Case {
    const char* what;
    Segment fold;
    bool crossing;
    std::vector<Edge> expected;
    double area;
  } cases[] = {
      {"with the outline", {20, 0, 80, 0}, false, replaced, 5000},
      {"against the outline", {80, 0, 20, 0}, false, replaced, -5000},
      {"off the outline", {20, 1, 80, 1}, false, untouched, 5000},
      {"past its end", {20, 0, 130, 0}, false, untouched, 5000},
      {"past its end, cut back", {20, 0, 130, 0}, true, {{0, 20, 1}, {20, 100, 2}}, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoldedDesign model({c.fold});
    Item* outline = ring({{0, 0}, {30, 0}, {70, 0}, {100, 0}, {100, 50}, {0, 50}}, {1, 1, 1, 1, 1, 1}, 5);
    followFoldLines(&model.design, c.crossing, &outline);
    EXPECT_TRUE(closedRing(outline));
    EXPECT_NEAR(engine::itemListSignedArea(outline), c.area, 0.05);
    expectEdges(bottomEdge(outline), c.expected);
    const bool changed = c.expected != untouched;
    for (const Item* i = outline; i; i = i->next) EXPECT_EQ(i->subtype, changed ? 0 : 5);
    engine::freeItemList(&outline);
  }
}

TEST(FollowFoldLines, KeepsSideLoopsAndSparesTearLines) {
  // The bottom edge has a notch loop at x = 20 that comes back to where it
  // left: it is kept after the new fold item's predecessor. A fold line
  // lying on a tear line of line type 0 is left alone with crossing set.
  FoldedDesign model({{20, 0, 80, 0}});
  Item* outline = nullptr;
  engine::appendItemChain(lines({{0, 0, 20, 0}, {20, 0, 22, -3}, {22, -3, 18, -3}, {18, -3, 20, 0}}, 1),
                          &outline);
  engine::appendItemChain(lines({{20, 0, 100, 0}, {100, 0, 100, 50}, {100, 50, 0, 50}, {0, 50, 0, 0}}, 1),
                          &outline);
  followFoldLines(&model.design, false, &outline);
  EXPECT_TRUE(closedRing(outline));
  EXPECT_NEAR(engine::itemListSignedArea(outline), 5000.0 - 6.0, 0.05);
  expectEdges(bottomEdge(outline), {{0, 20, 1}, {20, 80, 2}, {80, 100, 1}});
  engine::freeItemList(&outline);

  model.design.tearChains = chainOf(lines({{0, 0, 100, 0}}, 0));
  outline = ring({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {1, 1, 1, 1});
  followFoldLines(&model.design, true, &outline);
  expectEdges(bottomEdge(outline), {{0, 100, 1}});
  engine::freeItemList(&outline);
}

TEST(NameFoldAtPoint, PrefixAndLabelOrTheTextAlone) {
  engine::testing::TreeWorkspace w;
  engine::LineItem* cut = engine::makeLine({0, 0}, {10, 0});
  cut->typeCode = 1;
  cut->number = 100;
  w.add(cut, w.addSection("D1", 100));
  struct Case {
    const char* what;
    engine::EngineContext* workspace;
    Point2D at;
    const char* text;
    const char* expected;  // null: left unnamed
  } cases[] = {
      {"prefix and label", &w.workspace, {5, 1}, nullptr, "T2(D1,1.00)"},
      {"the text alone", &w.workspace, {5, 1}, "T(D1,1.00)", "T(D1,1.00)"},
      {"no line near", &w.workspace, {5, 20}, "T(D1,1.00)", nullptr},
      {"no flat workspace", nullptr, {5, 1}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fold* fold = newFold();
    EXPECT_EQ(nameFoldAtPoint(c.workspace, c.at, "T2", c.text, fold), c.expected != nullptr);
    if (c.expected) {
      EXPECT_STREQ(fold->name, c.expected);
    } else {
      EXPECT_EQ(fold->name, nullptr);
    }
    freeFold(&fold);
  }
}

}  // namespace torn_outlines_test
}  // namespace
}  // namespace fold
