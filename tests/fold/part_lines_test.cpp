// Perforations and partial cuts joined where they cross near their ends,
// and corners cut between two lines.
#include "fold/faces/part_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"

namespace fold {
namespace {

// The type is written after makeLine, so each test picks the line type itself; the caller owns the
// line and frees it through freeItemList.
engine::LineItem* typed(engine::Point2D p, engine::Point2D q, int16_t type) {
  engine::LineItem* line = engine::makeLine(p, q);
  line->typeCode = type;
  return line;
}

TEST(JoinCrossingEnds, OvershootsAreTrimmedMiddlesLeftAlone) {
  struct Case {
    const char* name;
    engine::Point2D rStart, rEnd;
    int16_t rType;
    bool joined;
  };
  // Each r is vertical and p runs from (0, 0) to (10, 0). In the first case they cross at (9, 0),
  // 1 from p's end and 1 from r's start; in the second p has to grow from 10 to 11.4.
  const Case cases[] = {
      {"overshoot by 1", {9, -1}, {9, 5}, 4, true},
      {"short of it by 1.4", {11.4f, 0}, {11.4f, 6}, 4, true},
      {"crossing at the middles", {5, -3}, {5, 3}, 4, false},
      {"other line type", {9, -1}, {9, 5}, 3, false},
      {"cuts are not joined", {9, -1}, {9, 5}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // p becomes a cut only when r is one, so that pair has equal types and is still left alone;
    // against type 3, p stays 4 and the types differ.
    engine::LineItem* p = typed({0, 0}, {10, 0}, c.rType == 1 ? int16_t(1) : int16_t(4));
    engine::LineItem* r = typed(c.rStart, c.rEnd, c.rType);
    p->next = r;
    engine::Item* list = p;
    joinCrossingEnds(nullptr, list);
    if (c.joined) {
      EXPECT_NEAR(p->geometry.end.x, c.rStart.x, 1e-5);
      // p starts at x = 0 and r ends up starting on y = 0, so the lengths equal the far
      // coordinates: 9 and 5 in the first case.
      EXPECT_NEAR(p->geometry.length, c.rStart.x, 1e-5);
      EXPECT_NEAR(r->geometry.start.y, 0.0f, 1e-5);
      EXPECT_NEAR(r->geometry.length, c.rEnd.y, 1e-5);
    } else {
      EXPECT_EQ(p->geometry.end.x, 10.0f);
      EXPECT_EQ(r->geometry.start.y, c.rStart.y);
    }
    engine::freeItemList(&list);
  }
}

TEST(CutCornerBetween, EachLineStopsAtTheOthersOffset) {
  // a runs into the corner and b out of it, so the cut moves a's end and b's start.
  engine::LineItem* a = typed({10, 0}, {0, 0}, 1);
  engine::LineItem* b = typed({0, 0}, {0, 10}, 1);
  engine::Item* out = nullptr;
  ASSERT_TRUE(cutCornerBetween({0, 0}, a, 2.0f, b, 3.0f, &out));
  // a stops where b offset by 3 towards it crosses it: x = 3; b at y = 2.
  EXPECT_NEAR(a->geometry.end.x, 3.0f, 1e-5);
  EXPECT_NEAR(b->geometry.start.y, 2.0f, 1e-5);
  ASSERT_NE(out, nullptr);
  const auto* link = engine::asLine(out);
  EXPECT_EQ(link->typeCode, 1);
  // The link spans (3, 0) to (0, 2), hence the root of 9 + 4.
  EXPECT_NEAR(link->geometry.length, std::sqrt(13.0f), 1e-5);
  engine::freeItemList(&out);
  // a and b were never chained, so each is freed as a list of its own.
  engine::Item* list = a;
  engine::freeItemList(&list);
  list = b;
  engine::freeItemList(&list);
}

}  // namespace
}  // namespace fold
