// Tray corners of the corner closures: the twist and curve model, the bend
// faces cut into a glued corner, the flap sides, the corner glue-to roles
// and the closure blocks of design copies. Expected values are worked out
// by hand from the corner geometry of each fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/closure_copies.h"
#include "fold/closure_styles/closure_roles.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/four_panel_mates.h"
#include "fold/closure_styles/tray_bend_faces.h"
#include "fold/closure_styles/tray_bends.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace tray_closures_test {

constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.01745329f;

Fold* makeFold(SceneDesign* design, engine::Point2D start, engine::Point2D end, Face* a, Face* b) {
  Fold* fold = newFold();
  fold->design = design;
  fold->start = start;
  fold->end = end;
  fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
  const float len = std::hypot(end.x - start.x, end.y - start.y);
  fold->direction = {(end.x - start.x) / len, (end.y - start.y) / len};
  fold->face1 = a;
  fold->face2 = b;
  fold->angle = kPi;
  appendFold(fold, &design->folds);
  return fold;
}

// A design holding the folds and faces of one corner of a tray end, with a
// five-fold closure block whose entry 0 is a glued tray closure of that one
// corner.
class TrayCorner : public SceneFixture {
 protected:
  ~TrayCorner() override {
    // Outlines belong to sections in a real design; here each is freed once.
    std::set<engine::Item*> outlines;
    std::set<engine::ItemTreeNode*> sections;
    for (SceneDesign* d = scene().designs; d; d = d->nextDesign)
      for (Face* f = d->faces; f; f = f->nextFace) {
        if (f->outlineSection) {
          sections.insert(f->outlineSection);
        } else if (f->outline) {
          outlines.insert(f->outline);
        }
        f->outline = nullptr;
        f->outlineSection = nullptr;
      }
    for (engine::Item* o : outlines) {
      engine::Item* list = o;
      engine::freeItemList(&list);
    }
    for (engine::ItemTreeNode* s : sections) {
      engine::ItemTreeNode* node = s;
      engine::freeItemTree(&node);
    }
  }

  // Corner at the origin. Face slot 0 (the glue-to face) is the flap
  // x 0..20, y 0..`top` with a vertex at (20, `knee`) on its right edge,
  // mirrored below the x axis with `below` (its order turns with it); the other slots are plain
  // quarters. Folds: 0 up (or down) the y axis, 1 along +x, 2 and 3 the
  // opposite way.
  SceneDesign* addCorner(bool below = false, float top = 80, float knee = 50) {
    const float s = below ? -1.0f : 1.0f;
    SceneDesign* design = newDesign3D();
    design->masterDesign = design;
    design->caliper = 0.5f;
    Face* faces[5];
    for (Face*& f : faces) f = appendNewFace(&design->faces);
    if (below)
      faces[0]->outline =
          testkit::polygon({{0, 0}, {20, 0}, {20, -knee}, {20, -top}, {0, -top}}, testkit::kMadeLineType);
    else
      faces[0]->outline =
          testkit::polygon({{0, 0}, {20, 0}, {20, knee}, {20, top}, {0, top}}, testkit::kMadeLineType);
    faces[1]->outline =
        testkit::polygon({{0, 0}, {0, -s * 30}, {20, -s * 30}, {20, 0}}, testkit::kMadeLineType);
    faces[2]->outline =
        testkit::polygon({{0, 0}, {-20, 0}, {-20, -s * 30}, {0, -s * 30}}, testkit::kMadeLineType);
    faces[3]->outline =
        testkit::polygon({{0, 0}, {0, s * 80}, {-20, s * 80}, {-20, 0}}, testkit::kMadeLineType);
    faces[4]->outline = testkit::polygon({{-20, 80}, {-30, 80}, {-30, 70}}, testkit::kMadeLineType);
    Fold* folds[4] = {makeFold(design, {0, 0}, {0, s * 80}, faces[3], faces[0]),
                      makeFold(design, {0, 0}, {20, 0}, faces[0], faces[1]),
                      makeFold(design, {0, 0}, {0, -s * 30}, faces[1], faces[2]),
                      makeFold(design, {0, 0}, {-20, 0}, faces[2], faces[3])};
    FoldGroup* group = newFoldGroup();
    group->kind = 8;
    group->foldCount = 4;
    group->faceCount = 5;
    for (int i = 0; i < 4; ++i) group->folds[i] = folds[i];
    for (int i = 0; i < 5; ++i) group->faces[i] = faces[i];
    group->vertex = {0, 0};
    group->glueFaceIndex = 0;
    group->roleIndexA = 0;
    group->roleIndexB = 3;
    group->roleIndexC = 1;
    group->infoldIndex = 2;
    appendFoldGroup(group, design);
    countFoldsAndFaces(design);

    design->fiveFoldClosure = newFiveFoldClosureData();
    FiveFoldClosureData& block = *design->fiveFoldClosure;
    block.blockType = kGluedTrayClosure;
    block.qnclosure = 1;
    FiveFoldClosure& entry = block.closures[0];
    entry.closureType = kGluedTrayClosure;
    entry.n5folds = 1;
    entry.foldGroups[0] = group;
    FoldCorner& corner = entry.corners[0];
    corner.foldCount = 4;
    corner.glueFaceIndex = 0;
    for (int i = 0; i < 4; ++i) corner.folds[i] = folds[i];
    for (int i = 0; i < 5; ++i) corner.faces[i] = faces[i];
    appendSceneDesign(ws(), design);
    return design;
  }

