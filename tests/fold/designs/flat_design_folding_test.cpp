// The whole road from a flat design to a folded model: the sample carton
// loaded into an empty scene, its panels as faces and its creases as folds
// named after their creases, every fold set to a right angle, the faces
// placed again, and the folded box's corners and the faces' display meshes
// checked against a hand computation; the sample's "Front" text printed on
// the front panel; the refresh after folding that places the designs joined
// to the fold selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"
#include "fold/designs/base_face.h"
#include "fold/faces/design_base_face.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/outlines/design_section_walk.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/design_loading.h"
#include "frontend/scene_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace flat_design_folding_test {

using engine::Point2D;
using engine::Point3D;

constexpr float kRightAngle = 1.5707964f;
constexpr double kPi = 3.14159265358979;

class FlatDesignFolding : public ::testing::Test {
 protected:
  void SetUp() override {
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&scene);
    newScene3D(&scene.scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    engine::constructWorkspace(&carton);
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::restoreDesign(fl, &carton, options, restore);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&carton);
    engine::engineStatus().statusCode.clear();
  }

  // The panel a face is, by the middle of its outline's x range: 1 (x 0 to
  // 60), 2 (60 to 100, with the bottom flap and the tuck notch), 3 (100 to
  // 160, the front), 4 (160 to 200); 0 for none.
  static int panelOf(const Face* face) {
    float x0 = 1e30f, x1 = -1e30f;
    for (const engine::Item* item = face->outline; item; item = item->next)
      for (const Point2D p : {engine::curveItemStart(*item), engine::curveItemEnd(*item)})
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    const float mid = 0.5f * (x0 + x1);
    return mid < 60 ? 1 : mid < 100 ? 2 : mid < 160 ? 3 : mid < 200 ? 4 : 0;
  }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext carton{engine::engineServices()};
  engine::EngineViewPtr view;
};

// Where a point (x, y) of a panel lands when every crease stands at a right
// angle and panel 1 is the base face at the identity frame: the panels turn
// one way about x = 60, 100 and 160 into a tube of 60 by 40 (s is the side
// they turn to, +1 or -1).
Point3D foldedByHand(int panel, Point2D p, float s) {
  switch (panel) {
    case 1:
      return {p.x, p.y, 0.0f};
    case 2:
      return {60.0f, p.y, s * (p.x - 60.0f)};
    case 3:
      return {160.0f - p.x, p.y, s * 40.0f};
    default:
      return {0.0f, p.y, s * (200.0f - p.x)};
  }
}

