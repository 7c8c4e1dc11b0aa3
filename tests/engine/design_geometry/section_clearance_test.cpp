// The vertical clearance between the outlines of two sections.
#include "engine/design_geometry/section_clearance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace section_clearance_test {

using testkit::line;

// Two empty sections to be filled with outlines. put() numbers an item by how many entries the
// section already holds, giving 100 for the first and 200 for the second, so items in one section
// do not share a number.
struct Profiles : testing::TreeWorkspace {
  ItemTreeNode* lower = addSection("LOWER", 100);
  ItemTreeNode* upper = addSection("UPPER", 200);
  void put(ItemTreeNode* section, Item* item) {
    item->number = int16_t(100 * (1 + countEntriesBetween(section, 0, 30000)));
    add(item, section);
  }
};

TEST(SectionClearance, GapsByCase) {
  const struct {
    const char* name;
    // Functions rather than items, so that each case builds fresh items for its own workspace.
    Item* (*lower)();
    Item* (*upper)();
    bool allowance;
    // With the allowance the gap may go negative: 5 - 25.4 = -20.4. The hump peaks at (5, 3), 2
    // below the line; the leftward line is highest at (0, 2), 3 below it. Without a common x the
    // heights alone count, 5 - 0 = 5.
    float gap;
    float x;
    // Expected second output: 1 where the outlines run parallel at the closest place, which
    // includes the top of the hump, where the arc is level; otherwise 0.
    float parallel;
  } cases[] = {
      {"parallel lines", [] { return (Item*)line({0, 0}, {10, 0}); }, [] { return (Item*)line({0, 5}, {10, 5}); },
       false, 5.0f, 0.0f, 1.0f},
      {"with the allowance", [] { return (Item*)line({0, 0}, {10, 0}); },
       [] { return (Item*)line({0, 5}, {10, 5}); }, true, 5.0f - 25.4f, 0.0f, 1.0f},
      {"a hump under a line", [] { return (Item*)testkit::arcWithEnds({5, 0}, 3, {8, 0}, {2, 0}, kHalfTurn); }, [] { return (Item*)line({0, 5}, {10, 5}); },
       false, 2.0f, 5.0f, 1.0f},
      {"a leftward line", [] { return (Item*)line({10, 0}, {0, 2}); }, [] { return (Item*)line({0, 5}, {10, 5}); },
       false, 3.0f, 0.0f, 0.0f},
      {"no overlap in x", [] { return (Item*)line({0, 0}, {10, 0}); },
       [] { return (Item*)line({20, 5}, {30, 7}); }, false, 5.0f, -1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Profiles p;
    p.put(p.lower, c.lower());
    p.put(p.upper, c.upper());
    // -1 lies outside the x range of the outlines, and it is also the x expected when they share
    // none.
    float x = -1.0f;
    float second = -1.0f;
    EXPECT_NEAR(sectionClearance(&p.workspace, p.lower, p.upper, c.allowance, &x, &second), c.gap,
                testkit::kChainedTolerance);
    EXPECT_NEAR(x, c.x, testkit::kChainedTolerance);
    EXPECT_EQ(second, c.parallel);
  }
}

TEST(SectionClearance, ClearanceTableBetweenLineTypes) {
  Profiles p;
  // Types 1 and 2 must stay 1 apart, measured square to the lines. At 45 degrees that takes up
  // sqrt(2) of height, leaving about 5 - 1.414 = 3.586.
  p.workspace.lineTypeClearances.push_back(LineTypeClearance{1, 2, 1.0f});
  p.put(p.lower, line({0, 0}, {10, 10}, 1));
  p.put(p.upper, line({0, 5}, {10, 15}, 2));
  float x = 0;
  // Parallel lines of slope 1: the table's distance counts sqrt(2) times.
  EXPECT_NEAR(sectionClearanceX(&p.workspace, p.lower, p.upper, false, &x), 5.0f - std::sqrt(2.0f),
              testkit::kComputedTolerance);
  // Types the table does not hold keep the plain gap.
  Item* lower = line({0, 0}, {10, 0}, 3);
  // Type 2 is in the table, but only paired with type 1, so the pair 3 and 2 finds no entry.
  Item* upper = line({0, 5}, {10, 5}, 2);
  EXPECT_NEAR(listClearance(&p.workspace, lower, upper, false, &x, nullptr), 5.0f,
              testkit::kRoundingTolerance);
  // These two items were never added to a section, so the test has to free them.
  freeItemList(&lower);
  freeItemList(&upper);
}

}  // namespace section_clearance_test
}  // namespace
}  // namespace engine
