// Lookups and measures of the scene's designs: positions, copies, the world
// box of designs (by display vertices or, for large faces, by their outline
// at both board surfaces), the cached scene box and view distance, and the
// anchors beside a box on the camera's side. The boxes are worked out by
// hand from the fixture's unit squares.
#include "fold/extents/scene_extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace scene_extents_test {

using testing::SceneFixture;

constexpr float kPi = 3.14159265f;

void expectBox(const engine::Box3D& box, engine::Point3D min, engine::Point3D max) {
  EXPECT_NEAR(box.min.x, min.x, testkit::kComputedTolerance);
  EXPECT_NEAR(box.min.y, min.y, testkit::kComputedTolerance);
  EXPECT_NEAR(box.min.z, min.z, testkit::kComputedTolerance);
  EXPECT_NEAR(box.max.x, max.x, testkit::kComputedTolerance);
  EXPECT_NEAR(box.max.y, max.y, testkit::kComputedTolerance);
  EXPECT_NEAR(box.max.z, max.z, testkit::kComputedTolerance);
}

class SceneExtents : public SceneFixture {
 protected:
  ~SceneExtents() override {
    for (engine::Item*& outline : polygons) engine::freeItemList(&outline);
  }
  // A design of one face: a regular polygon of n corners on the circle of
  // radius 1 about (cx, 0).
  SceneDesign* addPolygonDesign(int n, float cx) {
    SceneDesign* design = newDesign3D();
    Face* face = testing::appendNewFace(&design->faces);
    engine::Item* first = nullptr;
    engine::Item** slot = &first;
    for (int k = 0; k < n; ++k) {
      const float a = 2 * kPi * k / n, b = 2 * kPi * (k + 1) / n;
      *slot = engine::makeLine({cx + std::cos(a), std::sin(a)}, {cx + std::cos(b), std::sin(b)});
      slot = &(*slot)->next;
    }
    face->outline = first;
    polygons.push_back(first);
    appendSceneDesign(ws(), design);
    return design;
  }
  // A design of one face whose outline is the square 0..1 with its third
  // side starting `gap` past the end of the second.
  SceneDesign* addGappedSquare(float gap) {
    SceneDesign* design = newDesign3D();
    Face* face = testing::appendNewFace(&design->faces);
    engine::Item* first = engine::makeLine({0, 0}, {1, 0});
    first->next = engine::makeLine({1, 0}, {1, 1});
    first->next->next = engine::makeLine({1 - gap, 1}, {0, 1});
    first->next->next->next = engine::makeLine({0, 1}, {0, 0});
    face->outline = first;
    polygons.push_back(first);
    appendSceneDesign(ws(), design);
    return design;
  }
  std::vector<engine::Item*> polygons;
};

// Display outlines: a copy of each outline of a source design's face, none
// for a face whose outline is broken by more than 0.01 or for a copy's face;
// each face owns its own (the scene's release frees them).
TEST_F(SceneExtents, DisplayOutlinesAreCopiedFromClosedOutlinesOfSourceDesigns) {
  SceneDesign* closed = addGappedSquare(0.0f);
  SceneDesign* nearly = addGappedSquare(engine::kPointTolerance);
  SceneDesign* broken = addGappedSquare(0.02f);
  SceneDesign* copy = addPolygonDesign(4, 5.0f);
  closed->sourceDesign = closed;
  copy->sourceDesign = closed;
  fillFaceDisplayOutlines(ws());
  const engine::Item* shown = closed->faces->displayOutline;
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, closed->faces->outline);
  EXPECT_EQ(engine::countItems(shown), 4);
  EXPECT_NE(nearly->faces->displayOutline, nullptr);
  EXPECT_EQ(broken->faces->displayOutline, nullptr);
  EXPECT_EQ(copy->faces->displayOutline, nullptr);
  fillFaceDisplayOutlines(ws());  // a face that has one keeps it
  EXPECT_EQ(closed->faces->displayOutline, shown);
  fillFaceDisplayOutlines(nullptr);
}

