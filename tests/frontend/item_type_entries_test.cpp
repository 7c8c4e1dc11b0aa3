// Writing a workspace's item types back, selecting the current one and the
// pending-error test.
#include "frontend/item_type_entries.h"

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/layers/overlay_lists.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace item_type_entries_test {

struct ItemTypes : testing::LayerWorkspace {
  ItemTypes() {
    // Overlay lists keep only numbers of sections the root holds.
    addLayer("O1", 100);
    addLayer("O2", 200);
    addLayer("O3", 300);
    setNumber("TYPES.NITEMS", 3);
    for (int n = 1; n <= 3; ++n) {
      setNumber("TYPES.I" + std::to_string(n) + ".ID", float(10 * n));
      setText("TYPES.I" + std::to_string(n) + ".NAME$", "OLD" + std::to_string(n));
    }
    setItemTypeOverlay(&workspace, 2, "1 2 3");
  }
};

TEST(ItemTypeEntries, ListAndStoreRoundTripReplacingTheOldTypes) {
  ItemTypes ws;
  std::vector<ItemTypeEntry> list;
  ASSERT_EQ(engineListItemTypes(&ws.workspace, &list), 3);
  EXPECT_EQ(list[1].overlay, "1 2 3");
  // Drop the first type: the second (with its overlay) becomes type 1.
  list.erase(list.begin());
  list[1].name = "RENAMED";
  ASSERT_TRUE(engineStoreItemTypes(&ws.workspace, list));

  std::vector<ItemTypeEntry> again;
  ASSERT_EQ(engineListItemTypes(&ws.workspace, &again), 2);
  EXPECT_EQ(again[0].id, 20);
  EXPECT_EQ(again[0].name, "OLD2");
  EXPECT_EQ(again[0].overlay, "1 2 3");
  EXPECT_EQ(again[1].id, 30);
  EXPECT_EQ(again[1].name, "RENAMED");
  EXPECT_EQ(again[1].overlay, "");
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "TYPES.I3."));
}

// Counts and current types up to 100 stand in the first variable alone; the
// "...2" forms hold only larger values.
TEST(ItemTypeEntries, CountAndCurrentTypeTakeTheSplitForms) {
  ItemTypes ws;
  ws.setNumber("TYPES.NITEM2", 3);
  ws.setNumber("TYPES.CITEM2", 1);
  std::vector<ItemTypeEntry> list(1);
  list[0].id = 7;
  ASSERT_TRUE(engineStoreItemTypes(&ws.workspace, list));
  float value = 0.0f;
  EXPECT_FALSE(getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "TYPES.NITEM2", value));
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "TYPES.NITEMS", value);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(itemTypeCount(&ws.workspace), 1);
  EXPECT_EQ(currentItemType(&ws.workspace), 7);  // the old current type is no id of the list
  engineSetCurrentItemType(&ws.workspace, 1);
  EXPECT_FALSE(getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "TYPES.CITEM2", value));
  EXPECT_EQ(currentItemType(&ws.workspace), 1);
  engineSetCurrentItemType(&ws.workspace, 140);
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "TYPES.CITEM", value);
  EXPECT_EQ(value, 100.0f);
  EXPECT_EQ(currentItemType(&ws.workspace), 140);
}

TEST(ItemTypeEntries, CurrentTypeWithoutTypesGroupAndNullWorkspace) {
  testing::LayerWorkspace ws;
  engineSetCurrentItemType(&ws.workspace, 2);
  EXPECT_EQ(currentItemType(&ws.workspace), 2);
  engineSetCurrentItemType(nullptr, 2);
  EXPECT_FALSE(engineStoreItemTypes(nullptr, {}));
}

TEST(ItemTypeEntries, PendingErrorFollowsTheSetAsideStatus) {
  engineStatus().pendingStatusCode.clear();
  EXPECT_FALSE(engineHasPendingError(nullptr));
  engineStatus().pendingStatusCode = platform::StatusWord("UFANAM");
  EXPECT_TRUE(engineHasPendingError(nullptr));
  engineStatus().pendingStatusCode.clear();
}

}  // namespace item_type_entries_test
}  // namespace
}  // namespace engine
