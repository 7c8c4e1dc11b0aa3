// Curved faces of fluted board: which faces bend, what their lines and
// folds become, and which designs are finished together.
#include "fold/solver/curved_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace curved_faces_test {

// A rectangle whose sides (bottom, right, top, left) have the given types.
engine::Item* panel(float x0, float x1, std::vector<int16_t> types) {
  return testkit::polygonOfTypes({{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}}, types);
}

Fold* foldBetween(Face* a, Face* b, int16_t lineType) {
  Fold* fold = newFold();
  fold->nearFace = a;
  fold->farFace = b;
  fold->angle = 1.0f;
  fold->lineItems = engine::makeLine({0, 0}, {0, 10});
  fold->lineItems->typeCode = lineType;
  return fold;
}

struct Panels {
  // A: partial cuts with one reverse partial cut; B: reverse partial cuts,
  // its right side on C's crease; C: cuts and that crease.
  Panels() : design(newDesign3D()) {
    a = testing::appendNewFace(&design->faces);
    a->outline = panel(0, 10, {4, 9, 4, 4});
    b = testing::appendNewFace(&design->faces);
    b->outline = panel(10, 20, {9, 9, 9, 9});
    c = testing::appendNewFace(&design->faces);
    c->outline = panel(20, 30, {1, 1, 1, 2});
    design->folds = foldBetween(a, b, 4);
    design->folds->nextFold = foldBetween(b, c, 2);
  }
  ~Panels() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
  Face* a;
  Face* b;
  Face* c;
};

TEST(CurvedFaces, FlutedPanelsOfPartialCutsBend) {
  Panels p;
  recogniseCurvedFaces(p.design, true);
  EXPECT_EQ(p.a->curved, kCurvedByPartialCuts);
  EXPECT_EQ(p.b->curved, kFlatFace);  // touches C's crease
  EXPECT_EQ(p.c->curved, kFlatFace);  // mixes cuts and a crease
  for (engine::Item* i = p.a->outline; i; i = i->next) EXPECT_EQ(i->typeCode, 4);
  EXPECT_FLOAT_EQ(p.design->folds->angle, 3.14159274f);
  EXPECT_EQ(p.design->folds->curvedFace, 1);
  EXPECT_FLOAT_EQ(p.design->folds->nextFold->angle, 1.0f);
  EXPECT_EQ(p.design->folds->nextFold->curvedFace, 0);
}

TEST(CurvedFaces, SolidBoardKeepsItsFacesFlat) {
  Panels p;
  recogniseCurvedFaces(p.design, false);
  EXPECT_EQ(p.a->curved, kFlatFace);
  EXPECT_EQ(p.a->outline->next->typeCode, 9);
  EXPECT_FLOAT_EQ(p.design->folds->angle, 1.0f);
}

TEST(CurvedFaces, WorkListHoldsEachSourceOnce) {
  SceneDesign source;
  SceneDesign copy;
  SceneDesign other;
  source.sourceDesign = &source;
  copy.sourceDesign = &source;
  other.sourceDesign = &other;
  EXPECT_EQ(curveFaceWorkList({&copy, &source, &other}), (std::vector<SceneDesign*>{&source, &other}));
  EXPECT_EQ(curveFaceWorkList({&source, &other}), (std::vector<SceneDesign*>{&source, &other}));
}

}  // namespace curved_faces_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace curved_faces_test {

// What the driver asked of the steps, in order: "step:design".
std::vector<std::string> calls;
std::vector<SceneDesign*> named;
int failAfterGeometry = -1;  // the bend-geometry call after which a fold fails
int geometryCalls = 0;

std::string nameOf(const SceneDesign* d) {
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] == d) return std::to_string(i);
  return "?";
}

CurveFaceSteps recordingSteps() {
  calls.clear();
  geometryCalls = 0;
  failAfterGeometry = -1;
  CurveFaceSteps s;
  s.isFluted = [](const SceneDesign*) { return true; };
  s.replaceFoldLines = [](SceneDesign* d) { calls.push_back("lines:" + nameOf(d)); };
  s.bendStates = [](SceneDesign* d, int) {
    calls.push_back("bends:" + nameOf(d));
    return false;
  };
  s.bendGeometry = [](SceneDesign* d) {
    calls.push_back("geometry:" + nameOf(d));
    ++geometryCalls;
  };
  s.stepsFailed = [] { return failAfterGeometry >= 0 && geometryCalls > failAfterGeometry; };
  s.rebuildFaces = [](SceneDesign* d) { calls.push_back("faces:" + nameOf(d)); };
  s.copyFoldModel = [](SceneDesign* copy, SceneDesign* source, int option) {
    calls.push_back("copy:" + nameOf(copy) + "<" + nameOf(source) + "/" + std::to_string(option));
  };
  s.refoldClosureFold = [](SceneDesign* d, Fold* f, float degrees) {
    calls.push_back("refold:" + nameOf(d) + "@" + std::to_string(int(std::lround(degrees))) + "/" +
                    std::to_string(int(std::lround(engine::itemListLength(f->lineItems)))));
  };
  s.markSceneForRecompute = [] { calls.push_back("recompute"); };
  return s;
}

