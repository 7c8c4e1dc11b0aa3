// Outlines traced over a section cursor with a filter, and the lines that
// close the gaps of a section's open ends.
#include "engine/design_geometry/outline_trace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item_filter.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine {
namespace {
namespace outline_trace_test {

using testing::TreeWorkspace;

struct Drawing : TreeWorkspace {
  int16_t next = 100;
  void line(Point2D p, Point2D q, int16_t type = 1) {
    LineItem* item = makeLine(p, q);
    item->typeCode = type;
    item->number = next;
    next = static_cast<int16_t>(next + 100);
    add(item);
  }
  SectionCursor cursor() {
    SectionCursor c;
    setSectionCursor(&workspace, root(), &c);
    return c;
  }
};

struct Owned {
  Item* items = nullptr;
  ~Owned() { freeItemList(&items); }
};

TEST(OutlineTrace, TheOuterOutlineStartsAtTheRightEdgeAndKeepsToTheFilter) {
  Drawing d;
  d.line({0, 0}, {0, 50});  // drawn clockwise
  d.line({0, 50}, {100, 50});
  d.line({100, 50}, {100, 0});
  d.line({100, 0}, {0, 0});
  d.line({100, 25}, {140, 25}, 2);  // a crease reaching out to the right
  ItemFilter cuts;
  makeGenTypeFilter(1, false, &cuts);
  Owned o;
  o.items = traceOuterOutline(d.cursor(), &cuts, engine::kPointTolerance);
  resetItemFilter(&cuts);
  ASSERT_NE(o.items, nullptr);
  EXPECT_NEAR(itemListSignedArea(o.items), 5000.0, 0.5);  // heading up: counterclockwise
  SectionCursor none;
  EXPECT_EQ(traceOuterOutline(none, nullptr, engine::kPointTolerance), nullptr);
}

TEST(OutlineTrace, GapItemsCloseOpenEndsWithoutChangingTheSection) {
  Drawing d;
  d.line({0, 0}, {10, 0});
  d.line({10, 0.5f}, {10, 10});  // 0.5 short of the corner
  d.line({10, 10}, {0, 10});
  d.line({0, 10}, {0, 0});
  Owned gaps;
  gaps.items = findGapItems(&d.workspace, d.root(), -1, nullptr, 1.0f);
  ASSERT_NE(gaps.items, nullptr);
  EXPECT_EQ(countItems(gaps.items), 1);
  EXPECT_NEAR(asLine(gaps.items)->geometry.length, 0.5f, testkit::kComputedTolerance);
  EXPECT_EQ(findGapItems(&d.workspace, d.root(), -1, nullptr, 0.4f), nullptr);  // beyond the tolerance
}

TEST(OutlineTrace, ADesignOutlineClosesAnEndShortOfAnotherLinesMiddle) {
  // The right side stops 1 above the bottom line, which runs on past it:
  // the trace cannot bridge to the middle of a line, the gap items can.
  Drawing d;
  d.line({0, 0}, {110, 0});
  d.line({0, 50}, {0, 0});
  d.line({100, 50}, {0, 50});
  d.line({100, 1}, {100, 50});
  Owned o;
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &o.items));
  EXPECT_NEAR(itemListSignedArea(o.items), 5000.0, 1.0);
}

}  // namespace outline_trace_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace outline_trace_test {

TEST(OutlineTrace, ACounterLayoutIsOutlinedByItsMainLines) {
  // Main lines (103) round 0..60 x 0..40 and cutting lines round a larger
  // frame: a counter layout takes the main lines, a design the cuts.
  Drawing d;
  const Point2D inner[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
  const Point2D outer[4] = {{-20, -20}, {80, -20}, {80, 60}, {-20, 60}};
  for (int i = 0; i < 4; ++i) {
    d.line(inner[i], inner[(i + 1) % 4], 103);
    d.line(outer[i], outer[(i + 1) % 4], 1);
  }
  Owned design;
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &design.items));
  EXPECT_NEAR(itemListSignedArea(design.items), 8000.0, 1.0);
  d.workspace.mode = 6;
  Owned counter;
  ASSERT_TRUE(extractDesignOutline(&d.workspace, -1, false, nullptr, 0, &counter.items));
  EXPECT_NEAR(itemListSignedArea(counter.items), 2400.0, 1.0);
}

}  // namespace outline_trace_test
}  // namespace
}  // namespace engine
