// The base face of a design: the sample carton folded and re-rooted on each
// of its panels keeps its folded shape; folds set aside, sub-fold states
// and the base face's number; the repair of a fold model read back (faces
// given back to folds, fold ends refitted to the edge their faces share,
// elements put in the order of the outline, zig-zags, relief loops).
#include "fold/faces/design_base_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/scene_operations.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/copies/design_copies.h"
#include "fold/designs/base_face.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/operations/fold_operations.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_services.h"
#include "fold/solver/placement_passes.h"
#include "frontend/guarded_3d_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"

namespace fold {
namespace {
namespace design_base_face_test {

using engine::Point2D;
using engine::Point3D;

constexpr float kPi = 3.1415927f;

class CartonBaseFace : public ::testing::Test {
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
    int32_t code = -1;
    design = engine::iaddunfolded(&scene, &carton, view.get(), &code);
    ASSERT_NE(design, nullptr);
  }
  void TearDown() override {
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    engine::releaseWorkspace(&scene);
    engine::releaseWorkspace(&carton);
    engine::engineStatus().statusCode.clear();
  }

  // Every outline point of every face in 3D.
  std::vector<Point3D> folded() const {
    std::vector<Point3D> points;
    for (const Face* face = design->faces; face; face = face->nextFace)
      for (const engine::Item* item = face->outline; item; item = item->next) {
        Point3D p;
        engine::transformPoint2DTo3D(engine::curveItemStart(*item), face->frame, &p);
        points.push_back(p);
      }
    return points;
  }
  static std::array<float, 6> box(const std::vector<Point3D>& points) {
    std::array<float, 6> b{1e11f, 1e11f, 1e11f, -1e11f, -1e11f, -1e11f};
    for (const Point3D& p : points) {
      b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y), b[2] = std::min(b[2], p.z);
      b[3] = std::max(b[3], p.x), b[4] = std::max(b[4], p.y), b[5] = std::max(b[5], p.z);
    }
    return b;
  }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext carton{engine::engineServices()};
  engine::EngineViewPtr view;
  SceneDesign* design = nullptr;
};

TEST_F(CartonBaseFace, EveryPanelAsBaseFaceKeepsTheFoldedShape) {
  ASSERT_GE(design->faceCount, 3);
  Face* first = design->faces;
  engine::setIdentity3D(&first->frame);
  setBaseFace(&scene, design, first, kRerootAfterChange);
  EXPECT_EQ(design->baseFace, first);
  EXPECT_EQ(design->baseFaceNumber, 1);
  // Folded by different amounts, so that no two panels stand alike.
  int k = 0;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold, ++k) fold->angle = kPi / 2 + 0.3f * float(k);
  refreshDesignPlacement(&scene, design);
  const std::vector<Point3D> before = folded();
  const std::array<float, 6> boxBefore = box(before);
  // Really folded: the panels leave the plane.
  EXPECT_GT(boxBefore[5] - boxBefore[2], 1.0f);

  int n = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++n) {
    SCOPED_TRACE(n);
    setBaseFace(&scene, design, face, kRerootOnly);
    EXPECT_EQ(design->baseFace, face);
    EXPECT_EQ(design->baseFaceNumber, n);
    // The new tree starts at the base face and reaches every face.
    ASSERT_NE(design->folds, nullptr);
    EXPECT_TRUE(design->folds->nearFace == face);
    refreshDesignPlacement(&scene, design);
    for (const Face* f = design->faces; f; f = f->nextFace) EXPECT_EQ(f->placed, 1);
    const std::vector<Point3D> after = folded();
    ASSERT_EQ(after.size(), before.size());
    const std::array<float, 6> boxAfter = box(after);
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(boxAfter[c], boxBefore[c], engine::kPointTolerance) << c;
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_NEAR(after[i].x, before[i].x, engine::kPointTolerance);
      EXPECT_NEAR(after[i].y, before[i].y, engine::kPointTolerance);
      EXPECT_NEAR(after[i].z, before[i].z, engine::kPointTolerance);
    }
  }
  // The fold order follows the walk and counts every fold.
  int inOrder = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++inOrder;
  EXPECT_EQ(inOrder, design->foldCount);
}

