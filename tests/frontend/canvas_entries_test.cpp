/*
 * Checks the canvas functions for gutters, part names, sheets, grain, redraw boxes and part tabs
 * against a small workspace built anew for each fixture test. The tests store canvas variables or
 * part boxes, call a function and compare its result or the variables it wrote. Most calls take an
 * ordinal, which counts only the parts not deleted, whereas variable names, paths and
 * getPartMaster use the part number; mixing the two picks the wrong part. A second workspace
 * without canvas mode shows what the functions do outside a canvas.
 */
#include "frontend/canvas_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace canvas_entries_test {

// A canvas of parts 1..5 with parts 2 and 4 deleted: ordinals 1, 2 and 3 are
// parts 1, 3 and 5.
class CanvasEntriesTest : public ::testing::Test {
 protected:
  // Mode 1 makes the first workspace a canvas; the plain one is constructed but left without it.
  // The part count is held twice, in STDR.NPARTS and in partCount, and both must say 5.
  void SetUp() override {
    constructWorkspace(&workspace);
    constructWorkspace(&plain);
    view.reset(newEngineView());
    workspace.mode = 1;
    set("STDR.NPARTS", 5);
    workspace.partCount = 5;
    setPartDeleted(&workspace, 2, true);
    setPartDeleted(&workspace, 4, true);
  }
  void TearDown() override {
    view.reset();
    releaseWorkspace(&workspace);
    releaseWorkspace(&plain);
  }
  // Defines each enclosing section before the variable itself, keeping the trailing dot:
  // "STDR.P3.NAME$" defines "STDR.", then "STDR.P3.", then the full name. Results are not checked
  // here; the set helpers assert that the assignment succeeded.
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
  }
  // A result of 1 means the value was stored. The ASSERT returns only from this helper, so after a
  // failure the calling test is marked failed but runs on.
  void set(const std::string& name, float value) {
    define(name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  void set(const std::string& name, const char* text) {
    define(name);
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, text),
              1);
  }
  float number(const std::string& name) {
    float value = -1;
    getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }
  EngineContext workspace{engine::engineServices()};
  EngineContext plain{engine::engineServices()};
  EngineViewPtr view;
};

// The gutter values go in as x, y, edge x, edge y, so 12 ends in ESIZEY. Of the nesting values the
// first goes to STDR.VLOT itself and the rest to fields below STDR.VLOTO. The plain workspace
// reads a gutter of 0.
TEST_F(CanvasEntriesTest, GuttersAndNestingSettingsAreCanvasVariables) {
  engineSetGutters(&workspace, {3, 4, 10, 12});
  EXPECT_EQ(number("STDR.GUTX"), 3);
  EXPECT_EQ(number("STDR.ESIZEY"), 12);
  const CanvasGutters read = engineGetGutters(&workspace);
  EXPECT_EQ(read.y, 4);
  EXPECT_EQ(read.edgeX, 10);
  engineSetNestingParams(&workspace, {2, 1, 3, 4, 5, 6});
  EXPECT_EQ(number("STDR.VLOT"), 2);
  EXPECT_EQ(number("STDR.VLOTO.ROTYP"), 1);
  EXPECT_EQ(number("STDR.VLOTO.STRAT"), 5);
  EXPECT_EQ(number("STDR.VLOTO.JBQ"), 6);
  EXPECT_EQ(engineGetGutters(&plain).x, 0);
}

