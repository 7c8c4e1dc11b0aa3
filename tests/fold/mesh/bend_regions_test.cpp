// Bend regions round chains of fold lines, the end overlap of two chains
// and the small queries before them, against values worked out by hand.
#include "fold/mesh/bend_regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace bend_regions_test {

using engine::Chain;
using engine::Item;
using engine::Point2D;

// A chain of lines through the points.
Chain* polyline(const std::vector<Point2D>& p, int16_t type = 2) {
  Item* items = nullptr;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    engine::LineItem* l = engine::makeLine(p[i], p[i + 1]);
    l->typeCode = type;
    engine::appendItem(&items, l);
  }
  Chain* c = engine::newChain();
  c->items = items;
  engine::refreshChainBox(c);
  return c;
}

Chain* chains(std::vector<Chain*> list) {
  Chain* head = nullptr;
  for (Chain* c : list) engine::appendChainList(c, &head);
  return head;
}

void freeChains(Chain** head) {
  (void)engine::freeChainItems(head);
}

double area(const Item* list) {
  return std::fabs(engine::itemListSignedArea(list));
}

// Solid board of caliper 0.5: a crease (2) strip is 0.75 either side (1.5
// x caliper beats 0.19 x 0.5 + 0.35 = 0.445), a cut-crease (5) 0.445.
struct Design {
  SceneDesign* design = newDesign3D();
  Design() { design->caliper = 0.5f; }
  ~Design() { freeDesignList(design, kFreeDesignsOnly); }
};

TEST(BendEndOverlap, ByTheAngleAndTheEndsOfTheTwoChains) {
  // wC = wD = 0.5. Perpendicular (c = 0): only the margin; in line, both
  // at their ends (s = 0): the margin; crossing at atan(5) with P on the
  // other's middle: c = 1/sqrt(26), s = 5/sqrt(26), c wC + 2 wD c / s;
  // beyond 2 wD: the margin.
  const double c = 1.0 / std::sqrt(26.0), s = 5.0 / std::sqrt(26.0);
  const struct {
    const char* what;
    std::vector<Point2D> other;
    double expected;
  } cases[] = {
      {"a T at the end", {{10, -5}, {10, 5}}, 0.025},
      {"running on", {{10, 0}, {20, 0}}, 0.025},
      {"crossing aslant", {{9, -5}, {11, 5}}, c * 0.5 + 1.0 * c / s + 0.025},
      {"too far", {{11.2f, -5}, {11.2f, 5}}, 0.025},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Chain* chain = polyline({{0, 0}, {10, 0}});
    Chain* other = polyline(k.other);
    EXPECT_NEAR(bendEndOverlap(chain, {10, 0}, 0.5f, other, 0.5f), k.expected, testkit::kComputedTolerance);
    freeChains(&chain);
    freeChains(&other);
  }
}

TEST(BendRegions, AStraightCreaseGivesARegionTiledByItsStrips) {
  Design d;
  // 6 along x, then 5 at a turn of atan(3 / 4).
  Chain* list = polyline({{0, 0}, {6, 0}, {10, 3}});
  Chain* strips = polyline({{0, 5}, {1, 5}});  // emptied first
  engine::Loop* regions = makeBendRegions(d.design, true, &list, &strips);
  ASSERT_EQ(engine::countLoops(regions), 1);
  ASSERT_NE(regions->tree, nullptr);
  // 11 long, 0.75 either side, mitred at the turn (the offsets place the
  // mitre within the point tolerance).
  const double region = area(regions->items);
  EXPECT_NEAR(region, 16.5, 0.02);
  // Five strips and the corner patches at the open ends cover it.
  double covered = 0.0;
  int strips5 = 0;
  for (const Chain* c = strips; c; c = c->next) {
    covered += area(c->items);
    strips5 += area(c->items) > 0.2;  // the corner patches are far smaller
  }
  EXPECT_EQ(strips5, 5);
  EXPECT_NEAR(covered, region, testkit::kChainedTolerance);
  // Cross lines at the start and at both item ends. At the open ends the
  // four inner lines stop 0.05 short: with h = (0.75 - 0.015) / 2 the line
  // runs 2 sqrt(0.05^2 + h^2) + 2 h + 0.03 long; at the turn it runs
  // straight through the mitred corners, 1.5 / cos(atan(3 / 4) / 2).
  ASSERT_EQ(engine::countChains(list), 3);
  const double h = (0.75 - 0.015) / 2.0, zigzag = 2.0 * std::hypot(0.05, h) + 2.0 * h + 0.03;
  EXPECT_NEAR(engine::itemListLength(list->items), zigzag, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::itemListLength(list->next->items), 1.5 / std::cos(std::atan2(3.0, 4.0) / 2.0),
              engine::kPointToleranceD);
  EXPECT_NEAR(engine::itemListLength(list->next->next->items), zigzag, testkit::kComputedTolerance);
  engine::freeLoopList(&regions);
  freeChains(&strips);
  freeChains(&list);
}

