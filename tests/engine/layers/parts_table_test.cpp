#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace parts_table_test {

// A canvas of parts 1..5 with parts 2 and 4 deleted.
struct Canvas : testing::LayerWorkspace {
  Canvas() {
    workspace.mode = 1;
    defineVariable(variables(), engine::engineStatus().statusCode, "STDR.");
    setNumber("STDR.NPARTS", 5);
    workspace.partCount = 5;
    setPartDeleted(&workspace, 2, true);
    setPartDeleted(&workspace, 4, true);
  }
};

TEST(PartsTable, WorkspaceWithoutParts) {
  testing::LayerWorkspace ws;
  EXPECT_EQ(partNumberOfLiveIndex(&ws.workspace, 1), 0);
  EXPECT_EQ(getCurrentPart(&ws.workspace), 0);
  EXPECT_EQ(getCanvasKind(&ws.workspace, nullptr), 0);
  EXPECT_EQ(getPartType(&ws.workspace, 1), kPartTypeOrdinary);
  EXPECT_EQ(getPartType(&ws.workspace, 0), 0);
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 1), 1);
  EXPECT_FALSE(isPartDeleted(&ws.workspace, 1));
  EXPECT_TRUE(partInActiveSet(&ws.workspace, 7));
  EXPECT_EQ(designGrainCode(&ws.workspace), 1);
  EXPECT_EQ(designSide(&ws.workspace), 1);
  ws.setNumber("SIDE", -1);
  EXPECT_EQ(designSide(&ws.workspace), -1);
  ws.setText("STDR.CANV$", "c:\\jobs\\canvas.xrq");
  std::string canvas;
  EXPECT_EQ(getCanvasKind(&ws.workspace, &canvas), 2);
  EXPECT_EQ(canvas, "c:\\jobs\\canvas.xrq");
}

// A stored part count beyond the 250 part slots (a damaged file) reads as
// the last slot, so that no per-part table is read past its end.
TEST(PartsTable, StoredPartCountStaysWithinTheSlots) {
  testing::LayerWorkspace ws;
  ws.workspace.mode = 1;
  int current = 0;
  for (const auto& [stored, count] : {std::pair{250.0f, 250}, std::pair{251.0f, 250}, std::pair{1e9f, 250},
                                      std::pair{-3.0f, 0}, std::pair{2.4f, 2}}) {
    ws.setNumber("STDR.NPARTS", stored);
    EXPECT_EQ(readPartCount(&ws.workspace, current), count) << stored;
  }
  ws.setNumber("STDR.NPARTS", 1e9f);
  EXPECT_EQ(partNumberOfLiveIndex(&ws.workspace, 100000), 250);
  int live = 0;
  EXPECT_EQ(countLiveParts(&ws.workspace, live), 250);
}

// Pending outline updates rise and are counted; a layout part keeps none.
TEST(PartsTable, OutlineUpdatesRiseAndAreCounted) {
  testing::LayerWorkspace ws;
  ws.setNumber("STDR.P3.TYPE", kPartTypeLayout);
  raisePartOutlineStale(&ws.workspace, 2, 1);
  EXPECT_EQ(ws.workspace.parts[2].outlineStale, 1);
  raisePartOutlineStale(&ws.workspace, 2, 2);
  raisePartOutlineStale(&ws.workspace, 2, 1);
  EXPECT_EQ(ws.workspace.parts[2].outlineStale, 2);
  EXPECT_EQ(ws.workspace.staleOutlineCount, 3);
  raisePartOutlineStale(&ws.workspace, 3, 1);
  raisePartOutlineStale(&ws.workspace, 251, 1);
  raisePartOutlineStale(&ws.workspace, 0, 1);
  EXPECT_EQ(ws.workspace.parts[3].outlineStale, 0);
  EXPECT_EQ(ws.workspace.staleOutlineCount, 3);
}

