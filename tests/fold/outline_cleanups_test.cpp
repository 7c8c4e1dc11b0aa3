// Clean-ups on outlines and loops: duplicate loops, tiny pieces and small
// gaps, pieces lying on a long cut, short kinks of fold lines and cut stubs
// between a fold line and a cut.
#include "fold/faces/outline_cleanups.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/loops.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

// A list of lines through the points (closed back to the first when asked),
// each of the line type given for it (the last type repeats).
Item* polyline(const std::vector<Point2D>& points, const std::vector<int16_t>& types, bool closed) {
  Item* first = nullptr;
  Item** slot = &first;
  const size_t n = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    *slot = engine::makeLine(points[i], points[(i + 1) % points.size()]);
    (*slot)->typeCode = types[std::min(i, types.size() - 1)];
    slot = &(*slot)->next;
  }
  return first;
}

int count(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

engine::LineItem& line(Item* list, int index) {
  for (int i = 0; i < index; ++i) list = list->next;
  return *static_cast<engine::LineItem*>(list);
}

void expectNear(Point2D p, Point2D q) {
  EXPECT_NEAR(p.x, q.x, 0.005);
  EXPECT_NEAR(p.y, q.y, 0.005);
}

TEST(OutlineCleanups, DuplicateLoopsKeepTheOneWithMoreFoldLength) {
  const std::vector<Point2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Point2D> turned = {{4, 0}, {4, 4}, {0, 4}, {0, 0}};  // same loop, another start
  engine::Loop* a = engine::newLoop();
  engine::Loop* b = engine::newLoop();
  engine::Loop* c = engine::newLoop();
  engine::Loop* d = engine::newLoop();
  a->items = polyline(square, {1}, true);
  b->items = polyline(turned, {1}, true);  // a tie: the later one goes
  c->items = polyline({{10, 0}, {14, 0}, {14, 4}, {10, 4}}, {1}, true);
  d->items = polyline({{10, 0}, {14, 0}, {14, 4}, {10, 4}}, {2, 1}, true);  // a crease: it stays
  a->next = b;
  b->next = c;
  c->next = d;
  dropDuplicateLoops(&a);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->next, d);
  EXPECT_EQ(d->next, nullptr);
  engine::freeLoopList(&a);
}

TEST(OutlineCleanups, SmallGapsCloseAndTinyPiecesGo) {
  // Gaps of 0.003 (closed) and 0.006 (kept) with gap size 0.005, and a tiny
  // piece that goes.
  Item* list = engine::makeLine({0, 0}, {10, 0});
  list->next = engine::makeLine({10.003f, 0}, {10, 10});
  list->next->next = engine::makeLine({10, 10}, {10.004f, 10.004f});
  list->next->next->next = engine::makeLine({10.006f, 10}, {0, 0});
  closeSmallGaps(&list, 0.005f);
  ASSERT_EQ(count(list), 3);
  expectNear(line(list, 0).geometry.end, {10.003f, 0});
  EXPECT_FLOAT_EQ(line(list, 1).geometry.end.x, 10.0f);  // 0.006 left open
  engine::freeItemList(&list);

  Item* circle = engine::makeCircle({0, 0}, 10.0f, 1);
  const engine::SegmentGeom before = static_cast<engine::LineItem*>(circle)->geometry;
  closeSmallGaps(&circle, 0.005f);
  EXPECT_EQ(static_cast<engine::LineItem*>(circle)->geometry.sweep, before.sweep);
  engine::freeItemList(&circle);
}

TEST(OutlineCleanups, PiecesOnALongCutAreMarkedOnlyBeyondTwenty) {
  for (int pieces : {20, 21}) {
    Item* cut = engine::makeLine({0, 0}, {30, 0});
    cut->typeCode = 1;
    Item* section = polyline({{0, 0}, {30, 0}}, {1}, false);
    Item** tail = &section->next;
    for (int i = 0; i < pieces; ++i) {
      *tail = engine::makeLine({float(i), 0.001f}, {i + 0.5f, 0.001f});
      (*tail)->typeCode = 2;
      tail = &(*tail)->next;
    }
    *tail = engine::makeLine({5, 1}, {6, 1});  // off the cut
    (*tail)->typeCode = 2;
    const bool marked = markOverlaidCuts(cut, &section);
    EXPECT_EQ(marked, pieces > 20);
    EXPECT_EQ(count(section), pieces > 20 ? 1 : pieces + 2) << pieces;
    engine::freeItemList(&section);
    engine::freeItemList(&cut);
  }
}

TEST(OutlineCleanups, ShortKinksOfFoldLinesGo) {
  // A kink of 1 between pieces of 10 at right angles goes, its neighbours
  // meeting at its middle; one of 6 stays.
  Item* kinked = polyline({{0, 0}, {10, 0}, {10, 1}, {20, 1}}, {2}, false);
  removeKinksFromList(&kinked);
  ASSERT_EQ(count(kinked), 2);
  expectNear(line(kinked, 0).geometry.end, {10, 0.5f});
  expectNear(line(kinked, 1).geometry.start, {10, 0.5f});
  expectNear(line(kinked, 1).geometry.end, {20, 1});
  engine::freeItemList(&kinked);

  Item* kept = polyline({{0, 0}, {10, 0}, {10, 6}, {20, 6}}, {2}, false);
  removeKinksFromList(&kept);
  EXPECT_EQ(count(kept), 3);
  engine::freeItemList(&kept);

  // A short first piece is never removed.
  Item* tail = polyline({{0, 0}, {1, 0}, {1, 10}, {1.8f, 10}}, {2}, false);
  removeKinksFromList(&tail);
  EXPECT_EQ(count(tail), 3);
  engine::freeItemList(&tail);
}

TEST(OutlineCleanups, CutStubBetweenFoldAndCutGoes) {
  Item* ring = polyline({{0, 0}, {10, 0}, {10, 0.05f}, {10, -5}, {0, -5}}, {2, 1}, true);
  trimCutStubs(&ring);
  ASSERT_EQ(count(ring), 4);
  expectNear(line(ring, 0).geometry.end, {10, 0});
  expectNear(line(ring, 1).geometry.start, {10, 0});
  EXPECT_EQ(line(ring, 1).typeCode, 1);
  engine::freeItemList(&ring);

  // A stub of 0.1 is no stub.
  Item* longer = polyline({{0, 0}, {10, 0}, {10, 0.1f}, {10, -5}, {0, -5}}, {2, 1}, true);
  trimCutStubs(&longer);
  EXPECT_EQ(count(longer), 5);
  engine::freeItemList(&longer);
}

}  // namespace
}  // namespace fold
