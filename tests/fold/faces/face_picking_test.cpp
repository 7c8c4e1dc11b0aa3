// The faces of the sample carton picked and outlined in design coordinates.
// The carton (testkit/sample_designs.cpp) has four panels between y 40 and
// 120, x 0 to 60, 60 to 100 (with the flap below it down to y 0), 100 to
// 160 and 160 to 200 (a half disc of radius 20 cut out below (80, 120)),
// split by creases at x 60, 100 and 160: the panel
// under a point is read off those numbers by hand.
#include "fold/faces/face_picking.h"

#include <gtest/gtest.h>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/faces/face_finding.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/geometry_kit.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"

namespace fold {
namespace {
namespace face_picking_test {

// Picks faces by points whose panel is known by hand, reading the outcome mostly from the x range
// of the picked face's outline. SetUp restores the carton into flat, finds its faces there and
// hangs the design in the scene of ws; picking then reads ws, never flat. Two tests splice an
// extra Face into design->faces by hand, and two others turn the view through the SIDE variable of
// ws. Each test starts from a fresh carton, so changes to the face list or the side do not carry
// over.
class CartonFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::constructWorkspace(&flat);
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::FileLayer fl;
    engine::restoreDesign(fl, &flat, options, restore);
    // A failed ASSERT ends SetUp, and gtest then skips the test body, so no test measures a carton
    // that was only partly read.
    ASSERT_EQ(fl.status.trimmed(), "");
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    design = newDesign3D();
    FaceFindRequest request;
    request.scene = &flat;
    request.workspace = &flat;
    request.section = flat.root;
    request.design = design;
    ASSERT_EQ(findFaces(request).status, kFacesFound);
    design->sourceDesign = design;
    // flat.root is only a fallback: a section already set on the design is kept.
    if (!design->section) design->section = flat.root;
    appendSceneDesign(&ws, design);
  }
  void TearDown() override {
    // The outlines are released through design first, before the scene it was appended to is
    // freed.
    releaseFoundOutlines(design);
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
    engine::releaseWorkspace(&flat);
    engine::resetReaderGlobals();
  }

  // The box of the face picked at the point, or an empty box.
  engine::BoundingBox pickedBox(engine::Point2D p) {
    SceneDesign* d = nullptr;
    Face* f = nullptr;
    engine::BoundingBox box;
    // A null design searches the scene's designs. On a miss both pointers must still hold the null
    // they were given, and the caller gets a default box.
    if (!pickFaceAt(&ws, nullptr, p, &d, &f)) {
      EXPECT_EQ(d, nullptr);
      EXPECT_EQ(f, nullptr);
      return box;
    }
    EXPECT_EQ(d, design);
    engine::itemListBox(f->outline, &box);
    return box;
  }
  // Sets SIDE in ws, the context handed to pickFaceAt and faceOutlineForView; the same variable in
  // flat would not reach them. At -1 the design is seen mirrored in x.
  void setSide(float side) {
    platform::StatusWord status;
    engine::setNumberVariable(&ws.variables.store, status, "SIDE", side);
  }

