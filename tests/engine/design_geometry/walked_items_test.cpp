#include "engine/design_geometry/walked_items.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace walked_items_test {

TEST(WalkedItems, ConnectorBecomesTheShortestLinkBetweenItsItems) {
  testing::TreeWorkspace w;
  for (float y : {0.0f, 10.0f}) {
    LineItem* line = makeLine({0, y}, {10, y});
    // Gives 100 for the line at y = 0 and 1100 for the one at y = 10.
    line->number = static_cast<int16_t>(100 + 100 * y);
    (void)w.add(line);
  }
  // Slanted, about 11.66 long. The end at (8, 10) stays and the start slides to (8, 0), giving the
  // upright link of length 10.
  LineItem* connector = makeLine({2, 0}, {8, 10});
  shortenConnector(&w.workspace, w.root(), *connector);
  EXPECT_NEAR(connector->geometry.start.x, 8, testkit::kComputedTolerance);
  EXPECT_NEAR(connector->geometry.start.y, 0, testkit::kComputedTolerance);
  EXPECT_NEAR(connector->geometry.end.x, 8, testkit::kComputedTolerance);
  EXPECT_NEAR(connector->geometry.length, 10, testkit::kComputedTolerance);

  // One lying along an item is left alone.
  LineItem* along = makeLine({1, 0}, {3, 0});
  shortenConnector(&w.workspace, w.root(), *along);
  EXPECT_EQ(along->geometry.start.x, 1);
  EXPECT_EQ(along->geometry.end.x, 3);
  // Neither connector was added to the workspace, so both are freed here.
  for (Item* item : {static_cast<Item*>(connector), static_cast<Item*>(along)}) freeItem(&item);
}

}  // namespace walked_items_test
}  // namespace
}  // namespace engine
