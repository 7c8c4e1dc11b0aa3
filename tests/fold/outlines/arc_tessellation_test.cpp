// Piece counts of arcs and curves, the in-place tessellation of item lists
// and the bounded tessellated copy.
#include "fold/outlines/arc_tessellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace arc_tessellation_test {

using engine::Item;
using engine::Point2D;

constexpr float kQuarter = 1.5707963f;

// A counterclockwise arc about the origin from angle 0 through the sweep.
Item* arc(float radius, float sweep, int16_t type = 2, uint8_t layer = 0) {
  const Point2D end{radius * std::cos(sweep), radius * std::sin(sweep)};
  return testkit::arcBetween({radius, 0}, end, sweep, {.type = type, .pen = layer, .subtype = layer});
}

std::vector<const Item*> items(const Item* list) {
  std::vector<const Item*> out;
  for (; list; list = list->next) out.push_back(list);
  return out;
}

TEST(ArcPieceCounts, TheThreeRulesCountAsTheirFormulas) {
  // Expected counts worked out by hand from the rules' formulas.
  struct Case {
    float radius, sweep;
    int rule;  // 0 fine 0.5, 1 coarse 0.5, 2 step 1, 3 extent 100 with factor 0
    int32_t pieces;
  };
  const Case cases[] = {
      {10, kQuarter, 0, 24},                           // c = 4 below radius 75
      {10, kQuarter, 1, 10},                           // c = 1.3
      {150, kQuarter, 0, 44},                          // root above 10 and c between 75 and 200
      {100, kQuarter, 0, 58}, {0.1f, kQuarter, 0, 1},  // tiny radius
      {10, kQuarter, 2, 6},                            // q = 10
      {100, kQuarter, 2, 22},                          // q above 60: the length rule is smaller
      {1000, 0.1f, 3, 4},                              // n = 2 raised to 4 for a long element
      {10, kQuarter, 3, 5},                            // a short element keeps n (factor 0)
  };
  for (const Case& c : cases) {
    Item* item = arc(c.radius, c.sweep);
    int32_t n = 0;
    switch (c.rule) {
      case 0:
        n = arcPieceCount(true, 0.5f, item);
        break;
      case 1:
        n = arcPieceCount(false, 0.5f, item);
        break;
      case 2:
        n = arcPieceCountByStep(1.0f, item);
        break;
      default:
        n = arcPieceCountForExtent(0.0f, 100.0f, item);
        break;
    }
    EXPECT_EQ(n, c.pieces) << "radius " << c.radius << " rule " << c.rule;
    engine::freeItem(&item);
  }
  Item* curve = testkit::bezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
  EXPECT_EQ(arcPieceCount(true, 0.5f, curve), 6);  // 1 + floor(0.5 sqrt(25 / 0.25))
  engine::freeItem(&curve);
  Item* straight = engine::makeLine({0, 0}, {50, 0});
  EXPECT_EQ(arcPieceCountByStep(1.0f, straight), 1);
  engine::freeItem(&straight);
}

TEST(TessellateArcs, ArcPiecesLieOnTheCircleAndJoinExactly) {
  Item* list = arc(10, kQuarter, 4, 7);
  Item* first = list;
  const Point2D arcEnd = engine::asLine(list)->geometry.end;
  tessellateArcsTol(&list, 1.0f, 0.5f);  // 6 pieces by step 1
  EXPECT_NE(list, first);                // a new head
  const auto pieces = items(list);
  ASSERT_EQ(pieces.size(), 6u);
  Point2D previous{10, 0};
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto* line = engine::asLine(pieces[i]);
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->geometry.radius, 0.0f);
    EXPECT_EQ(line->typeCode, 4);
    EXPECT_EQ(line->subtype, 7);
    EXPECT_EQ(line->pen, 7);  // the layer
    EXPECT_EQ(line->geometry.start.x, previous.x);
    EXPECT_EQ(line->geometry.start.y, previous.y);
    const double angle = kQuarter * double(i + 1) / 6.0;
    EXPECT_NEAR(line->geometry.end.x, 10 * std::cos(angle), engine::kPointToleranceD);
    EXPECT_NEAR(line->geometry.end.y, 10 * std::sin(angle), engine::kPointToleranceD);
    previous = line->geometry.end;
  }
  EXPECT_EQ(previous.x, arcEnd.x);  // the arc's own end, exactly
  EXPECT_EQ(previous.y, arcEnd.y);
  engine::freeItemList(&list);
}

TEST(TessellateArcs, OnePieceArcBecomesItsChordAndOtherItemsStay) {
  // A tiny arc counts one piece: its chord replaces it.
  Item* small = arc(0.05f, kQuarter);
  Item* straight = engine::makeLine({5, 5}, {9, 5});
  Item* text = engine::newItemOf<engine::TextItem>();
  Item* curve = testkit::bezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
  small->next = straight;
  straight->next = text;
  text->next = curve;
  Item* list = small;
  tessellateArcs(&list, -1.0f);
  const auto out = items(list);
  ASSERT_EQ(out.size(), 3u + 6u);
  const auto* chord = engine::asLine(out[0]);
  ASSERT_NE(chord, nullptr);
  EXPECT_LT(chord->geometry.radius, 0.0f);
  EXPECT_NEAR(chord->geometry.start.x, 0.05f, 1e-6);
  EXPECT_NEAR(chord->geometry.end.y, 0.05f, testkit::kRoundingTolerance);
  EXPECT_EQ(out[1], straight);  // kept, same record
  EXPECT_EQ(out[2], text);
  const auto* last = engine::asLine(out.back());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->geometry.end.x, 10.0f);
  EXPECT_EQ(last->geometry.end.y, 0.0f);
  engine::freeItemList(&list);
}

TEST(TessellateCopy, RetriesCoarserAndReturnsTheLastAttempt) {
  // 60 large arcs: the fine rule gives far more than 800 pieces; each retry
  // by step is coarser, and the third attempt is returned whatever its size.
  Item* list = nullptr;
  for (int i = 0; i < 60; ++i) engine::appendItem(&list, arc(500, 6.0f));
  engine::ItemListPtr held = tessellateCopyStep(-1.0f, 0.5f, list);
  Item* copy = held.get();
  Item* third = engine::copyItemList(list);
  tessellateArcsTol(&third, 0.8f, 0.5f);
  EXPECT_GT(engine::countItems(copy), 800);
  EXPECT_EQ(engine::countItems(copy), engine::countItems(third));
  EXPECT_EQ(engine::countItems(list), 60);  // the source is untouched
  engine::freeItemList(&third);
  // A small list is tessellated once.
  Item* one = arc(10, kQuarter);
  EXPECT_EQ(engine::countItems(tessellateCopy(1.0f, one).get()), 6);
  engine::freeItemList(&one);
  engine::freeItemList(&list);
}

}  // namespace arc_tessellation_test
}  // namespace
}  // namespace fold