  static FoldGroup* group(SceneDesign* d) { return d->fiveFoldClosure->closures[0].foldGroups[0]; }
  static FiveFoldClosure& entry(SceneDesign* d) { return d->fiveFoldClosure->closures[0]; }
  static Fold* lastFold(SceneDesign* d) {
    Fold* f = d->folds;
    while (f->nextFold) f = f->nextFold;
    return f;
  }
  static int faceCount(const SceneDesign* d) {
    int n = 0;
    for (const Face* f = d->faces; f; f = f->nextFace) ++n;
    return n;
  }
};

// The corner's flap (x 0..20, y 0..80, knee at (20, 50)) with a caliper of
// 0.5: a = 0.3, the bend line runs from (-0.3, 0.3) at 45 degrees and meets
// the flap at (0, 0.6) and (20, 20.6). The knee is the cut-off part's point with the
// largest reach past the reference segment ((10, 80) to (17, 21.1)): 6.39,
// at atan2(20, 50) = 21.80 degrees. The part beyond the line keeps
// 1600 - 212 = 1388 of the flap's area; its farthest point from the bend
// line is (0, 80) at hypot(20, 59.4) = 62.68.
TEST_F(TrayCorner, BendFaceCutAlongTheDiagonal) {
  for (bool below : {false, true}) {
    SCOPED_TRACE(below ? "flap below the glue fold" : "flap above the glue fold");
    SceneDesign* d = addCorner(below);
    Face* flap = d->faces;
    addTolvinTrayBends(ws(), d, 0);

    FiveFoldClosure& e = entry(d);
    ASSERT_EQ(e.trayBendsDone, 1u);
    Face* bend = e.bendFaces[0];
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(faceCount(d), 6);
    EXPECT_EQ(d->faceCount, 6);
    EXPECT_NEAR(e.trayBendAngle, 21.8014f, testkit::kChainedTolerance);
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(flap->outline)), 212.0, 0.01);
    EXPECT_NEAR(std::fabs(engine::itemListSignedArea(bend->outline)), 1388.0, 0.01);

    Fold* cut = lastFold(d);
    EXPECT_EQ(cut->face1, flap);
    EXPECT_EQ(cut->face2, bend);
    EXPECT_EQ(cut->lineItems->typeCode, 206);
    // Taken back through a mirrored frame the ends come out swapped.
    const engine::Point2D first = below ? engine::Point2D{20, -20.6f} : engine::Point2D{0, 0.6f};
    const engine::Point2D second = below ? engine::Point2D{0, -0.6f} : engine::Point2D{20, 20.6f};
    EXPECT_NEAR(cut->start.x, first.x, engine::kPointTolerance);
    EXPECT_NEAR(cut->start.y, first.y, engine::kPointTolerance);
    EXPECT_NEAR(cut->end.x, second.x, engine::kPointTolerance);
    EXPECT_NEAR(cut->end.y, second.y, engine::kPointTolerance);

    ASSERT_NE(bend->curveParams, nullptr);
    EXPECT_NEAR(bend->curveParams->part1End, 0.06f * 62.6771f, testkit::kChainedTolerance);
    EXPECT_NEAR(bend->curveParams->part2End, 0.25f * 62.6771f, testkit::kChainedTolerance);
    EXPECT_FLOAT_EQ(bend->curveParams->part1Angle, kPi);
  }
}

// Once cut, the bend fold borders the glue face 0.6 / sqrt 2 = 0.42 from the
// corner, within 3 x 0.5 + 1: a second pass cuts nothing and takes the face
// across it as the bend face. The glue face now ends at y = 20.6, so the
// reference runs from (10, 20.6) to (17, 21.1) and the far corner (20, 80)
// reaches farthest (58.5), at atan2(20, 80) = 14.04 degrees; the depth is
// the same 62.68.
TEST_F(TrayCorner, NeighbourFoldNearTheCornerIsNotCutAgain) {
  SceneDesign* d = addCorner();
  addTolvinTrayBends(ws(), d, 0);
  Face* bend = entry(d).bendFaces[0];
  ASSERT_NE(bend, nullptr);
  entry(d).bendFaces[0] = nullptr;
  bend->curveParams->part1End = bend->curveParams->part2End = 0.0f;

  addTolvinTrayBends(ws(), d, 0);
  EXPECT_EQ(faceCount(d), 6);
  EXPECT_EQ(entry(d).bendFaces[0], bend);
  EXPECT_EQ(entry(d).trayBendsDone, 1u);
  EXPECT_NEAR(entry(d).trayBendAngle, 14.0362f, testkit::kChainedTolerance);
  EXPECT_NEAR(bend->curveParams->part1End, 0.06f * 62.6771f, testkit::kChainedTolerance);
  EXPECT_NEAR(bend->curveParams->part2End, 0.25f * 62.6771f, testkit::kChainedTolerance);
}

