// Face outlines moved inwards run by run, narrow faces left as they are,
// the reference element test, and degenerate faces repaired with the
// scene's note of at most four designs.
#include "fold/designs/face_inset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/copies/design_copies.h"
#include "fold/scene/fold_sections.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/outline_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace face_inset_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

// A w x h rectangle: bottom and top cuts, the sides of the given type.
engine::Item* rectangle(float w, float h, int16_t sides) {
  // The sides run from the origin in the order bottom, right, top, left, so the types alternate
  // between cut and given type.
  return testkit::polygonOfTypes({{0, 0}, {w, 0}, {w, h}, {0, h}}, {1, sides, 1, sides});
}

// Starts inside out, so the first point sets all four bounds; an empty list leaves the minimum
// above the maximum.
struct Extent {
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
};
// Only end points are measured, which is exact for straight lines but would miss the bulge of an
// arc.
Extent extentOf(const engine::Item* list) {
  Extent e;
  for (const engine::Item* item = list; item; item = item->next) {
    Point2D s;
    Point2D t;
    engine::itemEndPoints(item, &s, &t);
    for (const Point2D& p : {s, t}) {
      e.xmin = std::fmin(e.xmin, p.x);
      e.xmax = std::fmax(e.xmax, p.x);
      e.ymin = std::fmin(e.ymin, p.y);
      e.ymax = std::fmax(e.ymax, p.y);
    }
  }
  return e;
}

TEST(InsetFaceOutline, FoldSidesMoveByHalfAndCutsStay) {
  OwnedList outline(rectangle(100, 50, 2));
  // With a distance of 2 each fold side moves in by 1, so the width goes from 100 to 98. Without a
  // design section the cuts do not move and the height stays 50.
  insetFaceOutline(nullptr, nullptr, 2.0f, nullptr, nullptr, &outline.items);
  ASSERT_NE(outline.items, nullptr);
  const Extent e = extentOf(outline.items);
  EXPECT_NEAR(e.xmin, 1.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.xmax, 99.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.ymin, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(e.ymax, 50.0f, engine::kPointTolerance);
  // The sign of the area depends on which way the outline runs, so only its size is compared.
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline.items)), 98.0 * 50.0, 0.5);
}

TEST(InsetFaceOutline, CutsOnTheDesignBoundaryMoveByAShare) {
  // The design's boundary is the rectangle itself.
  engine::Item* boundary = rectangle(100, 50, 2);
  engine::ItemTreeNode* section = nullptr;
  // The same rectangle as a section tells the inset that the cuts lie on the design's boundary.
  // The section is read during the call and so is freed only after it.
  engine::buildItemTree(&boundary, 0, &section);
  OwnedList outline(rectangle(100, 50, 2));
  insetFaceOutline(nullptr, nullptr, 2.0f, section, nullptr, &outline.items);
  engine::freeItemTree(&section);
  const Extent e = extentOf(outline.items);
  EXPECT_NEAR(e.xmin, 1.0f, engine::kPointTolerance);
  // The cuts move by 0.3 where the folds move by 1, at the same distance of 2.
  EXPECT_NEAR(e.ymin, 0.3f, engine::kPointTolerance);
  EXPECT_NEAR(e.ymax, 49.7f, engine::kPointTolerance);
}

TEST(InsetFaceOutline, FaceNarrowerThanTheDistanceKeepsItsOutline) {
  OwnedList outline(rectangle(1, 50, 2));
  // Half the distance is 15 from either side, far more than the width of 1; the sides would pass
  // each other, so the outline must come back unchanged.
  insetFaceOutline(nullptr, nullptr, 30.0f, nullptr, nullptr, &outline.items);
  ASSERT_NE(outline.items, nullptr);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline.items)), 50.0, 0.5);
  const Extent e = extentOf(outline.items);
  EXPECT_NEAR(e.xmax - e.xmin, 1.0f, engine::kPointTolerance);
}

