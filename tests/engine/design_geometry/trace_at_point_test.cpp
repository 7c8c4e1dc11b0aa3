// Paths and loops traced from a bare point.
#include "engine/design_geometry/trace_at_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "platform/status_codes.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {

using testing::TreeWorkspace;

struct Drawing : TreeWorkspace {
  int16_t next = 100;
  void add(Item* item) {
    item->number = next;
    next = static_cast<int16_t>(next + 100);
    (void)TreeWorkspace::add(item);
  }
  void line(Point2D p, Point2D q) {
    LineItem* item = makeLine(p, q);
    item->typeCode = 1;
    add(item);
  }
  void square(float x0, float y0, float x1, float y1) {
    line({x0, y0}, {x1, y0});
    line({x1, y0}, {x1, y1});
    line({x1, y1}, {x0, y1});
    line({x0, y1}, {x0, y0});
  }
};

struct Owned {
  Item* items = nullptr;
  ~Owned() { freeItemList(&items); }
};

TEST(TraceAtPoint, LoopAroundAPointInsideASquare) {
  Drawing d;
  d.square(0, 0, 20, 10);
  engineStatus().statusCode.clear();
  Owned loop{traceLoopAtPoint(&d.workspace, d.root(), {5, 5}, nullptr)};
  ASSERT_NE(loop.items, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(countItems(loop.items), 4);
  EXPECT_NEAR(itemListSignedArea(loop.items), 200.0, 1e-2);  // counterclockwise
}

TEST(TraceAtPoint, AClockwiseSquareIsTracedCounterclockwise) {
  Drawing d;
  d.line({0, 0}, {0, 10});
  d.line({0, 10}, {20, 10});
  d.line({20, 10}, {20, 0});
  d.line({20, 0}, {0, 0});
  Owned loop{traceLoopAtPoint(&d.workspace, d.root(), {5, 5}, nullptr)};
  ASSERT_NE(loop.items, nullptr);
  EXPECT_NEAR(itemListSignedArea(loop.items), 200.0, 1e-2);
}

TEST(TraceAtPoint, AGapInOneSideIsClosedByALargerGap) {
  Drawing d;
  d.line({0, 0}, {20, 0});
  d.line({20, 0}, {20, 10});
  d.line({20, 10}, {11, 10});  // a 1-unit gap from 11 to 10
  d.line({10, 10}, {0, 10});
  d.line({0, 10}, {0, 0});
  Owned loop{traceLoopAtPoint(&d.workspace, d.root(), {5, 5}, nullptr)};
  ASSERT_NE(loop.items, nullptr);
  EXPECT_NEAR(std::fabs(itemListSignedArea(loop.items)), 200.0, 1.0);
}

TEST(TraceAtPoint, APointOutsideEveryOutlineFails) {
  Drawing d;
  d.square(0, 0, 20, 10);
  engineStatus().statusCode.clear();
  EXPECT_EQ(traceLoopAtPoint(&d.workspace, d.root(), {50, 50}, nullptr), nullptr);
  EXPECT_TRUE(engineStatus().statusCode == status::UINPTH);
  engineStatus().statusCode.clear();
}

}  // namespace
}  // namespace engine
