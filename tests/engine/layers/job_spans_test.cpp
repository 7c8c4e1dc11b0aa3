// Where the jobs of a canvas stand: spans, overlaps, shown state, order,
// columns and the clearance of layout parts from the designs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layers/job_spans.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace job_spans_test {

using engine::testing::LayerWorkspace;

// Parts 1..5: 1 a design; 2 and 3 masters of jobs, 4 a sheet of 3; 5 a
// layout part in no job. Their part sections stand in the container ":O1".
struct JobSpanTest : ::testing::Test {
  void SetUp() override {
    w.setNumber("STDR.NPARTS", 5);
    ws().partCount = 5;
    for (int p : {2, 3, 4, 5}) w.setNumber(var(p, "TYPE"), kPartTypeLayout);
    w.setNumber(var(2, "NSHEET"), 1);
    w.setNumber(var(3, "NSHEET"), 2);
    w.setNumber(var(4, "MASTER"), 3);
    w.setNumber("ZNOL", 1);
    container = w.addLayer("O1", 200, kPartsContainerClass);
    sheet(2, 100, 0, 500);
    sheet(3, 200, 400, 900);
    sheet(4, 300, 900, 1000);
    sheet(5, 400, -2000, -1000);
  }
  EngineContext& ws() { return w.workspace; }
  static std::string var(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  void sheet(int p, int16_t number, float x0, float x1) {
    ItemTreeNode* section = w.addLayer(("P" + std::to_string(p)).c_str(), number, 0, container);
    ItemTreeNode* edge = w.addLayer("EDGE", 100, 0, section);
    w.add(testkit::line({x0, 0}, {x1, 300}, {.type = 1, .number = 100}), edge);
    refreshNodePath(edge);
  }
  void hide(int p) { w.section((":O1:P" + std::to_string(p)).c_str())->record->sectionClass = kHiddenPartClass; }
  LayerWorkspace w;
  ItemTreeNode* container = nullptr;
};

TEST_F(JobSpanTest, SpansJoinTheSheetsOfEachJob) {
  JobSpans spans;
  EXPECT_TRUE(jobSpansOverlap(&ws(), &spans));
  ASSERT_EQ(spans.spans.size(), 6u);
  EXPECT_FLOAT_EQ(spans.spans[3].xmin, 400.0f);
  EXPECT_FLOAT_EQ(spans.spans[3].xmax, 1000.0f);
  EXPECT_FLOAT_EQ(spans.spans[2].xmax, 500.0f);
  // A sheet part and a layout outside any job have no span of their own.
  EXPECT_TRUE(boxIsVoid(spans.spans[4]));
  EXPECT_TRUE(boxIsVoid(spans.spans[5]));
  EXPECT_EQ(jobsShownState(&ws()), 2);
  hide(3);
  EXPECT_FALSE(jobSpansOverlap(&ws()));
  EXPECT_EQ(jobsShownState(&ws()), 3);
  hide(2);
  EXPECT_EQ(jobsShownState(&ws()), 1);
}

TEST_F(JobSpanTest, NothingWithoutAPartsContainer) {
  LayerWorkspace bare;
  EXPECT_FALSE(jobSpansOverlap(&bare.workspace));
  EXPECT_EQ(jobsShownState(&bare.workspace), 0);
  EXPECT_TRUE(listJobsByPosition(&bare.workspace, true, false).empty());
}

TEST_F(JobSpanTest, JobsInOrderOfTheirLeftEdges) {
  EXPECT_EQ(listJobsByPosition(&ws(), true, false), (std::vector<int>{2, 3}));
  EXPECT_EQ(listJobsByPosition(&ws(), false, false), (std::vector<int>{3, 2}));
  hide(2);
  EXPECT_EQ(listJobsByPosition(&ws(), true, true), (std::vector<int>{3}));
  // Left edges 0.003 apart keep the part-number order both ways.
  translateSection(w.section(":O1:P3"), -399.997f, 0.0f);
  translateSection(w.section(":O1:P4"), -899.997f, 0.0f);
  EXPECT_EQ(listJobsByPosition(&ws(), true, false), (std::vector<int>{2, 3}));
  EXPECT_EQ(listJobsByPosition(&ws(), false, false), (std::vector<int>{2, 3}));
}

TEST_F(JobSpanTest, AColumnHoldsThePartsCoveringItsMiddleHalf) {
  // Part 2 spans 0..500: its middle half is 125..375.
  translateSection(w.section(":O1:P3"), -410.0f, 0.0f);  // -10..490
  translateSection(w.section(":O1:P5"), 2150.0f, 0.0f);  // 150..1150
  EXPECT_EQ(listPartsInColumn(&ws(), 2), (std::vector<int>{2, 3}));
}

// With no box: a layout part at 1000 beside a design ending at 990 needs
// 990 + 30 - 1000; a design below the gutter band asks for nothing.
TEST_F(JobSpanTest, LayoutPartsClearTheDesignsByTheGutter) {
  LayerWorkspace c;
  c.setNumber("STDR.NPARTS", 2);
  c.workspace.partCount = 2;
  c.setNumber("STDR.P2.TYPE", kPartTypeLayout);
  c.setNumber("STDR.P2.NSHEET", 1);
  c.workspace.parts[1].box = {0, 990, 0, 100};
  c.workspace.parts[1].boxStale = 0;
  c.workspace.parts[2].box = {1000, 1500, 50, 400};
  c.workspace.parts[2].boxStale = 0;
  ItemTreeNode* holder = c.addLayer("O1", 200, kPartsContainerClass);
  c.addLayer("P2", 100, 0, holder);
  c.setNumber("ZNOL", 1);
  LayoutClearance clearance = layoutPartsClearance(&c.workspace, nullptr, false);
  EXPECT_EQ(clearance.parts, (std::vector<int>{2}));
  EXPECT_NEAR(clearance.shift, 20.0f, 1e-3f);
  EXPECT_TRUE(clearance.rightOfDesigns);
  c.workspace.parts[1].box = {0, 990, -100, 30.0f};
  clearance = layoutPartsClearance(&c.workspace, nullptr, false);
  EXPECT_LT(clearance.shift, -1e9f);
  const std::vector<int> none;
  EXPECT_TRUE(layoutPartsClearance(&c.workspace, nullptr, false, &none).parts.empty());
}

}  // namespace job_spans_test
}  // namespace
}  // namespace engine
