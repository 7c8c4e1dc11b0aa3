// The Marrick bottom: recognising the four panel shapes, the bends and
// templates with the kind-15 group, closing and opening the bottom, the
// coupling of its four folds and the closure's reactions. The bottom is
// built as records: panels 0 (A, a square edge with a tab) and 1 (B, slanted
// edges) 100 wide, panels 2 (F) and 3 (E) 80 wide, board 0.5 thick. The
// expected values were worked out apart from the code (circle through three
// points, the closed-bottom triangle of sides 80, 60 and 40).
#include "fold/closure_styles/marrick_closure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/closure_styles/erected_designs.h"
#include "fold/closures/closure_erection.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/undo/undo_steps.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace marrick_closure_test {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDeg = 0.01745329f;
constexpr float kAngleTol = 1e-5f;

// A closed outline through the points; its first edge (the hinge) is a
// crease.
engine::Item* panel(std::initializer_list<engine::Point2D> points) {
  engine::Item* outline = testkit::polygon(points, testkit::kMadeLineType);
  outline->typeCode = 2;
  return outline;
}

Fold* makeFold(SceneDesign* design, engine::Point2D start, engine::Point2D end, Face* a, Face* b,
               int16_t kind = 0) {
  Fold* fold = newFold();
  fold->design = design;
  fold->start = start;
  fold->end = end;
  fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
  fold->direction = {1, 0};
  fold->face1 = a;
  fold->face2 = b;
  fold->angle = kPi;
  fold->kind = kind;
  appendFold(fold, &design->folds);
  return fold;
}

// The shape's parameters: the slant of B's edges and the angle of A's side
// edges (degrees), panel 1's width and whether panels 0 and 1 swap.
struct Shape {
  double slant = 45.0;
  double square = 90.0;
  float widthB = 100.0f;
  bool swapAB = false;
};

class MarrickBottom : public SceneFixture {
 protected:
  ~MarrickBottom() override {
    for (engine::Item*& list : outlines) engine::freeItemList(&list);
  }

  // The design: a base face, the four panels with their hinge folds, and
  // closure data of kind 1 naming them; `bends` adds the bend folds to adopt
  // (two on A, one each on B, F and E).
  SceneDesign* build(const Shape& shape = {}, bool bends = false) {
    for (engine::Item*& list : outlines) engine::freeItemList(&list);
    bendFolds.clear();
    bendFaces.clear();
    const double s = shape.slant * M_PI / 180.0;
    const float k = float(40.0 / std::tan(s));
    const float su = float(40.0 / std::tan(shape.square * M_PI / 180.0));
    const float wb = shape.widthB / 2;
    engine::Item* a = panel({{-50, 0},
                             {50, 0},
                             {50 - su, 40},
                             {50 - k, 40},
                             {50 - k, 50},
                             {k - 50, 50},
                             {k - 50, 40},
                             {su - 50, 40}});
    engine::Item* b = panel({{-wb, 0}, {wb, 0}, {wb - k, 40}, {wb - k, 60}, {k - wb, 60}, {k - wb, 40}});
    const float U = k;
    engine::Item* f = panel({{-40, 0}, {40, 0}, {0, U}, {-40, U + 2}});
    engine::Item* e = panel({{-40, 0}, {40, 0}, {40, U}, {0, U}});
    outlines = {shape.swapAB ? b : a, shape.swapAB ? a : b, f, e};

    design = newDesign3D();
    design->masterDesign = design;
    design->caliper = 0.5f;
    Face* base = appendNewFace(&design->faces);
    design->baseFace = base;
    for (Face*& p : faces) p = appendNewFace(&design->faces);
    for (int i = 0; i < 4; ++i)
      folds[size_t(i)] = makeFold(design, {-50, float(i)}, {50, float(i)}, base, faces[size_t(i)]);
    cd = newBlock<ClosureData>();
    cd->closureKind = kMarrickClosureKind;
    for (size_t i = 0; i < 4; ++i) {
      cd->elements[kPanelFaceElement + i] = faces[i];
      cd->elements[kPanelFoldElement + i] = folds[i];
    }
    design->closureData = cd;
    if (bends)
      for (int i : {0, 0, 1, 2, 3}) {
        Face* bent = appendNewFace(&design->faces);
        bendFolds.push_back(makeFold(design, {0, 10}, {0, 20}, faces[size_t(i)], bent, kBendFoldKind));
        bendFaces.push_back(bent);
      }
    appendSceneDesign(ws(), design);
    return design;
  }

  bool recognise() { return checkMarrickClosure(design, cd, panels(), design->caliper); }
  std::array<const engine::Item*, 4> panels() const {
    return {outlines[0], outlines[1], outlines[2], outlines[3]};
  }
  std::array<MarrickPanel, 4> panelRecords() const {
    return {
        MarrickPanel{faces[0], folds[0]}, {faces[1], folds[1]}, {faces[2], folds[2]}, {faces[3], folds[3]}};
  }
  void bend(int32_t mode) {
    addMarrickFoldGroup(ws(), nullptr, design, panelRecords(), 100, 80, panels(), nullptr, mode);
  }

