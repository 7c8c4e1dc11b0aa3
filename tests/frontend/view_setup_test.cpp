// Setting a view up and fitting it: the fitted transform puts the box where
// the drawing area's middle is at the clamped scale, the zoom widens the
// extents by its margin on each side, and opening a view on a workspace
// puts it on the root with the layer filter of its saved state.
#include "frontend/view_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "frontend/command_runner.h"
#include "frontend/view_entries.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace view_setup_test {

class ViewSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    setSectionCursor(&workspace, workspace.root, &workspace.currentSection);
    view.reset(newEngineView());
    initEngineView(view.get());
    area.width = 1008;
    area.height = 508;
  }
  void TearDown() override {
    view.reset();
    releaseWorkspace(&workspace);
  }
  void addLine(ItemTreeNode* section, int16_t number, float x1, float y1, float x2, float y2) {
    LineItem* line = newItemOf<LineItem>();
    line->number = number;
    line->geometry.start = Point2D{x1, y1};
    line->geometry.end = Point2D{x2, y2};
    line->geometry.length = 1.0f;
    line->geometry.radius = -1.0f;
    insertItemInSection(&workspace, line, section, nullptr);
  }
  // Where the area's transform puts a design point, in plot units.
  Point2D shown(float x, float y) const {
    return Point2D{area.m11 * x + area.m12 * y + area.tx, area.m21 * x + area.m22 * y + area.ty};
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  DeviceArea area;
};

TEST_F(ViewSetup, FittingCentresTheBoxAtTheClampedScale) {
  // 1000 x 500 pixels of room: 290 x 145 plot units, 1 unit free each side.
  fitViewToBox(&workspace, &area, 0.0f, 100.0f, 0.0f, 50.0f);
  EXPECT_FLOAT_EQ(area.m11, 143.0f / 50.0f);
  EXPECT_FLOAT_EQ(area.m22, 143.0f / 50.0f);
  EXPECT_FLOAT_EQ(area.m12, 0.0f);
  const Point2D centre = shown(50.0f, 25.0f);
  EXPECT_NEAR(centre.x, 1006 * 0.29f / 2, testkit::kChainedTolerance);
  EXPECT_NEAR(centre.y, 508 * 0.29f / 2, testkit::kChainedTolerance);

  fitViewToBox(&workspace, &area, 5.0f, 5.0f, 7.0f, 7.0f);  // no size: the largest scale
  EXPECT_FLOAT_EQ(area.m11, 1e4f);
  fitViewToBox(&workspace, &area, 0.0f, 9e8f, 0.0f, 9e8f);  // too large: the smallest scale
  EXPECT_FLOAT_EQ(area.m11, 1e-6f);

  // A canvas with parts keeps 7 x 22 pixels free for its labels.
  workspace.partCount = 1;
  fitViewToBox(&workspace, &area, 0.0f, 100.0f, 0.0f, 50.0f);
  EXPECT_FLOAT_EQ(area.m11, ((508 - 22 - 8) * 0.29f - 2.0f) / 50.0f);
  EXPECT_NEAR(shown(50.0f, 25.0f).x, (1008 - 7 - 2) * 0.29f / 2, testkit::kChainedTolerance);
}

TEST_F(ViewSetup, ZoomToExtentsWidensEachSideByTheMargin) {
  addLine(workspace.root, 100, 0.0f, 0.0f, 100.0f, 0.0f);
  addLine(workspace.root, 200, 100.0f, 0.0f, 100.0f, 50.0f);
  ASSERT_TRUE(engineZoomToExtents(&workspace, view.get(), &area, 10.0f));
  DeviceArea expected = area;
  fitViewToBox(&workspace, &expected, -10.0f, 110.0f, -5.0f, 55.0f);
  EXPECT_FLOAT_EQ(area.m11, expected.m11);
  EXPECT_FLOAT_EQ(area.tx, expected.tx);
  EXPECT_FLOAT_EQ(area.ty, expected.ty);

  EngineContext empty{engine::engineServices()};
  constructWorkspace(&empty);
  DeviceArea untouched;
  EXPECT_FALSE(engineZoomToExtents(&empty, view.get(), &untouched, 10.0f));
  EXPECT_FLOAT_EQ(untouched.m11, 1.0f);
  releaseWorkspace(&empty);
}

TEST_F(ViewSetup, TheExtentsTakeInTheCanvasParts) {
  addLine(workspace.root, 100, 0.0f, 0.0f, 10.0f, 10.0f);
  workspace.partCount = 1;
  workspace.parts[1].box = BoundingBox{-50.0f, 5.0f, 2.0f, 80.0f};
  workspace.parts[1].boxStale = 0;
  BoundingBox box{};
  ASSERT_EQ(viewDesignExtents(&workspace, view.get(), &box), 1);
  EXPECT_FLOAT_EQ(box.xmin, -50.0f);
  EXPECT_FLOAT_EQ(box.xmax, 10.0f);
  EXPECT_FLOAT_EQ(box.ymin, 0.0f);
  EXPECT_FLOAT_EQ(box.ymax, 80.0f);
}