// The 3D seam's base-face operation takes the design and face by their
// places (from 1): the folded shape stays; places that name nothing fail.
TEST_F(CartonBaseFace, TheSeamSetsTheBaseFaceByNumber) {
  testkit::ScopedServices services;
  addFoldServices(services.services);
  services.install();
  engine::setIdentity3D(&design->faces->frame);
  setBaseFace(&scene, design, design->faces, kRerootAfterChange);
  int k = 0;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold, ++k) fold->angle = kPi / 2 + 0.3f * float(k);
  refreshDesignPlacement(&scene, design);
  const std::array<float, 6> before = box(folded());
  ASSERT_GE(design->faceCount, 3);
  EXPECT_EQ(engine::setBaseFace(&scene, view.get(), 1, 3), 0);
  EXPECT_EQ(design->baseFace, getDesignFace(design, 3));
  EXPECT_EQ(design->baseFaceNumber, 3);
  const std::array<float, 6> after = box(folded());
  for (int c = 0; c < 6; ++c) EXPECT_NEAR(after[c], before[c], engine::kPointTolerance) << c;
  for (const auto& places : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}, std::pair{1, 999}})
    EXPECT_EQ(engine::setBaseFace(&scene, view.get(), places.first, places.second), 1);
  EXPECT_EQ(design->baseFaceNumber, 3);
}

// After a load the faces with arcs are made of chords; the copies, which
// share the outline sections, take the new outlines, and the folded shape
// stays.
TEST_F(CartonBaseFace, AfterALoadArcsOfTheOutlinesBecomeChordsForTheCopiesToo) {
  Face* first = design->faces;
  engine::setIdentity3D(&first->frame);
  setBaseFace(&scene, design, first, kRerootAfterChange);
  int k = 0;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold, ++k) fold->angle = kPi / 2 + 0.3f * float(k);
  setBaseFace(&scene, design, first, kRerootOnly);
  refreshDesignPlacement(&scene, design);
  // Face 2 gets an arc of radius 5 in its outline section.
  Face* face = getNthFace(design->faces, 2);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->outlineSection, nullptr);
  engine::LineItem* arc = engine::makeLine({0, 0}, {10, 0});
  arc->geometry.radius = 5.0f;
  arc->geometry.centre = {5, 0};
  arc->geometry.sweep = -kPi;
  arc->geometry.length = 5.0f * kPi;
  arc->number = 29000;
  engine::insertItemInSection(&scene, arc, face->outlineSection, nullptr);
  face->outline = nullptr;
  engine::collectItemNodes(face->outlineSection, &face->outline);
  const int before = engine::countItems(face->outline);
  SceneDesign* copy = copySceneDesign(&scene, design, 0);
  ASSERT_NE(copy, nullptr);
  const std::array<float, 6> shape = box(folded());

  setBaseFace(&scene, design, first, kRerootAfterLoad);
  refreshDesignPlacement(&scene, design);
  face = getNthFace(design->faces, 2);
  int pieces = 0;
  for (const engine::Item* item = face->outline; item; item = item->next, ++pieces)
    EXPECT_LT(engine::asLine(item)->geometry.radius, 0.0f);
  EXPECT_GT(pieces, before);
  EXPECT_EQ(getNthFace(copy->faces, 2)->outline, face->outline);
  EXPECT_EQ(getNthFace(copy->faces, 2)->outlineSection, face->outlineSection);
  const std::array<float, 6> after = box(folded());
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(after[size_t(i)], shape[size_t(i)], engine::kPointTolerance) << i;
}

TEST_F(CartonBaseFace, TheLoadSetUpRootsTheFoldTreeOnTheBaseFace) {
  // The set-up after adding designs: the design's faces are placed from its
  // base face, flat.
  ASSERT_TRUE(fold::setBaseFace(&scene, view.get(), design, nullptr, false, false, 0, false,
                                kBaseFaceAfterAdding, nullptr));
  ASSERT_NE(design->baseFace, nullptr);
  for (const Face* f = design->faces; f; f = f->nextFace) EXPECT_EQ(f->placed, 1);
  for (const Fold* f = design->folds; f; f = f->nextFold) EXPECT_EQ(f->broken, 0);
  for (const Point3D& p : folded()) EXPECT_NEAR(p.z, 0.0f, engine::kPointTolerance);
}

