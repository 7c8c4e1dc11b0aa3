#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace_globals.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/part_items.h"
#include "engine/session/engine_globals.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace overlay_lists_test {

using testing::LayerWorkspace;

std::string text(LayerWorkspace& ws, const std::string& name) {
  std::string out;
  return getStringVariableStd(ws.variables(), engine::engineStatus().statusCode, name, out) ? out : "<none>";
}

std::string numbers(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += (out.empty() ? "" : " ") + std::to_string(i);
  return out;
}

// A root whose last entry is 250.00, so that lists up to 250 read whole.
struct Lists : LayerWorkspace {
  Lists() {
    addLayer("END", 25000);
    defineGroups("TYPES.I1.OV$");
  }
};

TEST(OverlayLists, ShortListsStayWholeAndLongOnesSplit) {
  Lists ws;
  ws.setText("TYPES.I1.O3$", "7");
  ASSERT_TRUE(writeOverlayList(&ws.workspace, "TYPES.I1.OV$", "1 2 3"));
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "1 2 3");
  EXPECT_EQ(text(ws, "TYPES.I1.O3$"), "<none>");

  writeOverlayList(&ws.workspace, "TYPES.I1.OV$", "1,2,150,151");
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "1,2");
  EXPECT_EQ(text(ws, "TYPES.I1.O2$"), "150,151");
  std::string joined;
  ASSERT_TRUE(readOverlayList(&ws.workspace, "TYPES.I1.OV$", joined));
  EXPECT_EQ(joined, "1,2,150,151");

  writeOverlayList(&ws.workspace, "TYPES.I1.OV$", "120 5 6");
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "");
  EXPECT_EQ(text(ws, "TYPES.I1.O2$"), "120 5 6");

  writeOverlayList(&ws.workspace, "TYPES.I1.OV$", numbers(1, 85) + " 150");
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), numbers(1, 83));
  EXPECT_EQ(text(ws, "TYPES.I1.O2$"), "84 85 150");
  EXPECT_EQ(text(ws, "TYPES.I1.O3$"), "<none>");

  // Numbers above 251 and overlong tokens are dropped on writing; entries
  // beyond the root's last number on reading.
  writeOverlayList(&ws.workspace, "TYPES.I1.OV$", "300 4 00000005 240");
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "4");
  EXPECT_EQ(text(ws, "TYPES.I1.O2$"), "240");
  ws.setText("TYPES.I1.OV$", "0 5 251");
  ws.setText("TYPES.I1.O2$", "x");
  readOverlayList(&ws.workspace, "TYPES.I1.OV$", joined);
  EXPECT_EQ(joined, "0 5");
  EXPECT_FALSE(readOverlayList(&ws.workspace, "TYPES.I9.OV$", joined));
}

// Layers 0, 1, 2 at 1.00, 2.00, 3.00; one item type listing all three.
struct ThreeLayers : LayerWorkspace {
  ThreeLayers() {
    addLayer("S", 100);
    addLayer("O1", 200);
    add(testing::numberedLine(201), section("O1"));
    addLayer("O2", 300);
    setNumber("ZNOL", 2);
    setText("O1N$", "one");
    setText("O2N$", "two");
    setNumber("TYPES.NITEMS", 1);
    setText("TYPES.I1.OV$", "1 2 3");
    workspace.overlayLocks[2] = 1;
  }
};

