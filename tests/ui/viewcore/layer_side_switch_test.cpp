// The inside/outside layer switch: which layers it hides and shows, and
// where the current layer goes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/context/view.h"
#include "frontend/app_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "tests/engine/layers/layers_fixture.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/viewcore/layer_side_switch.h"

namespace {
namespace layer_side_switch_test {

// Layers by class: 1 "Graphics" (8), 2 "Outside Graphics" (12), 3 "Inside
// Graphics" (17), 4 "Outside Coating1" (10), 5 "Inside Coating" (18),
// 6 "Outside Bleed" (7), 7 "Inside Bleed" (16). The outside layers are shown,
// the inside ones hidden; layer n's section is item n + 1.00 of the root.
struct SideDesign : engine::testing::LayerWorkspace {
  engine::EngineViewPtr output{engine::newEngineView()};
  FakeCadView view;

  explicit SideDesign(std::vector<int16_t> classes = {8, 12, 17, 10, 18, 7, 16}) {
    addLayer("S", 100);
    for (size_t i = 0; i < classes.size(); ++i) {
      const std::string name = "O" + std::to_string(i + 1);
      addLayer(name.c_str(), static_cast<int16_t>(100 * (i + 2)), classes[i]);
    }
    setNumber("ZNOL", static_cast<float>(classes.size()));
    view.workspace = &workspace;
    view.plotContext = output.get();
    setShown({0, 1, 2, 4, 6});
  }
  void setShown(const std::vector<int>& layers) {
    engine::LayerTable table;
    engine::engineGetLayerTable(&workspace, output.get(), &table);
    table.shown.fill(0);
    for (int layer : layers) table.shown[size_t(layer)] = 1;
    engine::engineSetLayerTable(&workspace, output.get(), table);
  }
  std::vector<int> shown() {
    engine::LayerTable table;
    const int count = engine::engineGetLayerTable(&workspace, output.get(), &table);
    std::vector<int> out;
    for (int layer = 0; layer <= count; ++layer)
      if (table.shown[size_t(layer)]) out.push_back(layer);
    return out;
  }
  int current() { return engine::engineCurrentLayer(&workspace); }
};

TEST(LayerSideSwitch, ToInsideMovesTheGraphicsLayerAndShowsTheInsideGroups) {
  SideDesign d;
  d.setNumber("CUROL", 2);  // "Outside Graphics"
  CLayerSideSwitch(&d.view).Switch(true);
  EXPECT_EQ(d.shown(), (std::vector<int>{0, 3, 5, 7}));
  EXPECT_EQ(d.current(), 3);
  EXPECT_EQ(d.workspace.currentLayer, 3);
}

TEST(LayerSideSwitch, AGroupWithNothingShownOnTheSideLeftStaysAsItIs) {
  SideDesign d;
  d.setShown({0, 1, 2, 6});  // the outside coating is hidden
  CLayerSideSwitch(&d.view).Switch(true);
  EXPECT_EQ(d.shown(), (std::vector<int>{0, 3, 7}));  // coating layers 4 and 5 both stay hidden
  EXPECT_EQ(d.current(), 0);  // the current layer (0) is on no side
}

TEST(LayerSideSwitch, WithoutAnInsideGraphicsLayerTheMainDesignBecomesCurrent) {
  SideDesign d({8, 12, 3, 10, 18, 7, 16});
  d.setNumber("CUROL", 1);  // "Graphics"
  d.setShown({1, 2, 4, 6});
  CLayerSideSwitch(&d.view).Switch(true);
  EXPECT_EQ(d.current(), 0);
  EXPECT_EQ(d.shown(), (std::vector<int>{0, 5, 7}));  // layer 0 is made visible
}

TEST(LayerSideSwitch, ToOutsideMovesBackToTheFirstOutsideLayerOfTheGroup) {
  SideDesign d;
  d.setShown({0, 3, 5, 7});
  d.setNumber("CUROL", 3);
  CLayerSideSwitch(&d.view).Switch(false);
  EXPECT_EQ(d.shown(), (std::vector<int>{0, 1, 2, 4, 6}));
  EXPECT_EQ(d.current(), 1);
}

TEST(LayerSideSwitch, ItemTypesLimitTheSwitchToTheLayersTheyList) {
  SideDesign d;
  d.setNumber("TYPES.NITEMS", 1);
  d.setNumber("TYPES.CITEM", 1);
  d.setText("TYPES.I1.OV$", "3 5");  // the sections of layers 2 and 4 ... item numbers 3.00 and 5.00
  d.setNumber("CUROL", 2);
  CLayerSideSwitch sideSwitch(&d.view);
  EXPECT_EQ(sideSwitch.ReadTypeLayers(7), (std::vector<int>{2, 4}));
  sideSwitch.Switch(true);
  // Layer 2 (graphics) and layer 4 (coating) are hidden; no inside layer is
  // listed, so none is shown and the main design becomes current.
  EXPECT_EQ(d.shown(), (std::vector<int>{0, 1, 6}));
  EXPECT_EQ(d.current(), 0);
}

TEST(LayerSideSwitch, TypeLayerTokensAreWholeNumbersWithinTheLayerCount) {
  SideDesign d;
  d.setNumber("TYPES.NITEMS", 1);
  d.setNumber("TYPES.CITEM", 1);
  // 1.00 is the main design (layer 0, left out); 8.00 is layer 7's section
  // but 8 lies above the layer count.
  d.setText("TYPES.I1.OV$", "1 4 8 2");
  EXPECT_EQ(CLayerSideSwitch(&d.view).ReadTypeLayers(7), (std::vector<int>{3, 1}));
}

}  // namespace layer_side_switch_test
}  // namespace