TEST(BendRegions, ChainsArePrunedAndCrossingRegionsDropped) {
  Design d;
  const struct {
    const char* what;
    std::vector<std::vector<Point2D>> chains;
    std::vector<int16_t> types;
    int regions;
    double area;  // of the first region
  } cases[] = {
      {"a bend goes", {{{0, 0}, {10, 0}}}, {206}, 0, 0.0},
      // Ends 0.3 apart (below 2w = 1.5), 2.1 long (below 3w = 2.25).
      {"short and bent back: goes", {{{0, 0}, {0, 0.9f}, {0.3f, 0.9f}, {0.3f, 0}}}, {2}, 0, 0.0},
      // Ends 1 apart, 31 long: the last 2w = 1.5 go, the last leg ends at
      // x = 2.5.
      {"long and bent back: loses 2w", {{{0, 0}, {0, 10}, {6, 10}, {6, 0}, {1, 0}}}, {2}, 1, -1.0},
      // The first chain's ends overlap the second's strip by
      // 0.75 + (1.5 - 1) / 0.1 + 0.025 each, more than its length less
      // min(4, 2.25): it goes, the second stays.
      {"a parallel chain near the first: the first goes",
       {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}},
       {2, 2},
       1,
       15.0},
      {"apart: both stay", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}}, {2, 2}, 2, 15.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Chain*> made;
    for (size_t i = 0; i < k.chains.size(); ++i) made.push_back(polyline(k.chains[i], k.types[i]));
    Chain* list = chains(made);
    Chain* strips = nullptr;
    engine::Loop* regions = makeBendRegions(d.design, true, &list, &strips);
    EXPECT_EQ(engine::countLoops(regions), k.regions);
    if (regions && k.area > 0.0) {
      EXPECT_NEAR(area(regions->items), k.area, testkit::kChainedTolerance);
    }
    if (regions && k.area < 0.0) {
      // The last cross line runs across the trimmed end: its outer points
      // at x = 2.5, the inner ones 0.05 short of it.
      const Chain* last = list;
      while (last && last->next) last = last->next;
      ASSERT_NE(last, nullptr);
      Point2D s{}, e{};
      engine::itemListEndPoints(last->items, &s, &e);
      EXPECT_NEAR(s.x, 2.5f, engine::kPointTolerance);
      EXPECT_NEAR(e.x, 2.5f, engine::kPointTolerance);
      engine::itemEndPoints(last->items, &s, &e);
      EXPECT_NEAR(e.x, 2.55f, engine::kPointTolerance);
    }
    engine::freeLoopList(&regions);
    freeChains(&strips);
    freeChains(&list);
  }
}

TEST(BendRegions, ManyChainsAreDrawnAsPlainRegions) {
  // 450 chains of two items: 6 x 5 x 450 = 13500 above 10000.
  Design d;
  std::vector<Chain*> made;
  for (int i = 0; i < 450; ++i) made.push_back(polyline({{0, 5.0f * i}, {4, 5.0f * i}, {10, 5.0f * i + 1}}));
  Chain* list = chains(made);
  Chain* strips = nullptr;
  engine::Loop* regions = makeBendRegions(d.design, true, &list, &strips);
  EXPECT_EQ(engine::countLoops(regions), 450);
  EXPECT_EQ(strips, nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_NEAR(area(regions->items), 1.5 * (4.0 + std::sqrt(37.0)), testkit::kChainedTolerance);
  EXPECT_EQ(engine::countItems(regions->items), 6);
  engine::freeLoopList(&regions);
}

TEST(BendRegions, CappedWidthOnThinBoard) {
  // Without full width the crease strip is capped at 0.08 (3 % of 0.5 is
  // below it): a region 10 x 0.16.
  Design d;
  Chain* list = polyline({{0, 0}, {10, 0}});
  Chain* strips = nullptr;
  engine::Loop* regions = makeBendRegions(d.design, false, &list, &strips);
  ASSERT_EQ(engine::countLoops(regions), 1);
  EXPECT_NEAR(area(regions->items), 1.6, testkit::kChainedTolerance);
  engine::freeLoopList(&regions);
  freeChains(&strips);
  freeChains(&list);
  EXPECT_EQ(makeBendRegions(d.design, true, &list, &strips), nullptr);
}

TEST(BendQueries, FoldRunsNearestFoldsAndSlotLines) {
  Design d;
  Face* face = newFace();
  d.design->faces = face;
  auto addFold = [&](std::vector<Point2D> p, std::vector<int16_t> types, float preset) {
    Fold* fold = newFold();
    fold->face1 = face;
    fold->presetAngle = preset;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      engine::LineItem* l = engine::makeLine(p[i], p[i + 1]);
      l->typeCode = types[i];
      engine::appendItem(&fold->lineItems, l);
    }
    fold->nextFold = d.design->folds;
    d.design->folds = fold;
    return fold;
  };
  bool angled = true;
  EXPECT_FLOAT_EQ(shortestFoldRun(d.design, face, &angled), 1.5f);
  EXPECT_FALSE(angled);
  // Runs of 1.2 and 0.3 (too short to count) split by a cut, then 0.9.
  Fold* a = addFold({{0, 0}, {1.2f, 0}, {2, 0}, {2.3f, 0}}, {2, 1, 2}, 0.0f);
  addFold({{0, 10}, {0.9f, 10}}, {2}, 0.5f);
  EXPECT_NEAR(shortestFoldRun(d.design, face, &angled), 0.9f, 1e-6f);
  EXPECT_TRUE(angled);
  EXPECT_EQ(nearestFoldToPoint(d.design, {1, 2.9f}), a);
  EXPECT_EQ(nearestFoldToPoint(d.design, {1, 5}), nullptr);

  Item* slots = nullptr;
  for (int i = 0; i < 29; ++i) {
    engine::LineItem* l = engine::makeLine({float(i), 0}, {float(i) + 0.5f, 0});
    l->typeCode = i % 2 ? 103 : 105;
    engine::appendItem(&slots, l);
  }
  EXPECT_FALSE(hasManySlotLines(slots));
  engine::LineItem* l = engine::makeLine({40, 0}, {41, 0});
  l->typeCode = 103;
  engine::appendItem(&slots, l);
  EXPECT_TRUE(hasManySlotLines(slots));
  engine::freeItemList(&slots);
}

}  // namespace bend_regions_test
}  // namespace
}  // namespace fold