TEST_F(FlatDesignFolding, SampleCartonFoldsIntoATubeWithMeshesOfItsPanels) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr) << loaded.status;
  EXPECT_EQ(loaded.status, kDesignLoaded);
  EXPECT_EQ(countSceneDesigns(sceneOf(&scene)), 1);

  // Four panels and three creases, the folds named after their creases'
  // sections and item numbers, each between two panels side by side.
  ASSERT_EQ(design->faceCount, 4);
  ASSERT_EQ(design->foldCount, 3);
  std::vector<int> panels;
  for (const Face* face = design->faces; face; face = face->nextFace) panels.push_back(panelOf(face));
  std::vector<int> sorted = panels;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
  std::vector<std::string> names;
  for (const Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder) {
    names.push_back(fold->name ? fold->name : "");
    ASSERT_NE(fold->face1, nullptr);
    ASSERT_NE(fold->face2, nullptr);
    EXPECT_EQ(std::abs(panelOf(fold->face1) - panelOf(fold->face2)), 1);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"(S:U:CREASE,1.00)", "(S:U:CREASE,2.00)", "(S:U:CREASE:PANEL,1.00)"}));

  // Panel 1 stays; every fold at a right angle; the faces placed again.
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  ASSERT_EQ(design->baseFace, base);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, kRightAngle, false);
  refreshDesignPlacement(&scene, design);

  // The side the panels turn to, from panel 2's far edge.
  Face* second = design->faces;
  while (panelOf(second) != 2) second = second->nextFace;
  Point3D far;
  engine::transformPoint2DTo3D(Point2D{100.0f, 120.0f}, second->frame, &far);
  const float s = far.z > 0.0f ? 1.0f : -1.0f;
  EXPECT_NEAR(std::fabs(far.z), 40.0f, engine::kPointTolerance);

  // Every outline point of every face where the hand computation puts it.
  for (const Face* face = design->faces; face; face = face->nextFace) {
    const int panel = panelOf(face);
    SCOPED_TRACE(panel);
    EXPECT_EQ(face->placed, 1);
    for (const engine::Item* item = face->outline; item; item = item->next) {
      const Point2D p = engine::curveItemStart(*item);
      Point3D got;
      engine::transformPoint2DTo3D(p, face->frame, &got);
      const Point3D want = foldedByHand(panel, p, s);
      EXPECT_NEAR(got.x, want.x, engine::kPointTolerance) << p.x << "," << p.y;
      EXPECT_NEAR(got.y, want.y, engine::kPointTolerance) << p.x << "," << p.y;
      EXPECT_NEAR(got.z, want.z, engine::kPointTolerance) << p.x << "," << p.y;
    }
  }
  // Both faces of a fold put its ends at one place.
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    for (const Point2D end : {fold->start, fold->end}) {
      Point3D a, b;
      engine::transformPoint2DTo3D(end, fold->face1->frame, &a);
      engine::transformPoint2DTo3D(end, fold->face2->frame, &b);
      EXPECT_LT(engine::pointDistance3D(a, b), engine::kPointTolerance);
    }
  }

  // Each face's display mesh covers the face: its triangles add up to the
  // panel's area (the notch's half circle of radius 20 drawn as chords,
  // which leave less than 1 of it out).
  const double notch = 0.5 * kPi * 20.0 * 20.0;
  const double areas[] = {0, 60.0 * 80.0, 40.0 * 80.0 + 40.0 * 40.0 - notch, 60.0 * 80.0, 40.0 * 80.0};
  FaceNodeOptions options;
  for (Face* face = design->faces; face; face = face->nextFace) {
    const int panel = panelOf(face);
    SCOPED_TRACE(panel);
    FaceDisplayNode* node = getFaceDisplayNode(sceneOf(&scene)->designs, design, face, options);
    ASSERT_NE(node, nullptr);
    const FaceTessellation& t = *node->tessellation;
    ASSERT_GT(t.triangleCount, 0);
    double area = 0.0;
    for (int k = 0; k < t.triangleCount; ++k) {
      const Point2D a = t.points[t.triangles[3 * k]];
      const Point2D b = t.points[t.triangles[3 * k + 1]];
      const Point2D c = t.points[t.triangles[3 * k + 2]];
      area += 0.5 * std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
    }
    EXPECT_NEAR(area, areas[panel], panel == 2 ? 1.0 : 0.01);
    // Its vertices lie in the face, facing across it, within its bounds.
    for (int i = 0; i < t.vertexCount; ++i) {
      const Point3D v{node->vertices[3 * i], node->vertices[3 * i + 1], node->vertices[3 * i + 2]};
      const Point3D n{node->normals[3 * i], node->normals[3 * i + 1], node->normals[3 * i + 2]};
      EXPECT_NEAR(v.z, 0.0f, testkit::kRoundingTolerance);
      EXPECT_NEAR(std::fabs(n.z), 1.0f, testkit::kRoundingTolerance);
      const Point3D c{node->centre[0], node->centre[1], node->centre[2]};
      EXPECT_LE(engine::pointDistance3D(v, c), node->radius + engine::kPointTolerance);
    }
  }
  // Neighbouring faces' meshes meet along their fold: at each end of a fold
  // the nearest vertex of either face lands at one place.
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    for (const Point2D end : {fold->start, fold->end}) {
      Point3D at[2];
      int k = 0;
      for (const Face* face : {fold->face1, fold->face2}) {
        const FaceDisplayNode* node = face->displayNode;
        ASSERT_NE(node, nullptr);
        int nearest = 0;
        float best = 1e30f;
        for (int i = 0; i < node->tessellation->vertexCount; ++i) {
          const float d = std::hypot(node->vertices[3 * i] - end.x, node->vertices[3 * i + 1] - end.y);
          if (d < best) best = d, nearest = i;
        }
        EXPECT_LT(best, engine::kPointTolerance);
        const Point3D v{node->vertices[3 * nearest], node->vertices[3 * nearest + 1],
                        node->vertices[3 * nearest + 2]};
        engine::transformPoint3D(v, face->frame, &at[k++]);
      }
      EXPECT_LT(engine::pointDistance3D(at[0], at[1]), engine::kPointTolerance);
    }
  }
}