TEST_F(SceneExtents, PositionsAndCopies) {
  SceneDesign* a = addDesign(3);
  SceneDesign* b = addDesign(2);
  SceneDesign* c = addDesign(2);
  b->sourceDesign = a;
  EXPECT_EQ(getNthDesign(scene().designs, 0), a);
  EXPECT_EQ(getNthDesign(scene().designs, 3), c);
  EXPECT_EQ(getNthDesign(scene().designs, 4), nullptr);
  EXPECT_EQ(getNthOrderedFold(a->foldOrder, 0), nullptr);
  EXPECT_EQ(getNthOrderedFold(a->foldOrder, 2), foldAt(a, 2));
  EXPECT_EQ(getNthOrderedFold(a->foldOrder, 3), nullptr);
  EXPECT_EQ(countDesignCopies(ws(), b), 2);
  EXPECT_EQ(countDesignCopies(ws(), a), 2);
  EXPECT_EQ(countDesignCopies(ws(), c), 1);
}

TEST_F(SceneExtents, BoxOfDesignsThroughTheirFramesSkipsInvisibleOnes) {
  SceneDesign* a = addDesign(2);  // 0..2 x 0..1
  SceneDesign* b = addDesign(1);
  b->frame.translation = {5, 0, 3};  // 5..6 x 0..1 at z 3
  engine::Box3D box;
  getDesignExtents(ws(), a, nullptr, false, nullptr, &box);
  expectBox(box, {0, 0, 0}, {6, 1, 3});
  EXPECT_EQ(scene().extentsMark, 0);

  SceneDesign* c = addDesign(1);
  c->frame.translation = {5, 2, 3};
  a->state[kStateHidden] = 1;
  getDesignExtents(ws(), a, nullptr, false, nullptr, &box);
  expectBox(box, {5, 0, 3}, {6, 3, 3});
  EXPECT_EQ(scene().extentsMark, 0);
  // Every design before the last invisible: they count after all.
  getDesignExtents(ws(), a, b, false, nullptr, &box);
  expectBox(box, {0, 0, 0}, {6, 1, 3});
  EXPECT_EQ(scene().extentsMark, 1);
  scene().extentsMark = 0;
  getDesignExtents(ws(), a, a, false, nullptr, &box);  // a range of one
  expectBox(box, {0, 0, 0}, {2, 1, 0});
  EXPECT_EQ(scene().extentsMark, 1);

  // Taken in the coordinates of a frame: the box moves back by its origin.
  engine::Frame3D frame;
  frame.translation = {1, 1, 1};
  getSceneExtents(ws(), b, b, true, false, &frame, &box);
  expectBox(box, {4, -1, 2}, {5, 0, 2});

  getSceneExtents(ws(), nullptr, nullptr, true, false, nullptr, &box);
  expectBox(box, {0, 0, 0}, {0, 0, 0});
}

TEST_F(SceneExtents, LargeFacesAreMeasuredByTheirOutlineAtBothSurfaces) {
  SceneDesign* small = addPolygonDesign(100, 0.0f);
  SceneDesign* large = addPolygonDesign(101, 10.0f);
  small->caliper = large->caliper = 2.0f;
  scene().thickMode = 0;  // one surface: n display vertices
  engine::Box3D box;
  getDesignExtents(ws(), small, small, true, nullptr, &box);
  EXPECT_NEAR(box.min.z, 0.0, 1e-6);  // the vertices of a thin node
  EXPECT_NEAR(box.max.z, 0.0, 1e-6);
  EXPECT_NEAR(box.max.x, 1.0, testkit::kRoundingTolerance);
  getDesignExtents(ws(), large, large, true, nullptr, &box);
  EXPECT_NEAR(box.min.z, -1.0, 1e-6);
  EXPECT_NEAR(box.max.z, 1.0, 1e-6);
  EXPECT_GE(box.min.x, 9.0f - 1e-4f);  // the outline merged within 0.1 cuts corners
  EXPECT_LE(box.max.x, 11.0f + 1e-4f);
  ASSERT_NE(large->faces->tessellation, nullptr);
  EXPECT_NE(large->faces->tessellation->fitOutline, nullptr);
  EXPECT_EQ(small->faces->tessellation->fitOutline, nullptr);
}

