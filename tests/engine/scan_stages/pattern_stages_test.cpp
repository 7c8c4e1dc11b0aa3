// "ACTUAL" hands on the geometry a composite line type stands for: a run of
// patterned lines is held back until an item ends it, and its pieces then
// come out in front of that item.
#include "engine/scan_stages/pattern_stages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/scan_stages/filter_stages.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"

namespace engine {
namespace {
namespace pattern_stages_test {

class ActualStage : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    testkit::setLineTypeCount(workspace.get(), 1);
    for (const auto& [member, value] : std::vector<std::pair<std::string, float>>{
             {"TCODE", 41}, {"GENTP", 1}, {"CUT", 1}, {"GAP", 1}, {"LAND", 0}, {"LANEND", 0}, {"GAPTP", 0}})
      ASSERT_TRUE(testkit::setLineTypeMember(workspace.get(), 1, member, value)) << member;
    ASSERT_TRUE(testkit::setLineTypeText(workspace.get(), 1, "NAME$", "Perf"));
    loadLineTypeTable(workspace.get());
    setCurrentWorkspace(workspace.get());
  }
  void TearDown() override {
    endScanFilters(list);
    releaseToFreeList(&list);
    for (Item* item : raw) freeItem(&item);
    freeScanFilterPool();
    setCurrentWorkspace(nullptr);
    engineStatus().statusCode.clear();
  }
  // The kinds given out, and how many raw items had been taken when each came.
  std::vector<std::pair<ItemKind, size_t>> run() {
    std::vector<std::pair<ItemKind, size_t>> out;
    prependScanFilter(kStageActual, &list);
    if (!startScanFilters(list)) return out;
    size_t taken = 0;
    const ScanFilterSource source = [&]() -> Item* {
      if (raw.empty()) return nullptr;
      Item* item = raw.front();
      raw.pop_front();
      ++taken;
      return item;
    };
    while (const Item* item = pullScanFilter(list, source)) out.emplace_back(item->kind, taken);
    return out;
  }

  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  ScanFilterNode* list = nullptr;
  std::deque<Item*> raw;
};

TEST_F(ActualStage, APatternedRunComesOutWhenTheNextItemEndsIt) {
  raw = {testkit::line({0, 0}, {10, 0}, 41), newItemOf<TextItem>(), testkit::line({0, 5}, {3, 5}, 1)};
  const auto out = run();
  ASSERT_GE(out.size(), 4u);
  // The cuts of the perforated line arrive with the text, ahead of it.
  size_t k = 0;
  for (; k < out.size() && out[k].first == ItemKind::Line; ++k) EXPECT_EQ(out[k].second, 2u);
  EXPECT_GE(k, 2u);
  ASSERT_LT(k + 1, out.size());
  EXPECT_EQ(out[k].first, ItemKind::Text);
  // A line of a plain type comes out as itself, at once.
  EXPECT_EQ(out[k + 1], std::make_pair(ItemKind::Line, size_t{3}));
  EXPECT_EQ(out.size(), k + 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace pattern_stages_test
}  // namespace
}  // namespace engine