TEST(CurveFaceDriver, SourcesOnceCopiesRefreshedAndFailuresStop) {
  Panels source, copy, other;
  source.design->sourceDesign = source.design;
  copy.design->sourceDesign = source.design;
  other.design->sourceDesign = other.design;
  source.design->nextDesign = copy.design;
  copy.design->nextDesign = other.design;
  named = {source.design, copy.design, other.design};
  SceneDesign* scene = source.design;
  // The copy's own outlines, given back before the fixtures free them.
  std::vector<engine::Item*> ownOutlines;
  for (Face* f = copy.design->faces; f; f = f->nextFace) ownOutlines.push_back(f->outline);

  // A copy and its source: the source is worked once, then the copy takes
  // its model; the curved faces were recognised on the fluted board.
  CurveFaceSteps steps = recordingSteps();
  initCurveFaces({copy.design, source.design}, scene, 3, true, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"lines:0", "bends:0", "geometry:0", "faces:0", "copy:1<0/3"}));
  EXPECT_EQ(source.a->curved, kCurvedByPartialCuts);
  EXPECT_EQ(copy.a->outline, source.a->outline);

  // No designs: the copies are still refreshed.
  steps = recordingSteps();
  initCurveFaces({}, scene, 1, true, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"copy:1<0/1"}));

  // A fold failing in the first design stops the driver before the second
  // design's bends and every closure; the scene refold is skipped.
  steps = recordingSteps();
  failAfterGeometry = 0;
  initSceneCurveFaces(scene, true, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"lines:0", "lines:2", "bends:0", "bends:2", "geometry:0",
                                             "copy:1<0/1"}));

  // A copy with sources only: nothing is worked, the copies are refreshed.
  steps = recordingSteps();
  initCopiesCurveFaces(scene, copy.design, true, 2, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"copy:1<0/2"}));
  for (SceneDesign* d : named) d->nextDesign = nullptr;
  size_t k = 0;
  for (Face* f = copy.design->faces; f; f = f->nextFace) f->outline = ownOutlines[k++];
}

TEST(CurveFaceDriver, TheLongestClosureFoldIsFoldedAgain) {
  Panels panels;
  named = {panels.design};
  Fold* shortFold = panels.design->folds;
  Fold* longFold = panels.design->folds->nextFold;
  engine::freeItemList(&longFold->lineItems);
  longFold->lineItems = engine::makeLine({0, 0}, {0, 25});
  longFold->angle = 1.5707964f;
  longFold->reversed = 1;
  FoldGroup* group = newFoldGroup();
  group->kind = 1;
  group->folds[0] = shortFold;
  group->folds[1] = longFold;
  panels.design->foldGroups = group;
  CurveFaceSteps steps = recordingSteps();
  refoldLongestClosureFolds(panels.design, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"refold:0@-90/25", "recompute"}));
  // Without a closure group nothing is marked.
  group->kind = 2;
  steps = recordingSteps();
  refoldLongestClosureFolds(panels.design, steps);
  EXPECT_TRUE(calls.empty());
}

TEST(InitFaceCurveData, AFaceGetsFlatPartsOnce) {
  Face* face = newFace();
  initFaceCurveData(face);
  ASSERT_NE(face->curveParams, nullptr);
  EXPECT_EQ(face->curveParams->part1End, 0.0f);
  EXPECT_EQ(face->curveParams->part2End, 0.0f);
  for (float a :
       {face->curveParams->part1Angle, face->curveParams->part2Angle, face->curveParams->part3Angle})
    EXPECT_EQ(a, 3.14159274f);
  CurveParams* held = face->curveParams;
  held->part1End = 5.0f;
  initFaceCurveData(face);
  EXPECT_EQ(face->curveParams, held);
  EXPECT_EQ(face->curveParams->part1End, 5.0f);
  initFaceCurveData(nullptr);
  freeFace(&face);
}

}  // namespace curved_faces_test
}  // namespace
}  // namespace fold