// The fold tools' entry on the sample carton: its three folds selected and
// set to 90 degrees close the tube, the free edge of panel 4 (x = 200)
// landing on panel 1's (x = 0) within the board's caliper + 0.005.
TEST_F(FlatDesignFolding, TheCartonsThreeFoldsSetTo90DegreesCloseTheTube) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr) << loaded.status;
  ASSERT_EQ(design->foldCount, 3);
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    ASSERT_EQ(toggleSelectedFold(sceneOf(&scene), design, fold), 1);
  ASSERT_EQ(selectedFoldCount(*sceneOf(&scene)), 3);

  EXPECT_EQ(engine::engineSetSelectedFoldAngle(&scene, view.get(), 90.0f, engine::kFoldFinal), 1);
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
    EXPECT_NEAR(std::fabs(fold->angle), kRightAngle, testkit::kRoundingTolerance);
  Face* last = design->faces;
  while (panelOf(last) != 4) last = last->nextFace;
  for (const float y : {0.0f, 40.0f, 80.0f}) {
    Point3D edge;
    engine::transformPoint2DTo3D(Point2D{200.0f, y}, last->frame, &edge);
    EXPECT_LE(engine::pointDistance3D(edge, Point3D{0.0f, y, 0.0f}),
              design->caliper + engine::kPointTolerance)
        << y;
  }
  // The change is one undo step and the fold drag is over.
  EXPECT_NE(sceneOf(&scene)->undoSteps, nullptr);
  EXPECT_EQ(view->foldDragState, 0);
}