TEST_F(SceneExtents, CachedSceneBoxAndViewDistance) {
  EXPECT_EQ(ensureSceneBox(ws()), 0);
  EXPECT_EQ(calcSceneViewDistance(ws()), 0.0f);
  SceneDesign* a = addDesign(2);
  EXPECT_GT(scene().sceneBox.min.x, scene().sceneBox.max.x);  // a new scene's box is empty
  EXPECT_EQ(ensureSceneBox(ws()), 1);
  expectBox(scene().sceneBox, {0, 0, 0}, {2, 1, 0});
  expectBox(scene().sceneBoxCopy, {0, 0, 0}, {2, 1, 0});
  EXPECT_EQ(scene().sceneBoxValid, 1);
  a->frame.translation = {10, 0, 0};
  EXPECT_EQ(ensureSceneBox(ws()), 1);  // kept: not computed again
  EXPECT_NEAR(scene().sceneBox.min.x, 0.0, 1e-6);
  addDesign(1)->frame.translation = {0, 0, 2};  // 0..1 x 0..1 at z 2
  EXPECT_NEAR(calcSceneViewDistance(ws()), 1.4 * std::sqrt(12.0 * 12.0 + 1.0 + 4.0),
              testkit::kComputedTolerance);
}

TEST_F(SceneExtents, AnchorsLieBesideTheBoxOnTheCamerasSide) {
  engine::EngineView view;
  struct Case {
    float azimuth;
    bool flip;
    engine::Point3D anchor;
  };
  // The box 0..10 x 0..20, z from 1: 5 percent beyond is 0.5 in x, 1 in y.
  for (const Case& c : {Case{0.0f, false, {5, 21, 1}}, Case{0.0f, true, {5, -1, 1}},
                        Case{kPi / 2, false, {10.5f, 10, 1}}, Case{kPi / 2, true, {-0.5f, 10, 1}},
                        Case{kPi, false, {5, -1, 1}}, Case{-kPi / 2, false, {-0.5f, 10, 1}}}) {
    SCOPED_TRACE(c.azimuth);
    view.view3d.camera.azimuth = c.azimuth;
    const engine::Point3D p = boxSideAnchor(&view, 0, 0, 1, 10, 20, c.flip);
    EXPECT_NEAR(p.x, c.anchor.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.y, c.anchor.y, testkit::kRoundingTolerance);
    EXPECT_EQ(p.z, 1.0f);
  }
  const engine::Point3D none = boxSideAnchor(nullptr, 0, 0, 0, 10, 20, false);
  EXPECT_NEAR(none.y, 21.0, testkit::kRoundingTolerance);

  SceneDesign* a = addDesign(2);
  const engine::Point3D beside = designSideAnchor(ws(), nullptr, a, nullptr, false);
  EXPECT_NEAR(beside.x, 1.0, testkit::kRoundingTolerance);
  EXPECT_NEAR(beside.y, 1.05, testkit::kRoundingTolerance);
  const engine::Point3D origin = designSideAnchor(ws(), nullptr, nullptr, nullptr, false);
  EXPECT_EQ(origin.x, 0.0f);
}

TEST_F(SceneExtents, AttachmentsFaceBoxesAndSlots) {
  SceneDesign* a = addDesign(2);
  SceneDesign* b = addDesign(1);
  HardwareItem* plain = newHardwareItem();
  plain->design = a;
  plain->face = a->faces->nextFace;
  HardwareItem* drawn = newHardwareItem();
  drawn->design = a;
  drawn->buffers = reinterpret_cast<render::HardwareBuffers*>(drawn);  // only compared
  plain->next = drawn;
  scene().hardwareItems = plain;
  EXPECT_TRUE(designHasAttachment(ws(), a));
  EXPECT_FALSE(designHasAttachment(ws(), b));
  EXPECT_EQ(findDesignAttachment(ws(), a), drawn);
  EXPECT_EQ(findFaceAttachment(ws(), a->faces->nextFace), plain);
  EXPECT_EQ(findFaceAttachment(ws(), a->faces), nullptr);
  drawn->buffers = nullptr;

  a->caliper = 2.0f;
  engine::Box3D box;
  faceBox3D(a, a->faces, &box);
  expectBox(box, {0, 0, -1}, {1, 1, 1});
  a->faces->nextFace->frame.translation = {0, 0, 4};
  const engine::Point3D centre = getFaceCentre3D(a->faces->nextFace);
  EXPECT_NEAR(centre.x, 1.5, 1e-6);
  EXPECT_NEAR(centre.y, 0.5, 1e-6);
  EXPECT_NEAR(centre.z, 4.0, 1e-6);

  Fold* fold = foldAt(a, 1);
  unlinkFold(fold, &a->folds);
  EXPECT_EQ(a->folds, nullptr);
  EXPECT_EQ(fold->nextFold, nullptr);
  a->folds = fold;

  CurveParams* slot = nullptr;
  const CurveParams values{1, 2, 3, 4, 5};
  setOptionalBox(&values, &slot);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->part3Angle, 5.0f);
  setOptionalBox(nullptr, &slot);
  EXPECT_EQ(slot, nullptr);
}

