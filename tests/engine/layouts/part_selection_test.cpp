// Selecting the current part of a canvas in a view: what becomes current,
// what the view redraws, and the document-plot layer a hidden plot shows.
#include "engine/base/engine_status.h"
#include "engine/layouts/part_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace part_selection_test {

// A canvas of a design part 1, a layout part 2 with a box, a layout part 3
// without one and a document plot 4 whose only sections lie in "P4" of the
// class-11 layers ":O2" and ":O3"; ":O1" is an ordinary layer.
struct PartSelection : ::testing::Test {
  void SetUp() override {
    w.workspace.mode = 1;
    w.setNumber("STDR.NPARTS", 4);
    w.setNumber("ZNOL", 3);
    w.workspace.partCount = 4;
    w.setNumber("STDR.P2.TYPE", kPartTypeLayout);
    w.setNumber("STDR.P3.TYPE", kPartTypeLayout);
    w.setNumber("STDR.P4.TYPE", kPartTypeDocPlot);
    w.workspace.parts[2].box = BoundingBox{0, 100, 0, 50};
    w.workspace.parts[2].boxStale = 0;
    ItemTreeNode* s = w.addLayer("S", 100);
    w.addLayer("U", 200, 0, s);
    w.addLayer("O1", 200);
    w.addLayer("O2", 300, 11);
    w.addLayer("O3", 400, 11);
    for (const char* layer : {"O2", "O3"}) {
      ItemTreeNode* part = w.addLayer("P4", 100, 0, w.section(layer));
      LineItem* item = makeLine({0, 0}, {10, 10});
      item->number = 100;
      w.add(item, part);
    }
    view.changeRegion = std::make_unique<ViewChangeRegion>();
  }
  void showOnly(int16_t low, int16_t high) {
    resetItemFilter(&view.filter);
    view.filter.categories = newCategoryRange(kCatItems, low, high);
  }
  bool shows(const char* layer) { return filterSelectsSectionNamed(&w.workspace, &view.filter, layer); }
  void TearDown() override { resetItemFilter(&view.filter); }
  testing::LayerWorkspace w;
  EngineView view;
};

// A design part redraws the whole view; leaving or making a layout part
// current pushes its sheet's box.
TEST_F(PartSelection, SelectingAPartMakesItCurrentAndRedrawsWhatChanged) {
  EngineContext* ws = &w.workspace;
  ws->selectedPart = 3;
  EXPECT_FALSE(selectPart(ws, &view, 1));
  EXPECT_EQ(ws->currentPartNumber, 1);
  EXPECT_EQ(ws->selectedPart, -1);
  float current = 0.0f;
  ASSERT_EQ(getNumberVariable(w.variables(), engine::engineStatus().statusCode, "STDR.IPART", current), 1);
  EXPECT_EQ(current, 1.0f);
  EXPECT_EQ(view.changeRegion->full, 1);

  *view.changeRegion = ViewChangeRegion{};
  EXPECT_FALSE(selectPart(ws, &view, 2));
  ASSERT_EQ(view.changeRegion->boxes.size(), 1u);
  EXPECT_EQ(view.changeRegion->boxes[0].xmax, 100.0f);
  EXPECT_EQ(view.changeRegion->full, 0);
  // Leaving the layout for the other layout part (without a box) pushes
  // the sheet left.
  *view.changeRegion = ViewChangeRegion{};
  (void)selectPart(ws, &view, 3);
  EXPECT_EQ(view.changeRegion->boxes.size(), 1u);
  EXPECT_EQ(ws->currentPartNumber, 3);
  EXPECT_FALSE(selectPart(nullptr, &view, 1));
}

// A document plot that only hidden plot layers hold makes the view show the
// first of them; one the view already shows changes no layer.
TEST_F(PartSelection, ADocumentPlotHiddenByItsLayersShowsTheFirstOfThem) {
  showOnly(100, 200);  // ":S" and ":O1"
  ASSERT_FALSE(shows("O2"));
  EXPECT_TRUE(selectPart(&w.workspace, &view, 4));
  EXPECT_EQ(w.workspace.currentPartNumber, 4);
  EXPECT_TRUE(shows("O2"));
  EXPECT_FALSE(shows("O3"));
  EXPECT_TRUE(shows("O1"));  // what it showed stays shown
  EXPECT_EQ(view.changeRegion->full, 1);
  // Now one of its layers is shown: nothing more to show.
  *view.changeRegion = ViewChangeRegion{};
  EXPECT_FALSE(selectPart(&w.workspace, &view, 4));
  EXPECT_FALSE(shows("O3"));
  EXPECT_EQ(view.changeRegion->full, 1);
}

}  // namespace part_selection_test
}  // namespace
}  // namespace engine