// The sample's "Front" text (6 high, centred on 130, 80) lies on panel 3 alone: it
// becomes character outlines in one graphic section of that face's print
// section, and folded it stands on the tube's front wall, x = 160 - px.
// Every face's print section holds its outline as the print background "BG"
// (0.90, class 999, margin mode 10); no face gets a back print.
TEST_F(FlatDesignFolding, TheFrontTextIsPrintedOnTheFrontPanel) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr) << loaded.status;
  Face* front = nullptr;
  auto boxOf = [](const engine::Item* list, float box[4]) {
    box[0] = box[1] = 1e30f, box[2] = box[3] = -1e30f;
    for (const engine::Item* item = list; item; item = item->next)
      if (const engine::LineItem* l = engine::asLine(item))
        for (const Point2D p : {l->geometry.start, l->geometry.end})
          box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y), box[2] = std::max(box[2], p.x),
          box[3] = std::max(box[3], p.y);
  };
  for (Face* face = design->faces; face; face = face->nextFace) {
    SCOPED_TRACE(panelOf(face));
    if (panelOf(face) == 3) front = face;
    EXPECT_EQ(face->backPrintSection, nullptr);
    ASSERT_NE(face->printSection, nullptr);
    engine::ItemTreeNode* background = childNamed(face->printSection, "BG");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->record, nullptr);
    EXPECT_EQ(background->firstNumber, 90);
    EXPECT_EQ(background->record->sectionClass, 999);
    EXPECT_EQ(background->record->marginMode, 10);
    engine::Item* lines = nullptr;
    engine::collectItemNodes(background, &lines);
    for (const engine::Item* item = lines; item; item = item->next) EXPECT_EQ(item->typeCode, 14);
    float outlineBox[4], backgroundBox[4];
    boxOf(face->outline, outlineBox);
    boxOf(lines, backgroundBox);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(backgroundBox[i], outlineBox[i], engine::kPointTolerance) << i;
  }
  ASSERT_NE(front, nullptr);

  std::vector<const engine::ItemTreeNode*> sections;
  walkDesignSection(front->printSection, [&](const engine::SectionEntry& entry, int depth) {
    if (entry.section && depth > 0 && entry.section->record && entry.section->record->name[0] != 'B')
      sections.push_back(entry.section);
  });
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_NE(sections[0]->record, nullptr);
  EXPECT_EQ(std::string(sections[0]->record->name.data(), 2), "F1");
  EXPECT_EQ(sections[0]->firstNumber, 100);
  EXPECT_EQ(sections[0]->record->sectionClass, 1000);
  // Plain strokes: margin mode 10 would have the picture of the face fill
  // the open letters into one blob.
  EXPECT_EQ(sections[0]->record->marginMode, 0);
  std::vector<const engine::LineItem*> strokes;
  walkDesignSection(sections[0], [&](const engine::SectionEntry& entry, int) {
    if (const engine::LineItem* l = engine::asLine(entry.item)) strokes.push_back(l);
  });
  // Five letters of the built-in font, 6 high, centred on the text's point
  // (its justification 4, middle centre), all on the panel (x 100 to 160).
  ASSERT_GE(strokes.size(), 5u);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const engine::LineItem* l : strokes) {
    EXPECT_EQ(l->typeCode, 14);
    for (const Point2D p : {l->geometry.start, l->geometry.end})
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  EXPECT_GE(x0, 100.0f);
  EXPECT_LE(x1, 160.0f);
  EXPECT_GT(x1 - x0, 4 * 6.0f);
  EXPECT_NEAR(0.5f * (x0 + x1), 130.0f, 1.0f);
  EXPECT_NEAR(0.5f * (y0 + y1), 80.0f, 1.0f);
  EXPECT_LE(y1 - y0, 6.0f + engine::kPointTolerance);

  // Folded at right angles about panel 1, the letters' corner stands on the
  // front wall: (160 - x0, y0, 40 s).
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, kRightAngle, false);
  refreshDesignPlacement(&scene, design);
  Point3D corner;
  engine::transformPoint2DTo3D(Point2D{x0, y0}, front->frame, &corner);
  EXPECT_NEAR(corner.x, 160.0f - x0, engine::kPointTolerance);
  EXPECT_NEAR(corner.y, y0, engine::kPointTolerance);
  EXPECT_NEAR(std::fabs(corner.z), 40.0f, engine::kPointTolerance);
}

// A fold operation sets the angles of the selected folds and leaves the rest
// to the refresh after folding: the faces of the designs joined to the
// selection are placed; a kept list serves later refreshes unchanged.
TEST_F(FlatDesignFolding, TheRefreshAfterFoldingPlacesTheSelectedDesign) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  Scene3D* scene3d = sceneOf(&scene);
  Face* second = design->faces;
  while (panelOf(second) != 2) second = second->nextFace;
  auto farCorner = [&] {
    Point3D p;
    engine::transformPoint2DTo3D(Point2D{100.0f, 120.0f}, second->frame, &p);
    return p;
  };
  refreshDesignPlacement(&scene, design);
  EXPECT_NEAR(farCorner().z, 0.0f, engine::kPointTolerance);

  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, kRightAngle, false);
  // Without the refresh switch and a kept list nothing moves; with nothing
  // selected nothing is joined to the selection.
  updateAfterFold(&scene, false, false);
  EXPECT_NEAR(farCorner().z, 0.0f, engine::kPointTolerance);
  updateAfterFold(&scene, true, false);
  EXPECT_NEAR(farCorner().z, 0.0f, engine::kPointTolerance);

  ASSERT_EQ(selectFoldAt(scene3d, design, design->folds, false), kFoldAdded);
  updateAfterFold(&scene, true, true);
  EXPECT_NEAR(std::fabs(farCorner().z), 40.0f, engine::kPointTolerance);
  EXPECT_NEAR(farCorner().x, 60.0f, engine::kPointTolerance);
  ASSERT_NE(scene3d->matedGroupCache, nullptr);
  EXPECT_EQ(scene3d->matedGroupCache->designs, (std::vector<SceneDesign*>{design}));

  // The kept list serves while the selection changes.
  releaseSelectionEntries(&scene3d->foldSelection);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, float(kPi), false);
  updateAfterFold(&scene, true, false);
  EXPECT_NEAR(farCorner().z, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(farCorner().x, 100.0f, engine::kPointTolerance);
  releaseMatedGroupCache(scene3d);
  EXPECT_EQ(scene3d->matedGroupCache, nullptr);
}