// A row of unit squares along x with a fold between each two.
class RowDesign : public ::testing::Test {
 protected:
  void SetUp() override { design = newDesign3D(); }
  void TearDown() override {
    for (engine::Item*& outline : outlines) engine::freeItemList(&outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  void build(int faces) {
    Face** faceSlot = &design->faces;
    for (int n = 0; n < faces; ++n) {
      *faceSlot = newFace();
      (*faceSlot)->outline = testkit::square(float(n), 0, 1, false, testkit::kMadeLineType);
      outlines.push_back((*faceSlot)->outline);
      faceSlot = &(*faceSlot)->nextFace;
    }
    Face* face = design->faces;
    Fold** slot = &design->folds;
    for (int n = 1; n < faces; ++n, face = face->nextFace) {
      Fold* f = newFold();
      f->design = design;
      f->face1 = face;
      f->face2 = face->nextFace;
      f->angle = kFlatFoldAngle;
      f->start = {float(n), 0};
      f->end = {float(n), 1};
      f->middle = {float(n), 0.5f};
      f->direction = {0, 1};
      f->lineItems = engine::makeLine(f->start, f->end);
      *slot = f;
      slot = &f->nextFold;
    }
    design->foldOrder = design->folds;
    for (Fold* f = design->folds; f; f = f->nextFold) f->nextInOrder = f->nextFold;
  }
  Face* addFace(engine::Item* outline) {
    Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = newFace();
    (*slot)->outline = outline;
    outlines.push_back(outline);
    return *slot;
  }
  Fold* foldAt(int n) {
    Fold* f = design->folds;
    while (f && --n > 0) f = f->nextFold;
    return f;
  }

  SceneDesign* design = nullptr;
  std::vector<engine::Item*> outlines;
};

TEST_F(RowDesign, ReRootingOrdersTheFoldsOutwardFromTheBaseFace) {
  build(4);
  Fold* a = foldAt(1);
  Fold* b = foldAt(2);
  Fold* c = foldAt(3);
  Face* third = design->faces->nextFace->nextFace;
  setBaseFace(nullptr, design, third, kRerootOnly);
  EXPECT_EQ(design->baseFaceNumber, 3);
  EXPECT_EQ(design->solveMode, 0);
  // The two folds of the third face first, the far one last; each turned so
  // that its near face is the one reached first.
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2], a);
  EXPECT_TRUE((order[0] == b && order[1] == c) || (order[0] == c && order[1] == b));
  EXPECT_EQ(b->nearFace, third);
  EXPECT_EQ(c->nearFace, third);
  EXPECT_EQ(a->nearFace, design->faces->nextFace);
  EXPECT_EQ(a->farFace, design->faces);
  // Mode 0 leaves the folds as they are: the same records, nothing dropped.
  EXPECT_EQ(design->foldCount, 3);
}

int secondPassAsks = 0;

TEST_F(RowDesign, AClosureAskingForASecondPassGetsOneAndTheFoldsStayWhole) {
  build(4);
  Fold* preset = foldAt(3);
  preset->face1 = nullptr;  // only a second face: set aside at the end
  preset->presetAngle = 1.0f;
  Fold* a = foldAt(1);
  Fold* b = foldAt(2);
  SolverClosureHooks hooks;
  secondPassAsks = 0;
  hooks.closureNeedsSecondPass = [](const SceneDesign*) {
    ++secondPassAsks;
    return true;
  };
  const ClosureTables own{.solver = &hooks};
  design->closureTables = &own;
  Face* third = design->faces->nextFace->nextFace;
  setBaseFace(nullptr, design, third, kRerootOnly);
  design->closureTables = nullptr;
  EXPECT_EQ(secondPassAsks, 1);
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], b);
  EXPECT_EQ(order[1], a);
  EXPECT_EQ(order[2], preset);
  EXPECT_EQ(design->foldCount, 3);
  EXPECT_EQ(design->solveMode, 0);
  EXPECT_EQ(b->nearFace, third);
}

TEST_F(RowDesign, AfterAChangeTheFoldsComeFromTheFoldOrderAndNoneIsLost) {
  build(4);
  // The order lists only the first two folds.
  foldAt(2)->nextInOrder = nullptr;
  setBaseFace(nullptr, design, design->faces, kRerootAfterChange);
  EXPECT_EQ(design->foldCount, 3);
  EXPECT_EQ(design->stateApplied, 1);
  int n = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(RowDesign, AfterAChangeFoldsTooCurvedGoUnlessPresetOrCurvedFolds) {
  build(4);
  // Each fold's line becomes a zig-zag turning sharply at its middle.
  for (Fold* f = design->folds; f; f = f->nextFold) {
    engine::freeItemList(&f->lineItems);
    const Point2D bend{f->start.x + 0.4f, 0.5f};
    f->lineItems = engine::makeLine(f->start, bend);
    engine::appendItem(&f->lineItems, engine::makeLine(bend, f->end));
  }
  Fold* plain = foldAt(1);
  Fold* preset = foldAt(2);
  Fold* curved = foldAt(3);
  preset->presetAngle = 0.5f;
  curved->kind = 2;
  setBaseFace(nullptr, design, design->faces, kRerootAfterChange);
  EXPECT_EQ(design->foldCount, 2);
  bool plainLeft = false, presetLeft = false, curvedLeft = false;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    plainLeft = plainLeft || f == plain;
    presetLeft = presetLeft || f == preset;
    curvedLeft = curvedLeft || f == curved;
  }
  EXPECT_FALSE(plainLeft);
  EXPECT_TRUE(presetLeft);
  EXPECT_TRUE(curvedLeft);
}

