// A nearly closed chain spliced into the fold line under its ends.
#include "fold/creases/fold_line_splicing.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace fold_line_splicing_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<FoldLineRecord> && !std::is_copy_assignable_v<FoldLineRecord>);

using engine::Point2D;

using testkit::line;

// A slot of three sides standing on the fold line y = 0 between x = 40 and
// 41.5, its ends `lift` above the line.
engine::Chain* slot(float lift) {
  engine::Chain* c = engine::newChain();
  engine::appendItem(&c->items, line({41.5f, lift}, {41.5f, 10}, 1));
  engine::appendItem(&c->items, line({41.5f, 10}, {40, 10}, 1));
  engine::appendItem(&c->items, line({40, 10}, {40, lift}, 1));
  engine::refreshChainBox(c);
  return c;
}

TEST(FoldLineSplicing, TheSlotTakesThePlaceOfTheFoldBetweenItsFeet) {
  struct Case {
    const char* name;
    float lift;
    int16_t lineType;
    bool spliced;
  };
  const std::vector<Case> cases = {
      {"on the line", 0.0f, 2, true},
      {"0.5 above it", 0.5f, 2, true},
      {"0.7 above it", 0.7f, 2, false},
      {"on a cut", 0.0f, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::testing::TreeWorkspace ws;
    FoldLineRecord record;
    record.items = line({0, 0}, {100, 0}, k.lineType);
    engine::Item* copy = engine::copyItemList(record.items);
    engine::buildItemTree(&copy, 0, &record.tree);
    engine::Chain* chains = slot(k.lift);
    spliceChainIntoFoldLine(&ws.workspace, &chains, &record);
    EXPECT_EQ(chains == nullptr, k.spliced);
    if (k.spliced) {
      // 0..40 of the fold, the cut up to the slot (when lifted), the slot
      // turned to run along the line, the cut down, 41.5..100.
      std::vector<Point2D> starts;
      for (const engine::Item* i = record.items; i; i = i->next) starts.push_back(engine::asLine(i)->geometry.start);
      ASSERT_EQ(starts.size(), k.lift > 0.0f ? 7u : 5u);
      EXPECT_NEAR(engine::asLine(record.items)->geometry.end.x, 40.0f, testkit::kComputedTolerance);
      EXPECT_NEAR(engine::itemListLength(record.items), 98.5f + 20.0f + 1.5f - 2 * k.lift + 2 * k.lift,
                  testkit::kChainedTolerance);
      int inTree = 0;
      engine::forEachItemBelow(record.tree, [&](engine::Item*) { ++inTree; });
      EXPECT_EQ(inTree, int(starts.size()));
    } else {
      EXPECT_EQ(engine::countItems(record.items), 1);
    }
    engine::freeChainList(chains);
    engine::freeItemList(&record.items);
    engine::freeItemTree(&record.tree);
  }
}

}  // namespace fold_line_splicing_test
}  // namespace
}  // namespace fold