  engine::EngineContext flat{engine::engineServices()};
  engine::EngineContext ws{engine::engineServices()};
  SceneDesign* design = nullptr;
};

TEST_F(CartonFaces, ThePanelUnderThePointIsPicked) {
  struct Case {
    engine::Point2D point;
    float xmin, xmax;
  };
  // No two panels share an x range, so xmin and xmax are enough to tell which one was picked. (80,
  // 20) lies on the flap and (80, 60) on the panel above it; both expect 60 to 100 because no
  // crease parts them.
  for (const Case& c : {Case{{30, 80}, 0, 60}, Case{{80, 20}, 60, 100}, Case{{80, 60}, 60, 100},
                        Case{{130, 60}, 100, 160}, Case{{190, 110}, 160, 200}}) {
    const engine::BoundingBox box = pickedBox(c.point);
    EXPECT_NEAR(box.xmin, c.xmin, engine::kPointTolerance) << c.point.x << " " << c.point.y;
    EXPECT_NEAR(box.xmax, c.xmax, engine::kPointTolerance) << c.point.x << " " << c.point.y;
  }
}

TEST_F(CartonFaces, PointsOnACreaseOrOutsideTheDesignPickNothing) {
  SceneDesign* d = nullptr;
  Face* f = nullptr;
  EXPECT_FALSE(pickFaceAt(&ws, nullptr, {60, 80}, &d, &f));  // on the crease
  // x 30 is left of the flap, which starts at 60, and y 20 is below the first panel, which starts
  // at 40.
  EXPECT_FALSE(pickFaceAt(&ws, nullptr, {30, 20}, &d, &f));  // beside the flap
  EXPECT_FALSE(pickFaceAt(&ws, nullptr, {-10, 80}, &d, &f));
  EXPECT_EQ(f, nullptr);
  // The design given searches it alone.
  EXPECT_TRUE(pickFaceAt(&ws, design, {30, 80}, &d, &f));
}

TEST_F(CartonFaces, ADesignSeenFromItsOtherSidePicksWithTheMirroredPoint) {
  setSide(-1.0f);
  // The point is mirrored, not the face: (-30, 80) is looked up as (30, 80), and the box comes
  // from the stored outline, so xmax is +60. Likewise -190 becomes 190, in the panel from 160 to
  // 200.
  EXPECT_NEAR(pickedBox({-30, 80}).xmax, 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(pickedBox({-190, 110}).xmin, 160.0f, engine::kPointTolerance);
  SceneDesign* d = nullptr;
  Face* f = nullptr;
  // The point that hit the first panel before now becomes (-30, 80), left of the whole carton.
  EXPECT_FALSE(pickFaceAt(&ws, nullptr, {30, 80}, &d, &f));
}

TEST_F(CartonFaces, TheNarrowerOfTwoNestedFacesIsPicked) {
  // A flap 10 wide inside the first panel.
  Face* inner = newFace();
  inner->outline = testkit::polygon({{20, 60}, {30, 60}, {30, 100}, {20, 100}});
  // The tree is built from a copy, so the face's own outline list, which pickedBox measures, is
  // not touched by the build.
  engine::Item* copy = engine::copyItemList(inner->outline);
  engine::buildItemTree(&copy, 1, &inner->outlineSection);
  engine::freeItemList(&copy);
  inner->nextFace = design->faces;
  design->faces = inner;
  // (25, 80) lies in both faces, 10 and 60 wide, and the 10 wins. (40, 80) is past the flap's
  // right side at 30, so the panel is picked although the flap stands first in the list.
  EXPECT_NEAR(pickedBox({25, 80}).xmax, 30.0f, engine::kPointTolerance);
  EXPECT_NEAR(pickedBox({40, 80}).xmax, 60.0f, engine::kPointTolerance);
  // A sub-face is never picked.
  inner->kind = 1;
  EXPECT_NEAR(pickedBox({25, 80}).xmax, 60.0f, engine::kPointTolerance);
  engine::freeItemTree(&inner->outlineSection);
  engine::freeItemList(&inner->outline);
}

TEST_F(CartonFaces, TheViewOutlineOfTheFirstDesignIsItsBaseFaceMirroredForTheOtherSide) {
  design->baseFace = design->faces;
  // The base box is measured rather than written out, so the test holds whichever face findFaces
  // put first.
  engine::BoundingBox base;
  engine::itemListBox(design->baseFace->outline, &base);
  engine::Item* list = faceOutlineForView(&ws, design, nullptr);
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  EXPECT_NEAR(box.xmin, base.xmin, engine::kPointTolerance);
  EXPECT_NEAR(box.xmax, base.xmax, engine::kPointTolerance);
  // The returned list belongs to the caller, so each call's result is freed before the pointer is
  // used again.
  engine::freeItemList(&list);
  EXPECT_EQ(sceneOf(ws.scene3d)->outlineForViewMade, 1);

  setSide(-1.0f);
  list = faceOutlineForView(&ws, design, nullptr);
  engine::itemListBox(list, &box);
  // Mirroring swaps the ends as well as the signs: a base face over x 0 to 60 would show as -60 to
  // 0, so the new xmin comes from the old xmax.
  EXPECT_NEAR(box.xmin, -base.xmax, engine::kPointTolerance);
  EXPECT_NEAR(box.xmax, -base.xmin, engine::kPointTolerance);
  engine::freeItemList(&list);
}

TEST_F(CartonFaces, BendLinesAreDroppedAndTheInnerBentFaceAdded) {
  // A face holding a bend line inside the first panel's box.
  Face* bent = newFace();
  // Type 101 falls on the second side, from (50, 50) to (50, 110); the other three are plain type
  // 1.
  bent->outline = testkit::polygonOfTypes({{10, 50}, {50, 50}, {50, 110}, {10, 110}}, {1, 101, 1, 1});
  engine::Item* copy = engine::copyItemList(bent->outline);
  engine::buildItemTree(&copy, 1, &bent->outlineSection);
  engine::freeItemList(&copy);
  bent->nextFace = design->faces->nextFace;
  design->faces->nextFace = bent;
  EXPECT_TRUE(faceHasType101Items(design, bent));
  Face* panel = nullptr;
  SceneDesign* d = nullptr;
  // x 5 is inside the panel but left of the bent face, which starts at 10, so only the panel can
  // be picked here.
  ASSERT_TRUE(pickFaceAt(&ws, nullptr, {5, 80}, &d, &panel));
  engine::Item* list = addInnerFaceOutlines(design, panel, engine::copyItemList(panel->outline));
  int bends = 0, fromBent = 0;
  for (const engine::Item* item = list; item; item = item->next) {
    if (item->typeCode == 101) ++bends;
    const engine::Point2D s = engine::itemStartPointValue(item);
    // The window holds all four corners of the bent face but none of the panel's, which lie on x 0
    // or 60 and y 40 or 120. Sides are counted by start point: four would match, less the dropped
    // bend that starts at (50, 50), leaves 3.
    if (s.x > 5 && s.x < 55 && s.y > 45 && s.y < 115) ++fromBent;
  }
  EXPECT_EQ(bends, 0);
  EXPECT_EQ(fromBent, 3);  // the bent face's three other sides
  engine::freeItemList(&list);
  engine::freeItemTree(&bent->outlineSection);
  engine::freeItemList(&bent->outline);
}

}  // namespace face_picking_test
}  // namespace
}  // namespace fold