// Ordinal 2 is part 3, whose MASTER is 5, so its layout name and press are read from part 5, while
// its own name and file come from part 3.
TEST_F(CanvasEntriesTest, NamesAndSheetsComeFromThePartsMaster) {
  set("STDR.P3.NAME$", "Lid");
  set("STDR.P3.FNAME$", "/designs/lid.xrq");
  set("STDR.P3.MASTER", 5);
  set("STDR.P5.NSHEET", 2);
  set("STDR.P5.LNAME$", "Sheet A");
  set("STDR.P5.DPRSN$", "Press 2");
  set("STDR.P5.ROTYP", 1);
  std::string name;
  std::string file;
  ASSERT_TRUE(engineGetPartNames(&workspace, 2, &name, &file));
  EXPECT_EQ(name, "Lid");
  EXPECT_EQ(file, "/designs/lid.xrq");
  // Part 1 has no name, so the call fails; the file output may be null when it isn't wanted.
  EXPECT_FALSE(engineGetPartNames(&workspace, 1, &name, nullptr));
  // These arguments are part numbers: 5 is valid here although only three ordinals exist. Part 1
  // has neither a master nor sheets and gives 0.
  EXPECT_EQ(getPartMaster(&workspace, 3), 5);
  EXPECT_EQ(getPartMaster(&workspace, 5), 5);  // its own sheets
  EXPECT_EQ(getPartMaster(&workspace, 1), 0);
  ASSERT_TRUE(engineGetPartLayoutName(&workspace, 2, &name));
  EXPECT_EQ(name, "Sheet A");
  EXPECT_FALSE(engineGetPartLayoutName(&workspace, 1, &name));
  // Ordinal 3 is part 5, the master itself, so the new name is also what ordinal 2 reads.
  ASSERT_TRUE(engineSetPartLayoutName(&workspace, 3, "Sheet B"));
  ASSERT_TRUE(engineGetPartLayoutName(&workspace, 2, &name));
  EXPECT_EQ(name, "Sheet B");
  std::string press;
  int32_t rotation = 0, fit = 0, priority = 0, strategy = 0;
  ASSERT_TRUE(engineGetPartSheetInfo(&workspace, 2, &press, &rotation, &fit, &priority, &strategy));
  EXPECT_EQ(press, "Press 2");
  EXPECT_EQ(rotation, 1);
}

// Part 3 has its own grain of 1. Part 1 has none and takes the design's GRAIN, 2.
TEST_F(CanvasEntriesTest, GrainFallsBackToTheDesigns) {
  set("GRAIN", 2);
  set("STDR.P3.GRAIN", 1);
  EXPECT_EQ(engineGetPartGrain(&workspace, 2), 1);
  EXPECT_EQ(engineGetPartGrain(&workspace, 1), 2);
}

// The result is the part number, not an ordinal. Sections between the first one and the part are
// skipped, as in ":S:D:P5:U1", and digits are read up to the first other character, so "P7x" gives
// 7. A missing part, a P without digits and P0 all give 0.
TEST(PartRef, ReadsThePartAfterTheFirstSection) {
  const std::pair<const char*, int> cases[] = {
      {":S1:P3:L1", 3}, {":S1:P0", 0}, {":S1:Q2", 0}, {":S1", 0},   {":O1:P12", 12},
      {":S:D:P5:U1", 5}, {":S:P", 0},  {"", 0},       {":O2:P7x", 7}, {":S:U:P2:U1", 2},
  };
  for (const auto& [path, part] : cases) EXPECT_EQ(parsePartRef(path), part) << path;
}

// Part 5 is the third live part, hence 3. A path that names no part gives 0.
TEST_F(CanvasEntriesTest, PartOrdinalsOfPaths) {
  EXPECT_EQ(enginePartOrdinalAtPath(&workspace, ":S:U:P5:U1"), 3);
  EXPECT_EQ(enginePartOrdinalAtPath(&workspace, ":S:U"), 0);
}

// An ordinal of 0, one beyond the parts, an empty part and a null view must each leave the region
// as it was.
TEST_F(CanvasEntriesTest, RedrawBoxesOnlyForPartsThatExist) {
  BoundingBox region{1, 2, 1, 2};
  engineAddPartRedrawBox(&workspace, view.get(), 0, &region);
  engineAddPartRedrawBox(&workspace, view.get(), 252, &region);
  engineAddPartRedrawBox(&workspace, view.get(), 3, &region);  // part 5 holds no items
  engineAddPartRedrawBox(&workspace, nullptr, 1, &region);
  EXPECT_EQ(region.xmin, 1);
  EXPECT_EQ(region.xmax, 2);
  EXPECT_EQ(region.ymax, 2);
}