TEST_F(RowDesign, WithFoldGroupsTheFoldsOfTheBaseFaceGoByGroupPriority) {
  build(3);
  Fold* first = foldAt(1);
  Fold* second = foldAt(2);
  Face* middle = design->faces->nextFace;
  // Without groups the base face's folds keep the list's order.
  setBaseFace(nullptr, design, middle, kRerootOnly);
  EXPECT_EQ(design->foldOrder, first);
  // A group holding the second fold puts it first after a change.
  FoldGroup* group = newFoldGroup();
  group->foldCount = 1;
  group->folds[0] = second;
  design->foldGroups = group;
  setBaseFace(nullptr, design, middle, kRerootAfterChange);
  EXPECT_EQ(design->foldOrder, second);
  EXPECT_EQ(second->nearFace, middle);
  EXPECT_EQ(first->nearFace, middle);
  EXPECT_EQ(design->foldCount, 2);
}

TEST_F(RowDesign, AFaceOutsideTheDesignHasNoNumber) {
  build(2);
  Face* stranger = newFace();
  setBaseFace(nullptr, design, stranger, kRerootOnly);
  EXPECT_EQ(design->baseFace, stranger);
  EXPECT_EQ(design->baseFaceNumber, 0);
  // No fold touches it: no tree, the folds stay in the list.
  EXPECT_EQ(design->foldCount, 1);
  design->baseFace = nullptr;
  freeFace(&stranger);
}

TEST_F(RowDesign, APresetFoldWithOnlyASecondFaceIsTurnedRoundAndSetAside) {
  build(3);
  Fold* loose = foldAt(1);
  loose->presetAngle = 1.0f;
  loose->face1 = nullptr;  // only its second face (face 2) is left
  Face* second = design->faces->nextFace;
  setBaseFace(nullptr, design, second, kRerootOnly);
  EXPECT_EQ(design->hasPresetFolds, 1);
  EXPECT_EQ(loose->face1, second);
  EXPECT_EQ(loose->face2, nullptr);
  EXPECT_FLOAT_EQ(loose->start.y, 1.0f);  // turned round
  EXPECT_FLOAT_EQ(loose->direction.y, -1.0f);
  Fold* last = design->folds;
  while (last->nextFold) last = last->nextFold;
  EXPECT_EQ(last, loose);
  EXPECT_EQ(design->foldCount, 2);
}

TEST_F(RowDesign, SubFoldsOfOneParentBecomeActiveOnlyWhenOneOfThemIs) {
  struct Case {
    const char* what;
    int16_t otherState;
    int16_t expected;
  };
  for (const Case c : {Case{"all set aside", 1, 1}, Case{"one active", 0, 0}}) {
    SCOPED_TRACE(c.what);
    build(4);
    // Fold 1 is the main fold; folds 2 and 3 its members, preset so that
    // the walk leaves them in their states.
    Fold* main = foldAt(1);
    main->groupRole = 1;
    main->joinedLine = engine::makeLine({0, 0.5f}, {10, 0.5f});
    Fold* b = foldAt(2);
    Fold* d = foldAt(3);
    b->groupRole = d->groupRole = 2;
    b->locked = 1;
    d->locked = c.otherState;
    setBaseFace(nullptr, design, design->faces, kRerootOnly);
    EXPECT_EQ(b->broken, c.expected);
    freeDesignList(design, kFreeDesignsOnly);
    design = newDesign3D();
  }
}

TEST_F(RowDesign, RepairGivesAFoldWhoseMiddleMissesItsFaceTheFaceAcrossIt) {
  build(3);
  // Fold 2 (x = 2) was read back with a face above its far end for its
  // first face.
  Face* stray = addFace(testkit::square(2, 1.5f, 1, false, testkit::kMadeLineType));
  Fold* f = foldAt(2);
  Face* second = design->faces->nextFace;
  f->face1 = stray;
  EXPECT_EQ(relinkFoldFaces(nullptr, design), 1);
  EXPECT_EQ(f->face1, second);
  EXPECT_EQ(f->face2, second->nextFace);
  // Sound now: nothing fails.
  EXPECT_EQ(relinkFoldFaces(nullptr, design), 0);
}

