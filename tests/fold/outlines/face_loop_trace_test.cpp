// One face loop traced through a section: kept, looked for again as the
// outline around the start when it runs clockwise, dropped when too small
// or open, and a longer earlier loop moved aside.
#include "fold/outlines/face_loop_trace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace face_loop_trace_test {

using engine::Point2D;
using testing::polyline;

struct Section {
  explicit Section(engine::Item* items) { engine::buildItemTree(&items, 0, &tree); }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  ~Section() { engine::freeItemTree(&tree); }
  engine::ItemTreeNode* tree = nullptr;
};

engine::Item* square(float size) { return polyline({{0, 0}, {size, 0}, {size, size}, {0, size}}); }

TEST(TraceFaceLoop, ASquareIsKeptAndAClockwiseTraceIsLookedForAgain) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    const char* name;
    float angle;
    bool retraced;
  };
  for (const Case& c : {Case{"heading right", 0.0f, false}, Case{"heading left", kPi, true}}) {
    SCOPED_TRACE(c.name);
    Section s(square(10));
    FaceLoopTrace t;
    t.section = s.tree;
    t.start = {5, 0};
    t.angle = c.angle;
    ASSERT_TRUE(traceFaceLoop(0.127f, &t));
    ASSERT_NE(t.loop, nullptr);
    EXPECT_NEAR(engine::itemListSignedArea(t.loop), 100.0, 0.01);  // counter-clockwise either way
    EXPECT_NEAR(engine::itemListLength(t.loop), 40.0f, engine::kPointTolerance);
    EXPECT_EQ(t.retraced, c.retraced);
    EXPECT_EQ(t.clockwise, 0);
    EXPECT_FALSE(t.alongCrease);
    EXPECT_EQ(t.setAside, nullptr);
  }
}

TEST(TraceFaceLoop, SmallOrOpenPathsAreNoLoops) {
  {
    Section s(square(0.3f));  // 1.2 round, below ten gaps of 0.127
    FaceLoopTrace t;
    t.section = s.tree;
    t.start = {0.15f, 0};
    EXPECT_FALSE(traceFaceLoop(0.127f, &t));
    EXPECT_EQ(t.loop, nullptr);
    EXPECT_TRUE(traceFaceLoop(0.0127f, &t));  // 1.2 is above ten gaps of 0.0127
  }
  {
    Section s(polyline({{0, 10}, {0, 0}, {10, 0}, {10, 10}}, 1, false));  // a U, open at the top
    FaceLoopTrace t;
    t.section = s.tree;
    t.start = {5, 0};
    EXPECT_FALSE(traceFaceLoop(0.3f, &t));
    EXPECT_FALSE(traceFaceLoop(0.127f, &t));
    EXPECT_EQ(t.loop, nullptr);
  }
}

TEST(TraceFaceLoop, ALongerLoopHeldBeforeIsMovedAside) {
  Section big(square(10));
  Section small(square(5));
  FaceLoopTrace t;
  t.start = {2, 0};
  t.section = big.tree;
  ASSERT_TRUE(traceFaceLoop(0.127f, &t));
  t.section = small.tree;
  ASSERT_TRUE(traceFaceLoop(0.127f, &t));
  ASSERT_NE(t.setAside, nullptr);
  EXPECT_NEAR(engine::itemListLength(t.loop), 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::itemListLength(t.setAside), 40.0f, engine::kPointTolerance);
  // A longer loop traced after it goes aside; the shorter one held stays.
  t.section = big.tree;
  ASSERT_TRUE(traceFaceLoop(0.127f, &t));
  EXPECT_NEAR(engine::itemListLength(t.loop), 20.0f, engine::kPointTolerance);
  EXPECT_NEAR(engine::itemListLength(t.setAside), 40.0f, engine::kPointTolerance);
}

}  // namespace face_loop_trace_test
}  // namespace
}  // namespace fold