TEST_F(TrayCorner, CornersThatGetNoBend) {
  struct Case {
    const char* name;
    int16_t flapOutside;
    float knee;  // the right edge's vertex
  } cases[] = {
      {"the flap lies outside", 1, 50},
      // (20, 40): atan2(20, 40) = 26.6 degrees, past the 25-degree limit.
      {"the far point stands too wide", 0, 40},
      // (20, 60): its reach is -1.05, not above 3.
      {"the cut-off part reaches too little", 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign* d = addCorner(false, 80, c.knee);
    group(d)->qFlapOutside = c.flapOutside;
    addTolvinTrayBends(ws(), d, 0);
    EXPECT_EQ(entry(d).trayBendsDone, 0u);
    EXPECT_EQ(entry(d).bendFaces[0], nullptr);
    EXPECT_FLOAT_EQ(entry(d).trayBendAngle, 40.0f);
    EXPECT_EQ(faceCount(d), 5);
  }
}

TEST(TrayTables, InterpolationAndItsLimits) {
  const float grid[] = {0, 20, 45, 90};
  const float values[] = {0.4f, 0.3f, 0.2f, 0.0f};
  struct Case {
    float x, expected;
  } cases[] = {
      {0, 0.4f},    {10, 0.35f}, {30, 0.26f},
      {45, 0.2f},   {90, 0.0f},  {95, 0.0f},  // past the last point: the last interval, capped
      {-10, 0.45f},                           // below the first point nothing caps it
  };
  for (const Case& c : cases)
    EXPECT_NEAR(interpolateTrayTable(grid, values, 4, c.x), c.expected, 1e-6f) << c.x;
}

// Folds by role: A at slot 0, B at 3, C at 1, the in-fold at 2.
TEST_F(TrayCorner, TwistPairsAndBendCurveOfAGluedTray) {
  SceneDesign* d = addCorner();
  FiveFoldClosure& e = entry(d);
  FoldGroup* g = group(d);
  Fold* a = g->folds[0];
  Fold* b = g->folds[3];
  Fold* c = g->folds[1];
  Fold* in = g->folds[2];
  e.mainfold[0] = a;
  e.qMated = 1;
  e.trayBendAngle = 10.0f;
  Face* bend = appendNewFace(&d->faces);
  bend->outline = testkit::polygon({{0, 0}, {1, 0}, {1, 1}}, testkit::kMadeLineType);
  ensureCurveParams(bend);
  e.bendFaces[0] = bend;

  // Tray angle 0: the glued-corner tables at their first entries.
  a->angle = 0.0f;
  ASSERT_TRUE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_FLOAT_EQ(b->layerOffset, 0.4f);
  EXPECT_FLOAT_EQ(b->layerDepth, -0.4f);
  EXPECT_FLOAT_EQ(c->layerOffset, 0.0f);
  EXPECT_FLOAT_EQ(a->layerOffset, -0.32f);
  EXPECT_FLOAT_EQ(a->layerDepth, 0.32f);
  EXPECT_FLOAT_EQ(in->layerOffset, 0.0f);

  // 30 degrees: B 0.26, C 0.24, A 0.16; depth 31 less 2.15 sin(30 deg) x 10
  // = 20.25, ratio 20.25 / 31; second angle 8 x that ratio.
  a->angle = 30.0f * kDeg;
  ASSERT_TRUE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_NEAR(b->layerOffset, 0.26f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c->layerOffset, -0.24f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c->layerDepth, 0.24f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a->layerOffset, -0.16f, testkit::kRoundingTolerance);
  EXPECT_NEAR(bend->curveParams->part1Angle, kPi - 20.25f * kDeg, testkit::kComputedTolerance);
  EXPECT_NEAR(bend->curveParams->part2Angle, kPi - 8.0f * (20.25f / 31.0f) * kDeg,
              testkit::kComputedTolerance);

  // With a source record the folds keep their twists and the record takes
  // the curve: angle pi/2 as both tray angle (90: every table 0) and
  // reference.
  CurveParams source{0, 0, 1.0f, 1.0f, 0};
  ASSERT_TRUE(setTolvinTrayBends(ws(), d, 0, kPi / 2, &source));
  EXPECT_NEAR(b->layerOffset, 0.26f, testkit::kRoundingTolerance);
  EXPECT_NEAR(source.part1Angle, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(source.part2Angle, kPi, testkit::kRoundingTolerance);

  // An outside flap twists only B, from 180 less the tray angle: 150 -> 30.
  g->qFlapOutside = 1;
  a->angle = 150.0f * kDeg;
  ASSERT_TRUE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_NEAR(b->layerOffset, 0.26f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(a->layerOffset, 0.0f);
  EXPECT_FLOAT_EQ(c->layerOffset, 0.0f);

  // In-fold closure: T4 at 7.5 degrees is 0.725; a first corner that folds
  // in leaves the closure alone.
  e.closureType = kInfoldTrayClosure;
  g->qFlapOutside = 0;
  a->angle = 7.5f * kDeg;
  ASSERT_TRUE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_NEAR(b->layerOffset, 0.725f, testkit::kRoundingTolerance);
  EXPECT_NEAR(in->layerOffset, -0.725f, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(c->layerOffset, 0.0f);
  g->infoldFlag = 1;
  a->angle = 60.0f * kDeg;
  EXPECT_FALSE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_NEAR(b->layerOffset, 0.725f, testkit::kRoundingTolerance);

  e.qMated = 0;
  EXPECT_FALSE(setTolvinTrayBends(ws(), d, 0, 0.0f, nullptr));
  EXPECT_FALSE(setTolvinTrayBends(ws(), d, 1, 0.0f, nullptr));
}

TEST_F(TrayCorner, FoldOverFoldFollowsItsFirstFold) {
  SceneDesign* d = addCorner();
  FiveFoldClosure& e = entry(d);
  Fold* f[4];
  for (int i = 0; i < 4; ++i) f[i] = makeFold(d, {float(i), 1}, {float(i), 2}, nullptr, nullptr);
  for (int i = 0; i < 4; ++i) e.foldOverFold[0].folds[i] = f[i];

  f[0]->angle = 179.5f * kDeg;
  f[1]->angle = f[3]->angle = kPi / 2;
  f[1]->broken = f[3]->broken = 1;
  applyFoldOverFold(ws(), d, &e, 0);
  EXPECT_FLOAT_EQ(f[2]->angle, 179.5f * kDeg);
  EXPECT_FLOAT_EQ(f[1]->angle, kPi / 2);
  EXPECT_EQ(f[1]->broken, 0);
  EXPECT_EQ(f[3]->broken, 0);

  f[0]->angle = kPi / 2;
  applyFoldOverFold(ws(), d, &e, 0);
  EXPECT_FLOAT_EQ(f[2]->angle, kPi / 2);
  EXPECT_FLOAT_EQ(f[1]->angle, kPi);
  EXPECT_FLOAT_EQ(f[3]->angle, kPi);
}

TEST(TrayTables, BendFaceCurveScaledFromASource) {
  Face* bent = newFace();
  Face& face = *bent;
  ensureCurveParams(&face);
  const CurveParams source{0, 0, 2.0f, 2.5f, 1.25f};
  scaleBendFaceCurve(nullptr, nullptr, &source, 0.5f, 0.25f, &face);
  EXPECT_NEAR(face.curveParams->part1Angle, kPi - (kPi - 2.0f) * 0.5f, 1e-6f);
  EXPECT_NEAR(face.curveParams->part2Angle, kPi - (kPi - 2.5f) * 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(face.curveParams->part3Angle, 1.25f);
  EXPECT_EQ(face.placed, 1);
  // y above x scales the second angle from the first.
  scaleBendFaceCurve(nullptr, nullptr, &source, 0.25f, 0.5f, &face);
  EXPECT_NEAR(face.curveParams->part2Angle, kPi - (kPi - 2.0f) * 0.5f, 1e-6f);
  scaleBendFaceCurve(nullptr, nullptr, nullptr, 0.5f, 0.5f, &face);
  EXPECT_FLOAT_EQ(face.curveParams->part1Angle, kPi);
  EXPECT_FLOAT_EQ(face.curveParams->part2Angle, kPi);
  EXPECT_FLOAT_EQ(face.curveParams->part3Angle, kPi);
  freeFace(&bent);
}

// A five-fold gusset corner: main fold A along +x, side fold B along +y,
// both from the origin; C and D cross at Y. g is Y's offset from A (its y),
// h its offset from B (minus its x).
TEST_F(TrayCorner, GussetFlapSideFromWhereTheInnerFoldsCross) {
  struct Case {
    engine::Point2D y;
    int16_t side;
  } cases[] = {
      {{0.5f, 2}, 3},   {{0.5f, -2}, 3},  // h = -0.5: 3 whatever g is
      {{-2, 0.05f}, 1}, {{-2, -3}, 4},   {{0.05f, 2}, 2}, {{0.05f, -2}, 4}, {{0.05f, 0.05f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y.x << ", " << c.y.y);
    SceneDesign* d = addCorner();
    FoldGroup g;
    g.foldCount = 5;
    g.folds[0] = makeFold(d, {0, 0}, {10, 0}, nullptr, nullptr);
    g.folds[4] = makeFold(d, {0, 10}, {0, 0}, nullptr, nullptr);
    // The inner folds mirror each other across the diagonal: the corner has
    // no skew for the side angles to settle the side by.
    g.folds[1] = makeFold(d, {c.y.x + 3, c.y.y + 1}, c.y, nullptr, nullptr);
    g.folds[3] = makeFold(d, c.y, {c.y.x + 1, c.y.y + 3}, nullptr, nullptr);
    g.folds[2] = makeFold(d, {0, 0}, {5, 5}, nullptr, nullptr);
    g.roleIndexA = 0;
    g.roleIndexB = 4;
    g.roleIndexC = 1;
    g.infoldIndex = 2;
    g.angles = {};
    setConFourFlapOutside(d, 0, &g);
    EXPECT_EQ(g.qFlapOutside, c.side);
    EXPECT_EQ(entry(d).flapSide, c.side);
    if (c.side == 3) {
      EXPECT_FLOAT_EQ(g.angles[2], 0.785398f);
      EXPECT_FLOAT_EQ(g.angles[1], -0.785398f);
      EXPECT_FLOAT_EQ(g.angles[3], 1.5707964f);
    } else if (c.side == 4) {
      EXPECT_FLOAT_EQ(g.angles[1], 1.5707964f);
      EXPECT_FLOAT_EQ(g.angles[3], -0.785398f);
    } else {
      EXPECT_FLOAT_EQ(g.angles[1], 0.0f);
      EXPECT_FLOAT_EQ(g.angles[2], 0.0f);
    }
  }
  // A skewed corner with Y on both lines: the side angles settle the side,
  // and the closure entry keeps that side.
  SceneDesign* d = addCorner();
  FoldGroup g;
  g.foldCount = 5;
  g.folds[0] = makeFold(d, {0, 0}, {10, 0}, nullptr, nullptr);
  g.folds[4] = makeFold(d, {0, 10}, {0, 0}, nullptr, nullptr);
  g.folds[1] = makeFold(d, {4, 1}, {0, 0}, nullptr, nullptr);
  g.folds[3] = makeFold(d, {0, 0}, {1, 2}, nullptr, nullptr);
  g.folds[2] = makeFold(d, {0, 0}, {5, 5}, nullptr, nullptr);
  g.roleIndexA = 0;
  g.roleIndexB = 4;
  g.roleIndexC = 1;
  g.infoldIndex = 2;
  setConFourFlapOutside(d, 0, &g);
  // Folds 1, 2, 3 at atan(1/4), 45 and atan 2 degrees: the skew is
  // (63.435 - 45) - (45 - 14.036) = -12.529, the flap on side 2.
  EXPECT_NEAR(g.middleSkew, -12.529f, testkit::kChainedTolerance);
  EXPECT_EQ(g.qFlapOutside, 2);
  EXPECT_EQ(entry(d).flapSide, g.qFlapOutside);
}

// The corner's main fold (slot 0) runs up the y axis, its side fold (slot
// 3) along -x with its middle at (-10, 0); the glue-to fold (slot 1) is
// moved so that the corner's foot on it lies `offset` across the main fold.
TEST_F(TrayCorner, OutsideFlapOfAGluedCorner) {
  struct Case {
    const char* name;
    int16_t cornerClass;
    int16_t glueTo;
    float offset;
    int16_t expected;
  } cases[] = {
      {"foot across the main fold from the side fold", 0, 1, 1.0f, 1},
      {"foot on the side fold's side", 0, 1, -1.0f, 0},
      {"within the tolerance 0.2", 0, 1, 0.15f, 0},
      {"corner class 1", 1, 1, 1.0f, 0},
      {"no glue-to fold", 0, -1, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign* d = addCorner();
    FoldGroup* g = group(d);
    g->cornerClass = c.cornerClass;
    g->glueToFoldIndex = c.glueTo;
    // The main fold's line is x = 0 upwards: its left side is -x, where the
    // side fold's middle lies. A glue-to fold parallel to it at x = offset
    // puts the corner's foot there.
    g->folds[1]->start = {c.offset, -5};
    g->folds[1]->end = {c.offset, 5};
    g->vertex = {0, 0};
    g->qFlapOutside = 7;
    checkTolvinOutsideFlap(d, g);
    EXPECT_EQ(g->qFlapOutside, c.expected);
  }
}

// A glued corner whose flap, cut off its neighbour at 300 degrees, is
// carried onto the glue-to face (x 0..40, y 0..40) by the reflections over
// the 225-degree fold and then the y axis: a quarter turn about the corner.
class GlueCorner : public TrayCorner {
 protected:
  SceneDesign* addGlueCorner() {
    SceneDesign* d = newDesign3D();
    d->masterDesign = d;
    d->caliper = 0.5f;
    Face* f[5];
    for (Face*& face : f) face = appendNewFace(&d->faces);
    f[0]->outline = testkit::polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, testkit::kMadeLineType);
    f[1]->outline = testkit::polygon({{0, 0}, {0, 40}, {-40, 40}, {-40, 0}}, testkit::kMadeLineType);
    f[2]->outline = testkit::polygon({{0, 0}, {-40, 0}, {-40, -40}}, testkit::kMadeLineType);
    f[3]->outline = testkit::polygon({{0, 0}, {-40, -40}, {23.094f, -40}}, testkit::kMadeLineType);
    f[4]->outline = testkit::polygon({{0, 0}, {23.094f, -40}, {40, -40}, {40, 0}}, testkit::kMadeLineType);
    for (Face* face = d->faces; face; face = face->nextFace) {
      engine::Item* items = face->outline;
      face->outline = nullptr;
      engine::buildItemTree(&items, 1, &face->outlineSection);
      engine::collectItemNodes(face->outlineSection, &face->outline);
    }
    FoldGroup* g = newFoldGroup();
    g->kind = 8;
    g->foldCount = 4;
    g->faceCount = 5;
    g->folds = {makeFold(d, {0, 0}, {40, 0}, f[0], f[4]), makeFold(d, {0, 0}, {0, 40}, f[0], f[1]),
                makeFold(d, {0, 0}, {-40, 0}, f[1], f[2]), makeFold(d, {0, 0}, {-30, -30}, f[2], f[3])};
    for (int i = 0; i < 5; ++i) g->faces[i] = f[i];
    g->glueFaceIndex = 0;
    g->vertex = {0, 0};
    appendFoldGroup(g, d);
    d->fiveFoldClosure = newFiveFoldClosureData();
    d->fiveFoldClosure->qnclosure = 1;
    d->fiveFoldClosure->closures[0].closureType = kGluedTrayClosure;
    appendSceneDesign(ws(), d);
    return d;
  }
  static int mateCount(const SceneDesign* d) {
    int n = 0;
    for (const Mate* m = d->mates; m; m = m->nextInDesign) ++n;
    return n;
  }
};

// The flap's default inset is 0.21 x 2 x 1138.12 / 143.094 = 3.3405; the
// overlap of the flap inset by it with the glue-to face inset by 0.8 of it,
// carried back onto the flap, covers 708.2 (shapely, mitred insets).
TEST_F(GlueCorner, GlueMatePairOnTheFlapAndTheGlueToFace) {
  SceneDesign* d = addGlueCorner();
  FoldGroup* g = d->foldGroups;
  Face* glueTo = d->faces;
  Face* flap = g->faces[4];
  EXPECT_EQ(addConFourMate(ws(), nullptr, nullptr, d, 0, nullptr, nullptr, g, 0, false, true), 1);
  ASSERT_EQ(mateCount(d), 2);
  Mate* onFlap = d->mates;
  Mate* onGlueTo = d->mates->nextInDesign;
  EXPECT_EQ(onFlap->face, flap);
  EXPECT_EQ(onGlueTo->face, glueTo);
  EXPECT_EQ(onFlap->kind, 2);
  EXPECT_EQ(onGlueTo->kind, 3);
  EXPECT_STREQ(onFlap->name.data(), "BT1");
  EXPECT_STREQ(onGlueTo->name.data(), "BT1");
  EXPECT_EQ(onFlap->priority, 3);
  EXPECT_EQ(onGlueTo->sideFlag, 3 - onFlap->sideFlag);
  EXPECT_EQ(onFlap->boundFold, g->folds[0]);
  EXPECT_EQ(onGlueTo->boundFold, g->folds[1]);
  EXPECT_EQ(onFlap->slotRefs[0], g);
  EXPECT_EQ(onGlueTo->slotCount, 1);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(onFlap->targetItems)), 708.2, 1.0);
  EXPECT_NEAR(std::fabs(engine::itemListSignedArea(onGlueTo->targetItems)), 708.2, 1.0);
  // The glue-to anchor is the flap anchor turned a quarter about the corner.
  EXPECT_NEAR(onGlueTo->anchor.x, -onFlap->anchor.y, engine::kPointTolerance);
  EXPECT_NEAR(onGlueTo->anchor.y, onFlap->anchor.x, engine::kPointTolerance);
  EXPECT_EQ(onFlap->partner, onGlueTo);

  // A second pass finds the pair and makes none.
  EXPECT_EQ(addConFourMate(ws(), nullptr, nullptr, d, 0, nullptr, nullptr, g, 5, false, true), 1);
  EXPECT_EQ(mateCount(d), 2);
  EXPECT_STREQ(onFlap->name.data(), "BT1");
}

// The closure's fold groups made from its corner record glue the flap with
// the same pair, once.
TEST_F(GlueCorner, ClosureGroupsGlueTheCornerOnce) {
  SceneDesign* d = addGlueCorner();
  FoldGroup* built = d->foldGroups;
  FiveFoldClosure& e = d->fiveFoldClosure->closures[0];
  e.n5folds = 1;
  FoldCorner& corner = e.corners[0];
  corner.foldCount = 4;
  corner.glueFaceIndex = 0;
  corner.point = {0, 0};
  for (int i = 0; i < 4; ++i) corner.folds[i] = built->folds[i];
  for (int i = 0; i < 5; ++i) corner.faces[i] = built->faces[i];
  // Only the corner record: the groups are the closure's to make.
  d->foldGroups = nullptr;
  freeFoldGroup(&built);

  EXPECT_EQ(get5FoldGroups(ws(), nullptr, nullptr, d, 0, nullptr, nullptr, kGroupsOnly, false, false), 1);
  EXPECT_EQ(e.qMated, 1);
  ASSERT_NE(e.foldGroups[0], nullptr);
  EXPECT_EQ(e.foldGroups[0]->kind, 8);
  ASSERT_EQ(mateCount(d), 2);
  EXPECT_STREQ(d->mates->name.data(), "BT1");
  EXPECT_EQ(d->mates->face, e.corners[0].faces[4]);
  EXPECT_EQ(d->mates->partner, d->mates->nextInDesign);
  EXPECT_EQ(get5FoldGroups(ws(), nullptr, nullptr, d, 0, nullptr, nullptr, kGroupsOnly, false, false), 0);
  EXPECT_EQ(mateCount(d), 2);
}

TEST_F(GlueCorner, NoMateWithoutAGlueTransform) {
  SceneDesign* d = addGlueCorner();
  FoldGroup* g = d->foldGroups;
  g->folds[3]->end = {-30, -10};  // no longer at 45 degrees to the glue-to fold
  g->folds[3]->direction = {-0.948683f, -0.316228f};
  EXPECT_EQ(addConFourMate(ws(), nullptr, nullptr, d, 0, nullptr, nullptr, g, 0, false, true), 1);
  EXPECT_EQ(mateCount(d), 0);
}

class ClosureRoles : public TrayCorner {
 protected:
  FoldGroup* addGroup(SceneDesign* d, int32_t kind, int folds) {
    FoldGroup* g = newFoldGroup();
    g->kind = kind;
    g->foldCount = folds;
    for (int i = 0; i < folds; ++i) g->folds[i] = makeFold(d, {float(i), 5}, {float(i), 6}, nullptr, nullptr);
    appendFoldGroup(g, d);
    return g;
  }
};

TEST_F(ClosureRoles, FoldRolesInGroupsByKindAndSlot) {
  SceneDesign* d = addCorner();
  FoldGroup* k8 = group(d);  // four folds
  FoldGroup* k12 = addGroup(d, 12, 4);
  FoldGroup* k13 = addGroup(d, 13, 3);
  FoldGroup* k9 = addGroup(d, 9, 4);
  FoldGroup* k15 = addGroup(d, 15, 2);
  k8->glueFoldIndex = 2;
  using Query = bool (*)(const SceneDesign*, const Fold*);
  struct Case {
    const char* name;
    Query query;
    FoldGroup* group;
    int slot;
    bool expected;
  } cases[] = {
      {"inner: first of 8", isInnerGroupFold, k8, 0, false},
      {"inner: second of 8", isInnerGroupFold, k8, 1, true},
      {"inner: last of 8", isInnerGroupFold, k8, 3, false},
      {"inner: last of 12", isInnerGroupFold, k12, 3, false},
      {"inner: last of 13", isInnerGroupFold, k13, 2, true},
      {"inner: kind 9", isInnerGroupFold, k9, 1, false},
      {"coupled: first of 12", isCoupledFold, k12, 0, false},
      {"coupled: second of 12", isCoupledFold, k12, 1, true},
      {"coupled: third of 12", isCoupledFold, k12, 2, true},
      {"coupled: fourth of 12", isCoupledFold, k12, 3, false},
      {"coupled: kind 15", isCoupledFold, k15, 1, true},
      {"driven: third of 13", isDrivenGroupFold, k13, 2, true},
      {"driven: second of 13", isDrivenGroupFold, k13, 1, false},
      {"driven: fourth of 12", isDrivenGroupFold, k12, 3, true},
      {"driven: first of 12", isDrivenGroupFold, k12, 0, false},
      {"driven: kind 9", isDrivenGroupFold, k9, 0, true},
      {"driven: kind 8", isDrivenGroupFold, k8, 2, false},
      {"grouped: kind 9", isGroupedFold, k9, 3, true},
      {"grouped: kind 15", isGroupedFold, k15, 0, false},
      {"kind 15", isKind15GroupFold, k15, 0, true},
      {"glue fold of 8", isGroupGlueFold, k8, 2, true},
      {"not the glue fold", isGroupGlueFold, k8, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.query(d, c.group->folds[c.slot]), c.expected) << c.name;
  // A kind-13 group's third and fourth slots whatever its count.
  k13->folds[3] = makeFold(d, {9, 9}, {9, 10}, nullptr, nullptr);
  EXPECT_TRUE(isDrivenGroupFold(d, k13->folds[3]));
  EXPECT_TRUE(isFoldInGroups(d, k15->folds[0], true));
  EXPECT_FALSE(isFoldInGroups(d, k15->folds[0], false));
  EXPECT_TRUE(isSecondOrFifthGroupFold(k8, k8->folds[1]));
  EXPECT_FALSE(isSecondOrFifthGroupFold(k8, k8->folds[2]));
}

TEST_F(ClosureRoles, MilkTopOfAGroup) {
  SceneDesign* d = addCorner();
  FiveFoldClosureData& block = *d->fiveFoldClosure;
  block.nMilkVuvo = 2;
  FoldGroup* first = addGroup(d, 13, 1);
  FoldGroup* second = addGroup(d, 14, 1);
  FoldGroup* nowhere = addGroup(d, 13, 1);
  FoldGroup* lowKind = addGroup(d, 12, 1);
  block.vuvo[0].cornerGroup[1] = first;
  block.vuvo[1].midGroup[0] = second;
  block.vuvo[1].topFourGroup[3] = lowKind;
  EXPECT_EQ(milkTopIndexOfGroup(d, first), 0);
  EXPECT_EQ(milkTopIndexOfGroup(d, second), 1);
  EXPECT_EQ(milkTopIndexOfGroup(d, nowhere), 0);
  EXPECT_EQ(milkTopIndexOfGroup(d, lowKind), 0);  // kind 12 is not asked
}

TEST_F(ClosureRoles, CornerFacesAndMates) {
  SceneDesign* d = addCorner();
  FoldCorner& corner = entry(d).corners[0];
  Face* glueTo = corner.faces[0];
  Face* flap = corner.faces[4];
  EXPECT_TRUE(isCornerGlueToFace(d, glueTo));
  EXPECT_FALSE(isCornerGlueToFace(d, flap));
  corner.glueFaceIndex = -1;
  EXPECT_FALSE(isCornerGlueToFace(d, glueTo));
  corner.glueFaceIndex = 0;

  Mate a, b;
  a.design = b.design = d;
  a.face = flap;
  b.face = glueTo;
  EXPECT_TRUE(isCornerGlueMate(&a, &b));
  EXPECT_TRUE(isCornerGlueMate(&b, &a));
  b.face = corner.faces[1];
  EXPECT_FALSE(isCornerGlueMate(&a, &b));
  EXPECT_FALSE(isCornerGlueMate(&a, nullptr));

  EXPECT_FALSE(isMateOnClosureGroup(d, &a));
  a.groupCount = 1;
  a.foldGroupLinks[0] = group(d);
  EXPECT_TRUE(isMateOnClosureGroup(d, &a));

  Fold* folds[4] = {corner.folds[2], corner.folds[0], corner.folds[3], corner.folds[1]};
  EXPECT_TRUE(isCornerFoldSet(d, folds));
  folds[2] = nullptr;
  EXPECT_FALSE(isCornerFoldSet(d, folds));
}

// A copy of the tray design: the same folds and faces at the same places,
// with outline sections of their own.
class TrayCopies : public TrayCorner {
 protected:
  static void giveSections(SceneDesign* d) {
    for (Face* f = d->faces; f; f = f->nextFace) {
      engine::Item* items = f->outline;
      f->outline = nullptr;
      engine::buildItemTree(&items, 1, &f->outlineSection);
      engine::collectItemNodes(f->outlineSection, &f->outline);
    }
  }
  SceneDesign* addCopyOf(SceneDesign* master) {
    SceneDesign* copy = addCorner();
    copy->masterDesign = master;
    FoldGroup* g = group(copy);
    freeFiveFoldClosureData(&copy->fiveFoldClosure);
    copy->fiveFoldClosure = newFiveFoldClosureData();
    (void)g;
    giveSections(copy);
    return copy;
  }
};

TEST_F(TrayCopies, BlockCarriedOntoTheCopysOwnRecords) {
  SceneDesign* master = addCorner();
  giveSections(master);
  FiveFoldClosure& e = entry(master);
  Face* bend = master->faces->nextFace->nextFace;  // face slot 2
  ensureCurveParams(bend);
  e.bendFaces[0] = bend;
  e.mainfold[0] = group(master)->folds[0];
  e.sidefold[0] = group(master)->folds[3];
  e.qMated = 1;
  SceneDesign* copy = addCopyOf(master);
  FoldGroup* copyGroup = copy->foldGroups;
  ensureCurveParams(copy->faces->nextFace->nextFace);

  copyClosureToCopies(ws(), 0, master);
  ASSERT_NE(copy->fiveFoldClosure, nullptr);
  const FiveFoldClosure& c = copy->fiveFoldClosure->closures[0];
  EXPECT_EQ(c.closureType, kGluedTrayClosure);
  EXPECT_EQ(c.foldGroups[0], copyGroup);
  EXPECT_EQ(c.mainfold[0], copyGroup->folds[0]);
  EXPECT_EQ(c.sidefold[0], copyGroup->folds[3]);
  EXPECT_EQ(c.bendFaces[0], copy->faces->nextFace->nextFace);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.corners[0].folds[k], copyGroup->folds[k]) << k;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(c.corners[0].faces[k], copyGroup->faces[k]) << k;
  EXPECT_EQ(c.corners[0].glueFaceIndex, 0);
  // The copy kept its own mated flag (it had none yet).
  EXPECT_EQ(c.qMated, 0);
  // Roles asked of the copy answer for its own records.
  EXPECT_TRUE(isCornerGlueToFace(copy, copy->faces));
  EXPECT_FALSE(isCornerGlueToFace(copy, master->faces));

  // Taken from a mated copy, the flag comes along.
  copyClosureFromCopy(ws(), copy, 0);
  EXPECT_EQ(copy->fiveFoldClosure->closures[0].qMated, 1);
}

TEST_F(TrayCopies, CopyWhoseCornersCannotBeMappedIsAnalysedAfresh) {
  SceneDesign* master = addCorner();
  giveSections(master);
  SceneDesign* copy = newDesign3D();
  copy->masterDesign = master;
  Face* lone = appendNewFace(&copy->faces);
  lone->outline = testkit::polygon({{0, 0}, {1, 0}, {1, 1}}, testkit::kMadeLineType);
  makeFold(copy, {0, 0}, {1, 0}, lone, nullptr);  // every corner fold maps onto it
  copy->fiveFoldClosure = newFiveFoldClosureData();
  appendSceneDesign(ws(), copy);
  copyClosureData(ws(), master, copy);
  EXPECT_EQ(copy->fiveFoldClosure, nullptr);  // no closure of its own found
}

TEST_F(TrayCopies, CopyWithMoreGroupsKeepsItsBlock) {
  SceneDesign* master = addCorner();
  giveSections(master);
  entry(master).trayBendAngle = 12.0f;
  SceneDesign* copy = addCopyOf(master);
  FoldGroup* extra = newFoldGroup();
  extra->kind = 6;
  appendFoldGroup(extra, copy);
  copy->fiveFoldClosure->qnclosure = 1;
  copy->fiveFoldClosure->closures[0].trayBendAngle = 30.0f;
  copyClosureData(ws(), master, copy);
  const FiveFoldClosure& c = copy->fiveFoldClosure->closures[0];
  EXPECT_FLOAT_EQ(c.trayBendAngle, 30.0f);
  // Its corners are still those of its own folds and faces.
  EXPECT_EQ(c.corners[0].folds[1], copy->foldGroups->folds[1]);
  EXPECT_EQ(c.corners[0].faces[4], copy->foldGroups->faces[4]);
}

TEST_F(ClosureRoles, CartonFoldsMarkedFromTheirGroups) {
  SceneDesign* d = addCorner();
  FoldGroup* k12 = addGroup(d, 12, 4);
  FoldGroup* k14 = addGroup(d, 14, 4);
  FiveFoldClosureData& block = *d->fiveFoldClosure;
  Fold* freed = makeFold(d, {7, 7}, {7, 8}, nullptr, nullptr);
  Fold* held = makeFold(d, {8, 7}, {8, 8}, nullptr, nullptr);
  freed->broken = freed->locked = 1;
  block.extraGableFoldCount = {1, 1};
  block.extraGableFolds[0][0] = freed;
  block.extraGableFolds[1][0] = held;
  refreshMilkCartonFolds(nullptr, d);
  EXPECT_EQ(k12->folds[2]->broken, 1);
  EXPECT_EQ(k12->folds[2]->locked, 1);
  EXPECT_EQ(k12->folds[3]->broken, 0);
  EXPECT_EQ(k14->folds[3]->locked, 1);
  EXPECT_EQ(k14->folds[2]->locked, 0);
  EXPECT_EQ(freed->broken, 0);
  EXPECT_EQ(freed->locked, 0);
  EXPECT_EQ(held->broken, 1);
  EXPECT_EQ(held->locked, 1);
}

TEST_F(TrayCorner, SecondMainFoldFollowsTheFirst) {
  SceneDesign* d = addCorner();
  FiveFoldClosure& e = entry(d);
  FoldGroup* g = group(d);
  e.n5folds = 2;
  e.mainfold = {g->folds[0], g->folds[1]};
  e.sidefold = {g->folds[2], g->folds[3]};
  g->folds[0]->angle = 1.2f;
  followClosureFold(ws(), d, &e);
  EXPECT_FLOAT_EQ(g->folds[1]->angle, 1.2f);
  g->folds[0]->angle = 0.01f;  // below 3 degrees: laid flat
  followClosureFold(ws(), d, &e);
  EXPECT_FLOAT_EQ(g->folds[1]->angle, kPi);
  e.bridged = 1;
  g->folds[2]->angle = 0.7f;
  followClosureFold(ws(), d, &e);
  EXPECT_FLOAT_EQ(g->folds[3]->angle, 0.7f);
  e.closureType = kInfoldTrayClosure;
  g->folds[2]->angle = 0.9f;
  followClosureFold(ws(), d, &e);
  EXPECT_FLOAT_EQ(g->folds[3]->angle, 0.7f);
}

}  // namespace tray_closures_test
}  // namespace
}  // namespace fold::testing