TEST_F(SceneExtents, GroupsByTheirWidestSpanAndTheirMarks) {
  for (int i = 0; i < 4; ++i) addDesign(1);
  DesignGroup** tail = &scene().designGroups;
  for (auto [first, last] : {std::pair{1, 3}, {2, 2}, {1, 4}, {2, 5}}) {
    *tail = newDesignGroup();
    (*tail)->firstDesign = int16_t(first);
    (*tail)->lastDesign = int16_t(last);
    (*tail)->mark = 1;
    tail = &(*tail)->next;
  }
  DesignGroup* wide = scene().designGroups->next->next;
  EXPECT_EQ(findSceneGroup(ws(), 2), wide);  // spans 3 and 3: the earlier
  EXPECT_EQ(findSceneGroup(ws(), 5), wide->next);
  EXPECT_EQ(findSceneGroup(ws(), 6), nullptr);
  scene().designGroups->next->firstDesign = 7;  // a group of one number: never chosen
  scene().designGroups->next->lastDesign = 7;
  EXPECT_EQ(findSceneGroup(ws(), 7), nullptr);

  SceneDesign* second = getNthDesign(scene().designs, 2);
  second->groupMark = 1;
  clearGroupMark(ws(), "D2");  // the design's own mark only
  EXPECT_EQ(second->groupMark, 0);
  EXPECT_EQ(wide->mark, 1);
  clearGroupMark(ws(), "(D2)");
  EXPECT_EQ(wide->mark, 0);
  clearGroupMark(ws(), "(D5");  // does not parse
  clearGroupMark(ws(), "D9");   // no such design
  clearGroupMark(nullptr, "D2");  // no workspace
  EXPECT_EQ(wide->next->mark, 1);
}

TEST_F(SceneExtents, TheFaceMatchingAnOutline) {
  SceneDesign* a = addDesign(3);  // squares from x = 0, 1 and 2
  Face* second = a->faces->nextFace;
  Face* third = second->nextFace;
  struct Case {
    float x, size;
    Face* face;
  };
  for (const Case& c : {Case{1, 1, second},          // the same square
                        Case{1.2f, 0.5f, second},    // inside it, no edge shared
                        Case{3.1f, 1, third},        // beside it: its edge within 0.15
                        Case{10, 1, a->faces}}) {    // nowhere near: the first
    engine::ItemListPtr outline(squareAt(0));
    for (engine::Item* item = outline.get(); item; item = item->next) {
      engine::SegmentGeom& g = static_cast<engine::LineItem*>(item)->geometry;
      g.start = {c.x + c.size * g.start.x, c.size * g.start.y};
      g.end = {c.x + c.size * g.end.x, c.size * g.end.y};
      g.length *= c.size;
    }
    EXPECT_EQ(findMatchingFace(a, outline.get()), c.face) << c.x;
  }
  EXPECT_EQ(findMatchingFace(nullptr, nullptr), nullptr);
}

TEST_F(SceneExtents, AFaceEnclosesAnotherWithBendLinesInside) {
  SceneDesign* a = addDesign(2);
  Face* outer = a->faces;
  Face* inner = a->faces->nextFace;
  engine::ItemTreeNode outerSection, innerSection;
  outerSection.box = {0, 10, 0, 10};
  innerSection.box = {2, 10, 0, 5};  // touching the outer box counts
  outer->outlineSection = &outerSection;
  inner->outlineSection = &innerSection;
  EXPECT_FALSE(enclosesOtherFace(a, outer));  // no bend lines in the inner face
  engine::ItemListPtr bends(engine::makeLine({3, 1}, {4, 1}));
  bends->typeCode = 101;
  inner->innerItems = bends.get();
  EXPECT_TRUE(enclosesOtherFace(a, outer));
  EXPECT_FALSE(enclosesOtherFace(a, inner));
  innerSection.box.xmax = 10.5f;
  EXPECT_FALSE(enclosesOtherFace(a, outer));
  inner->innerItems = nullptr;
}

