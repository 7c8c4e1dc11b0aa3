// Showing and hiding the layout jobs of a canvas: the gap a hidden job leaves
// is closed, a shown job that meets another is moved clear of it, and undo is
// back on afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/layers/job_visibility.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_moves.h"
#include "engine/layouts/sheet_upkeep.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace job_visibility_test {

using engine::testing::LayerWorkspace;

// Part 1 a design ending at x 500; parts 2 and 3 layout parts, each a job of
// one sheet, with their sheets at 530..830 and 900..1200 in the container
// ":O1"; the canvas gutter 30.
struct Jobs : ::testing::Test {
  void SetUp() override {
    w.setNumber("STDR.NPARTS", 3);
    ws().partCount = 3;
    w.setNumber("STDR.GUTX", 30);
    for (int p : {2, 3}) {
      w.setNumber(var(p, "TYPE"), kPartTypeLayout);
      w.setNumber(var(p, "NSHEET"), 1);
    }
    w.setNumber(var(1, "TYPE"), kPartTypeOrdinary);
    ws().parts[1].box = {0, 500, 0, 300};
    w.setNumber("ZNOL", 1);
    ItemTreeNode* container = w.addLayer("O1", 200, kPartsContainerClass);
    sheet(container, 2, 100, 530);
    sheet(container, 3, 200, 900);
  }
  EngineContext& ws() { return w.workspace; }
  static std::string var(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  void sheet(ItemTreeNode* container, int p, int16_t number, float x) {
    ItemTreeNode* section = w.addLayer(("P" + std::to_string(p)).c_str(), number, 0, container);
    ItemTreeNode* edge = w.addLayer("EDGE", 100, 0, section);
    LineItem* line = makeLine({x, 0}, {x + 300, 300});
    line->number = 100;
    w.add(line, edge);
    refreshNodePath(edge);
  }
  float edgeLeft(int p) {
    const std::string path = ":O1:P" + std::to_string(p) + ":EDGE";
    return w.section(path.c_str())->box.xmin;
  }
  LayerWorkspace w;
};

TEST_F(Jobs, HidingOneOfTwoJobsClosesTheGapAndShowingItMakesRoomBesideADesign) {
  ws().undo.undoOn = 1;
  showOrHideJob(&ws(), nullptr, nullptr, 2, false, nullptr);
  EXPECT_TRUE(isPartHidden(&ws(), 2));
  EXPECT_TRUE(boxIsVoid(w.section(":O1:P2")->box));
  EXPECT_NEAR(edgeLeft(3), 530.0f, 0.005f);  // one gutter right of the designs
  EXPECT_EQ(ws().undo.undoOn, 1);
  EXPECT_FALSE(isPartUsable(&ws(), 2));
  EXPECT_TRUE(isPartUsable(&ws(), 3));

  // Shown again, part 3 stands in its column now; a design grown over the
  // column to x 700 moves the whole column one gutter right of it.
  ws().parts[1].box = {0, 700, 0, 300};
  showOrHideJob(&ws(), nullptr, nullptr, 2, true, nullptr);
  EXPECT_FALSE(isPartHidden(&ws(), 2));
  EXPECT_NEAR(edgeLeft(2), 730.0f, 0.005f);
  EXPECT_NEAR(w.section(":O1:P2")->box.xmin, 730.0f, 0.005f);
  EXPECT_NEAR(edgeLeft(3), 730.0f, 0.005f);
}

TEST_F(Jobs, ShowingAShownJobChangesNothingAndUndoStaysOff) {
  ws().undo.undoOn = 0;
  showOrHideJob(&ws(), nullptr, nullptr, 3, true, nullptr);
  EXPECT_NEAR(edgeLeft(3), 900.0f, 0.005f);
  EXPECT_EQ(ws().undo.undoOn, 0);
}

TEST_F(Jobs, AllJobsHideFromTheRightAndShowFromTheLeft) {
  showOrHideAllJobs(&ws(), nullptr, nullptr, false);
  EXPECT_TRUE(isPartHidden(&ws(), 2));
  EXPECT_TRUE(isPartHidden(&ws(), 3));
  showOrHideAllJobs(&ws(), nullptr, nullptr, true);
  EXPECT_FALSE(isPartHidden(&ws(), 2));
  EXPECT_FALSE(isPartHidden(&ws(), 3));
  // Neither sheet overlaps another or a design afterwards.
  const float a = edgeLeft(2), b = edgeLeft(3);
  EXPECT_GE(std::fabs(a - b), 300.0f);
  EXPECT_GE(std::min(a, b), 500.0f);
}

TEST_F(Jobs, UndoingAnEmptyPartHidesTheJobOfALayoutPartOnly) {
  BoundingBox box = emptyBox();
  ws().parts[2].box = {530, 830, 0, 300};
  undoEmptyPart(&ws(), nullptr, "EMPTYPART 2 FROM 1 BY 2 3", &box);
  EXPECT_TRUE(isPartHidden(&ws(), 2));
  EXPECT_FLOAT_EQ(box.xmin, 530.0f);
  box = emptyBox();
  undoEmptyPart(&ws(), nullptr, "EMPTYPART 1 FROM 1 BY 2 3", &box);
  EXPECT_TRUE(boxIsVoid(box));
}

// A job of three sheets whose master moved down by 20: the other sheets come
// onto the master's left edge, those after it also down by 20.
TEST_F(Jobs, SheetsOfAJobAlignOnTheMovedMaster) {
  w.setNumber("STDR.NPARTS", 4);
  ws().partCount = 4;
  w.setNumber(var(4, "TYPE"), kPartTypeLayout);
  w.setNumber(var(2, "NSHEET"), 3);
  w.setNumber(var(3, "NSHEET"), 0);
  w.setNumber(var(3, "MASTER"), 2);
  w.setNumber(var(4, "MASTER"), 2);
  sheet(w.section(":O1"), 4, 300, 950);
  const std::vector<Point2D> corners{{530, 20}, {900, 0}, {950, 0}};
  // Part 2's edge lies at (530, 0): it moved down by 20.
  alignJobSheets(&ws(), 2, corners);
  EXPECT_NEAR(edgeLeft(3), 530.0f, 0.005f);
  EXPECT_NEAR(edgeLeft(4), 530.0f, 0.005f);
  EXPECT_NEAR(w.section(":O1:P3:EDGE")->box.ymin, -20.0f, 0.005f);
  EXPECT_NEAR(w.section(":O1:P4:EDGE")->box.ymin, -20.0f, 0.005f);
}

// A layout part without layer sections takes the transform as given.
TEST_F(Jobs, ALayoutPartWithoutLayerSectionsTakesTheTransformAsGiven) {
  Transform2D t{0, 0, 0, -1, 1, 0};
  const BoundingBox box = w.section(":O1:P3")->box;  // 900..1200 x 0..300
  ASSERT_TRUE(movePartWithLayers(&ws(), 3, box, false, t, nullptr));
  const BoundingBox moved = w.section(":O1:P3")->box;
  EXPECT_NEAR(moved.xmin, -300.0f, 0.005f);
  EXPECT_NEAR(moved.xmax, 0.0f, 0.005f);
  EXPECT_NEAR(moved.ymin, 900.0f, 0.005f);
  EXPECT_NEAR(moved.ymax, 1200.0f, 0.005f);
  // A design part without in-place replacements does not move.
  Transform2D u = identityTransform();
  EXPECT_FALSE(movePartWithLayers(&ws(), 1, box, false, u, nullptr));
}

// Part 3's sheet 900..1200 x 0..300 with margins left 10, right 20, top 30,
// bottom 40, and a layout 50 x 40 at (0, 0).
TEST_F(Jobs, ALayoutIsJustifiedInsideTheMargins) {
  for (auto [member, value] : {std::pair{"MARL", 10}, {"MARR", 20}, {"MART", 30}, {"MARB", 40}})
    w.setNumber(var(3, member), static_cast<float>(value));
  ItemTreeNode* layout = w.addLayer("LAYOUT", 200, 0, w.section(":O1:P3"));
  LineItem* line = makeLine({0, 0}, {50, 40});
  line->number = 100;
  w.add(line, layout);
  refreshNodePath(layout);
  struct Case {
    int code;
    float xmin, ymin;
  };
  // Inside the margins: x 910..1180, y 40..270.
  for (const Case& c : {Case{0, 910, 230}, Case{4, 1020, 135}, Case{8, 1130, 40}}) {
    justifyLayoutOnSheet(&ws(), 3, c.code, false);
    const BoundingBox box = w.section(":O1:P3:LAYOUT")->box;
    EXPECT_NEAR(box.xmin, c.xmin, 0.005f) << c.code;
    EXPECT_NEAR(box.ymin, c.ymin, 0.005f) << c.code;
  }
  // Part 2 has no layout: nothing moves.
  justifyLayoutOnSheet(&ws(), 2, 4, false);
  EXPECT_NEAR(edgeLeft(2), 530.0f, 0.005f);
}

}  // namespace job_visibility_test
}  // namespace
}  // namespace engine
