// The gaps of a fold line bridged, with a break loop of each face beside
// the gap.
#include "fold/faces/fold_line_edits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {
namespace {

using engine::Point2D;

engine::Item* ring(const std::vector<Point2D>& points) {
  engine::Item* list = nullptr;
  for (size_t k = 0; k < points.size(); ++k)
    engine::appendItem(&list, engine::makeLine(points[k], points[(k + 1) % points.size()]));
  return list;
}

TEST(FoldLineEdits, AGapIsBridgedWithABreakLoopOnEachSide) {
  // The near face above y = 0 has a notch 2 deep over the gap 4..6; the far
  // face below is a plain square.
  Face near, far;
  near.outline = ring({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
  far.outline = ring({{0, 0}, {0, -10}, {10, -10}, {10, 0}});
  Fold fold;
  fold.nearFace = &near;
  fold.farFace = &far;
  fold.lineItems = engine::makeLine({0, 0}, {4, 0});
  fold.lineItems->typeCode = 2;
  fold.lineItems->next = engine::makeLine({6, 0}, {10, 0});
  fold.lineItems->next->typeCode = 2;
  // A gap of 0.01 or less is left.
  engine::appendItem(&fold.lineItems, engine::makeLine({10.008f, 0}, {12, 0}));
  fillFoldLineGaps(&fold);
  ASSERT_EQ(engine::countItems(fold.lineItems), 4);
  const engine::LineItem* bridge = engine::asLine(fold.lineItems->next);
  EXPECT_EQ(bridge->typeCode, 0);
  EXPECT_NEAR(bridge->geometry.start.x, 4.0f, 1e-5f);
  EXPECT_NEAR(bridge->geometry.end.x, 6.0f, 1e-5f);
  // Side 1: the notch closed by the chord (2 x 2); side 2: the sliver along
  // the gap (no area), the smaller part of the square.
  ASSERT_EQ(engine::countLoops(fold.loops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.loops->items)), 4.0, 1e-3);
  ASSERT_EQ(engine::countLoops(fold.moreLoops), 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(fold.moreLoops->items)), 0.0, 1e-3);
  EXPECT_EQ(fold.bendFace1, &near);
  EXPECT_EQ(fold.bendFace2, &far);
  engine::freeItemList(&fold.lineItems);
  engine::freeLoopList(&fold.loops);
  engine::freeLoopList(&fold.moreLoops);
  engine::freeItemList(&near.outline);
  engine::freeItemList(&far.outline);
}

engine::Chain* chainOf(std::initializer_list<std::array<float, 4>> lines, int16_t type) {
  engine::Chain* chain = engine::newChain();
  for (const auto& l : lines) {
    engine::LineItem* item = engine::makeLine({l[0], l[1]}, {l[2], l[3]});
    item->typeCode = type;
    engine::appendItem(&chain->items, item);
  }
  return chain;
}

struct LinePiece {
  float x0, x1;
  int16_t type;
};

void expectLine(const engine::Item* line, const std::vector<LinePiece>& expected) {
  std::vector<LinePiece> got;
  for (const engine::Item* i = line; i; i = i->next) {
    const engine::SegmentGeom& g = engine::asLine(i)->geometry;
    got.push_back({g.start.x, g.end.x, i->typeCode});
    EXPECT_NEAR(g.start.y, 0.0f, 0.02f);
    EXPECT_EQ(i->subtype, 0);
  }
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x0, expected[k].x0, 0.005f) << k;
    EXPECT_NEAR(got[k].x1, expected[k].x1, 0.005f) << k;
    EXPECT_EQ(got[k].type, expected[k].type) << k;
  }
}

TEST(FoldLineEdits, StretchesUnderChainsTakeTheirLineTypes) {
  Fold fold;
  fold.start = {0, 0};
  fold.end = {100, 0};
  fold.lineItems = engine::makeLine(fold.start, fold.end);
  fold.lineItems->typeCode = 2;
  // A cut just above the line (types 1, 4 and 9 become 103), a chain
  // running the other way, and a cut too far off the line to count.
  engine::Chain* chains = chainOf({{20, 0.01f, 40, 0.01f}}, 1);
  chains->next = chainOf({{80, 0, 60, 0}}, 5);
  chains->next->next = chainOf({{45, 0.02f, 55, 0.02f}}, 1);
  FoldChainEntry entry{&fold, chains, 0};
  markFoldLineUnderChains(&entry, 1);
  EXPECT_EQ(entry.chains, nullptr);
  EXPECT_EQ(fold.marked, 1);
  expectLine(fold.lineItems, {{0, 20, 2}, {20, 40, 103}, {40, 60, 2}, {60, 80, 5}, {80, 100, 2}});
  engine::freeItemList(&fold.lineItems);
}

TEST(FoldLineEdits, MarkedChainsBridgedAlongTheLineBecomeIt) {
  Fold fold;
  fold.start = {0, 0};
  fold.end = {100, 0};
  fold.lineItems = engine::makeLine(fold.start, fold.end);
  fold.lineItems->typeCode = 2;
  // Out of order, one running backwards: bridged in order along the line.
  engine::Chain* chains = chainOf({{70, 0, 95, 0}}, 13);
  chains->next = chainOf({{30, 0, 5, 0}}, 13);
  chains->next->next = chainOf({{40, 0, 60, 0}}, 13);
  FoldChainEntry entry{&fold, chains, 1};
  markFoldLineUnderChains(&entry, 1);
  EXPECT_EQ(entry.chains, nullptr);
  EXPECT_EQ(fold.marked, 0);
  ASSERT_NE(fold.lineItems, nullptr);
  engine::Point2D first, last;
  engine::itemListEndPoints(fold.lineItems, &first, &last);
  EXPECT_NEAR(first.x, 5.0f, 0.005f);
  EXPECT_NEAR(last.x, 95.0f, 0.005f);
  float covered = 0.0f;
  for (const engine::Item* i = fold.lineItems; i; i = i->next) {
    if (i->next) EXPECT_LT(engine::pointDistance(engine::pathEnd(*i), engine::pathStart(*i->next)), 0.01f);
    covered += engine::itemLength(i);
  }
  EXPECT_NEAR(covered, 90.0f, 0.05f);
  engine::freeItemList(&fold.lineItems);
}

}  // namespace
}  // namespace fold
