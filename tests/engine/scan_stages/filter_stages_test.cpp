// Processing stages run as a chain: the order the stages stand in, the
// bridge splitters and the exploded annotations.
#include "engine/scan_stages/filter_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace filter_stages_test {

class FilterStageTest : public ::testing::Test {
 protected:
  void SetUp() override { engineStatus().statusCode.clear(); }
  void TearDown() override {
    endScanFilters(list);
    releaseToFreeList(&list);
    for (Item* item : raw) freeItem(&item);
    freeScanFilterPool();
    engineStatus().statusCode.clear();
  }
  // Stages prepended in turn: the first one prepended sees the raw items.
  void build(std::vector<int16_t> kinds) {
    for (int16_t kind : kinds) prependScanFilter(kind, &list);
  }
  // Everything that leaves the first stage, as (kind, length) pairs.
  std::vector<std::pair<ItemKind, float>> runChain() {
    std::vector<std::pair<ItemKind, float>> out;
    if (!startScanFilters(list)) return out;
    const ScanFilterSource source = [this]() -> Item* {
      if (raw.empty()) return nullptr;
      Item* item = raw.front();
      raw.pop_front();
      return item;
    };
    while (const Item* item = pullScanFilter(list, source)) {
      const LineItem* line = asLine(item);
      out.emplace_back(item->kind, line ? line->geometry.length : 0.0f);
    }
    return out;
  }
  static MaskItem* mask() {
    auto* item = newItemOf<MaskItem>();
    item->position = {5, 0};
    item->direction = {1, 0};
    item->length = 4;
    item->width = 2;
    return item;
  }
  static float total(const std::vector<std::pair<ItemKind, float>>& items) {
    float sum = 0.0f;
    for (const auto& [kind, length] : items) sum += length;
    return sum;
  }

  ScanFilterNode* list = nullptr;
  std::deque<Item*> raw;
};

TEST_F(FilterStageTest, TheStagePrependedFirstSeesTheRawItems) {
  // Masks, then outlines: the line is cut, then the mask becomes its sides.
  raw = {mask(), testkit::line({0, 0}, {10, 0}, 0)};
  build({kStageMasks, kStageMaskOutlines});
  const auto cutFirst = runChain();
  EXPECT_EQ(cutFirst.size(), 6u);
  EXPECT_NEAR(total(cutFirst), 12.0f + 6.0f, testkit::kComputedTolerance);
  endScanFilters(list);
  releaseToFreeList(&list);
  // Outlines first: no mask is left to cut the line.
  raw = {mask(), testkit::line({0, 0}, {10, 0}, 0)};
  build({kStageMaskOutlines, kStageMasks});
  const auto outlinedFirst = runChain();
  EXPECT_EQ(outlinedFirst.size(), 5u);
  EXPECT_NEAR(total(outlinedFirst), 12.0f + 10.0f, testkit::kComputedTolerance);
}

TEST_F(FilterStageTest, BridgedLinesAreSplitAsTheSplitterDoes) {
  LineItem* bridged = testkit::line({0, 0}, {10, 0}, 0);
  auto* set = new BridgeSet;
  set->bridgeMode = 3;
  set->bridgeCount = 1;
  set->bridgeWidth = 2.0f;
  set->refCount = 1;
  set->values = {5.0f};
  bridged->bridges = set;
  bridged->bridgeMode = 3;
  Item* expected = nullptr;
  explodeLineBridgesPlain(*bridged, -1, &expected);
  int expectedCount = 0;
  float expectedLength = 0.0f;
  for (Item* piece = expected; piece; piece = piece->next) {
    ++expectedCount;
    expectedLength += asLine(piece)->geometry.length;
  }
  freeItemList(&expected);
  ASSERT_GE(expectedCount, 2);
  raw = {bridged};
  build({kStageBridges});
  const auto pieces = runChain();
  EXPECT_EQ(static_cast<int>(pieces.size()), expectedCount);
  EXPECT_NEAR(total(pieces), expectedLength, testkit::kComputedTolerance);
  EXPECT_LT(total(pieces), 10.0f);
}

TEST_F(FilterStageTest, UnbuiltStagesAreRefused) {
  build({kStageMasks, 16});  // a kind no stage has
  EXPECT_FALSE(scanFiltersBuilt(list));
  EXPECT_FALSE(startScanFilters(list));
  EXPECT_EQ(engineStatus().statusCode.trimmed(), "UICSYS");
}

TEST_F(FilterStageTest, AnnotationsBecomeTheirPieces) {
  auto* arrow = newItemOf<ArrowItem>();
  arrow->start = {0, 0};
  arrow->end = {10, 0};
  arrow->size = 2.0f;
  raw = {arrow, testkit::line({0, 1}, {4, 1}, 0)};
  build({kStageExplode});
  const auto pieces = runChain();
  ASSERT_GE(pieces.size(), 3u);
  for (const auto& [kind, length] : pieces) EXPECT_NE(kind, ItemKind::Arrow);
  EXPECT_EQ(pieces.back().first, ItemKind::Line);
  EXPECT_FLOAT_EQ(pieces.back().second, 4.0f);
}

}  // namespace filter_stages_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace filter_stages_test {

TEST_F(FilterStageTest, TheUnequalScaleStageStretchesLinesCutsArcsAndDropsAnnotations) {
  ScanFilterNode* stretch = prependScanFilter(-4, &list);
  stretch->distance = 2.0f;  // x factor
  stretch->stretchY = 1.0f;
  stretch->arcTolerance = 0.254f;
  raw.push_back(testkit::line({1, 1}, {4, 1}, 0));
  raw.push_back(testkit::arc({0, 0}, 10.0f, 0.0f, static_cast<float>(M_PI / 2), 0));
  raw.push_back(newItemOf<ArrowItem>());
  const std::vector<std::pair<ItemKind, float>> out = runChain();
  ASSERT_GE(out.size(), 3u);  // the line and at least two arc pieces
  EXPECT_NEAR(out.front().second, 6.0f, testkit::kComputedTolerance);  // the line, twice as long
  // The quarter circle becomes arc pieces of the stretched curve (a quarter
  // of an ellipse with axes 20 and 10, about 24.2 long); the arrow is gone.
  float arcs = 0.0f;
  for (size_t i = 1; i < out.size(); ++i) {
    EXPECT_EQ(out[i].first, ItemKind::Line);
    arcs += out[i].second;
  }
  EXPECT_NEAR(arcs, 24.22f, 0.2f);
}

}  // namespace filter_stages_test
}  // namespace
}  // namespace engine