TEST(InsetFaceOutline, SmallGapsAreClosedFirst) {
  for (const float gap : {0.005f, 0.012f}) {
    SCOPED_TRACE(gap);
    OwnedList outline(rectangle(100, 50, 2));
    // Only the bottom line is shortened, which opens a gap at the corner (100, 0). Its stored
    // length is reduced along with its end so that the two still agree.
    engine::asLine(outline.items)->geometry.end.x -= gap;
    engine::asLine(outline.items)->geometry.length -= gap;
    insetFaceOutline(nullptr, nullptr, 2.0f, nullptr, nullptr, &outline.items);
    // The area is the same as for the closed rectangle, which shows that the gap did not upset the
    // inset.
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline.items)), 98.0 * 50.0, 0.5);
  }
}

TEST(InsetFaceOutline, ReferenceElementNeedsAParallelElement) {
  for (const bool across : {false, true}) {
    SCOPED_TRACE(across);
    // The reference runs along x, parallel to the bottom and top, or at 45 degrees, parallel to no
    // side. In the second case the outline is emptied and the list becomes null.
    OwnedList reference(polyline({{0, 0}, across ? Point2D{1, 1} : Point2D{1, 0}}, 1, false));
    OwnedList outline(rectangle(100, 50, 2));
    insetFaceOutline(nullptr, nullptr, 2.0f, nullptr, reference.items, &outline.items);
    EXPECT_EQ(outline.items == nullptr, across);
  }
}

class FaceRepair : public testing::SceneFixture {};

TEST_F(FaceRepair, DegenerateFacesAreRepairedAndAtMostFourDesignsNoted) {
  std::vector<SceneDesign*> designs;
  for (int i = 0; i < 5; ++i) {
    SceneDesign* d = addDesign(2);
    // The second face collapses onto a line.
    for (engine::Item* item = d->faces->nextFace->outline; item; item = item->next) {
      // With every y at 0 the face keeps its extent along x but encloses no area.
      auto& g = engine::asLine(item)->geometry;
      g.start.y = 0.0f;
      g.end.y = 0.0f;
    }
    designs.push_back(d);
  }
  EXPECT_FALSE(isDegenerateFace(*designs[0]->faces));
  EXPECT_TRUE(isDegenerateFace(*designs[0]->faces->nextFace));
  for (SceneDesign* d : designs) {
    // The repair replaces the collapsed face's outline.
    Face* collapsed = d->faces->nextFace;
    // The fixture must let go of the old list before the repair replaces it, and take on the new
    // one afterwards; otherwise it would be left holding a list that is no longer the face's.
    forgetOutline(collapsed->outline);
    EXPECT_EQ(repairDegenerateFaces(ws(), d), 1);
    keepOutline(collapsed->outline);
  }
  // All five designs are repaired, as the 1 returned for each shows, but the scene's note has room
  // for four, so the fifth gets no repairedFace.
  EXPECT_EQ(scene().repairedDesignCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(scene().repairedDesigns[size_t(i)], designs[size_t(i)]);
    EXPECT_EQ(designs[size_t(i)]->repairedFace, designs[size_t(i)]->faces->nextFace);
  }
  EXPECT_EQ(designs[4]->repairedFace, nullptr);
  // Noting again gives 0; with repairNow the outline comes back.
  int at = -1;
  // The first design is noted already, so nothing is added. The last one finds the note full,
  // which also gives 0, but repairNow still makes the call return its outline.
  EXPECT_EQ(repairFace(ws(), designs[0], designs[0]->faces, false, &at), nullptr);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(repairFace(ws(), designs[4], designs[4]->faces, true, &at), designs[4]->faces->outline);
  EXPECT_EQ(at, 0);
}

TEST_F(FaceRepair, NotedAtTheNextPosition) {
  SceneDesign* d = addDesign(1);
  int at = -1;
  EXPECT_EQ(repairFace(ws(), d, d->faces, false, &at), nullptr);
  // Positions count from 1, which leaves 0 free to mean that nothing was noted.
  EXPECT_EQ(at, 1);
  EXPECT_EQ(d->repairedFace, d->faces);
}

