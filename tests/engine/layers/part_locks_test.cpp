#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/filters/filter_services.h"
#include "engine/filters/range_lists.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "testkit/filter_probe.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace part_locks_test {

using testkit::rangesOf;

using Ranges = testkit::RangePairs;


// A canvas-like workspace whose root holds the overlay sections ":S" (1.00),
// ":O1" (2.00) and ":O2" (3.00).
struct LayeredWorkspace : testing::TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  LayeredWorkspace() {
    workspace.mode = 4;
    setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "ZNOL", 2);
    addSection("S", 100);
    addSection("O1", 200);
    addSection("O2", 300);
  }
};

TEST(PartLocks, LockedOverlaysLeaveTheItemNumbers) {
  LayeredWorkspace ws;
  EXPECT_EQ(layerCount(&ws.workspace), 2);

  ItemFilterPtr unlocked = newItemFilter();
  applyPartLocksToFilter(unlocked.get());  // nothing locked: unchanged
  EXPECT_EQ(unlocked->categories, nullptr);

  ws.workspace.overlayLocks[1] = 1;
  ItemFilterPtr f = newItemFilter();
  applyPartLocksToFilter(f.get());
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{100, 100}, {300, 300}, {10, 20}}));

  // Slots come from the filter's own numbers, at most slot 100.
  ItemFilterPtr ranged = newItemFilter();
  ranged->categories = parseRangeList("250..20000", kCatItems);
  ranged->categories->nextCategory = parseRangeList("1", kCatTypes);
  applyPartLocksToFilter(ranged.get());
  EXPECT_EQ(rangesOf(*ranged, kCatItems), (Ranges{{300, 300}}));  // another category: no place-holder
  ItemFilterPtr wide = newItemFilter();
  wide->categories = parseRangeList("150..20000", kCatItems);
  applyPartLocksToFilter(wide.get());
  EXPECT_EQ(rangesOf(*wide, kCatItems), (Ranges{{100, 100}, {300, 300}, {10, 20}}));

  ws.workspace.overlayLocks[0] = ws.workspace.overlayLocks[2] = 1;
  ItemFilterPtr all = newItemFilter();
  applyPartLocksToFilter(all.get());
  EXPECT_EQ(rangesOf(*all, kCatItems), (Ranges{{0, 0}, {10, 20}}));

  // A canvas whose parts lock other overlays only asks the walk to test them.
  ws.workspace.mode = 1;
  ws.workspace.partCount = 2;
  VariableStore* variables = &ws.workspace.variables.store;
  for (const char* group : {"STDR.", "STDR.P1.", "STDR.P2."})
    ASSERT_NE(defineVariable(variables, engine::engineStatus().statusCode, group), 0);
  ASSERT_EQ(setNumberVariable(variables, engine::engineStatus().statusCode, "STDR.P1.READO", 1),
            1);  // part 1 locks all: as the workspace now
  ASSERT_EQ(setStringVariable(variables, engine::engineStatus().statusCode, "STDR.P2.OVSLK$", "0 1"), 1);
  ItemFilterPtr canvas = newItemFilter();
  canvas->partMode = 3;
  applyPartLocksToFilter(canvas.get());
  EXPECT_EQ(canvas->partMode, 1);
  EXPECT_EQ(canvas->categories, nullptr);
  setPartDeleted(&ws.workspace, 2, true);  // a deleted part does not count
  applyPartLocksToFilter(canvas.get());
  EXPECT_EQ(canvas->partMode, 0);
  EXPECT_EQ(rangesOf(*canvas, kCatItems), (Ranges{{0, 0}, {10, 20}}));
  std::array<uint8_t, 251> locks{};
  EXPECT_FALSE(getPartOverlayLocks(&ws.workspace, 0, &locks));
  ASSERT_TRUE(getPartOverlayLocks(&ws.workspace, 2, &locks));
  EXPECT_TRUE(locks[0] && locks[1] && !locks[2]);

  ws.workspace.mode = 2;
  ItemFilterPtr other = newItemFilter();
  applyPartLocksToFilter(other.get());
  EXPECT_EQ(other->categories, nullptr);
}

TEST(PartLocks, LayerNumbersAndSectionNames) {
  LayeredWorkspace ws;
  const int16_t numbers[] = {0, 1, 2};
  ItemFilterPtr f = newItemFilter();
  f->categories = parseRangeList("1..2,7", kCatItems);
  setLayerNumberCategory(&ws.workspace, numbers, f.get());
  EXPECT_EQ(rangesOf(*f, kCatItems), (Ranges{{10, 20}, {200, 200}, {300, 300}}));
  ItemFilterPtr none = newItemFilter();
  setLayerNumberCategory(&ws.workspace, numbers, none.get());
  EXPECT_EQ(rangesOf(*none, kCatItems), (Ranges{{10, 20}, {100, 100}, {200, 200}, {300, 300}}));

  ItemFilterPtr named = newItemFilter();
  EXPECT_TRUE(filterSelectsSectionNamed(&ws.workspace, named.get(), "O2"));
  named->categories = parseRangeList("0..250", kCatItems);
  EXPECT_TRUE(filterSelectsSectionNamed(&ws.workspace, named.get(), "O1"));   // 200 is reached from 0
  EXPECT_FALSE(filterSelectsSectionNamed(&ws.workspace, named.get(), "O2"));  // 300 is beyond 250
  EXPECT_FALSE(filterSelectsSectionNamed(&ws.workspace, named.get(), "S "));
}

TEST(PartLocks, WalkSectionTables) {
  testing::TreeWorkspace ws;
  ws.addSection("DIE", 400);
  ws.addSection("L1", 200);
  NumberRangeTable table;
  setWalkRulePathRanges(&ws.workspace, &table);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.low[0], 200);
  EXPECT_EQ(table.low[1], 400);
  ItemTreeNode* rule = ws.addSection("RULEPATH", 900);
  setWalkRulePathRanges(&ws.workspace, &table);
  EXPECT_EQ(table.count, 2);  // an empty RULEPATH does not count
  ws.add(testing::numberedLine(100), rule);
  setWalkRulePathRanges(&ws.workspace, &table);
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.low[0], 900);
  setWalkDieSections(&ws.workspace, &table);
  EXPECT_EQ(table.count, 2);
}

}  // namespace part_locks_test
}  // namespace
}  // namespace engine
