// Line types, item-type lists and the drawing-defaults copies as the dialogs
// reach them through their entries.
#include "frontend/line_type_entries.h"

#include <gtest/gtest.h>

#include "frontend/drawing_defaults_entries.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace line_type_entries_test {

TEST(LineTypeEntries, ReservedTypesAndUserTypesByTheirBase) {
  testing::LayerWorkspace ws;
  for (const auto& [type, reserved] : std::vector<std::pair<int, int>>{
           {2, 1}, {5, 1}, {6, 1}, {15, 1}, {223, 1}, {224, 1}, {253, 1}, {255, 1}, {1, 0}, {222, 0}, {256, 0},
           {41, 0}}) {  // 41 without an entry has base 0
    EXPECT_EQ(engineIsReservedType(&ws.workspace, type), reserved) << type;
  }
  EXPECT_EQ(engineLineTypeAttrA(1), 1);  // a cutting rule
  EXPECT_EQ(engineLineTypeAttrB(1), engineLineTypeAttrA(1));
  EXPECT_EQ(engineItemBaseLineType(&ws.workspace, nullptr), 0);
}

TEST(LineTypeEntries, ALegendRowBeyondTheLegendIsFalseWithAnEmptyText) {
  testing::LayerWorkspace ws;
  EXPECT_EQ(engineRunLegend(&ws.workspace, nullptr, 0), 0);  // a design without rules
  std::string text = "old";
  EXPECT_FALSE(engineLegendRowText(&ws.workspace, nullptr, 1, &text));
  EXPECT_EQ(text, "");
  float length = -1.0f;
  EXPECT_FALSE(engineLegendRowLength(&ws.workspace, nullptr, 1, &length));
}

TEST(LineTypeEntries, ItemTypeListsAppendFindAndRemoveById) {
  ItemTypeEntry* list = nullptr;
  for (int id : {3, 5, 7}) {
    ItemTypeEntry* entry = engineNewItemType();
    entry->id = id;
    entry->next = entry;  // a stale link is cleared
    list = appendItemType(list, entry);
  }
  ASSERT_NE(findItemTypeById(list, 5), nullptr);
  EXPECT_EQ(findItemTypeById(list, 5)->next->id, 7);
  EXPECT_EQ(findItemTypeById(list, 4), nullptr);
  EXPECT_EQ(removeItemType(list, 4), list);  // no such id: unchanged
  list = removeItemType(list, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->id, 5);
  list = removeItemType(list, 7);
  EXPECT_EQ(list->next, nullptr);
  engineFreeItemTypeList(&list);
  EXPECT_EQ(list, nullptr);
}

TEST(DrawingDefaultsEntries, CopiesComeFromTheWorkspacesBlockAndANullWorkspaceLeavesTheRecord) {
  testing::LayerWorkspace ws;
  ws.workspace.drawingDefaults.geometry.type = 7;
  ws.workspace.drawingDefaults.hatch.width = 2.5f;
  ws.workspace.drawingDefaults.hatch.patternFile = "grid.pat";
  PdefGeometry geometry;
  engineCopyGeometryDefaults(&ws.workspace, &geometry);
  EXPECT_EQ(geometry.type, 7);
  PdefHatch hatch;
  EXPECT_EQ(engineCopyHatchDefaults(&ws.workspace, &hatch), &hatch);
  EXPECT_FLOAT_EQ(hatch.width, 2.5f);
  EXPECT_EQ(hatch.patternFile, "grid.pat");
  PdefHatch mine;
  mine.width = 9.0f;
  EXPECT_EQ(engineCopyHatchDefaults(nullptr, &mine), &mine);
  EXPECT_FLOAT_EQ(mine.width, 9.0f);
  engineFreeHatchRecord(&hatch);
  EXPECT_TRUE(hatch.patternFile.empty());
  // Stored parts reach the block; reading missing "PDEF." variables fails.
  geometry.type = 3;
  engineStoreGeometryDefaults(&ws.workspace, geometry);
  EXPECT_EQ(ws.workspace.drawingDefaults.geometry.type, 3);
  PdefGeometry partial;
  EXPECT_EQ(engineGetGeometryDefaults(&ws.workspace, &partial), 0);
  engineSetGeometryDefaults(&ws.workspace, geometry);
  PdefGeometry read;
  EXPECT_EQ(engineGetGeometryDefaults(&ws.workspace, &read), 1);
  EXPECT_EQ(read.type, 3);
}

}  // namespace line_type_entries_test
}  // namespace
}  // namespace engine
