// Paths and loops traced from a bare point.
#include "engine/design_geometry/trace_at_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "platform/status_codes.h"
#include "tests/engine/design_geometry/drawing_fixture.h"

namespace engine {
namespace {
namespace trace_at_point_test {

using testing::Drawing;
using testing::Owned;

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

// A circle touching the top from inside is taken at the touch (it turns
// left of straight on) and run round whole: the closure check drops it, and
// the loop is the rectangle (area 200 by hand; with the circle, run
// counterclockwise, 200 + 4 pi).
TEST(TraceAtPoint, TheClosureCheckDropsAFullCircleOnThePath) {
  Drawing d;
  d.square(0, 0, 20, 10);
  d.circle({10, 8}, 2);
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check);
    Point2D start{5, 5};
    Owned path{followPathAtPoint(&d.workspace, d.root(), start, nullptr, kLoopTraceGaps[0], check)};
    ASSERT_NE(path.items, nullptr);
    bool circle = false;
    for (const Item* i = path.items; i; i = i->next) circle = circle || isFullCircle(i);
    EXPECT_EQ(circle, !check);
    EXPECT_NEAR(itemListSignedArea(path.items), check ? 200.0 : 200.0 + 4.0 * 3.14159265, 1e-2);
  }
}

TEST(TraceAtPoint, APointOutsideEveryOutlineFails) {
  Drawing d;
  d.square(0, 0, 20, 10);
  engineStatus().statusCode.clear();
  EXPECT_EQ(traceLoopAtPoint(&d.workspace, d.root(), {50, 50}, nullptr), nullptr);
  EXPECT_TRUE(engineStatus().statusCode == status::UINPTH);
  engineStatus().statusCode.clear();
}

}  // namespace trace_at_point_test
}  // namespace
}  // namespace engine
