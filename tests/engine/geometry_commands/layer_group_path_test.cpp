// The group path of a new item on a layer and boxes grown to whole panels,
// on a 100 x 50 panel creased at x = 50 (two panels of 50 x 50).
#include "engine/geometry_commands/layer_group_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/layers/layer_table.h"
#include "engine/variables/variable_access.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace engine {
namespace {
namespace layer_group_path_test {

class LayerGroupPath : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    resetReaderGlobals();
    itemStreamGlobals() = ItemStreamGlobals{};
    FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeCreasedPanel(2));
    RestoreOptions options;
    options.fileName = "panel";
    RestoreRequest request;
    request.stream = &stream;
    restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  void TearDown() override {
    releaseWorkspace(&workspace);
    engineStatus().statusCode.clear();
  }
  EngineContext workspace{engineServices()};
};

void expectBox(const BoundingBox& b, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_NEAR(b.xmin, xmin, 0.005f);
  EXPECT_NEAR(b.xmax, xmax, 0.005f);
  EXPECT_NEAR(b.ymin, ymin, 0.005f);
  EXPECT_NEAR(b.ymax, ymax, 0.005f);
}

TEST_F(LayerGroupPath, BoxesGrowToThePanelsTheyOverlap) {
  EXPECT_EQ(cachePanelLoops(&workspace), 2);
  struct Case {
    BoundingBox box;
    bool grew;
    BoundingBox after;
  } cases[] = {
      // Inside the left panel: that panel's box.
      {{10, 20, 10, 20}, true, {0, 50, 0, 50}},
      // Across the crease: both panels.
      {{40, 60, 10, 20}, true, {0, 100, 0, 50}},
      // Already holding the whole design: unchanged.
      {{-5, 105, -5, 55}, false, {-5, 105, -5, 55}},
      // Inside the right panel: that one.
      {{60, 70, 10, 20}, true, {50, 100, 0, 50}},
  };
  for (const Case& c : cases) {
    BoundingBox box = c.box;
    EXPECT_EQ(growBoxToPanels(&workspace, &box), c.grew) << c.box.xmin;
    expectBox(box, c.after.xmin, c.after.xmax, c.after.ymin, c.after.ymax);
  }
  // Far from every panel: nothing overlaps.
  BoundingBox away{200, 210, 200, 210};
  EXPECT_FALSE(growBoxToPanels(&workspace, &away));
  expectBox(away, 200, 210, 200, 210);
}

TEST_F(LayerGroupPath, WithoutPanelsNothingGrows) {
  EngineContext empty{engineServices()};
  constructWorkspace(&empty);
  BoundingBox box{0, 1, 0, 1};
  EXPECT_FALSE(growBoxToPanels(&empty, &box));
  releaseWorkspace(&empty);
}

TEST_F(LayerGroupPath, LayerZeroIsTheUserSectionWithItsNextGroup) {
  int16_t number = 0;
  std::string path;
  ASSERT_TRUE(newItemGroupOnLayer(&workspace, 0, &number, &path));
  EXPECT_EQ(path, "S:U:U1") << number;
  EXPECT_GT(number, 0);
}

TEST_F(LayerGroupPath, AMissingOverlayIsMadeAndNamedByItsNumber) {
  ASSERT_EQ(layerCount(&workspace), 0);
  int16_t number = 0;
  std::string path;
  ASSERT_TRUE(newItemGroupOnLayer(&workspace, 1, &number, &path));
  EXPECT_EQ(path, "O1:U1") << number;
  EXPECT_EQ(layerCount(&workspace), 1);
  std::string name;
  getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, "O1N$", name);
  EXPECT_EQ(name, "1");
  // Asked again, the layer is found, not made again.
  std::string again;
  EXPECT_EQ(findOrMakeOverlayLayer(&workspace, workspace.root, "1", "", &again), 1);
  EXPECT_EQ(again, "O1");
  EXPECT_EQ(layerCount(&workspace), 1);
  std::string zero;
  EXPECT_EQ(findOrMakeOverlayLayer(&workspace, workspace.root, "0", "", &zero), 1);
  EXPECT_EQ(zero, "S:U");
  EXPECT_EQ(findOrMakeOverlayLayer(&workspace, workspace.root, "x", "", &zero), 0);
}

}  // namespace layer_group_path_test
}  // namespace
}  // namespace engine