// The scene's passes: every design placed at its angles, and everything
// made from the folded model let go with the faces marked to be placed again.
TEST_F(FlatDesignFolding, TheScenePassesPlaceEveryDesignAndMarkItsFaces) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, kRightAngle, false);
  placeSceneFaces(&scene);
  Face* second = design->faces;
  while (panelOf(second) != 2) second = second->nextFace;
  Point3D p;
  engine::transformPoint2DTo3D(Point2D{100.0f, 120.0f}, second->frame, &p);
  EXPECT_NEAR(std::fabs(p.z), 40.0f, engine::kPointTolerance);
  EXPECT_NEAR(p.x, 60.0f, engine::kPointTolerance);

  invalidateSceneModel(&scene);
  for (const Face* face = design->faces; face; face = face->nextFace) EXPECT_EQ(face->recompute, 1);
  engine::transformPoint2DTo3D(Point2D{100.0f, 120.0f}, second->frame, &p);
  EXPECT_NEAR(std::fabs(p.z), 40.0f, engine::kPointTolerance);
}

// The carton's fold along the line x = at (one of 60, 100, 160).
Fold* foldAtX(SceneDesign* design, float at) {
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (std::fabs(f->middle.x - at) < 0.5f && std::fabs(f->direction.x) < 0.01f) return f;
  return nullptr;
}

// Panel 3 is placed across the fold at x = 100 from panel 2; with that fold
// first in the fold list one pass places panel 3 from panel 2's old place.
// A flap of panel 3 lying on panel 2 makes the refresh place twice.
TEST_F(FlatDesignFolding, AFaceLyingOnALaterPlacedFaceIsPlacedInASecondPass) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  Fold* middleFold = foldAtX(design, 100.0f);
  ASSERT_NE(middleFold, nullptr);
  for (Fold** slot = &design->folds; *slot; slot = &(*slot)->nextFold)
    if (*slot == middleFold) {
      *slot = middleFold->nextFold;
      break;
    }
  middleFold->nextFold = design->folds;
  design->folds = middleFold;
  Face* second = design->faces;
  while (panelOf(second) != 2) second = second->nextFace;
  Face* third = design->faces;
  while (panelOf(third) != 3) third = third->nextFace;
  Scene3D* scene3d = sceneOf(&scene);
  ASSERT_EQ(selectFoldAt(scene3d, design, design->folds, false), kFoldAdded);

  static Face* flap;
  static Face* host;
  flap = third;
  host = second;
  struct Case {
    const char* name;
    bool flapOnHost;
    bool placedRight;
  } cases[] = {{"one pass", false, false}, {"flap on a later face", true, true}};
  for (const Case& c : cases) {
    SolverClosureHooks hooks = solverClosureHooks();
    if (c.flapOnHost)
      hooks.matePartnerFace = [](const SceneDesign* d, const Face* f, const SceneDesign** pd,
                                 const Face** pf) {
        if (f != flap) return false;
        *pd = d, *pf = host;
        return true;
      };
    const ClosureTables own{.solver = &hooks};
    design->closureTables = &own;
    // Flat and settled, then a right angle everywhere and one refresh.
    for (Fold* fold = design->folds; fold; fold = fold->nextFold)
      setFoldAngle(&scene, design, fold, float(kPi), false);
    for (int k = 0; k < 3; ++k) refreshDesignPlacement(&scene, design);
    for (Fold* fold = design->folds; fold; fold = fold->nextFold)
      setFoldAngle(&scene, design, fold, kRightAngle, false);
    updateAfterFold(&scene, true, false);
    Point3D onSecond, onThird;
    engine::transformPoint2DTo3D(Point2D{80.0f, 50.0f}, second->frame, &onSecond);
    engine::transformPoint2DTo3D(Point2D{130.0f, 50.0f}, third->frame, &onThird);
    const float s = onSecond.z > 0.0f ? 1.0f : -1.0f;
    const Point3D want = foldedByHand(3, {130.0f, 50.0f}, s);
    const float miss =
        std::fabs(onThird.x - want.x) + std::fabs(onThird.y - want.y) + std::fabs(onThird.z - want.z);
    EXPECT_NEAR(std::fabs(onSecond.z), 20.0f, engine::kPointTolerance) << c.name;
    if (c.placedRight)
      EXPECT_LT(miss, 0.015f) << c.name;
    else
      EXPECT_GT(miss, 1.0f) << c.name;
    design->closureTables = nullptr;
  }
  releaseSelectionEntries(&scene3d->foldSelection);
}

