#include "engine/kernel/list_split.h"

#include <gtest/gtest.h>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace list_split_test {

// Up, along a line with bridges at 20 and 80, and up again.
Item* bridgedPath() {
  BridgeLayout layout;
  layout.mode = 3;
  layout.bridgeWidth = 2;
  layout.bridgeCount = 2;
  layout.bridgePositions[0] = 20;
  layout.bridgePositions[1] = 80;
  Item* list = testkit::line({0, -10}, {0, 0}, testkit::kMadeLineType);
  appendItem(&list, testkit::line({0, 0}, {100, 0}, {.type = testkit::kMadeLineType, .bridges = &layout}));
  appendItem(&list, testkit::line({100, 0}, {100, 10}, testkit::kMadeLineType));
  return list;
}

TEST(ListSplit, CutLinesKeepTheirBridgesOnTheirPieces) {
  Item* list = bridgedPath();
  ItemListPtr second = splitListAtPoint({50, 0.5f}, &list);  // nearest point (50, 0)
  ASSERT_EQ(countItems(list), 2);
  ASSERT_EQ(countItems(second.get()), 2);
  const LineItem* before = asLine(list->next);
  const LineItem* after = asLine(second.get());
  EXPECT_FLOAT_EQ(before->geometry.end.x, 50);
  EXPECT_FLOAT_EQ(before->geometry.length, 50);
  EXPECT_FLOAT_EQ(after->geometry.start.x, 50);
  BridgeLayout out;
  lineBridgeLayout(before, out);
  ASSERT_EQ(out.bridgeCount, 1);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 20);
  lineBridgeLayout(after, out);
  ASSERT_EQ(out.bridgeCount, 1);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 30);  // measured from the cut
  freeItemList(&list);

  // At the list's start the first part is empty and the second holds it all.
  list = bridgedPath();
  second = splitListAtPoint({0, -10}, &list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(countItems(second.get()), 3);
  EXPECT_EQ(splitListAtPoint({0, 0}, nullptr), nullptr);
  clearBridgeSetTable();
}

}  // namespace list_split_test
}  // namespace
}  // namespace engine
