// Reverse partial cuts paired with the partial cut beside them.
#include "fold/creases/tear_strips.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace tear_strips_test {

using engine::Point2D;

using testkit::line;

std::vector<int16_t> types(const engine::Item* list) {
  std::vector<int16_t> out;
  for (; list; list = list->next) out.push_back(list->typeCode);
  return out;
}

TEST(PairReversePartialCuts, PairedWithinReachWithTheirJoiningLines) {
  struct Case {
    float gap;
    float reverseLength;
    bool paired;
  };
  // 12 apart pairs, 13 does not; a reverse partial cut of half the length
  // does not either.
  const Case cases[] = {{12.0f, 20.0f, true}, {13.0f, 20.0f, false}, {6.0f, 10.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    // The partial cut runs one way, the reverse partial cut the other.
    engine::Item* lines = line({0, 0}, {20, 0}, 4);
    engine::appendItem(&lines, line({c.reverseLength, c.gap}, {0, c.gap}, 9));
    engine::appendItem(&lines, line({0, 0}, {0, c.gap}, 1));
    engine::appendItem(&lines, line({c.reverseLength, c.gap}, {20, 0}, 1));
    engine::Chain* paired = pairReversePartialCuts(&lines);
    if (c.paired) {
      ASSERT_NE(paired, nullptr);
      EXPECT_EQ(paired->next, nullptr);
      EXPECT_EQ(types(paired->items), (std::vector<int16_t>{107, 107, 107}));
      EXPECT_EQ(types(lines), (std::vector<int16_t>{4}));
    } else {
      EXPECT_EQ(paired, nullptr);
      EXPECT_EQ(types(lines), (std::vector<int16_t>{4, 1, 1, 9}));
    }
    engine::freeChainList(paired);
    engine::freeItemList(&lines);
  }
  // Without partial cuts the reverse partial cuts stay.
  engine::Item* lines = line({0, 0}, {20, 0}, 9);
  EXPECT_EQ(pairReversePartialCuts(&lines), nullptr);
  EXPECT_EQ(types(lines), (std::vector<int16_t>{9}));
  engine::freeItemList(&lines);
}

TEST(MarkPartialCutPairs, APartialCutBesideAMarkedOneBecomesAStripLine) {
  engine::testing::TreeWorkspace ws;
  for (bool rightAngle : {false, true}) {
    SCOPED_TRACE(rightAngle);
    const Point2D far = rightAngle ? Point2D{0, 20} : Point2D{20, 3};
    // A marked partial cut, another meeting it at its start, and a crease
    // lying under the second.
    engine::Item* others = line({0, 0}, {20, 0}, 4);
    others->pen = 3;
    engine::appendItem(&others, line({0, 0}, far, 4));
    engine::Item* creases = line({0, 0}, far, 2);
    markPartialCutPairs(&ws.workspace, &creases, &others);
    EXPECT_EQ(others->next->pen, rightAngle ? 0 : 6);
    EXPECT_EQ(creases == nullptr, !rightAngle);  // dropped: the cut lies on it
    engine::freeItemList(&others);
    engine::freeItemList(&creases);
  }
}

}  // namespace tear_strips_test
}  // namespace
}  // namespace fold