TEST_F(FlatDesignFolding, SolvedAnglesStandExceptOnPairedFoldsAndVertexGroupsFollowTheirFold) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  Fold* a = foldAtX(design, 60.0f);
  Fold* b = foldAtX(design, 100.0f);
  Fold* c = foldAtX(design, 160.0f);
  ASSERT_TRUE(a && b && c);
  auto group = [&](int32_t kind, std::vector<Fold*> folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    g->foldCount = int32_t(folds.size());
    for (size_t k = 0; k < folds.size(); ++k) g->folds[k] = folds[k], g->angles[k] = -1.0f;
    g->next = design->foldGroups;
    design->foldGroups = g;
    return g;
  };
  group(4, {a});
  group(5, {nullptr, c});
  FoldGroup* vertex = group(6, {c, b});
  FoldGroup* other = group(13, {b});
  for (Fold* f : {a, b, c}) f->angle = float(kPi);

  const SolvedAngle solved[] = {
      {a, design, 1, 1.0f},  // a mirrored pair's fold: left
      {b, design, 0, 1.1f},  // unchanged: left
      {c, design, 2, 1.2f},  // in a three-fold group: left
      {b, design, 1, 1.3f},  // in a vertex group only: set
  };
  commitFoldSolve(&scene, solved, 4);
  EXPECT_FLOAT_EQ(a->angle, float(kPi));
  EXPECT_FLOAT_EQ(b->angle, 1.3f);
  EXPECT_FLOAT_EQ(c->angle, float(kPi));

  struct Case {
    float angle;
    float slot;  // the vertex group's angle for b afterwards
  } cases[] = {
      {float(kPi), -1.0f}, {-float(kPi), -1.0f}, {float(kPi) - 0.001f, float(kPi) - 0.001f}, {0.5f, 0.5f}};
  for (const Case& k : cases) {
    vertex->angles[1] = -1.0f;
    b->angle = k.angle;
    syncClosureFoldAngle(design, b);
    EXPECT_FLOAT_EQ(vertex->angles[1], k.slot) << k.angle;
    EXPECT_FLOAT_EQ(vertex->angles[0], -1.0f) << k.angle;
    EXPECT_FLOAT_EQ(other->angles[0], -1.0f) << k.angle;
  }
}