TEST_F(ViewSetup, TheExtentsTakeInTheBoardAllowanceOfBevelLines) {
  // A rule of type 267 with pointage 0 is cut tan(62 degrees) x calliper
  // beside its drawn place; a plain rule adds nothing.
  addLine(workspace.root, 100, 0.0f, 0.0f, 10.0f, 0.0f);
  ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CAL", 1.0f), 1);
  BoundingBox box{};
  ASSERT_EQ(viewDesignExtents(&workspace, view.get(), &box), 1);
  EXPECT_FLOAT_EQ(box.ymax, 0.0f);
  findItem(workspace.root, 100)->typeCode = 267;
  ASSERT_EQ(viewDesignExtents(&workspace, view.get(), &box), 1);
  const float allowance = std::tan(62.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(box.ymax, allowance, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymin, -allowance, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 10.0f + allowance, testkit::kComputedTolerance);
}

TEST_F(ViewSetup, FixedAndSquareFits) {
  fitScaleForView(&area);  // the box 0..500 in 292.32 x 147.32 units
  EXPECT_FLOAT_EQ(area.m11, (508 * 0.29f - 2.0f) / 500.0f);
  EXPECT_FLOAT_EQ(area.tx, 2.9f);
  EXPECT_FLOAT_EQ(area.ty, 2.9f);

  // The aspect of the transform stays; the box's centre goes to the middle.
  area.m11 = 2.0f;
  area.m22 = 1.0f;
  fitViewSquare(view.get(), &area, BoundingBox{0.0f, 10.0f, 0.0f, 10.0f});
  EXPECT_FLOAT_EQ(area.m11 / area.m22, 2.0f);
  const float side = 508 * 0.29f;
  EXPECT_NEAR(area.m11 * area.m22, ((side - 2.0f) / 10.0f) * ((side - 2.0f) / 10.0f), 1e-2);
  EXPECT_NEAR(shown(5.0f, 5.0f).x, 1008 * 0.29f / 2, testkit::kChainedTolerance);
  EXPECT_NEAR(shown(5.0f, 5.0f).y, 508 * 0.29f / 2, testkit::kChainedTolerance);
}

// A page fit keeps the transform's quarter turn and mirror: the box as they
// turn it (50 x 100) fills the room less 8 pixels and 1 unit each side, its
// centre in the middle; a box without extent takes the largest scale.
TEST_F(ViewSetup, FittingATransformToABoxKeepsItsTurnAndMirror) {
  area.m11 = 0.0f, area.m12 = -3.0f, area.m21 = -3.0f, area.m22 = 0.0f;  // turned and mirrored, scale 3
  fitTransformToBox(&area, BoundingBox{0.0f, 100.0f, 0.0f, 50.0f});
  const float scale = ((500 * 0.29f) - 2.0f) / 100.0f;  // the box's 100 lies along y now
  EXPECT_FLOAT_EQ(area.m11, 0.0f);
  EXPECT_NEAR(area.m12, -scale, testkit::kRoundingTolerance);
  EXPECT_NEAR(area.m21, -scale, testkit::kRoundingTolerance);
  EXPECT_NEAR(shown(50.0f, 25.0f).x, 1008 * 0.29f / 2, testkit::kChainedTolerance);
  EXPECT_NEAR(shown(50.0f, 25.0f).y, 508 * 0.29f / 2, testkit::kChainedTolerance);
  fitTransformToBox(&area, BoundingBox{0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(area.m12, -1e4f, 1.0f);
}

TEST_F(ViewSetup, OpeningAViewPutsItOnTheRootWithTheSavedLayers) {
  ItemTreeNode* elsewhere = defineSection(newNamedSectionNode(""), "A", 500, workspace.root);
  view->sectionCursor.section = elsewhere;
  EXPECT_EQ(engineOpenViewOnWorkspace(&workspace, view.get(), 0), 1);
  EXPECT_EQ(view->sectionCursor.section, workspace.root);
  EXPECT_EQ(view->plot->viewReset, 1);
  // No saved state and no base layer: every item 0..290 passes.
  ASSERT_NE(view->filter.categories, nullptr);
  EXPECT_EQ(view->filter.categories->category, kCatItems);
  EXPECT_EQ(view->filter.categories->low, 0);
  EXPECT_EQ(view->filter.categories->high, 29000);
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
}

TEST_F(ViewSetup, AttachingAViewEntersTheFoldedSection) {
  addLine(workspace.root, 100, 0.0f, 0.0f, 1.0f, 0.0f);
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  addLine(folded, 100, 0.0f, 0.0f, 1.0f, 0.0f);
  addLine(folded, 250, 0.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(engineAttachView(&workspace, view.get()), view.get());
  EXPECT_EQ(view->sectionCursor.section, folded);
  EXPECT_EQ(view->viewItemNumber, 300);  // after its last item 2.50, at the step
}

}  // namespace view_setup_test
}  // namespace
}  // namespace engine