TEST_F(RowDesign, ALostFoldHandsItsAngleAndAnimationStepsToTheSetAsideFoldOfItsFaces) {
  build(2);
  Face* left = design->faces;
  Face* right = left->nextFace;
  // The left face was read back above the fold's line: nothing lies across
  // the fold from the right face.
  engine::freeItemList(&outlines[0]);
  outlines[0] = left->outline = testkit::square(0, 1.5f, 1, false, testkit::kMadeLineType);
  Fold* fold = foldAt(1);
  fold->angle = 2.0f;
  fold->valueF = 0.25f;
  fold->valueS = 0.5f;
  Fold* duplicate = newFold();
  duplicate->design = design;
  duplicate->face1 = right;
  duplicate->face2 = left;
  duplicate->broken = 1;
  duplicate->start = fold->start;
  duplicate->end = fold->end;
  duplicate->middle = fold->middle;
  duplicate->direction = fold->direction;
  fold->nextFold = duplicate;

  engine::EngineContext workspace{engine::engineServices()};
  engine::constructWorkspace(&workspace);
  newScene3D(&workspace.scene3d);
  Scene3D* scene = sceneOf(&workspace);
  scene->animations.emplace_back();
  Animation* frames = animationFrames(&scene->animations[0]);
  frames->toPlay = newSnapshot();
  frames->toPlay->foldStates = newFoldState();
  frames->toPlay->foldStates->fold = fold;

  // Both fail the face test; the duplicate, once active, keeps the place.
  EXPECT_EQ(relinkFoldFaces(&workspace, design), 2);
  EXPECT_EQ(duplicate->broken, 0);
  EXPECT_EQ(fold->broken, 1);
  EXPECT_EQ(fold->face1, left);
  EXPECT_EQ(fold->face2, right);
  EXPECT_FLOAT_EQ(duplicate->angle, 2.0f);
  EXPECT_FLOAT_EQ(duplicate->valueF, 0.25f);
  EXPECT_FLOAT_EQ(duplicate->valueS, 0.5f);
  EXPECT_EQ(frames->toPlay->foldStates->fold, duplicate);

  Animation* raw = scene->animations[0].frames.release();
  freeAnimation(&raw);
  engine::releaseWorkspace(&workspace);
}

TEST_F(RowDesign, AFoldLeftWithoutAFaceGoesWithItsGroupsAndMateTiesUnlessPreset) {
  build(3);
  Fold* lost = foldAt(1);
  Fold* preset = foldAt(2);
  lost->face1 = nullptr;
  preset->face2 = nullptr;
  preset->presetAngle = 1.0f;
  FoldGroup* group = newFoldGroup();
  group->foldCount = 1;
  group->folds[0] = lost;
  design->foldGroups = group;
  Mate* mate = newMate();
  appendMate(mate, &design->mates);
  mate->boundFold = lost;
  mate->boundToFold = 1;
  repairFoldModel(nullptr, design);
  ASSERT_EQ(design->folds, preset);
  EXPECT_EQ(preset->nextFold, nullptr);
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(design->foldGroups, nullptr);
  EXPECT_EQ(mate->boundFold, nullptr);
  EXPECT_EQ(mate->boundToFold, 0);
}

TEST_F(RowDesign, AZigZagOfThreeCreasePiecesLosesItsShortMiddle) {
  build(2);
  Fold* f = foldAt(1);
  engine::freeItemList(&f->lineItems);
  // Up to 0.6, back down to 0.5, up again to 1.
  f->lineItems = engine::makeLine({1, 0}, {1, 0.6f});
  f->lineItems->next = engine::makeLine({1, 0.6f}, {1, 0.5f});
  f->lineItems->next->next = engine::makeLine({1, 0.5f}, {1, 1});
  repairFoldModel(nullptr, design);
  ASSERT_NE(design->folds, nullptr);
  const engine::Item* items = design->folds->lineItems;
  ASSERT_NE(items, nullptr);
  ASSERT_NE(items->next, nullptr);
  EXPECT_EQ(items->next->next, nullptr);
  EXPECT_NEAR(engine::curveItemStart(*items->next).y, 0.6f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemEnd(*items->next).y, 1.0f, testkit::kRoundingTolerance);
}