// With thickness shown (a caliper of 0.5: the surfaces 0.25 off the middle) the
// carton at right angles has mitred fold edges: at each end of a fold the
// two faces' front surfaces meet at one point, and so do their back
// surfaces, the surface inside the turn drawn back by 0.25 x tan(45) from
// the fold line and the one outside carried past it as far.
TEST_F(FlatDesignFolding, ThickFoldEdgesAreMitredSoBothSurfacesMeet) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  design->caliper = 0.5f;
  Face* base = design->faces;
  while (panelOf(base) != 1) base = base->nextFace;
  engine::setIdentity3D(&base->frame);
  setBaseFace(&scene, design, base, kRerootAfterChange);
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    setFoldAngle(&scene, design, fold, kRightAngle, false);
  placeSceneFaces(&scene);
  sceneOf(&scene)->thickMode = 1;
  freeFaceDisplayData(fold::DisplayReleaseServices{}, sceneOf(&scene)->designs, design);
  for (Face* face = design->faces; face; face = face->nextFace) retessellateFace(&scene, design, face);
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    for (const Point2D end : {fold->start, fold->end}) {
      for (int layer = 0; layer < 2; ++layer) {
        Point3D at[2];
        float offFold[2];
        int k = 0;
        for (const Face* face : {fold->face1, fold->face2}) {
          const FaceDisplayNode* node = face->displayNode;
          ASSERT_NE(node, nullptr);
          const int n = node->tessellation->pointsPerLayer;
          ASSERT_EQ(node->tessellation->vertexCount, 2 * n);
          // The vertex made from the tessellation point at the fold's end.
          int nearest = 0;
          float best = 1e30f;
          for (int i = 0; i < n; ++i) {
            const Point2D p = node->tessellation->points[i];
            const float d = std::hypot(p.x - end.x, p.y - end.y);
            if (d < best) best = d, nearest = i;
          }
          ASSERT_LT(best, engine::kPointTolerance);
          const int v = nearest + layer * n;
          const Point3D p{node->vertices[3 * v], node->vertices[3 * v + 1], node->vertices[3 * v + 2]};
          offFold[k] = std::hypot(p.x - end.x, p.y - end.y);
          engine::transformPoint3D(p, face->frame, &at[k++]);
        }
        EXPECT_LT(engine::pointDistance3D(at[0], at[1]), engine::kPointTolerance)
            << end.x << "," << end.y << " layer " << layer;
        EXPECT_NEAR(offFold[0], 0.25f, engine::kPointTolerance);
        EXPECT_NEAR(offFold[1], 0.25f, engine::kPointTolerance);
      }
    }
  }
}

// The refresh resolves the hinge folds of every design it reaches and, for
// a design with curve data, brings its curve extras up to date before its
// faces are built again, through the installed curved-fold steps.
TEST_F(FlatDesignFolding, TheRefreshResolvesHingeFoldsAndCurveExtras) {
  DesignLoadResult loaded;
  SceneDesign* design = loadDesignInto3D(&scene, &carton, view.get(), &loaded);
  ASSERT_NE(design, nullptr);
  Fold* hinges[2] = {newFold(), newFold()};
  hinges[0]->nextFold = hinges[1];
  design->hingeFolds = hinges[0];
  Scene3D* scene3d = sceneOf(&scene);
  ASSERT_EQ(selectFoldAt(scene3d, design, design->folds, false), kFoldAdded);
  static std::vector<Fold*> resolved;
  static int extras;
  resolved.clear();
  extras = 0;
  CurvedFoldServices services = curvedFoldServices();
  services.resolveMateFold = [](engine::EngineContext*, SceneDesign*, Fold* f) { resolved.push_back(f); };
  services.updateCurveExtras = [](engine::EngineContext*, SceneDesign*) { ++extras; };
  updateAfterFold(&scene, true, false, services);
  EXPECT_EQ(resolved, (std::vector<Fold*>{hinges[0], hinges[1]}));
  EXPECT_EQ(extras, 0);  // no face has curve data
  design->faces->curveData = newFaceCurve();
  updateAfterFold(&scene, true, false, services);
  EXPECT_EQ(extras, 1);
  freeFaceCurve(design->faces);
  releaseSelectionEntries(&scene3d->foldSelection);
}

}  // namespace flat_design_folding_test
}  // namespace
}  // namespace fold