class FaceSectionRebuild : public testing::SceneFixture {
 protected:
  // Defines a section under the parent and returns its node, so calls can be nested to build a
  // path.
  engine::ItemTreeNode* make(const char* name, int16_t number, engine::ItemTreeNode* parent) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  // FACE k with an OUTSIDE holding the items, numbered from 1.01.
  void addFaceSection(engine::ItemTreeNode* design, int k, engine::Item* items) {
    char name[16];
    std::snprintf(name, sizeof name, "FACE%d", k);
    // The inner call makes the FACE section under the design, the outer one its OUTSIDE child.
    engine::ItemTreeNode* outside = make("OUTSIDE", 100, make(name, int16_t(10 * k), design));
    int16_t n = 101;
    // Each item is cut from the list before it is inserted, so the section receives single items
    // and the caller's list is used up.
    while (engine::Item* item = items) {
      items = item->next;
      item->next = nullptr;
      item->number = n++;
      engine::insertItemInSection(ws(), item, outside, nullptr);
    }
  }
};

TEST_F(FaceSectionRebuild, CurvedOutlinesBecomeLinePiecesSharedByCopies) {
  // The section tree has to exist before the design is added, since the test then looks up the
  // design's D1 section in it.
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  SceneDesign* design = addDesign(2);
  engine::ItemTreeNode* d1 = childNamed(scene().sceneSection, "D1");
  ASSERT_NE(d1, nullptr);
  // Face 1: a half disc (an arc below the x axis from 0 to 10, and back);
  // face 2: a square.
  engine::LineItem* arc = engine::makeLine({0, 0}, {10, 0});
  // makeLine gives a straight line, so the arc's fields are filled in by hand and must agree:
  // radius 5 over a half turn is a length of about 15.7.
  arc->geometry.radius = 5.0f;
  arc->geometry.centre = {5, 0};
  arc->geometry.sweep = 3.1415927f;
  arc->geometry.length = 5.0f * 3.1415927f;
  arc->typeCode = 1;
  arc->next = polyline({{10, 0}, {0, 0}}, 1, false);
  addFaceSection(d1, 1, arc);
  addFaceSection(d1, 2, polyline({{10, 0}, {20, 0}, {20, 10}, {10, 10}}));
  bindFaceSections(ws(), design);
  // Taken after binding, so it is the outline built from the section, and before the copy and the
  // rebuild, so a replaced list would show.
  const engine::Item* squareBefore = design->faces->nextFace->outline;
  SceneDesign* copy = copySceneDesign(ws(), design, 0);
  ASSERT_NE(copy, nullptr);

  rebuildFaceSections(ws());
  const engine::Item* outline = design->faces->outline;
  int pieces = 0;
  // A negative radius marks a straight line, so no arc may be left in the outline.
  for (const engine::Item* item = outline; item; item = item->next, ++pieces)
    EXPECT_LT(engine::asLine(item)->geometry.radius, 0.0f);
  // A half turn in steps of at most 5 degrees takes at least 36 pieces, so more than 10 is a loose
  // lower bound.
  EXPECT_GT(pieces, 10);
  // The half disc keeps its area (pieces turning by at most 5 degrees).
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(outline)), 12.5 * 3.1415927, 0.2);
  // The square has no curves, so its list is not rebuilt and the pointer stays the same.
  EXPECT_EQ(design->faces->nextFace->outline, squareBefore);
  // The copy shares its outlines with the original, so the rebuild has to point both at the new
  // list; a copy left behind would still show the arc.
  EXPECT_EQ(copy->faces->outline, outline);
  EXPECT_EQ(copy->faces->nextFace->outline, squareBefore);
}

}  // namespace face_inset_test
}  // namespace
}  // namespace fold
