// Open chains with a free end taken out of a part's cut lines.
#include "fold/faces/dangling_chains.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {

using engine::Item;
using engine::Point2D;

struct Part {
  explicit Part(Item* items) { engine::buildItemTree(&items, 0, &section); }
  ~Part() {
    engine::freeItemTree(&section);
    engine::freeLoopList(&dangling);
  }
  void separate(float gap, bool keepLayers = false) {
    dangling = separateDanglingChains(gap, &section, keepLayers, &report);
  }
  std::vector<const Item*> items() const {
    std::vector<const Item*> out;
    Item* list = nullptr;
    engine::collectItemNodes(section, &list);
    for (const Item* i = list; i; i = i->next) out.push_back(i);
    return out;
  }
  int danglingCount() const {
    int n = 0;
    for (const engine::Loop* l = dangling; l; l = l->next) {
      EXPECT_EQ(l->kind, engine::kLoopOpen);
      ++n;
    }
    return n;
  }
  engine::ItemTreeNode* section = nullptr;
  engine::Loop* dangling = nullptr;
  DanglingChainsReport report;
};

Item* withLine(Item* list, Point2D a, Point2D b, int16_t type = 1) {
  Item* line = engine::makeLine(a, b);
  line->typeCode = type;
  engine::appendItem(&list, line);
  return list;
}

TEST(SeparateDanglingChains, AChainWithAFreeEndIsTakenOut) {
  Part part(withLine(testkit::square(0, 0, 10), {10, 10}, {15, 15}));
  part.separate(0.5f);
  ASSERT_EQ(part.danglingCount(), 1);
  const Item* taken = part.dangling->items;
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->next, nullptr);
  const Point2D ends[2] = {engine::itemStartPointValue(taken), engine::curveItemEnd(*taken)};
  EXPECT_TRUE(engine::pointDistance(ends[0], {15, 15}) < 0.005f || engine::pointDistance(ends[1], {15, 15}) < 0.005f);
  EXPECT_EQ(part.items().size(), 4u) << "the square stays";
  EXPECT_FALSE(part.report.manyChains);
}

TEST(SeparateDanglingChains, ClosedOrNearlyClosedChainsStay) {
  // A square open by 0.5 at one corner: its ends lie within the gap and
  // closer than 0.4 of its length.
  Item* open = nullptr;
  open = withLine(open, {0.5f, 0}, {10, 0});
  open = withLine(open, {10, 0}, {10, 10});
  open = withLine(open, {10, 10}, {0, 10});
  open = withLine(open, {0, 10}, {0, 0}, 2);
  Part part(open);
  part.separate(1.0f);
  EXPECT_EQ(part.dangling, nullptr);
  const std::vector<const Item*> items = part.items();
  ASSERT_EQ(items.size(), 4u);
  for (const Item* i : items) EXPECT_EQ(i->typeCode, 1) << "every line a cut line";
  // With a gap tolerance below the opening the chain dangles.
  Part narrow(withLine(withLine(withLine(withLine(nullptr, {0.5f, 0}, {10, 0}), {10, 0}, {10, 10}), {10, 10}, {0, 10}),
                       {0, 10}, {0, 0}));
  narrow.separate(0.2f);
  EXPECT_EQ(narrow.danglingCount(), 1);
}

TEST(SeparateDanglingChains, AChainEndingOnTheMiddleOfAnotherSplitsItAndStays) {
  Part part(withLine(testkit::square(0, 0, 10), {5, 0}, {5, 10}));
  part.separate(0.5f);
  EXPECT_EQ(part.dangling, nullptr);
  // The square's bottom and top are cut at x = 5.
  EXPECT_EQ(part.items().size(), 7u);
}

TEST(SeparateDanglingChains, ManyChainsAreThinnedAndReported) {
  Item* list = nullptr;
  for (int i = 0; i < 1500; ++i) engine::appendItemChain(testkit::square(float(i % 50) * 3, float(i / 50) * 3, 1), &list);
  Part part(list);
  part.separate(0.5f);
  EXPECT_TRUE(part.report.manyChains);
  // Every chain as small as the smallest: all but 20 go, more than 30% of
  // the size, and the section is too large to take.
  EXPECT_TRUE(part.report.tooMany);
  EXPECT_EQ(part.dangling, nullptr);
}

}  // namespace
}  // namespace fold