TEST_F(CanvasEntriesTest, PlotHintBoxesGrowByPixelsAndTheLabelBand) {
  // Five pixels are 1.45, so the unit box grows to 3.9 wide, still under the 8.7 minimum. Widened
  // about its centre 0.5 it spans -3.85 to 4.85, and the last unit gives -4.85 to 5.85.
  DeviceArea area;  // identity: a pixel is 0.29 design units
  BoundingBox box{0, 1, 0, 1};
  enginePlotHintBox(&workspace, view.get(), &area, &box);
  // 5 pixels each side, widened to 30 pixels (8.7), then one unit.
  EXPECT_NEAR(box.xmin, -4.85f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.xmax, 5.85f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymin, -4.85f, testkit::kComputedTolerance);
  EXPECT_NEAR(box.ymax, 5.85f, testkit::kComputedTolerance);
  engineSetViewShowsPartFrames(view.get(), true);
  EXPECT_EQ(view->display1.partFrameMode, 1);
  EXPECT_EQ(view->display1.partFrameStyle, 1);  // the frames and tabs are drawn
  box = BoundingBox{0, 1, 0, 1};
  enginePlotHintBox(&workspace, view.get(), &area, &box);
  // The band adds 5.8, which is 20 pixels of 0.29, and only at the top.
  EXPECT_NEAR(box.ymax, 5.85f + 5.8f, testkit::kComputedTolerance);  // the label band above
  EXPECT_NEAR(box.ymin, -4.85f, testkit::kComputedTolerance);
  // A zoomed view: pixels are smaller in design units.
  area.m11 = area.m22 = 2.0f;
  box = BoundingBox{0, 10, 0, 10};
  engineSetViewShowsPartFrames(view.get(), false);
  EXPECT_EQ(view->display1.partFrameStyle, 0);
  enginePlotHintBox(&workspace, view.get(), &area, &box);
  // At scale 2 a pixel is 0.145, so five pixels are 0.725 and the final unit shrinks to 0.5. The
  // box is already wider than 30 pixels (4.35), so no widening applies.
  EXPECT_NEAR(box.xmin, -0.725f - 0.5f, testkit::kComputedTolerance);
  // Other workspaces keep the box.
  box = BoundingBox{0, 1, 0, 1};
  enginePlotHintBox(&plain, view.get(), &area, &box);
  EXPECT_EQ(box.xmax, 1);
}

// A null view counts as showing part frames, whereas a new view does not show them.
TEST_F(CanvasEntriesTest, SwitchesArePassedThrough) {
  EXPECT_TRUE(engineViewShowsPartFrames(nullptr));
  EXPECT_FALSE(engineViewShowsPartFrames(view.get()));
  engineSetPartDetach(&workspace, 1);
  EXPECT_EQ(engineGetPartDetach(&workspace), 1);
  EXPECT_EQ(engineGetPartUndoMode(&workspace), 0);
}

// The fixture defines no sheet section, so there is no box to give.
TEST_F(CanvasEntriesTest, SheetBoxNeedsASheetSection) {
  BoundingBox box;
  EXPECT_FALSE(engineSheetBox(&workspace, &box));
}

TEST_F(CanvasEntriesTest, ThePartTabUnderThePointIsGivenByOrdinal) {
  // Part 3 (ordinal 2) on 0..100 x 0..50 at scale 1: its tab from y 51.45.
  workspace.parts[3].box = BoundingBox{0, 100, 0, 50};
  // Marks the box set above as current, so that it is taken as it stands; the part has no items to
  // compute one from.
  workspace.parts[3].boxStale = 0;
  view->transform = Transform2D{0, 0, 1, 0, 0, 1};
  view->display1.showPartFrames = 1;
  view->display1.partFrameLabel = 1;
  // The tab begins 1.45 above the part's top at 50, which is five pixels of 0.29. A y of 53 falls
  // in the tab, while 25 is inside the part but not on its tab and gives 0.
  EXPECT_EQ(enginePartTabAtPoint(&workspace, view.get(), Point2D{50, 53}), 2);
  EXPECT_EQ(enginePartTabAtPoint(&workspace, view.get(), Point2D{50, 25}), 0);
  // Only part 3 has a box: of the live parts 1, 3 and 5 it alone is shown.
  EXPECT_EQ(engineShownParts(&workspace, view.get()), (std::vector<uint8_t>{0, 1, 0}));
}

}  // namespace canvas_entries_test
}  // namespace
}  // namespace engine