TEST(PartsTable, LiveIndexes) {
  Canvas ws;
  const int numbers[][2] = {{1, 1}, {2, 3}, {3, 5}, {4, 5}, {0, 0}, {-2, -2}};
  for (const auto& [k, n] : numbers) EXPECT_EQ(partNumberOfLiveIndex(&ws.workspace, k), n) << k;
  EXPECT_EQ(liveIndexOfPart(&ws.workspace, 5), 3);
  EXPECT_EQ(liveIndexOfPart(&ws.workspace, 4), 2);
  EXPECT_EQ(liveIndexOfPart(&ws.workspace, 0), 0);
  ws.setNumber("STDR.IPART", 3);
  int currentLive = 0;
  EXPECT_EQ(countLiveParts(&ws.workspace, currentLive), 3);
  EXPECT_EQ(currentLive, 2);
  EXPECT_EQ(ws.workspace.currentPartNumber, 3);
  EXPECT_EQ(getCanvasKind(&ws.workspace, nullptr), 1);

  // The deleted flag is read through the cache until it is written.
  ws.setNumber("STDR.P2.DEL", 0);
  EXPECT_TRUE(isPartDeleted(&ws.workspace, 2));
  ws.workspace.parts[2].deletedCache = -1;
  EXPECT_FALSE(isPartDeleted(&ws.workspace, 2));
}

TEST(PartsTable, TypesAndCopyCounts) {
  Canvas ws;
  setPartCopyCount(&ws.workspace, 1, 0);
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 1), 1);
  setPartCopyCount(&ws.workspace, 1, 300);
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 1), 250);
  ASSERT_TRUE(setPartType(&ws.workspace, 3, kPartTypeLayout));
  setPartCopyCount(&ws.workspace, 3, 300);
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 3), 300);
  setPartCopyCount(&ws.workspace, 3, 300000000);
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 3), 250000000);
  EXPECT_EQ(getPartTypeByLiveIndex(&ws.workspace, 2), kPartTypeLayout);

  ws.setText("STDR.P3.NCOPY$", "L*2");
  ASSERT_TRUE(setPartType(&ws.workspace, 3, kPartTypeDesign3D));
  EXPECT_EQ(getPartCopyCount(&ws.workspace, 3), 1);
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "STDR.P3.NCOPY$"));
  EXPECT_FALSE(setPartType(&ws.workspace, 0, 1));

  // An undefined type reads as an ordinary part; a stored one truncates;
  // one beyond any whole number (a damaged file's) reads as ordinary.
  ws.setNumber("STDR.P5.TYPE", 6.7f);
  EXPECT_EQ(getPartType(&ws.workspace, 5), 6);
  ws.setNumber("STDR.P5.TYPE", 2.77e26f);
  EXPECT_EQ(getPartType(&ws.workspace, 5), kPartTypeOrdinary);
}

TEST(PartsTable, ReadOnlyAndOverlayLocks) {
  Canvas ws;
  std::array<uint8_t, kLayerFlagCount> locks{};
  ASSERT_TRUE(setPartReadOnly(&ws.workspace, 1, true));
  ASSERT_TRUE(getPartOverlayLocks(&ws.workspace, 1, &locks));
  EXPECT_EQ(locks[0] + locks[120] + locks[250], 3);

  uint8_t flags[8] = {1, 0, 0, 0, 0, 0, 0, 1};
  setPartOverlayLocks(&ws.workspace, 1, flags, 7);
  std::string text;
  getStringVariableStd(ws.variables(), engine::engineStatus().statusCode, "STDR.P1.OVSLK$", text);
  EXPECT_EQ(text, "0 7");
  ASSERT_TRUE(setPartReadOnly(&ws.workspace, 1, false));  // drops the list
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "STDR.P1.OVSLK$"));
  setPartOverlayLocks(&ws.workspace, 1, flags, 7);
  ASSERT_TRUE(getPartOverlayLocks(&ws.workspace, 1, &locks));
  EXPECT_TRUE(locks[0] && locks[7] && !locks[1]);
  uint8_t none[8] = {};
  setPartOverlayLocks(&ws.workspace, 1, none, 7);
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "STDR.P1.OVSLK$"));
  EXPECT_FALSE(getPartOverlayLocks(&ws.workspace, 0, &locks));

  // Tokens that are no layer numbers are ignored.
  ws.setText("STDR.P3.OVSLK$", " 2  x -1 251 9");
  ASSERT_TRUE(getPartOverlayLocks(&ws.workspace, 3, &locks));
  std::vector<int> set;
  for (int i = 0; i < kLayerFlagCount; ++i)
    if (locks[size_t(i)]) set.push_back(i);
  EXPECT_EQ(set, (std::vector<int>{2, 9}));
}