// The lock list of "STATE.OVSLK$": layer numbers, or in a sheet layout the
// layout layers by name and the overlays 1..100 after them.
TEST(OverlayLocks, ListsSetTheirSlots) {
  struct Case {
    const char* list;
    bool layout;
    std::vector<int> locked;
  } cases[] = {
      {"0 5 300", false, {0, 5}},  // 300 lies beyond the root's last item
      {"DIE L1 3", true, {2, 0, 25}},
      {"DIE 101 x", true, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Lists ws;
    ws.defineGroups("STATE.OVSLK$");
    ws.setText("STATE.OVSLK$", c.list);
    ws.workspace.overlayLocks[7] = 1;  // cleared by the load
    loadOverlayLocks(&ws.workspace, c.layout);
    std::vector<int> locked;
    for (int i = 0; i < kLayerSlots; ++i)
      if (ws.workspace.overlayLocks[size_t(i)]) locked.push_back(i);
    std::vector<int> expected = c.locked;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(locked, expected);
  }
  Lists ws;
  uint8_t flags[kLayerSlots] = {1};
  EXPECT_EQ(readOverlayFlags(&ws.workspace, false, "STATE.OVSLK$", flags), 0);
  EXPECT_EQ(flags[0], 0);
}

// Storing locks: 2 leaves a flag as it is; a change writes the list, no
// change writes nothing.
TEST(OverlayLocks, StoringWritesTheLockedNumbers) {
  ThreeLayers ws;  // layer 2 locked
  const int32_t values[3] = {1, 0, 2};
  storeOverlayLocks(&ws.workspace, values);
  EXPECT_EQ(text(ws, "STATE.OVSLK$"), "0 2");
  ws.setText("STATE.OVSLK$", "kept");
  storeOverlayLocks(&ws.workspace, values);
  EXPECT_EQ(text(ws, "STATE.OVSLK$"), "kept");
  std::string list;
  EXPECT_EQ(flagsToNumberList(ws.workspace.overlayLocks.data(), 2, list), 2);
  EXPECT_EQ(list, "0 2");
}

// On a canvas: the workspace locks layer 2, part 1 too, part 2 not, part 3
// (deleted) does not count. Storing that 2 keeps each part's own flag; a
// part whose flags change is written and stamped.
TEST(OverlayLocks, CombinedLocksOfTheParts) {
  ThreeLayers ws;
  ws.setNumber("STDR.NPARTS", 3);
  ws.workspace.partCount = 3;
  ws.setText("STDR.P1.OVSLK$", "2");
  ws.setNumber("STDR.P3.DEL", 1);
  ws.setText("STDR.P3.OVSLK$", "0 1");
  int32_t values[3] = {};
  EXPECT_EQ(getCombinedOverlayLocks(&ws.workspace, values), 2);
  EXPECT_EQ(std::vector<int32_t>(values, values + 3), (std::vector<int32_t>{0, 0, 2}));
  uint8_t flags[251] = {};
  getOverlayLocks(&ws.workspace, 1, flags);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[1], 0);

  values[1] = 1;  // lock layer 1 everywhere, keep layer 2 as each has it
  EXPECT_EQ(setAllOverlayLocks(&ws.workspace, values), 2);
  EXPECT_EQ(text(ws, "STATE.OVSLK$"), "1 2");
  EXPECT_EQ(text(ws, "STDR.P1.OVSLK$"), "1 2");
  EXPECT_EQ(text(ws, "STDR.P2.OVSLK$"), "1");
  EXPECT_NE(text(ws, "STDR.P2.TIME$"), "<none>");
  // One part alone; nothing changes, nothing is stamped.
  const int32_t same[3] = {0, 1, 2};
  ws.setText("STDR.P2.TIME$", "old");
  EXPECT_EQ(setPartOverlayLocks(&ws.workspace, same, 2), 2);
  EXPECT_EQ(text(ws, "STDR.P2.TIME$"), "old");
  const int32_t unlock[3] = {0, 0, 0};
  (void)setPartOverlayLocks(&ws.workspace, unlock, 2);
  EXPECT_EQ(text(ws, "STDR.P2.OVSLK$"), "<none>");
  EXPECT_EQ(text(ws, "STDR.P1.OVSLK$"), "1 2");
  // Without parts the workspace's own flags.
  ws.workspace.partCount = 0;
  getOverlayLocks(&ws.workspace, 1, flags);
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + 3), (std::vector<uint8_t>{0, 1, 1}));
}

// Counts above what older readers know are split; a stored 300 reads 250.
TEST(OverlayLists, NormalisingSplitsTheCounts) {
  Lists ws;
  ws.setNumber("ZNOL", 300);
  ws.setNumber("TYPES.NITEMS", 3);
  ws.defineGroups("TYPES.I2.OV$");
  ws.defineGroups("TYPES.I3.OV$");
  ws.setText("TYPES.I2.OV$", "1,2,150,151");
  ws.setText("TYPES.I3.OV$", "1,2,150,151");
  normaliseLayerCounts(&ws.workspace);
  float znol = 0, znol2 = 0;
  getNumberVariable(ws.variables(), engineStatus().statusCode, "ZNOL", znol);
  getNumberVariable(ws.variables(), engineStatus().statusCode, "ZNOL2", znol2);
  EXPECT_EQ(znol, 100.0f);
  EXPECT_EQ(znol2, 250.0f);
  EXPECT_EQ(layerCount(&ws.workspace), 250);
  EXPECT_EQ(text(ws, "TYPES.I2.OV$"), "1,2");  // types 1 and 2 only
  EXPECT_EQ(text(ws, "TYPES.I2.O2$"), "150,151");
  EXPECT_EQ(text(ws, "TYPES.I3.OV$"), "1,2,150,151");
  engineStatus().statusCode.clear();
}