  // The kind-2 loop of the bottom, its four folds at the angle.
  FoldGroup* addSquareLoop(float angle) {
    FoldGroup* g = newFoldGroup();
    g->kind = kSquareLoopGroupKind;
    g->foldCount = 4;
    for (size_t j = 0; j < 4; ++j) {
      loopFolds[j] = makeFold(design, {60, float(j)}, {70, float(j)}, nullptr, nullptr);
      loopFolds[j]->angle = angle;
      g->folds[j] = loopFolds[j];
    }
    appendFoldGroup(g, design);
    return g;
  }

  MarrickClosure& record() { return *cd->marrickClosure; }

  SceneDesign* design = nullptr;
  ClosureData* cd = nullptr;
  std::array<Face*, 4> faces{};
  std::array<Fold*, 4> folds{};
  std::array<Fold*, 4> loopFolds{};
  std::vector<Fold*> bendFolds;
  std::vector<Face*> bendFaces;
  std::array<engine::Item*, 4> outlines{};
};

TEST_F(MarrickBottom, RecognisesTheShapeAndFillsTheRecord) {
  build();
  ASSERT_TRUE(recognise());
  ASSERT_NE(cd->marrickClosure, nullptr);
  const MarrickClosure& r = record();
  EXPECT_EQ(r.indexA, 0);
  EXPECT_EQ(r.indexB, 1);
  EXPECT_EQ(r.indexF, 2);
  EXPECT_EQ(r.indexE, 3);
  EXPECT_NEAR(r.slantAngle, kPi / 4, kAngleTol);
  EXPECT_FLOAT_EQ(r.L3, 80.0f);
  EXPECT_NEAR(r.L1, 60.0f, engine::kPointTolerance);
  EXPECT_NEAR(r.L2, 40.0f, engine::kPointTolerance);
  // The triangle 80, 60, 40: x = 52.5.
  EXPECT_NEAR(r.baseV, 0.404757f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.limitC, 0.707097f, testkit::kRoundingTolerance);
  EXPECT_EQ(r.bendCount, 0);
}

TEST_F(MarrickBottom, SquarePanelMayBePanelOneAndPanelsTwoAndThreeMaySwap) {
  build({.swapAB = true});
  std::swap(outlines[2], outlines[3]);
  ASSERT_TRUE(recognise());
  EXPECT_EQ(record().indexA, 1);
  EXPECT_EQ(record().indexB, 0);
  EXPECT_EQ(record().indexF, 3);
  EXPECT_EQ(record().indexE, 2);
}

TEST_F(MarrickBottom, ShapesOutsideTheLimitsAreRefused) {
  struct Case {
    Shape shape;
    bool expected;
  };
  const Case cases[] = {
      {{.square = 84.7}, false},  // not square enough for the edge window
      {{.square = 85.05}, true},  // inside the window and the range
      {{.slant = 14.9}, false},        {{.slant = 70.1}, false}, {{.slant = 60.0}, true},
      {{.widthB = 100 - 2.2f}, false},  // widths differ by more than 1.2 b + 1.5 = 2.1
      {{.widthB = 100 - 2.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "slant " << c.shape.slant << " square " << c.shape.square << " width " << c.shape.widthB);
    build(c.shape);
    EXPECT_EQ(recognise(), c.expected);
    EXPECT_EQ(cd->marrickClosure != nullptr, c.expected);
  }
}

TEST_F(MarrickBottom, KindTwoFoldOnAClosureFaceRefusesAndExistingBendsAccept) {
  build();
  Face* closureFace = appendNewFace(&design->faces);
  cd->elements[6] = closureFace;
  makeFold(design, {0, 0}, {1, 1}, closureFace, faces[0], 2);
  EXPECT_FALSE(recognise());
  EXPECT_EQ(cd->marrickClosure, nullptr);

  // A closure that already has its bends answers at once.
  cd->marrickClosure = newBlock<MarrickClosure>();
  record().bendCount = 1;
  EXPECT_TRUE(recognise());
}

TEST_F(MarrickBottom, LinesNearListChecksBothEnds) {
  build();
  engine::Item* line = engine::makeLineXY(50, 0, 50, 44);
  EXPECT_TRUE(linesNearList(outlines[0], line, 4.2f));
  EXPECT_FALSE(linesNearList(outlines[0], line, 3.9f));  // (50, 44) is 4 from the panel's corner (50, 40)
  engine::freeItem(&line);
}

TEST_F(MarrickBottom, ModeZeroMakesTemplatesAndTheGroupOnce) {
  build(Shape{}, true);
  ASSERT_TRUE(recognise());
  bend(0);
  EXPECT_EQ(record().bendCount, 0);
  for (const MarrickBend& b : record().bends) EXPECT_EQ(b.fold, nullptr);
  EXPECT_FLOAT_EQ(record().template1.part1Angle, kPi);
  // Without bends the depths are 0: the offsets stay 0 rather than
  // dividing by them.
  EXPECT_FLOAT_EQ(record().bOffset, 0.0f);
  EXPECT_FLOAT_EQ(record().efBase, 0.0f);
  const FoldGroup* group = design->foldGroups;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->kind, kMarrickGroupKind);
  EXPECT_EQ(group->foldCount, 4);
  EXPECT_EQ(group->folds[0], folds[0]);  // A, B, E, F
  EXPECT_EQ(group->folds[1], folds[1]);
  EXPECT_EQ(group->folds[2], folds[3]);
  EXPECT_EQ(group->folds[3], folds[2]);
  bend(0);
  EXPECT_EQ(group->next, nullptr);
}

