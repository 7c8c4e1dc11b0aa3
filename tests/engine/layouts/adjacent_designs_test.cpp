// The neighbours of a placed design shown in it as the reference layer
// "Adjacent Designs".
#include "engine/layouts/adjacent_designs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/line_items.h"
#include "engine/filters/filter_services.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace adjacent_designs_test {

using engine::testing::TreeWorkspace;

// A layout whose "L1" places design D (40 x 30) at (100, 0) as entry 2.00,
// design E (10 x 10) at (135, 0) and (150, 0) as entries 3.00 and 4.00,
// and E again far away at (1000, 0) as entry 9.00.
struct Adjacent : ::testing::Test {
  void SetUp() override {
    t.workspace.mode = 3;
    d = getWorkspaceForFile(&t.workspace, "D.XRQ");
    e = getWorkspaceForFile(&t.workspace, "E.XRQ");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(e, nullptr);
    rectangle(design(d), 40, 30);
    rectangle(design(e), 10, 10);
    ItemTreeNode* l1 = t.addSection("L1", 100);
    place(l1, 200, "D.XRQ", 100);
    place(w("L1"), 300, "E.XRQ", 135);
    place(w("L1"), 400, "E.XRQ", 150);
    place(w("L1"), 900, "E.XRQ", 1000);
    d->editedPlacement = 200;
  }
  ItemTreeNode* w(const char* path) { return lookupSection(&t.workspace, t.root(), path); }
  ItemTreeNode* design(EngineContext* ws) {
    if (!ws->root) ws->root = newNamedSectionNode("");
    ItemTreeNode* node = nullptr;
    insertItemInSection(ws, newNamedSectionItem("S", 100), ws->root, &node);
    return node;
  }
  void rectangle(ItemTreeNode* section, float width, float height) {
    const Point2D c[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int i = 0; i < 4; ++i) {
      LineItem* line = makeLine(c[i], c[(i + 1) % 4]);
      line->typeCode = 1;
      line->number = int16_t(100 * (i + 1));
      insertItemInSection(nullptr, line, section, nullptr);
    }
    refreshNodePath(section);
  }
  void place(ItemTreeNode* section, int16_t number, const char* file, float x) {
    if (!file) return;
    auto* item = newNamedSectionItem("E", number);
    item->external = 1;
    std::snprintf(item->fileName.data(), item->fileName.size(), "%s", file);
    item->placement = Transform2D{x, 0, 1, 0, 0, 1};
    t.add(item, section);
  }
  // The overlay's lines: their x extents, in the design's coordinates.
  std::vector<std::pair<float, float>> overlay() {
    std::vector<std::pair<float, float>> out;
    int n = 0;
    for (int i = 1; i <= layerCount(d); ++i)
      if (layerName(d, i) == kAdjacentDesignsLayer) n = i;
    if (n == 0) return out;
    ItemTreeNode* u1 = lookupSection(d, findLayerSection(d, n), "U1");
    if (!u1) return out;
    EXPECT_EQ(u1->firstNumber, 15000);
    forEachItemBelow(u1, [&](const Item* item) {
      const auto* line = asLine(item);
      if (!line) return;
      EXPECT_EQ(line->typeCode, 14);
      out.emplace_back(std::min(line->geometry.start.x, line->geometry.end.x),
                       std::max(line->geometry.start.x, line->geometry.end.x));
    });
    return out;
  }
  TreeWorkspace t;
  EngineContext* d = nullptr;
  EngineContext* e = nullptr;
};

TEST_F(Adjacent, WithoutMarginTheWindowIsThePlacementsBox) {
  EngineView view;
  ASSERT_TRUE(refreshAdjacentDesigns(d, &view));
  // Only E at 135 meets 100..140, its right side (x 145) does not; it
  // stands at 35..45 round D.
  const auto lines = overlay();
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& [lo, hi] : lines) {
    EXPECT_GE(lo, 35 - 0.01);
    EXPECT_LE(hi, 45 + 0.01);
  }
  // A second refresh replaces the first overlay.
  ASSERT_TRUE(refreshAdjacentDesigns(d, &view));
  EXPECT_EQ(overlay().size(), 3u);
  // The new layer stands first in the drawing order, and the view shows it.
  ItemTreeNode* layer = findLayerSection(d, layerCount(d));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->firstNumber, 100);
  EXPECT_TRUE(filterSelectsSectionNamed(d, &view.filter, ("O" + std::to_string(layerCount(d))).c_str()));
  resetItemFilter(&view.filter);
}

TEST_F(Adjacent, AMarginOfFiftyWidensTheWindowByHalfTheWidthEachWay) {
  d->adjacentMargin = 50;
  ASSERT_TRUE(refreshAdjacentDesigns(d, nullptr));
  // 100 - 20 .. 140 + 20 reaches E at 150 too, not E at 1000.
  const auto lines = overlay();
  EXPECT_EQ(lines.size(), 8u);
  for (const auto& [lo, hi] : lines) EXPECT_LE(hi, 60 + 0.01);
}

TEST_F(Adjacent, NothingToShowWithoutPlacementLayoutOrTransform) {
  d->editedPlacement = 0;
  EXPECT_FALSE(refreshAdjacentDesigns(d, nullptr));
  d->editedPlacement = 500;  // no such entry
  EXPECT_FALSE(refreshAdjacentDesigns(d, nullptr));
  d->editedPlacement = 200;
  EngineContext* owner = d->parentWorkspace;
  d->parentWorkspace = nullptr;
  EXPECT_FALSE(refreshAdjacentDesigns(d, nullptr));
  d->parentWorkspace = owner;
  EXPECT_TRUE(refreshAdjacentDesigns(d, nullptr));
}

}  // namespace adjacent_designs_test
}  // namespace
}  // namespace engine