TEST_F(SceneExtents, HardwareDesignsByTheirReferenceText) {
  engine::WorkspacePtr source = engine::makeWorkspace(engine::engineServices());
  engine::WorkspacePtr other = engine::makeWorkspace(engine::engineServices());
  SceneDesign* host = addDesign(1);
  host->sourceWorkspace = source.get();
  SceneDesign* otherHost = addDesign(1);
  otherHost->sourceWorkspace = other.get();
  auto hardware = [&](SceneDesign* on, const char* name, bool withPart) {
    SceneDesign* d = addDesign(1);
    d->hostDesign = on;
    d->designText = copyText(name);
    d->solidModel = newSceneModel(ws());
    if (withPart) d->solidModel->parts = newModelPart();
    return d;
  };
  SceneDesign* partless = hardware(host, "LID", false);
  SceneDesign* lid = hardware(host, "LID", true);
  SceneDesign* elsewhere = hardware(otherHost, "TRAY", true);
  (void)partless;
  // The host is the first design of its master: "LID" + 'A' + 1.
  EXPECT_EQ(findHardwareDesign(ws(), source.get(), "LIDA1"), lid);
  EXPECT_EQ(findHardwareDesign(ws(), source.get(), "LIDB1"), nullptr);
  EXPECT_EQ(findHardwareDesign(ws(), source.get(), "TRAYA1"), nullptr);
  EXPECT_EQ(findHardwareDesign(ws(), other.get(), "TRAYA1"), elsewhere);
  for (SceneDesign* d = scene().designs; d; d = d->nextDesign) d->sourceWorkspace = nullptr;
}

TEST_F(SceneExtents, PrintSectionsGoOverToTheMatchingFaces) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  auto make = [&](const char* name, int16_t number, engine::ItemTreeNode* parent) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  };
  // Each design: two unit squares side by side in FACE1 and FACE2, each with
  // its OUTSIDE and PRINT; the old design's faces print lines at y = 7 and
  // 8, the new design's at y = 1 and 2.
  auto build = [&](SceneDesign* design, float printY, int16_t number) {
    engine::ItemTreeNode* d = addDesignSection(ws(), design);
    EXPECT_NE(d, nullptr);
    for (int k = 1; k <= 2; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "FACE%d", k);
      engine::ItemTreeNode* face = make(name, int16_t(10 * k), d);
      engine::ItemTreeNode* outside = make("OUTSIDE", 100, face);
      const float x = float(k - 1);
      const engine::Point2D c[5] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}, {x, 0}};
      for (int i = 1; i < 5; ++i) {
        engine::Item* line = engine::makeLine(c[i - 1], c[i]);
        line->number = int16_t(100 + i);
        line->typeCode = 1;
        engine::insertItemInSection(ws(), line, outside, nullptr);
      }
      engine::ItemTreeNode* print = make("PRINT", 300, face);
      engine::Item* art = engine::makeLine({x, printY + x}, {x + 1, printY + x});
      art->number = number;
      engine::insertItemInSection(ws(), art, print, nullptr);
    }
    bindFaceSections(ws(), design);
  };
  SceneDesign* oldDesign = addDesign(2);
  SceneDesign* newDesign = addDesign(2);
  build(oldDesign, 7, 100);
  build(newDesign, 1, 200);
  transferFacePrintSections(ws(), oldDesign, newDesign);
  float want = 7.0f;
  for (Face* face = newDesign->faces; face; face = face->nextFace, want += 1.0f) {
    ASSERT_NE(face->printSection, nullptr);
    EXPECT_EQ(engine::lookupSection(ws(), face->faceSection, "PRINT"), face->printSection);
    std::vector<float> ys;
    engine::forEachItemBelow(face->printSection, [&](engine::Item* item) {
      ys.push_back(engine::asLine(item)->geometry.start.y);
    });
    EXPECT_EQ(ys, (std::vector<float>{want}));
  }
  // The old design keeps its own.
  std::vector<float> kept;
  engine::forEachItemBelow(oldDesign->faces->printSection, [&](engine::Item* item) {
    kept.push_back(engine::asLine(item)->geometry.start.y);
  });
  EXPECT_EQ(kept, (std::vector<float>{7.0f}));
}

}  // namespace scene_extents_test
}  // namespace
}  // namespace fold