TEST_F(MarrickBottom, AdoptedBendsGiveTheTemplates) {
  build(Shape{}, true);
  ASSERT_TRUE(recognise());
  bend(1);
  const MarrickClosure& r = record();
  EXPECT_EQ(r.bendCount, 5);
  EXPECT_EQ(r.bends[kBendP1].fold, bendFolds[0]);
  EXPECT_EQ(r.bends[kBendP2].fold, bendFolds[1]);
  EXPECT_EQ(r.bends[kBendB].fold, bendFolds[2]);
  EXPECT_EQ(r.bends[kBendP3].fold, bendFolds[3]);
  EXPECT_EQ(r.bends[kBendP4].fold, bendFolds[4]);
  EXPECT_EQ(r.bends[kBendP1].face, bendFaces[0]);
  // Solid board 0.5: w = 0.5, v = 12 degrees; F = 7.854 (limited), t = 32.146.
  EXPECT_NEAR(r.bend1Offset, 7.854355f, testkit::kComputedTolerance);
  EXPECT_NEAR(r.bend1Depth, 32.145645f, testkit::kComputedTolerance);
  // The arc through (0, 0), (32.146, 0), (40, -0.75).
  EXPECT_NEAR(r.arcSweep, 0.1903996f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.arcAngle, -0.0764520f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.aInset, 3.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.aAngle, 0.2837941f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.factor, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.efDepth, 28.929811f, testkit::kChainedTolerance);
  EXPECT_NEAR(r.efAngle, 0.1142397f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.efOffsetAngle, 0.0557659f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.template1.part1End, 7.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(r.template1.part2End, 10.5f, testkit::kComputedTolerance);
  EXPECT_NEAR(r.template1.part1Angle, 2.8577985f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.template2.part1End, 34.4f, testkit::kChainedTolerance);
  EXPECT_NEAR(r.template2.part2End, 40.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(r.template2.part1Angle, 3.0327206f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.template2.part2Angle, 3.0600652f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.template3.part1Angle, 3.0786143f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.template3.part2Angle, 3.0903312f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(r.template3.part3Angle, kPi);
  EXPECT_NEAR(r.bOffset, -0.0533258f, testkit::kRoundingTolerance);
  EXPECT_NEAR(r.efBase, 0.0102657f, testkit::kRoundingTolerance);
  for (Fold* f : bendFolds) EXPECT_EQ(f->kind, kBendFoldKind);
}

// The area of a closed outline of lines.
float outlineArea(const engine::Item* list) {
  double twice = 0.0;
  for (const engine::Item* it = list; it; it = it->next) {
    const auto* line = static_cast<const engine::LineItem*>(it);
    twice += double(line->geometry.start.x) * line->geometry.end.y -
             double(line->geometry.end.x) * line->geometry.start.y;
  }
  return float(std::fabs(twice) / 2.0);
}

TEST_F(MarrickBottom, ModeTwoCutsTheBendsThroughThePanels) {
  build();
  // The panels' faces lie in their own frames (the identity).
  for (size_t i = 0; i < 4; ++i) faces[i]->outline = engine::copyItemList(outlines[i]);
  ASSERT_TRUE(recognise());
  std::array<engine::Transform2D, 4> frames{};
  for (engine::Transform2D& t : frames) t = engine::identityTransform();
  addMarrickFoldGroup(ws(), nullptr, design, panelRecords(), 100, 80, panels(), &frames, 2);
  const MarrickClosure& r = record();
  EXPECT_EQ(r.bendCount, 5);
  for (const MarrickBend& bend : r.bends) {
    ASSERT_NE(bend.fold, nullptr);
    ASSERT_NE(bend.face, nullptr);
    EXPECT_EQ(bend.fold->kind, kBendFoldKind);
    EXPECT_EQ(bend.fold->face2, bend.face);
  }
  EXPECT_EQ(r.bends[kBendP1].fold->face1, faces[0]);
  EXPECT_EQ(r.bends[kBendB].fold->face1, faces[1]);
  EXPECT_EQ(r.bends[kBendP3].fold->face1, faces[2]);
  EXPECT_EQ(r.bends[kBendP4].fold->face1, faces[3]);
  // Panel B cut along y = 40: the trapezoid stays, the tab goes.
  EXPECT_NEAR(outlineArea(faces[1]->outline), 2400.0f, 0.05f);
  EXPECT_NEAR(outlineArea(r.bends[kBendB].face->outline), 400.0f, 0.05f);
  // Panel A cut from its hinge corners towards (-5, 40) and (5, 40): the
  // triangle under the two lines, apex (0, 44.44), stays.
  EXPECT_NEAR(outlineArea(faces[0]->outline), 2222.22f, 0.05f);
  // Panels F and E keep the strip under their slanted bends (12.5 degrees
  // from 1.5 above the hinge).
  EXPECT_NEAR(outlineArea(faces[2]->outline), 677.99f, 0.05f);
  EXPECT_NEAR(outlineArea(r.bends[kBendP3].face->outline), 2440.0f - 677.99f, 0.05f);
  EXPECT_NEAR(outlineArea(faces[3]->outline), 677.99f, 0.05f);
  EXPECT_EQ(design->foldGroups->kind, kMarrickGroupKind);
  for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
}

TEST_F(MarrickBottom, OneBendOnPanelAIsNotAdopted) {
  build(Shape{}, true);
  bendFolds[1]->kind = 0;  // leaves panel A with one bend fold
  ASSERT_TRUE(recognise());
  bend(1);
  EXPECT_EQ(record().bendCount, 3);
  EXPECT_EQ(record().bends[kBendP1].fold, nullptr);
  EXPECT_EQ(record().bends[kBendP2].fold, nullptr);
  EXPECT_NE(record().bends[kBendB].fold, nullptr);
}

TEST_F(MarrickBottom, ErectWithoutStepSetsAnglesButNoTemplates) {
  build(Shape{}, true);
  ASSERT_TRUE(recognise());
  bend(1);
  const MarrickClosure& r = record();
  EXPECT_EQ(erectMarrickClosure(ws(), design, nullptr, nullptr, 1), 1);
  EXPECT_NEAR(folds[1]->angle, kHalfPi + r.bOffset, kAngleTol);
  EXPECT_FLOAT_EQ(folds[1]->layerOffset, 0.5f);
  EXPECT_FLOAT_EQ(folds[1]->layerDepth, -0.5f);
  EXPECT_NEAR(folds[0]->angle, kHalfPi, kAngleTol);
  EXPECT_FLOAT_EQ(folds[0]->layerOffset, -0.5f);
  EXPECT_NEAR(folds[2]->angle, kHalfPi + r.efBase, kAngleTol);
  EXPECT_NEAR(folds[3]->angle, kHalfPi + r.efBase, kAngleTol);
  EXPECT_EQ(r.coupled, 1);
  EXPECT_EQ(cd->coupledMark, 1);
  // Panel B's face got curve parameters from its bend, not the template.
  ASSERT_NE(faces[1]->curveParams, nullptr);
  EXPECT_FLOAT_EQ(faces[1]->curveParams->part1Angle, kPi);

  EXPECT_EQ(erectMarrickClosure(nullptr, design, nullptr, nullptr, 1), 0);
  EXPECT_EQ(erectMarrickClosure(ws(), nullptr, nullptr, nullptr, 1), 0);
}

TEST_F(MarrickBottom, ErectInAStepCopiesTemplatesAndOpeningFlattens) {
  build(Shape{}, true);
  ASSERT_TRUE(recognise());
  bend(1);
  StateSnapshot* step = beginUndoStep(&scene(), 1);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(erectMarrickClosure(ws(), design, nullptr, step, 1), 1);
  const MarrickClosure& r = record();
  ASSERT_NE(faces[1]->curveParams, nullptr);
  EXPECT_NEAR(faces[1]->curveParams->part1Angle, r.template2.part1Angle, kAngleTol);
  ASSERT_NE(bendFaces[0]->curveParams, nullptr);
  EXPECT_NEAR(bendFaces[0]->curveParams->part1Angle, r.template1.part1Angle, kAngleTol);
  EXPECT_NEAR(bendFaces[3]->curveParams->part2Angle, r.template3.part2Angle, kAngleTol);
  int faceStates = 0;
  for (const FaceState* s = step->faceStates; s; s = s->next) ++faceStates;
  EXPECT_EQ(faceStates, 5);  // B, P1, P2, P3, P4
  int foldStates = 0;
  for (const FoldState* s = step->foldStates; s; s = s->next) ++foldStates;
  EXPECT_EQ(foldStates, 4);

  EXPECT_EQ(erectMarrickClosure(ws(), design, nullptr, step, 3), 1);
  for (Fold* f : folds) EXPECT_FLOAT_EQ(f->angle, kPi);
  for (Face* f : {faces[1], bendFaces[0], bendFaces[1], bendFaces[2], bendFaces[3], bendFaces[4]})
    if (f->curveParams) {
      EXPECT_FLOAT_EQ(f->curveParams->part1Angle, kPi);
    }
  EXPECT_EQ(r.coupled, 0);
  trimUndoSnapshots(ws());
}

TEST_F(MarrickBottom, AutoBottomErectionClosesAndKnocksDown) {
  build(Shape{}, true);
  ASSERT_TRUE(recognise());
  bend(1);
  FoldSelectionEntry* entry = newSelectionEntry();
  entry->design = design;
  scene().selectedDesigns = entry;
  erectAutoBottom(ws(), kErectAutoBottoms);
  EXPECT_NEAR(folds[1]->angle, kHalfPi + record().bOffset, kAngleTol);
  EXPECT_EQ(record().coupled, 1);
  erectAutoBottom(ws(), kKnockDownAutoBottoms);
  for (Fold* f : folds) EXPECT_FLOAT_EQ(f->angle, kPi);
  EXPECT_EQ(record().coupled, 0);
  releaseSelectionEntries(&scene().selectedDesigns);
}

TEST_F(MarrickBottom, CoupledAngle) {
  MarrickClosure r{};
  r.L2 = 40;
  r.L3 = 80;
  EXPECT_FLOAT_EQ(marrickCoupledAngle(r, 0.0f), 0.0f);
  EXPECT_NEAR(marrickCoupledAngle(r, 0.1f), 0.16f, 1e-6f);
  EXPECT_NEAR(marrickCoupledAngle(r, -0.2f), -0.1866063f, 1e-6f);
}

class MarrickCoupling : public MarrickBottom {
 protected:
  void SetUp() override {
    MarrickBottom::SetUp();
    build(Shape{}, true);
    ASSERT_TRUE(recognise());
    bend(1);
    addSquareLoop(kHalfPi);
    ASSERT_EQ(erectMarrickClosure(ws(), design, nullptr, nullptr, 1), 1);
    updateMarrickActive(ws(), design);
  }
};

TEST_F(MarrickCoupling, CoupledBDrivesA) {
  MarrickClosure& r = record();
  ASSERT_EQ(r.active, 1);
  ASSERT_EQ(r.coupled, 1);
  const float t = 0.05f;
  folds[1]->angle = r.bOffset + kHalfPi + 1.6f * t;
  ASSERT_TRUE(coupleMarrickFolds(ws(), design, folds[1], nullptr, nullptr));
  EXPECT_NEAR(folds[0]->angle, kHalfPi + t, kAngleTol);
  EXPECT_NEAR(folds[1]->angle, 1.5974705f, kAngleTol);
  EXPECT_NEAR(folds[2]->angle, 1.6275620f, testkit::kRoundingTolerance);
  EXPECT_NEAR(folds[3]->angle, 1.6275620f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(folds[0]->layerOffset, -0.5f);
  EXPECT_FLOAT_EQ(folds[1]->layerOffset, 0.5f);
  // The roll shapes panel B's face from template 2 by l = 1.04 + 6.5 x.
  const float l = 1.04f + 6.5f * t;
  EXPECT_NEAR(faces[1]->curveParams->part1Angle, kPi - (kPi - r.template2.part1Angle) * l,
              testkit::kRoundingTolerance);
}

TEST_F(MarrickCoupling, BOutsideItsRangeUncouplesAndSnaps) {
  MarrickClosure& r = record();
  folds[1]->angle = 100.0f * kDeg;  // above 99.95 degrees on solid board
  ASSERT_TRUE(coupleMarrickFolds(ws(), design, folds[1], nullptr, nullptr));
  EXPECT_EQ(r.coupled, 0);
  EXPECT_NEAR(folds[0]->angle, 1.5533428f, kAngleTol);
  EXPECT_NEAR(folds[2]->angle, kHalfPi, kAngleTol);
  EXPECT_NEAR(folds[3]->angle, kHalfPi, kAngleTol);
  // No roll: the bent faces lie flat.
  EXPECT_FLOAT_EQ(faces[1]->curveParams->part1Angle, kPi);
}

TEST_F(MarrickCoupling, ABelowJUncouples) {
  folds[0]->angle = 0.6193529f - 0.01f;  // J = pi/2 - limit C - 14 degrees
  ASSERT_TRUE(coupleMarrickFolds(ws(), design, folds[0], nullptr, nullptr));
  EXPECT_EQ(record().coupled, 0);
}

TEST_F(MarrickCoupling, SecantInversionForNegativeTravel) {
  MarrickClosure& r = record();
  const float d = -0.1f;
  folds[1]->angle = r.bOffset + kHalfPi + d;
  ASSERT_TRUE(coupleMarrickFolds(ws(), design, folds[1], nullptr, nullptr));
  // A's travel x solves c(x) = d; with L2 40 and L3 80, c(-0.1072) is -0.1.
  const float x = folds[0]->angle - kHalfPi;
  EXPECT_NEAR(marrickCoupledAngle(r, x), d, 2e-3f);
  EXPECT_LT(x, 0.0f);
}

TEST_F(MarrickCoupling, ContextWritesRotatedValuesAndInactiveClosureStops) {
  FoldGroup* group = design->foldGroups;
  while (group && group->kind != kMarrickGroupKind) group = group->next;
  ASSERT_NE(group, nullptr);
  // Slots in the order B, A, E, F; the group's folds A, B, E, F.
  std::array<FoldTarget, 4> targets{};
  const std::array<Fold*, 4> order{folds[1], folds[0], folds[3], folds[2]};
  GroupEntry entry{};
  entry.group = group;
  for (size_t i = 0; i < 4; ++i) {
    targets[i].fold = order[i];
    targets[i].angle = order[i]->angle;
    entry.slots[i] = &targets[i];
  }
  loopFolds[0]->angle = 92.0f * kDeg;
  updateMarrickActive(ws(), design);
  ASSERT_EQ(record().active, 0);
  targets[1].angle = 1.4f;  // A requested at 1.4
  std::array<float, 4> values{};
  bool written = false;
  EXPECT_FALSE(coupleMarrickFolds(ws(), design, folds[0], &entry, values.data(), &written));
  EXPECT_TRUE(written);
  EXPECT_FLOAT_EQ(folds[0]->angle, 1.4f);
  // e = 1, k = 0: values[(1 + j) % 4] = angle of group fold j.
  EXPECT_FLOAT_EQ(values[1], 1.4f);
  EXPECT_FLOAT_EQ(values[2], folds[1]->angle);
  EXPECT_FLOAT_EQ(values[3], folds[3]->angle);
  EXPECT_FLOAT_EQ(values[0], folds[2]->angle);

  // A group that is not the closure's is left alone.
  group->kind = 13;
  EXPECT_FALSE(coupleMarrickFolds(ws(), design, folds[0], &entry, values.data(), &written));
  EXPECT_FALSE(written);
  group->kind = kMarrickGroupKind;
  // A fold outside the closure.
  EXPECT_FALSE(coupleMarrickFolds(ws(), design, bendFolds[0], nullptr, nullptr));
}

TEST_F(MarrickCoupling, StateFollowsPanelBRoll) {
  MarrickClosure& r = record();
  r.coupled = 0;
  faces[1]->curveParams->part1Angle = kPi - 0.01f;  // rolled 0.01
  folds[1]->angle = kHalfPi;
  updateMarrickState(ws(), design);
  EXPECT_EQ(r.coupled, 1);
  faces[1]->curveParams->part1Angle = kPi - 0.001f;  // below 0.2 degrees
  updateMarrickState(ws(), design);
  EXPECT_EQ(r.coupled, 0);
  loopFolds[2]->angle = 80 * kDeg;
  faces[1]->curveParams->part1Angle = kPi - 0.01f;
  updateMarrickState(ws(), design);
  EXPECT_EQ(r.active, 0);
  EXPECT_EQ(r.coupled, 0);
}

TEST_F(MarrickCoupling, LoopAngleSwitchesActive) {
  MarrickClosure& r = record();
  EXPECT_TRUE(marrickFoldAngle(ws(), design, loopFolds[1], 91.4f));
  EXPECT_EQ(r.active, 1);
  EXPECT_TRUE(marrickFoldAngle(ws(), design, loopFolds[1], 91.6f));
  EXPECT_EQ(r.active, 0);
  EXPECT_FALSE(marrickFoldAngle(ws(), design, folds[0], 90.0f));
}

TEST_F(MarrickCoupling, AddedFoldsGoAndComeBack) {
  Fold* last = design->folds;
  int before = 0;
  for (Fold* f = design->folds; f; f = f->nextFold, ++before) last = f;
  Fold* extra = makeFold(design, {0, 0}, {1, 0}, nullptr, nullptr);
  takeMarrickAddedFolds(design, last);
  EXPECT_EQ(record().addedFolds, extra);
  EXPECT_EQ(last->nextFold, nullptr);
  EXPECT_TRUE(restoreMarrickFolds(design));
  EXPECT_EQ(last->nextFold, extra);
  EXPECT_EQ(record().addedFolds, nullptr);
  EXPECT_FALSE(restoreMarrickFolds(design));
}

TEST_F(MarrickCoupling, FoldsAllChangedBetweenStateLists) {
  std::vector<FoldState*> owned;
  const auto list = [&](float shift) {
    FoldState* head = nullptr;
    for (Fold* f : folds) {
      FoldState* s = newBlock<FoldState>();
      s->fold = f;
      s->angle = f->angle + shift;
      s->next = head;
      head = s;
      owned.push_back(s);
    }
    return head;
  };
  FoldState* first = list(0.0f);
  FoldState* second = list(0.01f);
  FoldState* same = list(0.0f);
  EXPECT_TRUE(marrickFoldsAllChanged(design, folds[0], first, second, false));
  EXPECT_FALSE(marrickFoldsAllChanged(design, folds[0], first, same, false));
  EXPECT_FALSE(marrickFoldsAllChanged(design, folds[1], first, second, false));  // B needs the flag
  EXPECT_TRUE(marrickFoldsAllChanged(design, folds[1], first, second, true));
  EXPECT_TRUE(marrickFoldsAllChanged(design, folds[2], nullptr, nullptr, false));
  for (FoldState* s : owned) freeBuffer(&s);
}

TEST_F(MarrickCoupling, SelectedModeIsCommonToTheSelection) {
  EXPECT_EQ(getSelectedMarrickMode(ws()), -1);
  cd->erectFlag = 1;
  ASSERT_EQ(toggleSelectedFold(&scene(), design, folds[0]), kFoldAdded);
  EXPECT_EQ(getSelectedMarrickMode(ws()), 2);  // coupled
  SceneDesign* other = addDesign(2);
  ASSERT_EQ(toggleSelectedFold(&scene(), other, foldAt(other, 1)), kFoldAdded);
  EXPECT_EQ(getSelectedMarrickMode(ws()), 0);
}

TEST_F(MarrickCoupling, ReerectKeepsAnglesAndTakesTheSavedStyle) {
  MarrickClosure& r = record();
  // Without a square loop naming the closure's elements the style is
  // cleared and the coupling switched off.
  design->state[kStateClosureStyle] = 2;
  reerectMarrickClosure(ws(), design);
  EXPECT_EQ(design->state[kStateClosureStyle], 0);
  EXPECT_EQ(r.coupled, 0);

  // With the loop found (its third fold missing, so it is not squared
  // here) the closure is erected and its fold angles put back; style 2
  // leaves it coupled.
  cd->elements[0] = loopFolds[0];
  FoldGroup* loop = design->foldGroups;
  while (loop->kind != kSquareLoopGroupKind) loop = loop->next;
  loop->folds[2] = nullptr;
  design->state[kStateClosureStyle] = 2;
  folds[0]->angle = 1.3f;
  folds[2]->angle = 1.2f;
  loopFolds[1]->angle = 1.0f;
  loopFolds[1]->layerOffset = 0.25f;
  reerectMarrickClosure(ws(), design);
  EXPECT_EQ(design->state[kStateClosureStyle], 0);
  EXPECT_FLOAT_EQ(folds[0]->angle, 1.3f);
  EXPECT_FLOAT_EQ(folds[2]->angle, 1.2f);
  EXPECT_FLOAT_EQ(loopFolds[1]->angle, 1.0f);
  EXPECT_FLOAT_EQ(loopFolds[1]->layerOffset, 0.25f);
  EXPECT_EQ(r.active, 0);  // the loop no longer stands square
  EXPECT_EQ(r.coupled, 1);
  design->state[kStateClosureStyle] = 1;
  reerectMarrickClosure(ws(), design);
  EXPECT_EQ(r.coupled, 0);
  loop->folds[2] = loopFolds[2];
}

TEST_F(MarrickCoupling, MateReactionRefusals) {
  Mate* mate = newMate();
  Mate* other = newMate();
  mate->design = design;
  other->design = addDesign(2);
  EXPECT_FALSE(updateMarrickOnMate(ws(), mate, other, false));  // two designs
  other->design = design;
  EXPECT_FALSE(updateMarrickOnMate(ws(), mate, other, true));  // skipped
  EXPECT_FALSE(updateMarrickOnMate(ws(), mate, nullptr, false));
  // Without the kind-4 closure service the closure is not applied.
  EXPECT_FALSE(updateMarrickOnMate(ws(), mate, other, false));
  freeMate(&mate);
  freeMate(&other);
}

TEST_F(MarrickCoupling, AnimationStatesTakenAndPutBack) {
  // Frames naming closure fold A and a loop fold: played (last first) p0,
  // p1; to play t0.
  const auto frame = [&](float a, float loop) {
    StateSnapshot* f = newSnapshot();
    for (auto [fold, angle] : {std::pair{loopFolds[0], loop}, std::pair{folds[0], a}}) {
      FoldState* s = newFoldState();
      s->fold = fold;
      s->design = design;
      s->angle = angle;
      s->next = f->foldStates;
      f->foldStates = s;
    }
    return f;
  };
  StateSnapshot* played = frame(1.0f, 0.5f);
  played->next = frame(1.1f, 0.6f);
  StateSnapshot* toPlay = frame(1.2f, 0.7f);
  const float a0 = folds[0]->angle;

  StateSnapshot* chain = extractMarrickStates(scene().designs, played, toPlay);
  ASSERT_NE(chain, nullptr);
  std::vector<StateSnapshot*> at;
  for (StateSnapshot* s = chain; s; s = s->next) at.push_back(s);
  ASSERT_EQ(at.size(), 4u);
  // Positions 0 and 1: copies of p1 and p0 with only fold A's state.
  ASSERT_NE(at[0]->foldStates, nullptr);
  EXPECT_EQ(at[0]->foldStates->fold, folds[0]);
  EXPECT_FLOAT_EQ(at[0]->foldStates->angle, 1.1f);
  EXPECT_EQ(at[0]->foldStates->next, nullptr);
  EXPECT_FLOAT_EQ(at[1]->foldStates->angle, 1.0f);
  // Position 2: the four closure folds now, in fold-list order.
  int n = 0;
  for (const FoldState* s = at[2]->foldStates; s; s = s->next, ++n) EXPECT_EQ(s->fold, folds[size_t(n)]);
  EXPECT_EQ(n, 4);
  EXPECT_FLOAT_EQ(at[3]->foldStates->angle, 1.2f);

  // Playback moved the folds and the frames; the end puts them back.
  folds[0]->angle = 0.3f;
  played->foldStates->angle = 9.0f;
  toPlay->foldStates->angle = 9.0f;
  restoreMarrickStates(&chain, played, toPlay);
  EXPECT_EQ(chain, nullptr);
  EXPECT_FLOAT_EQ(folds[0]->angle, a0);
  EXPECT_FLOAT_EQ(played->foldStates->angle, 1.0f);
  EXPECT_FLOAT_EQ(played->next->foldStates->angle, 1.1f);
  EXPECT_FLOAT_EQ(toPlay->foldStates->angle, 1.2f);
  EXPECT_FLOAT_EQ(played->foldStates->next->angle, 0.5f);  // the loop fold's state is not the closure's

  // No frame names a closure fold: nothing is taken.
  StateSnapshot* plain = newSnapshot();
  EXPECT_EQ(extractMarrickStates(scene().designs, plain, nullptr), nullptr);
  record().active = 0;
  EXPECT_EQ(extractMarrickStates(scene().designs, played, toPlay), nullptr);
  freeSnapshotList(&plain);
  freeSnapshotList(&played);
  freeSnapshotList(&toPlay);
}

// A design that comes into a scene with its bottom standing erected has the
// bottom solved again, its fold angles kept and the saved style taken; a
// bottom that does not stand, or a design without one, is left to the
// caller untouched. (The loop's third fold is left out, so the loop is not
// squared here.)
TEST_F(MarrickCoupling, AnErectedBottomIsSolvedAgainWhenItsDesignComesIn) {
  MarrickClosure& r = record();
  ASSERT_EQ(r.active, 1);
  cd->elements[0] = loopFolds[0];
  FoldGroup* loop = design->foldGroups;
  while (loop->kind != kSquareLoopGroupKind) loop = loop->next;
  loop->folds[2] = nullptr;
  design->state[kStateClosureStyle] = 2;
  folds[1]->angle = 1.4f;
  r.coupled = 0;
  EXPECT_TRUE(resolveErectedDesign(ws(), design));
  EXPECT_EQ(design->state[kStateClosureStyle], 0);
  EXPECT_FLOAT_EQ(folds[1]->angle, 1.4f);
  EXPECT_EQ(r.coupled, 1);
  loop->folds[2] = loopFolds[2];

  r.active = 0;
  design->state[kStateClosureStyle] = 2;
  folds[1]->angle = 1.2f;
  EXPECT_FALSE(resolveErectedDesign(ws(), design));
  EXPECT_EQ(design->state[kStateClosureStyle], 2);
  EXPECT_FLOAT_EQ(folds[1]->angle, 1.2f);

  SceneDesign* plain = addDesign(2);
  EXPECT_FALSE(resolveErectedDesign(ws(), plain));
  r.active = 1;
  EXPECT_FALSE(resolveErectedDesign(nullptr, design));
}

// A square loop the solver cannot solve stops with the fold fault; the
// solve's work and the fold selection are let go on the way out.
TEST_F(MarrickCoupling, AFaultInTheSquaringSolveLeavesNothingHeld) {
  cd->elements[0] = loopFolds[0];
  EXPECT_THROW(reerectMarrickClosure(ws(), design), FoldFault);
  EXPECT_EQ(scene().foldSelection, nullptr);
}
}  // namespace marrick_closure_test
}  // namespace
}  // namespace fold::testing