// A notch hole cut in face 1 (x 0..1) along its bottom edge, with a plain
// piece at its top; an island hole away from the outline has a piece of
// line type 0 of its own.
TEST_F(RowDesign, HolePiecesLyingOnTheOutlineOrPlainGoUnlessTheEdgeIsConstruction) {
  struct Case {
    int16_t bottomEdgeType;
    int notchPieces;  // left in the notch hole
  };
  bool first = true;
  for (const Case c : {Case{0, 2}, Case{99, 3}}) {
    SCOPED_TRACE(c.bottomEdgeType);
    if (!first) {
      TearDown();
      outlines.clear();
      SetUp();
    }
    first = false;
    build(2);
    Face* face = design->faces;
    face->outline->typeCode = c.bottomEdgeType;  // (0, 0) to (1, 0)
    const Point2D notch[] = {{0.2f, 0}, {0.4f, 0}, {0.4f, 0.3f}, {0.2f, 0.3f}};
    engine::Loop* hole = engine::newLoop();
    engine::Item** slot = &hole->items;
    for (int i = 0; i < 4; ++i) {
      *slot = engine::makeLine(notch[i], notch[(i + 1) % 4]);
      (*slot)->typeCode = 1;  // cut
      slot = &(*slot)->next;
    }
    hole->items->next->next->typeCode = 14;  // the top of the notch
    engine::Loop* island = engine::newLoop();
    island->items = engine::makeLine({0.6f, 0.6f}, {0.8f, 0.6f});
    island->items->next = engine::makeLine({0.8f, 0.6f}, {0.6f, 0.6f});
    island->items->typeCode = 0;
    island->items->next->typeCode = 1;
    face->holes = hole;
    hole->next = island;
    repairFoldModel(nullptr, design);
    ASSERT_NE(face->holes, nullptr);
    int pieces = 0;
    for (const engine::Item* item = face->holes->items; item; item = item->next) {
      ++pieces;
      EXPECT_NE(item->typeCode, 14);
      // The bottom of the notch stays only over a construction edge.
      if (std::fabs(engine::curveItemStart(*item).y) < 1e-5f &&
          std::fabs(engine::curveItemEnd(*item).y) < 1e-5f) {
        EXPECT_EQ(c.bottomEdgeType, 99);
      }
    }
    EXPECT_EQ(pieces, c.notchPieces);
    // Every piece of line type 0 goes once anything changed, the island's too.
    ASSERT_NE(face->holes->next, nullptr);
    ASSERT_NE(face->holes->next->items, nullptr);
    EXPECT_EQ(face->holes->next->items->typeCode, 1);
    EXPECT_EQ(face->holes->next->items->next, nullptr);
  }
}

