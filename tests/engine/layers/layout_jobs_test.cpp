// Jobs of a canvas (master layout parts and their sheets), the placements of
// a layout sorted in rows, and the boxes of a root entry's visible sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layout_jobs_test {

using engine::testing::LayerWorkspace;

// Parts 1..7: 1 and 6 designs; 2 and 3 layout parts that are their own
// masters (jobs 1 and 2); 4, 5 (deleted) and 7 (MASTER 3.4) sheets of 3.
// The parts container ":O1" holds the sections of 2, 3, 4 and 7, each with
// its entry 1.00 ("EDGE"); part 2's "LAYOUT" holds four placements in two
// rows and two sections that are no placements.
struct LayoutJobs : ::testing::Test {
  void SetUp() override {
    w.setNumber("STDR.NPARTS", 7);
    ws().partCount = 7;
    for (int p : {2, 3, 4, 5, 7}) w.setNumber(var(p, "TYPE"), kPartTypeLayout);
    w.setNumber(var(2, "NSHEET"), 1);
    w.setNumber(var(3, "NSHEET"), 3);
    w.setText(var(3, "LNAME$"), "Cartons");
    w.setNumber(var(4, "MASTER"), 3);
    w.setNumber(var(5, "MASTER"), 3);
    w.setNumber(var(5, "DEL"), 1);
    w.setNumber(var(7, "MASTER"), 3.4f);
    w.setNumber("ZNOL", 1);
    ItemTreeNode* container = w.addLayer("O1", 200, kPartsContainerClass);
    ItemTreeNode* p2 = sheet(container, 2, 100, 0);
    sheet(container, 3, 200, 0);
    sheet(container, 4, 300, 5);
    sheet(container, 7, 400, 0.015f);
    layout = w.addLayer("LAYOUT", 200, 0, p2);
    placement("N1P1", 100, {200, 300, 0, 100});
    placement("N2P1", 200, {0, 100, 150, 250});
    placement("N3P6", 300, {0, 100, 0, 100});
    placement("N4P6", 400, {200, 300, 150, 250});
    placement("N5P0", 500, {0, 10, 0, 10});
    placement("EDGE", 600, {0, 10, 0, 10});
  }
  EngineContext& ws() { return w.workspace; }
  static std::string var(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  void rectangle(ItemTreeNode* section, BoundingBox b) {
    LineItem* line = makeLine({b.xmin, b.ymin}, {b.xmax, b.ymax});
    line->number = 100;
    w.add(line, section);
    refreshNodePath(section);
  }
  // Part p's section with its edge at 1.00 from (x, 0).
  ItemTreeNode* sheet(ItemTreeNode* container, int p, int16_t number, float x) {
    ItemTreeNode* section = w.addLayer(("P" + std::to_string(p)).c_str(), number, 0, container);
    rectangle(w.addLayer("EDGE", 100, 0, section), {x, x + 500, 0, 300});
    return section;
  }
  void placement(const char* name, int16_t number, BoundingBox box) {
    rectangle(w.addLayer(name, number, 0, layout), box);
  }
  std::vector<std::string> names(const std::vector<ItemTreeNode*>& nodes) {
    std::vector<std::string> out;
    for (const ItemTreeNode* node : nodes) out.push_back(testing::nameOf(node).substr(0, 4));
    return out;
  }
  LayerWorkspace w;
  ItemTreeNode* layout = nullptr;
};

TEST_F(LayoutJobs, JobsAreNumberedOverTheMastersAndFindTheirSheets) {
  EXPECT_EQ(listMasterSheets(&ws(), 3), (std::vector<int>{3, 4, 7}));
  EXPECT_EQ(countMasterParts(&ws()), 2);
  EXPECT_EQ(findMasterPart(&ws(), 1), 2);
  EXPECT_EQ(findMasterPart(&ws(), 2), 3);
  EXPECT_EQ(findMasterPart(&ws(), 3), 0);
  struct Case {
    int part;
    bool found;
    int job, position;
  };
  for (const Case& c : {Case{4, true, 2, 2}, Case{7, true, 2, 3}, Case{2, true, 1, 1}, Case{1, false, 0, 0},
                        Case{0, false, 0, 0}}) {
    int job = -1, position = -1;
    EXPECT_EQ(locatePartInJob(&ws(), c.part, &job, &position), c.found) << c.part;
    EXPECT_EQ(job, c.job) << c.part;
    EXPECT_EQ(position, c.position) << c.part;
  }
  EXPECT_EQ(getJobLayoutName(&ws(), 7), "Cartons");
  EXPECT_EQ(getJobLayoutName(&ws(), 1), "");
  // Part 5 is deleted: part 7 is the sixth live part.
  EXPECT_EQ(listSheetLiveNumbers(&ws(), 3), (std::vector<int>{3, 4, 6}));
  EXPECT_TRUE(listSheetLiveNumbers(&ws(), 4).empty());
  EXPECT_EQ(countMasterParts(nullptr), 0);
}

// The last sheet decides against the first: within 0.02 in x.
TEST_F(LayoutJobs, SheetsAreAlignedWhenTheLastStartsWhereTheFirstDoes) {
  std::vector<Point2D> corners;
  EXPECT_TRUE(sheetsAlignedAtFirstItem(&ws(), 4, &corners));
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_FLOAT_EQ(corners[1].x, 5.0f);
  EXPECT_FALSE(sheetsAlignedAtFirstItem(&ws(), 2, &corners));  // a job of one sheet
  w.section(":O1:P7:EDGE")->box.xmin = 0.03f;
  EXPECT_FALSE(sheetsAlignedAtFirstItem(&ws(), 3, &corners));
}

TEST_F(LayoutJobs, PlacementsSortInRowsFromTheBottomUp) {
  layout = w.section(":O1:P2:LAYOUT");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(names(listPlacementSections(layout, false, 300)), (std::vector<std::string>{"N1P1", "N2P1", "N3P6", "N4P6"}));
  EXPECT_EQ(names(listPlacementSections(layout, true, 300)), (std::vector<std::string>{"N3P6", "N1P1", "N2P1", "N4P6"}));
  EXPECT_EQ(names(listPlacementSections(layout, true, 3)), (std::vector<std::string>{"N3P6", "N1P1", "N2P1"}));
}

TEST_F(LayoutJobs, RootEntriesAndLayersAnswerTheirVisibleSections) {
  w.section(":O1:P4")->record->sectionClass = kHiddenPartClass;
  const BoundingBox box = visibleLayerSectionsBox(&ws(), 200);
  EXPECT_FLOAT_EQ(box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(box.xmax, 500.015f);
  EXPECT_TRUE(boxIsVoid(visibleLayerSectionsBox(&ws(), 900)));
  const int16_t values[] = {3, 8, 12};
  EXPECT_TRUE(containsNumber(values, 3, 12));
  EXPECT_FALSE(containsNumber(values, 2, 12));
  EXPECT_FALSE(layerHoldsInPlaceReplacement(&ws()));
  w.setNumber("ZNOL", 2);
  ItemTreeNode* layer = w.addLayer("O2", 300, 5);
  rectangle(w.addLayer("INPLACEREP", 100, 0, w.addLayer("P1", 100, 0, layer)), {0, 1, 0, 1});
  EXPECT_TRUE(layerHoldsInPlaceReplacement(&ws()));
}

}  // namespace layout_jobs_test
}  // namespace
}  // namespace engine
