// The front end's layer entries: what a layer holds, the layer table of a
// view, the current layer and the side variable.
#include "frontend/layer_entries.h"

#include <gtest/gtest.h>

#include "engine/context/current_context.h"
#include "frontend/layer_lock_entries.h"
#include "frontend/section_entries.h"
#include "engine/geometry/line_items.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layer_entries_test {

// Root: S, O1 (class 3) with a distance dimension and a text, O2 (class 12)
// with a section of class 903, O3 (class 13) with a page window, O4 with a
// print panel (a section of class 910); O1 also shows a design window.
struct Layers : testing::LayerWorkspace {
  Layers() {
    addLayer("S", 100);
    ItemTreeNode* one = addLayer("O1", 200, 3);
    ItemTreeNode* two = addLayer("O2", 300, 12);
    ItemTreeNode* three = addLayer("O3", 400, 13);
    addLayer("O4", 500, 0);
    auto* dimension = newDimensionItem(ItemKind::Distance);
    dimension->number = 100;
    add(dimension, one);
    auto* text = newItemOf<TextItem>();
    text->number = 200;
    add(text, section("O1"));
    addLayer("SUB", 100, 903, two);
    add(window(9, 100), three);
    addLayer("PANEL", 100, 910, section("O4"));
    add(window(2, 300), section("O1"));  // a design window prints nothing
    setNumber("ZNOL", 4);
    setText("O1N$", "DIMENSIONS");
  }
  static Item* window(int fileType, int16_t number) {
    auto* item = newItemOf<FileWinItem>();
    item->fileType = fileType;
    item->number = number;
    item->end = {10.0f, 10.0f};
    return item;
  }
};

TEST(LayerEntries, WhatALayerHolds) {
  Layers ws;
  EngineContext* w = &ws.workspace;
  struct Case {
    const char* what;
    bool answer;
    bool expected;
  };
  const Case cases[] = {
      {"dimension on O1", engineLayerHoldsKinds(w, 1, 5, 8, 0), true},
      {"text on O1", engineLayerHoldsKinds(w, 1, 3, 3, 0), true},
      {"arrow on O1", engineLayerHoldsKinds(w, 1, 4, 4, 0), false},
      {"dimension on O2", engineLayerHoldsKinds(w, 2, 5, 8, 0), false},
      {"dimension on a missing layer", engineLayerHoldsKinds(w, 9, 5, 8, 0), false},
      {"903 on O2", engineLayerHoldsSection(w, 2, 903), true},
      {"905 on O2", engineLayerHoldsSection(w, 2, 905), false},
      {"O2's own class", engineLayerHoldsSection(w, 2, 12), false},
      {"page window on O3", engineLayerHoldsPrintItem(w, 3, 0), true},
      {"print panel on O4", engineLayerHoldsPrintItem(w, 4, 0), true},
      {"nothing to print on O1", engineLayerHoldsPrintItem(w, 1, 0), false},
      {"nothing to print on O2", engineLayerHoldsPrintItem(w, 2, 0), false},
      {"no workspace", engineLayerHoldsKinds(nullptr, 1, 5, 8, 0), false},
      {"no workspace, print", engineLayerHoldsPrintItem(nullptr, 3, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
  // The queries leave no context current behind them.
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(currentContextDepth(), 0);
}

TEST(LayerEntries, LayerTableGivesCountNamesAndClasses) {
  Layers ws;
  LayerTable table;
  EXPECT_EQ(engineGetLayerTable(&ws.workspace, nullptr, &table), 4);
  EXPECT_EQ(table.count, 4);
  EXPECT_EQ(table.names[0], "S");
  EXPECT_EQ(table.names[1], "DIMENSIONS");
  EXPECT_EQ((std::vector<int>{table.classes[0], table.classes[1], table.classes[2], table.classes[3],
                              table.classes[4]}),
            (std::vector<int>{0, 3, 12, 13, 0}));

  ws.setNumber("ZNOL2", 2);  // the second count wins over the first
  EXPECT_EQ(engineGetLayerTable(&ws.workspace, nullptr, &table), 2);

  ws.workspace.mode = 3;  // sheet layouts keep no layer table
  LayerTable untouched;
  untouched.count = 7;
  EXPECT_EQ(engineGetLayerTable(&ws.workspace, nullptr, &untouched), 0);
  EXPECT_EQ(untouched.count, 7);
  EXPECT_EQ(engineGetLayerTable(nullptr, nullptr, &untouched), 0);
}

TEST(LayerEntries, CurrentLayerAndSideVariable) {
  Layers ws;
  EXPECT_EQ(engineCurrentLayer(&ws.workspace), 0);
  EXPECT_FALSE(engineHasSideVariable(&ws.workspace));
  ws.setNumber("CUROL", 3);
  ws.setNumber("SIDE", -1);
  EXPECT_EQ(engineCurrentLayer(&ws.workspace), 3);
  EXPECT_TRUE(engineHasSideVariable(&ws.workspace));
  EXPECT_EQ(engineCurrentLayer(nullptr), 0);
  EXPECT_FALSE(engineHasSideVariable(nullptr));
}

// Byte flags reach the workspace's own table unchanged only in a sheet
// layout (mode 3); elsewhere each byte is a flag, 0 or 1.
TEST(LayerFlagEntries, BytesAreKeptInASheetLayoutAndMadeFlagsElsewhere) {
  for (const auto& [mode, stored] : std::vector<std::pair<int, int>>{{3, 5}, {6, 1}, {0, 1}}) {
    testing::LayerWorkspace ws;
    ws.workspace.mode = mode;
    ws.setNumber("ZNOL", 3);
    ws.workspace.overlayLocks[3] = 1;
    const uint8_t flags[] = {0, 5, 0};
    (void)engineSetLayerFlags(&ws.workspace, false, flags, 3);
    EXPECT_EQ(ws.workspace.overlayLocks[1], stored) << mode;
    EXPECT_EQ(ws.workspace.overlayLocks[0], 0) << mode;
    EXPECT_EQ(ws.workspace.overlayLocks[3], 1) << mode;  // past the count: kept
  }
  EXPECT_EQ(engineSetLayerFlags(nullptr, false, nullptr, 0), 0);
}

TEST(LayerItemEntries, ALayerHoldsItemsOnlyWithItemsInItsSection) {
  testing::LayerWorkspace ws;
  ItemTreeNode* main = ws.addLayer("S", 100);
  ws.addLayer("O1", 1100);
  LineItem* line = makeLine({0, 0}, {10, 0});
  line->number = 100;
  ws.add(line, main);
  EXPECT_EQ(engineLayerHasItems(&ws.workspace, 0), 1);
  EXPECT_EQ(engineLayerHasItems(&ws.workspace, 1), 0);
  EXPECT_EQ(engineLayerHasItems(&ws.workspace, 2), 0);  // no such layer
  EXPECT_EQ(engineLayerHasItems(&ws.workspace, 65536), 1);  // narrowed to layer 0
}

}  // namespace layer_entries_test
}  // namespace
}  // namespace engine