TEST(LayerOrder, DeletingALayerRenumbersTheOnesAfterIt) {
  ThreeLayers ws;
  ASSERT_TRUE(deleteLayerAtPosition(&ws.workspace, 1));
  EXPECT_EQ(layerCount(&ws.workspace), 1);
  ItemTreeNode* o1 = ws.section("O1");
  ASSERT_NE(o1, nullptr);
  EXPECT_EQ(o1->firstNumber, 200);
  EXPECT_TRUE(isNodeEmpty(o1));  // the former layer 2
  EXPECT_EQ(ws.section("O2"), nullptr);
  EXPECT_EQ(text(ws, "O1N$"), "two");
  EXPECT_EQ(text(ws, "O2N$"), "<none>");
  EXPECT_EQ(ws.workspace.overlayLocks[1], 1);
  EXPECT_EQ(ws.workspace.overlayLocks[2], 0);
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "1 2");
  EXPECT_EQ(ws.section("TEMPOV"), nullptr);

  LayerWorkspace empty;
  EXPECT_FALSE(deleteLayerAtPosition(&empty.workspace, 0));
}

// Swapping two layers' drawing places: the sections exchange their numbers,
// the item types' lists and the layers' ids follow; a missing layer changes
// nothing.
TEST(LayerOrder, SwappingTwoLayers) {
  ThreeLayers ws;
  ws.setNumber("STDR.O1ID", 7);
  EXPECT_FALSE(swapLayerOrder(&ws.workspace, 1, 5));
  EXPECT_EQ(ws.section("O1")->firstNumber, 200);
  ASSERT_TRUE(swapLayerOrder(&ws.workspace, 1, 2));
  EXPECT_EQ(ws.section("O1")->firstNumber, 300);
  EXPECT_EQ(ws.section("O2")->firstNumber, 200);
  EXPECT_NE(findItem(ws.section("O1"), 201), nullptr);  // the layer moved whole
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "1 3 2");
  float id = 0;
  getNumberVariable(ws.variables(), engineStatus().statusCode, "STDR.O2ID", id);
  EXPECT_EQ(id, 7.0f);
  EXPECT_FALSE(swapLayerOrder(&ws.workspace, 0, 0));
}

TEST(LayerOrder, BringingALayerToTheFront) {
  ThreeLayers ws;
  bringLayerToFront(&ws.workspace, 2);
  EXPECT_EQ(ws.section("O2")->firstNumber, 100);
  EXPECT_EQ(ws.section("S")->firstNumber, 200);
  EXPECT_EQ(ws.section("O1")->firstNumber, 300);
  EXPECT_FALSE(isNodeEmpty(ws.section("O1")));
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "2 3 1");
}

TEST(PartItems, NumbersOfAPartsSections) {
  LayerWorkspace ws;
  ws.addLayer("S", 100);
  for (int16_t n : {200, 500, 1200}) ws.addLayer("O", n);
  ws.addLayer("PLAIN", 1300, 4);
  ws.add(testing::numberedLine(1400));
  ws.setNumber("TYPES.I1.ID", 3);
  ws.setNumber("TYPES.I2.ID", 7);
  ws.setText("TYPES.I2.OV$", "5 12 1");
  std::vector<int16_t> out;
  partItemNumbers(&ws.workspace, 7, &out);
  EXPECT_EQ(out, (std::vector<int16_t>{100, 500, 1200}));  // S first, not twice
  workspaceGlobals().partItemsSkipMain = 1;
  partItemNumbers(&ws.workspace, 7, &out);
  workspaceGlobals().partItemsSkipMain = 0;
  EXPECT_EQ(out, (std::vector<int16_t>{500, 1200}));  // S is still left out of the list
  // A part without a type or list: every top-level section.
  partItemNumbers(&ws.workspace, 3, &out);
  EXPECT_EQ(out, (std::vector<int16_t>{100, 200, 500, 1200, 1300}));
  std::vector<int16_t> classed;
  collectTopSectionNumbers(&ws.workspace, true, &classed);
  EXPECT_EQ(classed, (std::vector<int16_t>{1300}));
  EXPECT_EQ(partTypeIndex(&ws.workspace, 9), 0);

  SectionCursor c;
  setSectionCursor(&ws.workspace, ws.section("PLAIN"), &c);
  EXPECT_FALSE(isNodeInPart(&ws.workspace, c, 7));
  EXPECT_TRUE(isNodeInPart(&ws.workspace, c, 3));
  EXPECT_TRUE(isNodeInPart(&ws.workspace, c, 0));
}

}  // namespace overlay_lists_test
}  // namespace
}  // namespace engine