TEST_F(RowDesign, RefittingMovesFoldEndsOntoTheSharedEdgeOnlyWithinReach) {
  build(2);
  Fold* f = foldAt(1);
  engine::freeItemList(&f->lineItems);
  // 0.3 short of the shared edge's foot, 0.6 short of its top (and 0.4
  // from its foot, which the start takes).
  f->lineItems = engine::makeLine({1, 0.3f}, {1, 0.4f});
  f->broken = 2;
  refitFoldToFaces(nullptr, design, f);
  EXPECT_NEAR(f->start.y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(f->end.y, 0.4f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::curveItemStart(*f->lineItems).y, 0.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(f->broken, 0);
  EXPECT_EQ(f->locked, 2);
  // 0.4 and 0.3 from the top: the end, nearer, takes it; the foot is out
  // of the start's reach.
  engine::freeItemList(&f->lineItems);
  f->lineItems = engine::makeLine({1, 0.6f}, {1, 0.7f});
  refitFoldToFaces(nullptr, design, f);
  EXPECT_NEAR(f->start.y, 0.6f, testkit::kRoundingTolerance);
  EXPECT_NEAR(f->end.y, 1.0f, testkit::kRoundingTolerance);
  // A fold without elements is set aside.
  engine::freeItemList(&f->lineItems);
  refitFoldToFaces(nullptr, design, f);
  EXPECT_EQ(f->broken, 1);
}

TEST_F(RowDesign, FoldElementsGoInTheOrderOfTheOutline) {
  build(2);
  Fold* f = foldAt(1);
  // The first face's outline, once as built and once starting half-way up
  // the shared edge (the fold then straddles the outline's start).
  const Point2D from[] = {{1, 0.5f}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 0.5f}};
  engine::Item* startingMidway = nullptr;
  engine::Item** slot = &startingMidway;
  for (int k = 0; k + 1 < 6; ++k, slot = &(*slot)->next) *slot = engine::makeLine(from[k], from[k + 1]);
  Face* midway = addFace(startingMidway);
  struct Case {
    const Face* face;
    std::array<float, 4> given;     // the two elements' start and end y, in list order
    std::array<float, 2> startsAt;  // the start y of each element after ordering
  };
  const Case cases[] = {
      {design->faces, {0.5f, 1, 0, 0.5f}, {0, 0.5f}},
      {midway, {0.5f, 1, 0, 0.5f}, {0, 0.5f}},
      {design->faces, {0.5f, 0, 1, 0.5f}, {1, 0.5f}},  // against the outline
      {midway, {0.5f, 0, 1, 0.5f}, {1, 0.5f}},
  };
  for (const Case& c : cases) {
    engine::freeItemList(&f->lineItems);
    f->lineItems = engine::makeLine({1, c.given[0]}, {1, c.given[1]});
    f->lineItems->next = engine::makeLine({1, c.given[2]}, {1, c.given[3]});
    orderFoldElements(f, c.face);
    ASSERT_NE(f->lineItems->next, nullptr);
    EXPECT_EQ(f->lineItems->next->next, nullptr);
    EXPECT_NEAR(engine::curveItemStart(*f->lineItems).y, c.startsAt[0], testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::curveItemStart(*f->lineItems->next).y, c.startsAt[1], testkit::kRoundingTolerance);
  }
}

TEST_F(RowDesign, ReliefLoopsAwayFromTheFoldAreFreedAndTouchingOnesJoined) {
  build(2);
  Fold* f = foldAt(1);
  const auto loop = [](Point2D a, Point2D b) {
    engine::Loop* l = engine::newLoop();
    l->items = engine::makeLine(a, b);
    return l;
  };
  // Two open pieces meeting at (1.5, 0.5), and one far off.
  f->loops = loop({1, 0.5f}, {1.5f, 0.5f});
  f->loops->next = loop({1.5f, 0.5f}, {1.01f, 0.8f});
  f->loops->next->next = loop({30, 30}, {31, 30});
  trimFoldLoops(nullptr, design, f);
  ASSERT_NE(f->loops, nullptr);
  EXPECT_EQ(f->loops->next, nullptr);
  ASSERT_NE(f->loops->items->next, nullptr);
  EXPECT_NEAR(engine::curveItemEnd(*f->loops->items->next).y, 0.8f, testkit::kRoundingTolerance);
}

TEST_F(RowDesign, AReliefLoopRunningBackPastItsStartKeepsItsLongestPiece) {
  build(2);
  Fold* f = foldAt(1);
  // Out along y = 0.2, round, and back down x = 1.03, passing 0.03 from the
  // loop's start at (1, 0.2) 4.77 along; the tail below runs on to y = end.
  struct Case {
    float endY;
    int items;       // left in the loop
    Point2D lastAt;  // the loop's end after trimming
  };
  const Case cases[] = {
      {-1.0f, 4, {1.03f, 0.2f}},   // 1.2 of tail: cut, the way round kept
      {-0.5f, 4, {1.03f, -0.5f}},  // 0.7 of tail: within 1 of the end, kept whole
  };
  for (const Case& c : cases) {
    const Point2D path[] = {{1, 0.2f}, {3, 0.2f}, {3, 0.6f}, {1.03f, 0.6f}, {1.03f, c.endY}};
    engine::Loop* loop = engine::newLoop();
    engine::Item** slot = &loop->items;
    for (int k = 0; k + 1 < 5; ++k, slot = &(*slot)->next) *slot = engine::makeLine(path[k], path[k + 1]);
    f->loops = loop;
    trimFoldLoops(nullptr, design, f);
    ASSERT_NE(f->loops, nullptr);
    int count = 0;
    const engine::Item* last = nullptr;
    for (const engine::Item* item = f->loops->items; item; item = item->next) ++count, last = item;
    EXPECT_EQ(count, c.items);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(engine::curveItemEnd(*last).x, c.lastAt.x, testkit::kComputedTolerance);
    EXPECT_NEAR(engine::curveItemEnd(*last).y, c.lastAt.y, testkit::kComputedTolerance);
    engine::freeLoopAndContents(&f->loops);
  }
}

TEST_F(RowDesign, ASmallBevelOnAStraightReliefBecomesOneElement) {
  build(2);
  Fold* f = foldAt(1);
  // From (1, 0.5) to the right: a step of 0.01 up between the points 0.3 and
  // 0.7 of the way, the first and last pieces and the two slants parallel.
  struct Case {
    const char* what;
    std::vector<Point2D> path;
    int items;  // left in the loop
  };
  const Case cases[] = {
      {"a small step", {{1, 0.5f}, {3.99f, 0.5f}, {4, 0.51f}, {8, 0.51f}, {8.01f, 0.52f}, {11, 0.52f}}, 1},
      {"after a stub of 0.02 goes",
       {{0.98f, 0.5f}, {1, 0.5f}, {3.99f, 0.5f}, {4, 0.51f}, {8, 0.51f}, {8.01f, 0.52f}, {11, 0.52f}},
       1},
      {"a step too high", {{1, 0.5f}, {3.99f, 0.5f}, {4, 0.6f}, {8, 0.6f}, {8.01f, 0.7f}, {11, 0.7f}}, 5},
      {"slants not parallel",
       {{1, 0.5f}, {3.99f, 0.5f}, {4, 0.51f}, {8, 0.51f}, {8.01f, 0.5f}, {11, 0.5f}},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Loop* loop = engine::newLoop();
    engine::Item** slot = &loop->items;
    for (size_t k = 0; k + 1 < c.path.size(); ++k, slot = &(*slot)->next)
      *slot = engine::makeLine(c.path[k], c.path[k + 1]);
    f->loops = loop;
    trimFoldLoops(nullptr, design, f);
    ASSERT_NE(f->loops, nullptr);
    EXPECT_EQ(engine::countItems(f->loops->items), c.items);
    const Point2D start = engine::curveItemStart(*f->loops->items);
    EXPECT_NEAR(start.x, c.path.front().x, testkit::kRoundingTolerance);
    const engine::Item* last = f->loops->items;
    while (last->next) last = last->next;
    EXPECT_NEAR(engine::curveItemEnd(*last).x, c.path.back().x, testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::curveItemEnd(*last).y, c.path.back().y, testkit::kRoundingTolerance);
    engine::freeLoopAndContents(&f->loops);
  }
}

TEST_F(RowDesign, AStraightenedReliefTakesItsNewCourseInTheFaceOutline) {
  build(2);
  Fold* f = foldAt(1);
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  const std::vector<Point2D> relief{{1, 0.5f},  {3.99f, 0.5f},  {4, 0.51f},
                                    {8, 0.51f}, {8.01f, 0.52f}, {11, 0.52f}};
  std::vector<Point2D> ring = relief;
  ring.push_back({11, 3});
  ring.push_back({1, 3});
  // The outline starts at the relief's start, or inside the relief's course.
  for (const size_t first : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(first);
    engine::Item* items = nullptr;
    engine::Item** slot = &items;
    for (size_t k = 0; k < ring.size(); ++k, slot = &(*slot)->next)
      *slot = engine::makeLine(ring[(first + k) % ring.size()], ring[(first + k + 1) % ring.size()]);
    engine::ItemTreeNode* section = engine::newNamedSectionNode("OUTSIDE");
    ASSERT_TRUE(engine::insertNumberedItems(ws.get(), engine::ItemListPtr(items), section, 29900));
    Face* face = newFace();
    face->outlineSection = section;
    engine::collectItemNodes(section, &face->outline);
    Face* const unitSquare = f->face2;  // without a section: left alone
    const engine::Item* squareOutline = unitSquare->outline;
    f->face1 = face;
    engine::Loop* loop = engine::newLoop();
    slot = &loop->items;
    for (size_t k = 0; k + 1 < relief.size(); ++k, slot = &(*slot)->next)
      *slot = engine::makeLine(relief[k], relief[k + 1]);
    f->loops = loop;

    trimFoldLoops(ws.get(), design, f);
    ASSERT_EQ(engine::countItems(face->outline), 4);
    // The four corners of the face without its step: 10 wide, 2.5 high at
    // x = 1 and 2.48 at x = 11.
    double twice = 0.0;
    bool chord = false;
    for (const engine::Item* item = face->outline; item; item = item->next) {
      const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
      twice += double(a.x) * b.y - double(b.x) * a.y;
      chord |=
          std::fabs(std::fabs(a.x - b.x) - 10.0f) < 1e-4f && std::fabs(std::min(a.y, b.y) - 0.5f) < 1e-4f;
    }
    EXPECT_NEAR(std::fabs(twice) / 2.0, 24.9, testkit::kChainedTolerance);
    EXPECT_TRUE(chord);
    EXPECT_EQ(unitSquare->outline, squareOutline);
    EXPECT_EQ(engine::countItems(unitSquare->outline), 4);

    f->face1 = design->faces;
    engine::freeLoopAndContents(&f->loops);
    face->outline = nullptr;
    face->outlineSection = nullptr;
    engine::freeItemTree(&section);
    freeFace(&face);
  }
}

}  // namespace design_base_face_test
}  // namespace
}  // namespace fold