TEST(PartsTable, CurrentPartAndSelection) {
  Canvas ws;
  ASSERT_TRUE(setCurrentPartNumber(&ws.workspace, 3));
  setCurrentPart(&ws.workspace, 0, 1);
  EXPECT_EQ(getCurrentPart(&ws.workspace), 0);
  setCurrentPart(&ws.workspace, 5, 2);
  EXPECT_EQ(getCurrentPart(&ws.workspace), 3);
  setCurrentPartByLiveIndex(&ws.workspace, 3, 1);
  EXPECT_EQ(getCurrentPart(&ws.workspace), 5);
  float stored = 0;
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "STDR.IPART", stored);
  EXPECT_EQ(stored, 3);

  ws.workspace.activeParts = std::vector<PartNumberRange>{{2, 3}, {5, 5}};
  EXPECT_TRUE(partInActiveSet(&ws.workspace, 3));
  EXPECT_FALSE(partInActiveSet(&ws.workspace, 4));
}

TEST(PartsTable, NamesAndFiles) {
  Canvas ws;
  ASSERT_TRUE(setPartName(&ws.workspace, 1, std::string(300, 'a')));
  std::string name;
  ASSERT_TRUE(getPartName(&ws.workspace, 1, name));
  EXPECT_EQ(name.size(), 255u);
  EXPECT_FALSE(getPartName(&ws.workspace, 2, name));
  EXPECT_TRUE(name.empty());

  for (int n : {1, 3, 5}) {
    setPartType(&ws.workspace, n, n == 1 ? kPartTypeHardware : kPartTypeProduct);
    ws.setText("STDR.P" + std::to_string(n) + ".FNAME$", n == 5 ? "d:/parts/Hinge.xrq" : "HINGE.XRQ");
  }
  setPartName(&ws.workspace, 3, "Left");
  int second = 0;
  EXPECT_EQ(findPartByFileName(&ws.workspace, "hinge.xrq", "", 0, &second), 1);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(findPartByFileName(&ws.workspace, "hinge.xrq", "left", 0, &second), 3);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(findPartByFileName(&ws.workspace, "hinge.xrq", "", 2, &second), 5);
  EXPECT_EQ(findPartByFileName(&ws.workspace, "box.xrq", "", 0, &second), -1);

  // Ordinary deleted parts come back; a deleted product stays deleted.
  setPartType(&ws.workspace, 4, kPartTypeProduct);
  std::array<uint8_t, kLayerFlagCount> was{};
  undeleteOrdinaryParts(&ws.workspace, &was);
  EXPECT_TRUE(was[2] && was[4] && !was[1]);
  EXPECT_FALSE(isPartDeleted(&ws.workspace, 2));
  EXPECT_TRUE(isPartDeleted(&ws.workspace, 4));
}

TEST(PartsTable, LayerIdentities) {
  Canvas ws;
  ws.addLayer("O1", 200);
  ws.addLayer("O3", 400);
  ws.setNumber("ZNOL", 3);
  ws.setNumber("STDR.O3ID", 7);
  EXPECT_EQ(assignLayerIds(&ws.workspace, 0), 0);
  EXPECT_EQ(assignLayerIds(&ws.workspace, 2), 8);  // layer 1 gets 8; layer 2 has no section
  EXPECT_FALSE(isVariableDefined(ws.variables(), engine::engineStatus().statusCode, "STDR.O2ID"));

  Canvas other;
  other.setNumber("ZNOL", 2);
  other.setNumber("STDR.O2ID", 8);
  int id = -1;
  EXPECT_EQ(findLayerById(&ws.workspace, &other.workspace, 0, id), 0);
  EXPECT_EQ(findLayerById(&ws.workspace, &other.workspace, 2, id), -1);
  EXPECT_EQ(findLayerById(&ws.workspace, &other.workspace, 1, id), 2);
  EXPECT_EQ(id, 8);
  EXPECT_EQ(findLayerById(&ws.workspace, &other.workspace, 3, id), 0);
  int map[4] = {};
  mapLayerIds(&ws.workspace, &other.workspace, map);
  EXPECT_EQ(std::vector<int>(map, map + 4), (std::vector<int>{0, 2, -1, 0}));
  swapLayerIds(&ws.workspace, 2, 3);
  float moved = 0;
  getNumberVariable(ws.variables(), engine::engineStatus().statusCode, "STDR.O2ID", moved);
  EXPECT_EQ(moved, 7);
}

}  // namespace parts_table_test
}  // namespace
}  // namespace engine
